// PngDecoder: fast decoding of the PNG files the game's art is made of (8-bit RGB and RGBA).
//
// libdeflate inflates the whole image in one call, several times faster than zlib on flat art;
// the rows are then unfiltered where they landed, so the pixels are read from the decoder's own
// buffer without another copy. Anything else (palettes, grey, 16 bits, interlacing, a transparent
// colour) is left to a general decoder: Open says no.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace snackboard {

class PngDecoder {
public:
    // Reads the chunks of `file` (which must outlive the decoder). False when it is not a PNG this
    // decoder takes; Error says why.
    bool Open(std::string_view file);
    int Width() const { return width; }
    int Height() const { return height; }
    // 3 (R, G, B) or 4 (R, G, B, A) bytes a pixel, in that order.
    int Channels() const { return channels; }
    // Decodes every row; false on a broken stream, with the reason in Error.
    bool Decode();
    // The decoded pixels: Height rows of Width × Channels bytes, Pitch bytes apart (each row sits
    // after its filter byte). Valid until the decoder goes or opens another file.
    const uint8_t* Pixels() const { return raw ? raw.get() + 1 : nullptr; }
    size_t Pitch() const { return static_cast<size_t>(width) * static_cast<size_t>(channels) + 1; }
    const std::string& Error() const { return error; }

private:
    std::string_view file;
    std::string idat;  // the IDAT chunks' data, joined
    std::unique_ptr<uint8_t[]> raw;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::string error;
};

}  // namespace snackboard
