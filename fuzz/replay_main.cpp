// Plain-program entry of a fuzz target: runs every file given (or found in a folder given) once.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Feeds stored inputs to the linked fuzz target without a fuzzing engine. For each argument main
// runs one file or walks a folder, and RunFile reads the bytes and calls the target. The exit code
// is 0 only when at least one file was given and each could be read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
    // A copy of exactly the file's size, so a read past the end is caught.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    // data() of an empty vector may be null, so an empty file passes this byte's address with size
    // 0.
    static uint8_t none = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &none : input.data(), input.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int files = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg = argv[i];
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::vector<std::filesystem::path> paths;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg, ec)) {
                if (entry.is_regular_file()) paths.push_back(entry.path());
            }
            // Directory iteration has no fixed order; sorting makes each replay repeatable.
            std::sort(paths.begin(), paths.end());
            for (const auto& p : paths) {
                // RunFile stands left of && so that files after an unreadable one still run.
                ok = RunFile(p) && ok;
                ++files;
            }
        } else {
            ok = RunFile(arg) && ok;
            ++files;
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "replay: no input files\n");
        return 1;
    }
    std::fprintf(stderr, "replay: %d inputs ran\n", files);
    return ok ? 0 : 1;
}
