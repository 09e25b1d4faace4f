#include "platform/time.h"

#include <algorithm>

#include "platform/world.h"

namespace orv {

float Time::time() { return static_cast<float>(World::current().time().time); }
double Time::timeExact() { return World::current().time().time; }
float Time::unscaledTime() { return static_cast<float>(World::current().time().unscaledTime); }
float Time::deltaTime() {
    const TimeState& t = World::current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return World::current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::current().time().fixedDeltaTime; }
float Time::timeScale() { return World::current().time().timeScale; }
void Time::setTimeScale(float scale) {
    // Not a number stops time as a negative scale does; nothing runs faster than the top scale.
    World::current().time().timeScale = !(scale >= 0) ? 0 : std::min(scale, TimeState::maxTimeScale);
}
long Time::frameCount() { return World::current().time().frameCount; }

}  // namespace orv
