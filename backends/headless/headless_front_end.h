// The front end of the `orvanta` command, which links no video, audio, font or network library so
// that the help, the store's listing, headless runs and the bot start fast. It has no window,
// speakers or pictures: the command hands every run that needs them to the window's program
// (programs/main.cpp); should one still get here, it fails the way a machine without a display does.
// Headless runs answer web requests locally and keep what they copy.
#pragma once

#include "platform/front_end.h"

namespace orv {

class HeadlessFrontEnd : public FrontEnd {
public:
    [[nodiscard]] std::unique_ptr<GameWindow> openWindow(World& world, WindowSettings settings,
                                                         std::string& error) override;
    [[nodiscard]] std::unique_ptr<Speakers> openSpeakers() override;
    [[nodiscard]] std::unique_ptr<ScreenPicture> picture(int width, int height,
                                                         const RenderSettings& settings) override;
    [[nodiscard]] std::unique_ptr<Clipboard> clipboard() override;
    [[nodiscard]] std::unique_ptr<WebRequests> network() override;
    void showErrorDialog(const std::string& message) override;
    // Without the font library, a font opens when its file reads and starts as a TrueType or
    // OpenType font (or a collection of them) does.
    [[nodiscard]] bool fontOpens(const RenderSettings& settings, std::string& error) const override;
};

}  // namespace orv
