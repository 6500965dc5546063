// RenderAssets: where the renderer finds pictures it knows only by name, and the font to use.
#pragma once

#include <string>

namespace snackboard {

struct RenderAssets {
    std::string spritesDir;  // bone sprites by name: <spritesDir>/<name>.png
    std::string fontPath;    // as configured; empty or missing falls back to FontLocator
};

}  // namespace snackboard
