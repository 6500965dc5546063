// The page's window into the running game for its tests: the script runner's dump and targets.
#pragma once

namespace snackboard {

class GameSession;

// The session the page plays, null once it ends; the browser build's exports read it.
void WatchPageSession(GameSession* session);

}  // namespace snackboard
