// The window's front end: SDL's window, speakers, off-screen pictures, font library and clipboard,
// and the network through libcurl (a page answers its requests itself).
#pragma once

#include "platform/front_end.h"

namespace orv {

class SdlFrontEnd : public FrontEnd {
public:
    [[nodiscard]] std::unique_ptr<GameWindow> openWindow(World& world, WindowSettings settings,
                                                         std::string& error) override;
    [[nodiscard]] std::unique_ptr<Speakers> openSpeakers() override;
    [[nodiscard]] std::unique_ptr<ScreenPicture> picture(int width, int height,
                                                         const RenderSettings& settings) override;
    [[nodiscard]] std::unique_ptr<Clipboard> clipboard() override;
    [[nodiscard]] std::unique_ptr<WebRequests> network() override;
    void showErrorDialog(const std::string& message) override;
    [[nodiscard]] bool fontOpens(const RenderSettings& settings, std::string& error) const override;
};

}  // namespace orv
