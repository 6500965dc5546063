// DynamicLibrary: a shared library opened when first needed, and its functions looked up by name.
//
// Libraries that bring many others along (curl, the sound mixer) are opened only by the runs that
// use them, so the rest never map those pages or pay for their loading. A library stays open until
// exit. Every failure is logged once, headed with what goes missing ("Web requests unavailable").
#pragma once

#include <string>

namespace snackboard {

class DynamicLibrary {
public:
    // fileName is the library's ABI name ("libcurl.so.4"); heading starts each log line.
    DynamicLibrary(const char* fileName, std::string heading);

    bool IsOpen() const { return handle != nullptr; }

    // Fills `function` with the library's `name`; false (logged) when the library or the name is
    // missing.
    template <typename Function>
    bool Look(const char* name, Function& function) {
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name);

    const char* fileName;
    std::string heading;
    void* handle = nullptr;
};

}  // namespace snackboard
