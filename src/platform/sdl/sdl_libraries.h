// SdlLibraries: holds SDL_ttf open while any renderer needs it (counted by SDL_ttf itself).
#pragma once

namespace snackboard {

class SdlLibraries {
public:
    SdlLibraries();
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    // Ends SDL itself (and its desktop-bus connection); call once at exit, after every window,
    // renderer and audio backend is gone.
    static void QuitAll();

    // False when SDL_ttf failed to start (texts then draw nothing).
    bool TextAvailable() const { return textOk; }

private:
    bool textOk = false;
};

}  // namespace snackboard
