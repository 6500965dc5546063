// Scene wiring of the real-name verification: its manager, the panel templates' references and when it opens.
#pragma once

namespace snackboard {

class World;
class GameRoot;
class AntiAddictionMgr;
struct GameSettings;

// Adds the manager, wires the two panel templates and opens the panel once the start-up is through
// (when a service is configured). Null when the layout has no panel template.
AntiAddictionMgr* WireVerification(World& world, GameRoot* root, const GameSettings& settings);

}  // namespace snackboard
