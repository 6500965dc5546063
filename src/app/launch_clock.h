// The instant the process started its main(), for start-up timings in the log.
#pragma once

namespace snackboard {

// Called first thing in main; later calls keep the first instant.
void MarkLaunch();
// Milliseconds of real time since MarkLaunch (since the first call here if it was never marked).
double MillisecondsSinceLaunch();

}  // namespace snackboard
