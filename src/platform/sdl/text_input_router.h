// TextInputRouter: SDL keyboard, text and input-method events into the world's text events; SDL text input on while a
// field has focus.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/input.h"

namespace snackboard {

class TextInputRouter {
public:
    // Turns SDL's text input (and with it the input method) on or off to follow the focused
    // field, and tells the input method where that field sits.
    void Follow(const Input& input, SDL_Window* window, Vec2 pixelRatio);

    // The text event an SDL event stands for, if any; `clipboard` reads the clipboard for a paste.
    static std::optional<TextEvent> Translate(const SDL_Event& e, const std::function<std::string()>& clipboard);

private:
    bool active = false;
    bool initialised = false;
};

}  // namespace snackboard
