// The page's game: the same command as `orvanta`, with the arguments the page read from its
// address (web/pre.js). A window run does not return from here (the browser runs its frames);
// a run that ends (the bot, the store's listing, a start that is refused) tells the page, which
// keeps the store in the browser and shows how it ended.
#include <emscripten.h>

#include <iostream>

#include "app/command_line.h"
#include "backends/sdl/sdl_front_end.h"

EM_JS(void, orvanta_finished, (int status), { Module["orvantaFinished"](status); });

int main(int argc, char** argv) {
    orv::SdlFrontEnd frontEnd;
    const int status = orv::orvantaMain(argc, argv, std::cout, std::cerr, frontEnd);
    std::cout.flush();
    std::cerr.flush();
    orvanta_finished(status);
    return status;
}
