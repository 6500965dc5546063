// Application-level requests and facts: quitting, the screen size and the language the platform reports.
#pragma once

#include <atomic>
#include <string>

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

    // The system's language as its locale names it ("zh_CN.UTF-8", "en-GB"); empty when unknown.
    void SetSystemLocale(std::string locale) { systemLocale = std::move(locale); }
    const std::string& SystemLocale() const { return systemLocale; }

private:
    std::atomic<bool> quitRequested{false};  // may be set from a signal handler or another thread
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string systemLocale;
};

}  // namespace snackboard
