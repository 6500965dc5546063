// The background file writer: latest text wins, flush waits for the disk, and a kill never leaves a mixed file.
#include "engine/async_file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/file_system.h"
#include "engine/log.h"
#include "support/temp_dir.h"

extern char** environ;

namespace snackboard {
namespace {

std::string Read(const std::string& path) { return FileSystem::ReadFile(path).bytes; }

TEST(AsyncFileWriter, FlushLeavesTheNewestTextOnDisk) {
    testing::TempDir dir;
    const std::string path = dir / "saved_game";
    AsyncFileWriter writer(path);
    EXPECT_TRUE(writer.Flush()) << "nothing to write is not a failure";
    for (int i = 0; i < 200; ++i) writer.Write("text " + std::to_string(i));
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(Read(path), "text 199");
    EXPECT_EQ(writer.Submitted(), 200u);
    EXPECT_LT(writer.Completed(), 200u) << "a burst coalesces into fewer writes";
    EXPECT_GE(writer.Completed(), 1u);
}

TEST(AsyncFileWriter, TheDestructorFlushes) {
    testing::TempDir dir;
    const std::string path = dir / "f";
    {
        AsyncFileWriter writer(path);
        writer.Write("last words");
    }
    EXPECT_EQ(Read(path), "last words");
}

// A file of a folder thrown away after the run: nothing is written until a flush or the end, and
// then only the newest text, once.
TEST(AsyncFileWriter, HeldTextsWaitForTheFlushOrTheEnd) {
    for (bool flushed : {true, false}) {
        SCOPED_TRACE(flushed ? "flushed" : "destroyed");
        testing::TempDir dir;
        const std::string path = dir / "saved_game";
        {
            AsyncFileWriter writer(path, AsyncFileWriter::Timing::AtFlush);
            for (int i = 0; i < 50; ++i) writer.Write("text " + std::to_string(i));
            EXPECT_EQ(writer.Completed(), 0u);
            EXPECT_FALSE(FileSystem::Exists(path));
            if (flushed) {
                EXPECT_TRUE(writer.Flush());
                EXPECT_EQ(Read(path), "text 49");
                EXPECT_EQ(writer.Completed(), 1u);
                writer.Write("after the flush");
                EXPECT_TRUE(writer.Flush());
                EXPECT_EQ(writer.Completed(), 2u);
                writer.Write("last words");
                EXPECT_EQ(Read(path), "after the flush");
            }
        }
        EXPECT_EQ(Read(path), flushed ? "last words" : "text 49");
    }
}

TEST(AsyncFileWriter, AFailedWriteIsReportedAndLogged) {
    testing::TempDir dir;
    LogCapture log;
    AsyncFileWriter writer(dir / "no-such-folder/f");
    writer.Write("x");
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no-such-folder"));
    EXPECT_EQ(writer.Completed(), 0u);
}

// Two texts of different lengths, each filled with its own letter: a mixed or cut file shows at once.
std::string Text(char letter, size_t size) { return std::string(1, '{') + std::string(size, letter) + "}"; }

// Run only as the child of the test below: rewrites the file from the writer thread until killed.
TEST(AsyncFileWriterKill, ChildKeepsWriting) {
    const char* path = std::getenv("SNACKBOARD_KILL_TEST_FILE");
    if (!path) GTEST_SKIP() << "runs as the child of KillAtRandomPointsNeverLeavesAMixedFile";
    AsyncFileWriter writer(path);
    writer.Write(Text('b', 120000));
    writer.Flush();
    // Tells the parent the loop is under way, so its kill lands inside writes, not in start-up.
    FileSystem::WriteFileAtomic(std::string(path) + ".started", "1");
    for (uint64_t i = 1;; ++i) {
        writer.Write(i % 2 ? Text('a', 300000) : Text('b', 120000));
        if (i % 3 == 0) writer.Flush();
    }
}

TEST(AsyncFileWriterKill, KillAtRandomPointsNeverLeavesAMixedFile) {
    testing::TempDir dir;
    const std::string path = dir / "saved_game";
    const std::string a = Text('a', 300000), b = Text('b', 120000);
    std::mt19937 random(20261224);
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=AsyncFileWriterKill.ChildKeepsWriting";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("SNACKBOARD_KILL_TEST_FILE=" + path);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int sawA = 0, sawB = 0;
    for (int round = 0; round < 25; ++round) {
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        // Wait until the child is in its loop, then kill it somewhere inside a write.
        const std::string started = path + ".started";
        for (int wait = 0; wait < 2000 && !FileSystem::Exists(started); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself in round " << round;
        ASSERT_TRUE(FileSystem::Exists(started)) << "the child never got going in round " << round;
        FileSystem::Remove(started);
        const std::string text = Read(path);
        ASSERT_TRUE(text == a || text == b) << "round " << round << ": a file of " << text.size() << " bytes";
        (text == a ? sawA : sawB)++;
    }
    EXPECT_EQ(sawA + sawB, 25);
}

}  // namespace
}  // namespace snackboard
