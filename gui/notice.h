// A short line over every popup that says what a tap did when nothing else shows it: a purchase
// made, a price the balance does not cover, a shop that cannot sell. One per scene, on the menus'
// canvas; `Notice::Show` is skipped when the scene has none.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class Notice : public Component {
public:
    Notice();
    ~Notice() override;

    static thread_local Notice* THIS;
    inline static constexpr double shownSeconds = 2.5;

    // Shows `text` for a few seconds; a new notice replaces the one showing.
    static void Show(const std::string& text);
    [[nodiscard]] std::string text() const;

private:
    Routine hideLater();
};

}  // namespace orv
