// SDL text input: commits, compositions (short and extended), backspace and paste.
#include "platform/sdl/text_input_router.h"

#include <cmath>

namespace snackboard {

// Keeps SDL's text input in step with the world's text focus and turns SDL events into text
// events. Follow compares the wanted state with the one it last set and calls SDL only on a
// change, after a first call that forces text input off so that both agree. On gaining focus it
// places the input rectangle before starting input. Translate uses none of that state.
void TextInputRouter::Follow(const Input& input, SDL_Window* window, Vec2 pixelRatio) {
    bool wanted = input.TextFocus() != nullptr;
    if (!initialised) {
        // SDL starts with text input on; the game wants it only while a field listens.
        initialised = true;
        SDL_StopTextInput();
        active = false;
    }
    if (wanted == active) return;
    active = wanted;
    if (!active) {
        SDL_StopTextInput();
        return;
    }
    if (window && pixelRatio.x > 0 && pixelRatio.y > 0) {
        // The position is divided by the pixel ratio: x = 300 at a ratio of 2 becomes 150. The
        // ratio check above keeps out a division by zero.
        SDL_Rect rect{static_cast<int>(std::lround(input.textFieldScreenPosition.x / pixelRatio.x)),
                      static_cast<int>(std::lround(input.textFieldScreenPosition.y / pixelRatio.y)), 1, 24};
        SDL_SetTextInputRect(&rect);
    }
    SDL_StartTextInput();
}

std::optional<TextEvent> TextInputRouter::Translate(const SDL_Event& e, const std::function<std::string()>& clipboard) {
    switch (e.type) {
        case SDL_TEXTINPUT: return TextEvent{TextEventType::Commit, e.text.text};
        case SDL_TEXTEDITING: return TextEvent{TextEventType::Composition, e.edit.text};
        case SDL_TEXTEDITING_EXT: {
            std::string text = e.editExt.text ? e.editExt.text : "";
            return TextEvent{TextEventType::Composition, text};
        }
        case SDL_KEYDOWN: {
            SDL_Keycode key = e.key.keysym.sym;
            Uint16 mods = e.key.keysym.mod;
            if (key == SDLK_BACKSPACE) return TextEvent{TextEventType::Backspace, {}};
            bool command = (mods & (KMOD_CTRL | KMOD_GUI)) != 0;
            // A plain V falls through to no event here, because typed characters arrive as
            // SDL_TEXTINPUT.
            if ((command && key == SDLK_v) || ((mods & KMOD_SHIFT) && key == SDLK_INSERT)) {
                return TextEvent{TextEventType::Paste, clipboard ? clipboard() : std::string{}};
            }
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

}  // namespace snackboard
