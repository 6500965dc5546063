// A sprite record for tests that need sizes but no pixels.
#pragma once

#include <string>

#include "engine/sprite.h"

namespace snackboard::testing {

inline Sprite MakeSprite(const std::string& name, int width, int height, float pixelsPerUnit = 100) {
    Sprite s;
    s.name = name;
    s.pixelWidth = width;
    s.pixelHeight = height;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace snackboard::testing
