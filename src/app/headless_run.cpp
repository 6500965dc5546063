// Headless mode (interim until the scene lands).
#include "app/headless_run.h"

namespace snackboard {

int RunHeadless(const RunOptions&, std::ostream& out) {
    out << "start-up: not wired yet\n";
    return 0;
}

}  // namespace snackboard
