// Test entry point: quiet stderr logging so only failures show, captures still record.
#include <gtest/gtest.h>

#include "engine/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    snackboard::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
