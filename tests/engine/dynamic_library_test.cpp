// Libraries opened at run time: a missing file or function is a logged failure, never a crash.
#include "engine/dynamic_library.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/log.h"

namespace snackboard {
namespace {

TEST(DynamicLibrary, FindsWhatIsThereAndLogsWhatIsNot) {
    LogCapture log;
    // The second argument is the text that failures are logged under, as the checks below show.
    DynamicLibrary libc("libc.so.6", "Test feature unavailable");
    ASSERT_TRUE(libc.IsOpen());
    // Look fills the pointer it is given, and the pointer's type makes the later call a typed one.
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(libc.Look("strlen", length));
    EXPECT_EQ(length("four"), 4u);
    EXPECT_FALSE(log.Contains("Test feature unavailable"));

    void (*nothing)() = nullptr;
    EXPECT_FALSE(libc.Look("snackboard_no_such_function", nothing));
    // A failed lookup must leave the pointer null, so a caller can test it before calling.
    EXPECT_EQ(nothing, nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Test feature unavailable: libc.so.6 has no snackboard_no_such_function"));
}

TEST(DynamicLibrary, AMissingLibraryIsClosedAndLooksUpNothing) {
    LogCapture log;
    DynamicLibrary missing("libsnackboard-missing.so.9", "Test feature unavailable");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Test feature unavailable: cannot load libsnackboard-missing.so.9"));
    int (*function)() = nullptr;
    // Looking into a library that never opened fails quietly: the error was already logged on
    // opening.
    EXPECT_FALSE(missing.Look("anything", function));
    EXPECT_EQ(function, nullptr);
    EXPECT_EQ(log.Count("Test feature unavailable"), 1) << "the missing library is reported once, not per function";
}

}  // namespace
}  // namespace snackboard
