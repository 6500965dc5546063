// File helpers on std::filesystem and POSIX (for fsync and exclusive creation).
#include "engine/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace snackboard {
namespace fs = std::filesystem;

namespace {

// Wraps POSIX calls and std::filesystem so that failures come back as a result with a message
// naming the path and the reason. Reads fill one growing string through a fixed stack buffer. A
// write goes to a uniquely named temporary file, then sync, close and rename, and the folder is
// synced last. The process id in the temporary name is what lets the stale-file sweep tell an
// abandoned file from one another running process is still writing.
std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Failure(std::string_view what, const std::string& path, const std::string& reason) {
    return fmt::format("cannot {} {}: {}", what, path, reason);
}

// write() may accept fewer bytes than it was given, so the loop drops what went out and offers the
// rest. On false, errno still holds the reason, which the caller must save before its next system
// call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; not every file system can sync a folder, so this only warns.
void SyncFolder(const std::string& folder, const std::string& path) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        Log::Warning("wrote {} but could not sync its folder {}: {}", path, folder, Reason(errno));
    }
    if (fd >= 0) ::close(fd);
}

std::string FolderOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    // A bare name such as "save.dat" has no parent part, and open("") would fail, so the current
    // folder stands in.
    return parent.empty() ? "." : parent;
}

}  // namespace

ReadResult FileSystem::ReadFile(const std::string& path) { return ReadFileStart(path, SIZE_MAX); }

ReadResult FileSystem::ReadFileStart(const std::string& path, size_t maxBytes) {
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = Failure("read", path, Reason(errno));
        return result;
    }
    struct stat info {};
    // Opening a folder read-only succeeds on Linux and only the read would fail, so it is refused
    // here with the same reason.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        result.error = Failure("read", path, Reason(EISDIR));
        return result;
    }
    // The size is only a hint for the reservation: some files, such as those in /proc, report 0
    // yet have content. If fstat fails, the zeroed struct skips the reservation.
    if (info.st_size > 0) result.bytes.reserve(std::min(maxBytes, static_cast<size_t>(info.st_size)));
    char buffer[16384];
    while (result.bytes.size() < maxBytes) {
        // Never asks for more than the room left. With maxBytes 20000, a full first read takes
        // 16384 bytes and the next asks for at most 3616.
        ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - result.bytes.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = Failure("read", path, Reason(errno));
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    result.ok = true;
    return result;
}

namespace {

std::string NotRegular(const std::string& path, mode_t mode) {
    const char* kind = S_ISDIR(mode)    ? " (a folder)"
                       : S_ISFIFO(mode) ? " (a named pipe)"
                       : S_ISCHR(mode)  ? " (a character device)"
                       : S_ISBLK(mode)  ? " (a block device)"
                       : S_ISSOCK(mode) ? " (a socket)"
                                        : "";
    return Failure("read", path, std::string("not a regular file") + kind);
}

std::string TooLarge(const std::string& path, size_t maxBytes) {
    return Failure("read", path, fmt::format("larger than the limit of {} bytes", maxBytes));
}

}  // namespace

ReadResult FileSystem::ReadRegularFile(const std::string& path, size_t maxBytes) {
    ReadResult result;
    // Looked at before opening: opening some devices already does something.
    struct stat info {};
    // stat follows links, so a link is judged by what it points to.
    if (::stat(path.c_str(), &info) != 0) {
        result.error = Failure("read", path, Reason(errno));
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = NotRegular(path, info.st_mode);
        return result;
    }
    // Non-blocking, so a file swapped for a pipe after the look above cannot block the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.error = Failure("read", path, Reason(errno));
        return result;
    }
    // Checked again on the open descriptor, because the path may by now name something other than
    // what stat saw.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = NotRegular(path, info.st_mode);
        return result;
    }
    // Refuses by reported size before reading anything. The read loop still counts, since this
    // size can be too low.
    if (info.st_size > 0 && static_cast<uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        result.error = TooLarge(path, maxBytes);
        return result;
    }
    result.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    while (true) {
        // Asks for a full buffer even near the limit, so that excess bytes show up. With a limit
        // of 10 and 12 bytes arriving first, 12 > 10 - 0 ends in an error. The stored size never
        // passes maxBytes, so the subtraction cannot wrap.
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = Failure("read", path, Reason(errno));
            break;
        }
        if (got == 0) break;
        // A file that grows while it is read stops at the limit too.
        if (static_cast<size_t>(got) > maxBytes - result.bytes.size()) {
            result.error = TooLarge(path, maxBytes);
            break;
        }
        result.bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (!result.error.empty()) {
        // A failed read hands back no partial content.
        result.bytes = std::string();
        return result;
    }
    result.ok = true;
    return result;
}

