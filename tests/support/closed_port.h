// A loopback port with nothing listening on it, for requests that must be refused.
#pragma once

namespace snackboard::testing {

// Binds an ephemeral port and lets it go again; 0 when the system gave none.
int ClosedPort();

}  // namespace snackboard::testing
