// Test entry point: quiet stderr logging so only failures show, captures still record; the front end linked in.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "scene/front_end.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    snackboard::Log::SetQuiet(true);
    snackboard::FrontEnd::UseLinked(SnackboardFrontEnd());
    return RUN_ALL_TESTS();
}
