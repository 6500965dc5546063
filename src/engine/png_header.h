// PngHeader: a PNG's pixel size read from its signature and IHDR chunk, without decoding pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace snackboard {

struct PngHeader {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string error;  // why the bytes are not a usable PNG when !ok

    // How much of the file Parse looks at: the signature and the IHDR chunk up to the size.
    static constexpr size_t kBytesRead = 8 + 8 + 8;

    static PngHeader Parse(std::string_view bytes);
};

}  // namespace snackboard
