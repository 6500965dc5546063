// File helpers: whole-file round trips, atomic replacement without leftovers, errors as values.
#include "engine/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "support/temp_dir.h"

namespace snackboard {
namespace {
namespace fs = std::filesystem;

// Gives each test a temporary folder of its own. Tests build paths with Path() and compare Names()
// with the exact set they expect, so a leftover temporary file shows up as an extra name.
class FileSystemTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.Path(name); }
    // A set, because directory iteration has no defined order.
    std::set<std::string> Names(const std::string& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    snackboard::testing::TempDir dir;
    // Must stay below dir: members initialise in declaration order, and this one reads dir.
    const std::string root = dir.Path();
};

TEST_F(FileSystemTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFiles) {
    std::string path = Path("saved_game");
    // Each text replaces the one before, so the empty one must really cut the file down to
    // nothing. The binary one is given its length of 8, since otherwise the string would end at
    // its zero byte.
    const std::string contents[] = {"{\"first\":1}", std::string("bin\0ary\xff", 8), "", std::string(1 << 20, 'q')};
    for (const std::string& bytes : contents) {
        FileResult written = FileSystem::WriteFileAtomic(path, bytes);
        ASSERT_TRUE(written.ok) << written.error;
        ReadResult read = FileSystem::ReadFile(path);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.bytes, bytes);
        EXPECT_EQ(Names(root), std::set<std::string>{"saved_game"});
    }
}

TEST_F(FileSystemTest, ReadingTheStartStopsAtTheLimitAcrossReads) {
    // Longer than one read's buffer, so the limit has to hold between reads too.
    std::string bytes(40000, 'a');
    // A changing pattern exposes a block that is repeated or skipped. 16384 is not a multiple of
    // 26, so the next block starts at a different letter.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path("big"), bytes).ok);
    // Nothing, less than a block, 16384, a limit in mid-file, the exact size, and far past the
    // end, where substr yields the whole 40000 bytes.
    for (size_t limit : {size_t{0}, size_t{24}, size_t{16384}, size_t{20000}, size_t{40000}, size_t{1} << 30}) {
        ReadResult read = FileSystem::ReadFileStart(Path("big"), limit);
        ASSERT_TRUE(read.ok) << limit << ": " << read.error;
        EXPECT_EQ(read.bytes, bytes.substr(0, limit)) << limit;
    }
    ReadResult missing = FileSystem::ReadFileStart(Path("nope"), 24);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(Path("nope")), std::string::npos) << missing.error;
}

TEST_F(FileSystemTest, BoundedReadsTakeOnlyRegularFilesUpToTheLimit) {
    // The limit is inclusive: 40000 bytes are read, 40001 are refused.
    constexpr size_t kLimit = 40000;
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path("at_limit"), std::string(kLimit, 'a')).ok);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path("empty"), "").ok);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path("past_limit"), std::string(kLimit + 1, 'b')).ok);
    fs::create_symlink(Path("at_limit"), Path("link_to_file"));
    // Opening a pipe for reading normally blocks until a writer comes, so it has to be recognised
    // without waiting, or the test would hang.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    // An endless device behind a link: the check must look at what the link leads to, as it must
    // for link_to_file, which is accepted.
    fs::create_symlink("/dev/zero", Path("zero"));
    fs::create_directory(Path("folder"));
    {
        // A sparse file: its size says too much without a byte on disk.
        std::FILE* sparse = std::fopen(Path("sparse").c_str(), "wb");
        ASSERT_NE(sparse, nullptr);
        // Sets a size of 1 GiB without writing data, so the refusal can rest on the reported size
        // alone.
        ASSERT_EQ(::ftruncate(::fileno(sparse), 1 << 30), 0);
        std::fclose(sparse);
    }
    struct Case {
        const char* name;
        size_t bytes;        // what comes back when it is read
        const char* reason;  // the refusal's reason otherwise
    };
    const Case cases[] = {
        {"at_limit", kLimit, nullptr},
        {"empty", 0, nullptr},
        {"link_to_file", kLimit, nullptr},
        {"past_limit", 0, "larger than the limit of 40000 bytes"},
        {"sparse", 0, "larger than the limit of 40000 bytes"},
        {"pipe", 0, "not a regular file (a named pipe)"},
        {"zero", 0, "not a regular file (a character device)"},
        {"folder", 0, "not a regular file (a folder)"},
        {"missing", 0, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult read = FileSystem::ReadRegularFile(Path(c.name), kLimit);
        // A case without a reason is one that must succeed.
        EXPECT_EQ(read.ok, c.reason == nullptr) << read.error;
        EXPECT_EQ(read.bytes.size(), c.bytes);
        if (c.reason) {
            // The error names the path as the caller gave it, so for "zero" it is the link and not
            // the device behind it.
            EXPECT_NE(read.error.find(Path(c.name)), std::string::npos) << read.error;
            EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        }
    }
}

