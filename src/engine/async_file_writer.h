// AsyncFileWriter: keeps one file up to date from a writer thread, always with the latest text.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace snackboard {

// Write() hands over the whole new content and returns at once; the thread writes it atomically
// (temporary file, sync, rename, folder sync). Texts that arrive while a write is under way
// coalesce: only the newest is written next. A failed write is logged and retried with the next
// text or at Flush(). Without threads (the browser build) the writing happens inside Write() or
// Flush() instead.
class AsyncFileWriter {
public:
    // AtFlush is for a file in a folder removed when the run ends: its texts wait until Flush()
    // or the destructor, so a burst of saves never wakes the thread. A player's own file is
    // written AtOnce.
    enum class Timing { AtOnce, AtFlush };
    explicit AsyncFileWriter(std::string path, Timing timing = Timing::AtOnce);
    ~AsyncFileWriter();  // flushes, then stops the thread
    AsyncFileWriter(const AsyncFileWriter&) = delete;
    AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

    const std::string& Path() const { return path; }
    void Write(std::string bytes);
    // Waits until the newest text handed over is on disk (or failed). True when it is on disk.
    bool Flush();

    // How many texts were handed over, and how many writes reached the disk.
    uint64_t Submitted() const;
    uint64_t Completed() const;

private:
    void Run();
    void WriteInline();

    std::string path;
    Timing timing;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::optional<std::string> pending;
    uint64_t submitted = 0;  // generation of the newest text handed over
    uint64_t finished = 0;   // generation of the newest text the thread finished with
    uint64_t flushTo = 0;    // generation the latest Flush() waits for
    uint64_t completed = 0;  // writes that succeeded
    bool lastOk = true;
    bool stopping = false;
    std::thread worker;
};

}  // namespace snackboard
