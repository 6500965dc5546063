// Copies the packaged data and opens every folder and file of the copy to all users for reading.
#include "support/readable_assets.h"

#include <filesystem>
#include <system_error>

namespace snackboard::testing {

namespace fs = std::filesystem;

namespace {

// Builds a copy of the assets in a temporary folder, swaps in the frozen tables and widens the
// permissions entry by entry. Folders also get the execute bit, without which they cannot be
// entered. The path is set last, so it stays empty if a copy or the walk fails.
void OpenForReading(const fs::path& path, bool folder) {
    const fs::perms read =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    std::error_code ec;
    fs::permissions(path, folder ? read | enter : read, ec);
}

}  // namespace

ReadableAssets::ReadableAssets() {
    std::error_code ec;
    const fs::path target = fs::path(dir.Path()) / "assets";
    fs::copy(SNACKBOARD_ASSETS_DIR, target, fs::copy_options::recursive, ec);
    if (ec) return;
    // The recursive copy below reports an error on files that already exist, so the packaged
    // tables go first.
    fs::remove_all(target / "tables", ec);
    fs::copy(SNACKBOARD_TEST_TABLES_DIR, target / "tables", fs::copy_options::recursive, ec);
    if (ec) return;
    // mkdtemp makes its folder with mode 700, which would bar other users from everything beneath
    // it.
    OpenForReading(dir.Path(), true);
    for (fs::recursive_directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        OpenForReading(it->path(), it->is_directory());
    }
    // The iterator visits what is inside target, not target itself.
    OpenForReading(target, true);
    if (!ec) assets = target.string();
}

}  // namespace snackboard::testing
