// Application-level requests and facts: quitting and the screen size the front end reports.
#pragma once

#include <atomic>

namespace snackboard {

class AppControl {
public:
    // The frame loop reads the flag and ends the run after the current frame.
    void Quit() { quitRequested = true; }
    bool IsQuitRequested() const { return quitRequested; }

    // A non-positive size is refused with a warning and the previous size stays.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }

private:
    std::atomic<bool> quitRequested{false};  // may be set from a signal handler or another thread
    int screenWidth = 1080;
    int screenHeight = 1920;
};

}  // namespace snackboard
