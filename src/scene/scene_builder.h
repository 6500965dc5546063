// Builds the game scene: the designer's layout, the guest templates, the game's components and their references.
#pragma once

#include <string>

namespace snackboard {

class World;
class GameRoot;
struct GameSettings;

// Builds the whole scene into world from <assetsDir>/scene/layout.json and the rigs under
// <assetsDir>/rigs, then wires GameRoot's references. Null when the layout cannot be read.
GameRoot* BuildScene(World& world, const std::string& assetsDir, const GameSettings& settings);

}  // namespace snackboard