FileResult FileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes) {
    // Shared by all threads, so two writers in this process never pick the same number for a
    // temporary name until the counter wraps.
    static std::atomic<unsigned> sequence{0};
    FileResult result;
    if (IsDirectory(path)) {
        result.error = Failure("write", path, Reason(EISDIR));
        return result;
    }

    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name that is already taken, and the next attempt uses a new number. Any
    // other error would repeat, so it ends the loop at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = fmt::format("{}.tmp-{}-{}", path, ::getpid(), sequence.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        result.error = Failure("write", path, "creating a temporary file: " + Reason(errno));
        return result;
    }

    // Names the first stage that failed and stays empty while all is well; each later stage looks
    // at it before acting or reporting.
    std::string step;
    if (!WriteAll(fd, bytes)) {
        step = "writing";
    } else if (::fsync(fd) != 0) {
        step = "syncing";
    }
    // Saved now because close and unlink may overwrite errno.
    int savedErrno = errno;
    if (::close(fd) != 0 && step.empty()) {
        step = "closing";
        savedErrno = errno;
    }
    // The temporary file lies in the target's folder, so the rename stays within one file system,
    // where it replaces the target in a single step.
    if (step.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "replacing the file";
        savedErrno = errno;
    }
    // Up to here the target is untouched, so removing the temporary file undoes the failed write.
    if (!step.empty()) {
        ::unlink(temp.c_str());
        result.error = Failure("write", path, step + ": " + Reason(savedErrno));
        return result;
    }
    SyncFolder(FolderOf(path), path);
    result.ok = true;
    return result;
}

FileResult FileSystem::CreateDirectories(const std::string& path) {
    FileResult result;
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by the folder being there, not by ec. ENOTDIR is the fallback reason when
    // ec is clear but no folder exists.
    if (IsDirectory(path)) {
        result.ok = true;
        return result;
    }
    result.error = Failure("create folder", path, ec ? ec.message() : Reason(ENOTDIR));
    return result;
}

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    // Does not follow links, so a dangling link counts as existing and MoveAside will not rename
    // over it. A path that cannot be examined gives false.
    return fs::exists(fs::symlink_status(path, ec));
}

bool FileSystem::IsDirectory(const std::string& path) {
    std::error_code ec;
    // Unlike Exists this follows links: a link to a folder is true, and an error is false.
    return fs::is_directory(path, ec);
}

FileResult FileSystem::Remove(const std::string& path) {
    FileResult result;
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        result.error = Failure("remove", path, ec.message());
        return result;
    }
    result.ok = true;
    return result;
}

FileResult FileSystem::Rename(const std::string& from, const std::string& to) {
    FileResult result;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        result.error = fmt::format("cannot rename {} to {}: {}", from, to, ec.message());
        return result;
    }
    result.ok = true;
    return result;
}

MoveResult FileSystem::MoveAside(const std::string& path, const std::string& tag) {
    MoveResult result;
    std::string base = path + "." + tag;
    std::string target = base;
    // For "save.json" and tag "bad" this tries save.json.bad, then save.json.bad-1,
    // save.json.bad-2 and so on, giving up after 10000 numbered names.
    for (int n = 1; Exists(target); ++n) {
        if (n > 10000) {
            result.error = Failure("move aside", path, "no free name after " + base);
            return result;
        }
        target = fmt::format("{}-{}", base, n);
    }
    FileResult renamed = Rename(path, target);
    if (!renamed.ok) {
        result.error = renamed.error;
        return result;
    }
    result.ok = true;
    result.newPath = target;
    return result;
}

namespace {

// The writer's process id in "<name>.tmp-<pid>-<n>", or 0 when the name is not one of ours.
pid_t TemporaryFileOwner(const std::string& name) {
    // Parsed from the end, since the name itself may contain dashes or ".tmp-". In
    // "save.tmp-123-4" the tag is at 4 and the last dash at 12, so the id is the 3 characters from
    // 9, "123". An id needs at least one digit, hence dash >= tag + 6.
    size_t dash = name.rfind('-');
    size_t tag = name.rfind(".tmp-", dash);
    if (dash == std::string::npos || tag == std::string::npos || tag == 0 || dash < tag + 6) return 0;
    auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string_view pid = std::string_view(name).substr(tag + 5, dash - tag - 5);
    // Nine digits at most keep the id within a 32-bit pid_t and stol from throwing.
    if (!digits(pid) || !digits(std::string_view(name).substr(dash + 1)) || pid.size() > 9) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Signal 0 delivers nothing and only tests for the process. Failing with EPERM means it exists
// under another user, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

int FileSystem::RemoveStaleTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    // A folder that cannot be opened sets ec and ends the loop before it starts, giving 0.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        pid_t owner = TemporaryFileOwner(it->path().filename().string());
        if (owner <= 0 || (owner != ::getpid() && !ProcessIsGone(owner))) continue;
        FileResult gone = Remove(it->path().string());
        if (gone.ok) {
            ++removed;
        } else {
            Log::Warning("stale temporary file kept: {}", gone.error);
        }
    }
    if (removed > 0) Log::Info("removed {} stale temporary files from {}", removed, folder);
    return removed;
}

std::string FileSystem::Join(const std::string& folder, const std::string& name) {
    // An empty folder must not add a slash, which would turn a relative name into one at the root.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace snackboard
