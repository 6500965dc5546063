// TextureDecoder: PNG files decoded into SDL surfaces on worker threads, ready to upload.
//
// Decoding is the slow half of loading a picture and needs no renderer, so it runs beside the
// frame loop; the upload to the renderer stays on the main thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace snackboard {

class TextureDecoder {
public:
    struct Result {
        SDL_Surface* surface = nullptr;  // the caller owns it; null when the file did not decode
        std::string error;
        int shrink = 1;    // the picture's pixels were averaged shrink × shrink into one
        int artWidth = 0;  // the picture's own size, before any averaging
        int artHeight = 0;
    };

    // The renderer's texture formats, in its order of preference: a picture in none of them is
    // converted here to the one SDL_CreateTextureFromSurface would pick (the first with or
    // without alpha, as the picture has it), so the upload copies without converting and draws
    // exactly as if SDL had converted it. Empty: keep every picture's own format.
    // shrink: each picture is averaged down by this factor (1, 2 or 4) once decoded, for a window
    // that shows it at that fraction of its size or less.
    TextureDecoder(std::vector<uint32_t> uploadFormats, int threads, int shrink = 1);
    ~TextureDecoder();
    TextureDecoder(const TextureDecoder&) = delete;
    TextureDecoder& operator=(const TextureDecoder&) = delete;

    // The factor for decodes that start from now on; pictures decoded before keep theirs (their
    // Result says which).
    void SetShrink(int factor);

    // Queues the file unless it is queued, decoding or done already.
    void Request(const std::string& path);
    bool IsKnown(const std::string& path) const;
    // The decoded picture, waiting for it if it is still queued or decoding; a path never
    // requested is decoded on the calling thread.
    Result Take(const std::string& path);
    // A finished picture, if any, without waiting; false when none is done.
    bool TakeAnyDone(std::string& path, Result& result);

    // Starts decoding these files on threads of their own before any renderer exists (while the
    // window opens); the next decoder made takes the pictures over, in the files' own formats.
    static void Preload(const std::vector<std::string>& paths, int shrink = 1);
    // Frees what Preload decoded when no decoder will come to take it.
    static void DropPreloaded();

    // Decodes on the calling thread (also what the workers run).
    static Result Decode(const std::string& path, const std::vector<uint32_t>& uploadFormats, int shrink = 1);
    // Averages each factor × factor block of pixels into one (colour weighted by alpha, so clear
    // pixels do not darken edges); partial blocks at the right and bottom edges average what they
    // hold. Null when the format is not 3 or 4 bytes a pixel without a palette, or out of memory.
    static SDL_Surface* Shrunk(SDL_Surface* surface, int factor);

private:
    void Work();
    void WorkUntilStopped();

    std::vector<uint32_t> uploadFormats;
    int shrink = 1;
    mutable std::mutex mutex;
    std::condition_variable wake;      // workers: a path was queued, or stop
    std::condition_variable finished;  // takers: a result arrived
    std::deque<std::string> queue;
    std::map<std::string, int> inFlight;  // queued or decoding
    std::map<std::string, Result> done;
    std::map<std::string, std::shared_future<Result>> preloaded;  // taken over from Preload
    bool stopping = false;
    std::vector<std::thread> workers;
};

}  // namespace snackboard
