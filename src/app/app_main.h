// The game's command line and run modes, callable from tests.
#pragma once

namespace snackboard {

int AppMain(int argc, char** argv);

}  // namespace snackboard
