// A PNG of one grey, for tests that serve or cache pictures and only care about their size.
#pragma once

#include <string>

#include "engine/image_codec.h"

namespace snackboard::testing {

inline std::string SolidPng(int width, int height) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width * height * 4), 200);
    return ImageCodec::EncodePng(image);
}

}  // namespace snackboard::testing
