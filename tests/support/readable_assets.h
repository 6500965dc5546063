// A copy of the packaged data, with the tests' frozen tables, that every user can read.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace snackboard::testing {

// A child that drops to `nobody` cannot read a checkout under a private home folder (/root is
// 700), so tests that run the game as another user point it here instead of at the checkout.
class ReadableAssets {
public:
    ReadableAssets();
    ReadableAssets(const ReadableAssets&) = delete;
    ReadableAssets& operator=(const ReadableAssets&) = delete;

    // The assets folder of the copy; empty when the copy failed (the test then fails on it).
    const std::string& Path() const { return assets; }

private:
    TempDir dir;
    std::string assets;
};

}  // namespace snackboard::testing
