// The game binary and its front end module: what each kind of run loads, and where the module is found.
#include "scene/front_end.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace snackboard {
namespace {

using testing::TempDir;

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

GameRun RunGame(const std::string& binary, const std::string& args, const std::string& env = "") {
    const std::string command = env + " '" + binary + "' " + args + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Folders(const TempDir& dir) {
    return "--seed 1 --data-dir '" + dir / "data" + "' --cache-dir '" + dir / "cache" + "'";
}

// A hard link where the file system allows (the sanitizer build's binary is large), else a copy.
void Place(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (error) std::filesystem::copy_file(from, to);
}

bool Mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The loader's own record of every library it opens: the proof that a headless run never maps
// SDL, curl or the crypto library, rather than a memory figure that moves with the machine.
TEST(FrontEndModuleTest, HeadlessRunsLoadNoSdlCurlOrCryptoAndScreenshotsLoadTheFrontEnd) {
    TempDir dir;
    GameRun headless = RunGame(SNACKBOARD_GAME_BINARY, "--headless " + Folders(dir), "LD_DEBUG=files");
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    ASSERT_TRUE(Mentions(headless.output, "libstdc++")) << "no loader record:\n" << headless.output;
    EXPECT_FALSE(Mentions(headless.output, "libSDL2")) << headless.output;
    EXPECT_FALSE(Mentions(headless.output, "libcurl")) << headless.output;
    EXPECT_FALSE(Mentions(headless.output, "libcrypto")) << headless.output;
    EXPECT_FALSE(Mentions(headless.output, FrontEnd::kModuleName)) << headless.output;

    TempDir shotDir;
    const std::string png = shotDir / "shot.png";
    GameRun shot =
        RunGame(SNACKBOARD_GAME_BINARY, "--headless --screenshot '" + png + "' " + Folders(shotDir), "LD_DEBUG=files");
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    EXPECT_TRUE(Mentions(shot.output, FrontEnd::kModuleName)) << shot.output;
    EXPECT_TRUE(Mentions(shot.output, "libSDL2")) << shot.output;
    EXPECT_FALSE(Mentions(shot.output, "libcurl")) << "only packaged files were read:\n" << shot.output;
    EXPECT_TRUE(std::filesystem::exists(png));
}

TEST(FrontEndModuleTest, TheModuleIsFoundBesideTheGameOrInItsLibFolderAndItsAbsenceIsAFailure) {
    struct Case {
        const char* layout;  // where the module is put, relative to the game's folder; "" for nowhere
        const char* module;  // which module file
        const char* mode;    // the run's own arguments
        int exitCode;
        const char* log;  // a part of the output
    };
    const char* real = SNACKBOARD_FRONT_MODULE;
    const char* stale = SNACKBOARD_STALE_FRONT_MODULE;
    for (const Case& c : std::vector<Case>{
             {"", real, "--headless --screenshot SHOT", 1, "snackboard_front.so not found"},
             {"", real, "", 1, "snackboard_front.so not found"},
             {".", real, "--headless --screenshot SHOT", 0, "screenshot: "},
             {"../lib/snackboard", real, "--headless --screenshot SHOT", 0, "screenshot: "},
             {".", stale, "--headless --screenshot SHOT", 1, "is not a front end of this build"},
         }) {
        SCOPED_TRACE(std::string(c.layout) + " / " + c.module + " / " + c.mode);
        TempDir dir;
        const std::filesystem::path bin = std::filesystem::path(dir.Path()) / "bin";
        std::filesystem::create_directories(bin);
        Place(SNACKBOARD_GAME_BINARY, bin / "snackboard");
        if (*c.layout) {
            std::filesystem::create_directories(bin / c.layout);
            Place(c.module, bin / c.layout / FrontEnd::kModuleName);
        }
        std::string args = c.mode;
        const std::string png = dir / "shot.png";
        if (auto at = args.find("SHOT"); at != std::string::npos) args.replace(at, 4, "'" + png + "'");
        GameRun run = RunGame((bin / "snackboard").string(), args + " " + Folders(dir));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(Mentions(run.output, c.log)) << run.output;
        EXPECT_EQ(std::filesystem::exists(png), c.exitCode == 0 && Mentions(c.mode, "SHOT"));
    }
}

}  // namespace
}  // namespace snackboard
