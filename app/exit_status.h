// The exit statuses of `orvanta`, one for each way a run can end, listed by `orvanta --help`.
#pragma once

namespace orv {

enum ExitStatus : int {
    kExitDone = 0,         // the run went to its end; the bot: the level was won or lost
    kExitFailed = 1,       // the run could not go on: no display, a font or a screenshot that failed
    kExitUsage = 2,        // the command line is wrong
    kExitNoSuchLevel = 3,  // the bot: the game has no such level
    kExitUndecided = 4,    // the bot: the level was neither won nor lost within its time
    kExitBrokenLevel = 5,  // the bot: the level's content is broken and the level cannot start
    kExitStore = 6,        // the preference store cannot be opened or read
    kExitInUse = 7,        // another game is playing on the data folder
    kExitNotSaved = 8,     // what was played could not be saved into the store
};

// The --help text that lists them.
inline constexpr const char* kExitStatusHelp =
    "Exit status:\n"
    "  0  done; the bot: the level was won or lost\n"
    "  1  the run could not go on (no display, a font or a screenshot that failed)\n"
    "  2  the command line is wrong\n"
    "  3  the bot: no such level\n"
    "  4  the bot: neither won nor lost within its time\n"
    "  5  the bot: the level's content is broken\n"
    "  6  the preference store cannot be opened or read (busy, damaged, not the game's, a folder that cannot\n"
    "     be written)\n"
    "  7  another game is playing on the data folder\n"
    "  8  what was played could not be saved (full disk, read-only or busy store)\n";

}  // namespace orv
