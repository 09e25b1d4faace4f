/*
 * Passes text to SDL's clipboard; a failure is logged, not returned to the caller.
 */
#include "backends/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/log.h"

namespace orv {

void SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::errorf("the clipboard took nothing: {}", SDL_GetError());
}

}  // namespace orv