TEST_F(FileSystemTest, FailuresComeBackAsErrorsNamingThePath) {
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path("file"), "x").ok);
    ASSERT_TRUE(FileSystem::CreateDirectories(Path("folder/sub")).ok);
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    // Three ways to fail: a file in the middle of the path, a missing parent, and a folder where
    // the file should go. The error has to carry both the full path and the system's reason.
    const Case writes[] = {
        {"parent is a file", Path("file/child"), "Not a directory"},
        {"parent missing", Path("missing/child"), "No such file"},
        {"target is a folder", Path("folder"), "Is a directory"},
    };
    for (const Case& c : writes) {
        FileResult result = FileSystem::WriteFileAtomic(c.path, "data");
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.error.find(c.path), std::string::npos) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    }
    EXPECT_EQ(Names(root), (std::set<std::string>{"file", "folder"})) << "no temporary file left behind";
    // The failed write to file/child must not have touched the file in its way.
    EXPECT_EQ(FileSystem::ReadFile(Path("file")).bytes, "x");

    const Case reads[] = {
        {"missing", Path("nope"), "No such file"},
        {"folder", Path("folder"), "Is a directory"},
    };
    for (const Case& c : reads) {
        ReadResult result = FileSystem::ReadFile(c.path);
        EXPECT_FALSE(result.ok) << c.name;
        // A failed read gives no partial bytes.
        EXPECT_TRUE(result.bytes.empty()) << c.name;
        EXPECT_NE(result.error.find(c.path), std::string::npos) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    }

    FileResult overFile = FileSystem::CreateDirectories(Path("file/sub"));
    EXPECT_FALSE(overFile.ok);
    EXPECT_NE(overFile.error.find(Path("file/sub")), std::string::npos) << overFile.error;
    // An existing folder counts as success, but a file of that name does not.
    EXPECT_FALSE(FileSystem::CreateDirectories(Path("file")).ok);
    EXPECT_FALSE(FileSystem::Remove(Path("folder")).ok) << "a folder with contents stays";
}

TEST_F(FileSystemTest, FoldersExistenceAndRemoval) {
    std::string nested = Path("a/b/download");
    EXPECT_FALSE(FileSystem::Exists(nested));
    EXPECT_TRUE(FileSystem::CreateDirectories(nested).ok);
    EXPECT_TRUE(FileSystem::CreateDirectories(nested).ok) << "an existing folder is fine";
    EXPECT_TRUE(FileSystem::IsDirectory(nested));

    std::string file = FileSystem::Join(nested, "food_info.csv");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(file, "id\n").ok);
    EXPECT_TRUE(FileSystem::Exists(file));
    EXPECT_FALSE(FileSystem::IsDirectory(file));
    EXPECT_TRUE(FileSystem::Remove(file).ok);
    EXPECT_FALSE(FileSystem::Exists(file));
    EXPECT_TRUE(FileSystem::Remove(file).ok) << "removing what is gone succeeds";
}

TEST_F(FileSystemTest, MoveAsideNeverReplacesAnEarlierCopy) {
    std::string path = Path("prefs.sqlite");
    // The first copy gets the plain suffix, later ones -1 and -2. Each file's content is the name
    // it should end up with, so the loop below can tell whether a later move overwrote an earlier
    // copy.
    for (const std::string& expected : {path + ".broken-x", path + ".broken-x-1", path + ".broken-x-2"}) {
        ASSERT_TRUE(FileSystem::WriteFileAtomic(path, expected).ok);
        MoveResult moved = FileSystem::MoveAside(path, "broken-x");
        ASSERT_TRUE(moved.ok) << moved.error;
        EXPECT_EQ(moved.newPath, expected);
        EXPECT_FALSE(FileSystem::Exists(path));
    }
    for (const char* name : {".broken-x", ".broken-x-1", ".broken-x-2"}) {
        EXPECT_EQ(FileSystem::ReadFile(path + name).bytes, path + name);
    }
    // With nothing to move, the result is a failure rather than a silent success.
    EXPECT_FALSE(FileSystem::MoveAside(Path("missing"), "broken-x").ok);
}

// The id of a process that has ended.
pid_t DeadPid() {
    pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(FileSystemTest, StaleTemporaryFilesOfGoneWritersAreRemovedAndOthersKept) {
    std::string dead = std::to_string(DeadPid());
    std::string self = std::to_string(::getpid());
    // The parent process is still running during the test, so its id stands for a writer that may
    // be busy.
    std::string alive = std::to_string(::getppid());
    const std::set<std::string> stale = {"food_info.csv.tmp-" + dead + "-0", "saved_game.tmp-" + self + "-12"};
    // Near misses that must survive: no second number, a letter in the process id, nothing before
    // ".tmp", an empty last number, an empty process id.
    const std::set<std::string> kept = {
        "food_info.csv",
        "guest_info.csv.tmp-" + alive + "-1",  // its writer may still be at it
        "notes.tmp-1",
        "x.tmp-12a-1",
        ".tmp-" + dead + "-0",
        "a.tmp-" + dead + "-",
        "a.tmp--0",
        "folder.tmp-" + dead + "-0",  // a folder, not a file of ours
    };
    for (const std::string& name : stale) FileSystem::WriteFileAtomic(Path(name), "half");
    for (const std::string& name : kept) {
        // rfind with position 0 is a starts-with test; this entry has a matching name but must be
        // made as a folder.
        if (name.rfind("folder", 0) == 0) {
            FileSystem::CreateDirectories(Path(name));
        } else {
            FileSystem::WriteFileAtomic(Path(name), "keep");
        }
    }
    // Returns how many files were removed: the two in stale.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(root), 2);
    EXPECT_EQ(Names(root), kept);
    // A folder that does not exist counts as having nothing to remove.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(Path("missing")), 0);
}

TEST(FileSystemJoin, OneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(FileSystem::Join("/data", "saved_game"), "/data/saved_game");
    EXPECT_EQ(FileSystem::Join("/data/", "saved_game"), "/data/saved_game");
    // An empty folder adds no separator; "/saved_game" would point to the file system's root.
    EXPECT_EQ(FileSystem::Join("", "saved_game"), "saved_game");
}

}  // namespace
}  // namespace snackboard
