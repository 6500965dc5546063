// Whole-file reads and crash-safe writes, folders and moves; every failure comes back as a value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace snackboard {

struct ReadResult {
    bool ok = false;
    std::string bytes;
    std::string error;  // names the path and the reason when !ok
};

struct FileResult {
    bool ok = false;
    std::string error;  // names the path and the reason when !ok
};

struct MoveResult {
    bool ok = false;
    std::string newPath;
    std::string error;
};

class FileSystem {
public:
    static ReadResult ReadFile(const std::string& path);
    // The first maxBytes of the file, or all of a shorter one.
    static ReadResult ReadFileStart(const std::string& path, size_t maxBytes);
    // The whole file, only when it is a regular file of at most maxBytes: a pipe would block the
    // caller for ever, a device such as /dev/zero never ends, and a huge file would be held whole.
    // Links are followed, so a link to any of those is refused too.
    static ReadResult ReadRegularFile(const std::string& path, size_t maxBytes);
    // Writes a temporary file beside the target, syncs it and renames it over the target, so a
    // crash leaves either the old or the new content. Does not create the folder.
    static FileResult WriteFileAtomic(const std::string& path, std::string_view bytes);
    // Succeeds when the folder exists afterwards, whether or not it had to be made.
    static FileResult CreateDirectories(const std::string& path);
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // Removes a file or an empty folder; a missing path counts as removed.
    static FileResult Remove(const std::string& path);
    static FileResult Rename(const std::string& from, const std::string& to);
    // Renames `path` to "<path>.<tag>", or "<path>.<tag>-<n>" with the first free n, never
    // replacing anything that is already there.
    static MoveResult MoveAside(const std::string& path, const std::string& tag);
    // Removes the temporary files WriteFileAtomic leaves in `folder` (not below it) when a process
    // dies mid-write: "<name>.tmp-<pid>-<n>" of a process that is gone, or of this process, which
    // is why it is called at start, before this process writes there. Returns how many went.
    static int RemoveStaleTemporaryFiles(const std::string& folder);
    // Joins a folder and a name with one separator.
    static std::string Join(const std::string& folder, const std::string& name);
};

}  // namespace snackboard
