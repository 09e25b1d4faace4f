// What a run pictures and the input it plays by script: the screenshot (and the list of shown
// objects) at --at or at the end, and the --tap and --key actions at their moments. Game runs in a
// window or headless and the bot's runs share it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/scripted_input.h"
#include "platform/front_end.h"

namespace orv {

class World;

[[nodiscard]] RenderSettings renderSettings(const GameOptions& options);

class RunPictures {
public:
    // The pictures are drawn by `frontEnd`.
    RunPictures(const GameOptions& options, std::vector<ScriptedAction> actions, FrontEnd& frontEnd);

    // Called after every frame: the scripted input that is due, and the picture at --at.
    void afterFrame(World& world, InputSink& sink);
    // At the end of the run: the picture if it is still to be taken. Prints what was written and
    // what went wrong (a picture that failed, a moment the run never reached, a tap on nothing);
    // returns 1 when anything did, else 0.
    int finish(World& world, std::ostream& out, std::ostream& err);

private:
    void take(World& world);

    const GameOptions& options_;
    FrontEnd& frontEnd_;
    ScriptedInput script_;
    bool taken_ = false;
    std::vector<std::string> notes_;
    std::vector<std::string> problems_;
};

}  // namespace orv
