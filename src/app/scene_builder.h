// Builds the game scene: objects, templates, layout and the references between them.
#pragma once

namespace snackboard {

class World;
class GameRoot;

// Builds the whole scene into world from assets/scene/layout.json and wires GameRoot's references.
// Returns the game controller, or null when the scene could not be built.
GameRoot* BuildScene(World& world);

}  // namespace snackboard
