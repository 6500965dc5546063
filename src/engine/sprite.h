// Sprite: a named picture's metadata; the renderer turns texturePath into pixels when it needs them.
#pragma once

#include <cmath>
#include <string>

#include "engine/math_types.h"

namespace snackboard {

struct Sprite {
    static constexpr float kDefaultPixelsPerUnit = 100;

    std::string name;
    int pixelWidth = 0;
    int pixelHeight = 0;
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    std::string texturePath;
    int textureId = 0;  // the renderer's handle once it has uploaded the pixels; 0 until then

    // The picture's own size in world units, what an image takes with SetNativeSize.
    Vec2 WorldSize() const {
        float ppu = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
        return {static_cast<float>(pixelWidth) / ppu, static_cast<float>(pixelHeight) / ppu};
    }
    // Width over height; 1 for a picture without pixels, so fitting never divides by zero.
    float Aspect() const {
        return pixelWidth > 0 && pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight)
                                                 : 1.0f;
    }
};

}  // namespace snackboard
