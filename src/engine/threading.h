// Whether this build may start threads. The browser build has none: the work of the writer,
// the picture decoders and the read-ahead runs on the calling thread instead.
#pragma once

#ifndef SNACKBOARD_THREADS
#define SNACKBOARD_THREADS 1
#endif

namespace snackboard {

inline constexpr bool kThreadsAvailable = SNACKBOARD_THREADS != 0;

}  // namespace snackboard
