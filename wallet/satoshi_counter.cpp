/*
 * Turns the stored points into label texts every frame and checks a typed amount against the last
 * text made. update() leaves that text in finalVal, and checkForNegativeAmount() compares with it,
 * so the check follows the latest frame and its culture. Labels with an empty handle are skipped.
 */
#include "wallet/satoshi_counter.h"
#include "play/preference_keys.h"

#include "platform/cached_instance.h"
#include "platform/prefs.h"
#include "platform/texts.h"
#include "platform/world.h"

namespace orv {

namespace {
thread_local Handle<SatoshiCounter> cachedCounter;

void setText(const Handle<UIText>& label, const std::string& text) {
    if (UIText* t = label.get()) t->text = text;
}
}  // namespace

std::string pointsText(int points, NumberCulture culture) {
    // Dividing by 1000.0 keeps the fraction, so 1500 becomes 1.5. Negative points never pass this
    // test and stay unabbreviated.
    if (points > 999) return formatGeneral(points / 1000.0, culture) + "K";
    return formatGeneral(static_cast<double>(points), culture);
}

std::string coinAmountText(int points, NumberCulture culture) {
    return formatGrouped(static_cast<double>(points) / kPointsPerCoin, 11, culture);
}

SatoshiCounter* SatoshiCounter::Instance() { return cachedInstance(cachedCounter); }

void SatoshiCounter::update() {
    const int points = pref::Gems.get();
    stoshi = points;
    const std::string shownPoints = pointsText(points, culture);
    setText(Stoshitxt, shownPoints);
    setText(PlomixPointText, shownPoints);
    stoshi /= kPointsPerCoin;
    finalVal = coinAmountText(points, culture);
    setText(textMesh, finalVal);
    setText(txt, finalVal);
}

void SatoshiCounter::checkForNegativeAmount() {
    const std::string typed = amountInput ? amountInput->text() : std::string();
    setText(EmptyField2, "");
    // Text is compared, not value: with 1234 points, ".00000001234" without its leading zero is
    // refused.
    if (typed != finalVal) {
        setText(errorMessage, tr("*Invalid Amount"));
        if (UIButton* b = withDrawButton.get()) b->interactable = false;
        startRoutine(hideError());
        return;
    }
    setText(errorMessage, "");
    if (UIButton* b = withDrawButton.get()) b->interactable = true;
}

Routine SatoshiCounter::hideError() {
    // Only the texts are cleared after the wait; the button stays disabled until a later check
    // passes.
    co_await wait(2);
    setText(errorMessage, "");
    setText(EmptyField2, "");
}

}  // namespace orv
