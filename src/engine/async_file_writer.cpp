// The writer thread: sleeps until a text arrives, writes the newest one, wakes whoever flushes.
#include "engine/async_file_writer.h"

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/threading.h"

namespace snackboard {

// Keeps one file at its newest text by passing whole contents through a single pending slot
// guarded by the mutex. Write fills the slot, the worker in Run empties it and writes with the
// lock released, and Flush waits until the finished generation catches up with the submitted one.
// Without a worker, WriteInline does the same job on the caller's thread.
AsyncFileWriter::AsyncFileWriter(std::string path_, Timing timing_) : path(std::move(path_)), timing(timing_) {
    if constexpr (kThreadsAvailable) worker = std::thread([this] { Run(); });
}

AsyncFileWriter::~AsyncFileWriter() {
    Flush();
    {
        std::lock_guard lock(mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

void AsyncFileWriter::Write(std::string bytes) {
    {
        std::lock_guard lock(mutex);
        // Replaces a text not yet taken: if 2 and 3 arrive while 1 is being written, only 3
        // follows, and finished goes from 1 to 3.
        pending = std::move(bytes);
        ++submitted;
    }
    if (!worker.joinable()) {
        if (timing == Timing::AtOnce) WriteInline();
        return;
    }
    if (timing == Timing::AtOnce) wake.notify_one();
}

bool AsyncFileWriter::Flush() {
    if (!worker.joinable()) {
        WriteInline();
        return lastOk;
    }
    std::unique_lock lock(mutex);
    // Lets an AtFlush worker pass its wait condition, which needs flushTo above finished.
    flushTo = submitted;
    if (finished < submitted) wake.notify_one();  // a text held back for the flush
    done.wait(lock, [this] { return finished >= submitted; });
    return lastOk;
}

uint64_t AsyncFileWriter::Submitted() const {
    std::lock_guard lock(mutex);
    return submitted;
}

uint64_t AsyncFileWriter::Completed() const {
    std::lock_guard lock(mutex);
    return completed;
}

// A build without threads writes on the caller's thread: the newest text, at once.
void AsyncFileWriter::WriteInline() {
    std::unique_lock lock(mutex);
    if (!pending) return;
    std::string bytes = std::move(*pending);
    pending.reset();
    const uint64_t generation = submitted;
    lock.unlock();
    FileResult result = FileSystem::WriteFileAtomic(path, bytes);
    if (!result.ok) Log::Error("write failed: {}", result.error);
    lock.lock();
    finished = generation;
    lastOk = result.ok;
    if (result.ok) ++completed;
}

void AsyncFileWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || (pending && (timing == Timing::AtOnce || flushTo > finished)); });
        // A text still pending at the stop is written first; the loop ends on a later pass.
        if (!pending) return;  // stopping with nothing left to write
        std::string bytes = std::move(*pending);
        pending.reset();
        uint64_t generation = submitted;
        lock.unlock();
        FileResult result = FileSystem::WriteFileAtomic(path, bytes);
        if (!result.ok) Log::Error("background write failed: {}", result.error);
        lock.lock();
        // Advances after a failure too, or Flush would wait forever; lastOk carries the outcome.
        finished = generation;
        lastOk = result.ok;
        if (result.ok) ++completed;
        done.notify_all();
    }
}

}  // namespace snackboard
