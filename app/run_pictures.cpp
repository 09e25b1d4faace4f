/*
 * Plays a run's scripted input frame by frame and takes its one picture, either on the first frame
 * at or past the asked moment or, with no moment asked, in finish. Notes and problems gather
 * during the run and are printed only by finish, which therefore has to come after the last
 * afterFrame. The options are held by reference and must outlive the object.
 */
#include "app/run_pictures.h"

#include <ostream>

#include <fmt/format.h>

#include "app/screen_capture.h"
#include "platform/world.h"

namespace orv {

RenderSettings renderSettings(const GameOptions& options) {
    RenderSettings s;
    if (!options.fontPath.empty()) s.fontPath = options.fontPath;
    return s;
}

RunPictures::RunPictures(const GameOptions& options, std::vector<ScriptedAction> actions, FrontEnd& frontEnd)
    : options_(options), frontEnd_(frontEnd), script_(std::move(actions)) {}

void RunPictures::afterFrame(World& world, InputSink& sink) {
    script_.afterFrame(world, sink);
    if (options_.at && !taken_ && world.time().unscaledTime >= *options_.at - 1e-9) take(world);
}

// The flag goes up before the capture, so a failed picture is reported once and neither the next
// frame nor finish tries it again.
void RunPictures::take(World& world) {
    taken_ = true;
    std::string why;
    if (!captureScreen(world, frontEnd_, renderSettings(options_), options_.screenshot, options_.shown, why)) {
        problems_.push_back(why);
        return;
    }
    const std::string moment = fmt::format("{:.2f} s", world.time().unscaledTime);
    if (!options_.screenshot.empty())
        notes_.push_back(fmt::format("screenshot written to {} ({})", options_.screenshot, moment));
    if (!options_.shown.empty())
        notes_.push_back(fmt::format("shown objects written to {} ({})", options_.shown, moment));
}

int RunPictures::finish(World& world, std::ostream& out, std::ostream& err) {
    const bool wanted = !options_.screenshot.empty() || !options_.shown.empty();
    if (wanted && !taken_) {
        // A moment that was never reached is reported and no picture is taken in its place;
        // without a moment, the state at the end is pictured.
        if (options_.at)
            problems_.push_back(fmt::format("the run ended at {:.2f} s of game time, before --at {:g}",
                                            world.time().unscaledTime, *options_.at));
        else take(world);
    }
    for (const std::string& left : script_.notDone())
        problems_.push_back(fmt::format("{}: the run ended before it was shown to tap", left));
    for (const std::string& note : notes_) out << note << "\n";
    for (const std::string& problem : problems_) err << "orvanta: " << problem << "\n";
    return problems_.empty() ? 0 : 1;
}

}  // namespace orv
