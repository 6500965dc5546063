// LoadingSpinner: a steady turn on game time; the angle stays within one turn.
#include "verify/loading_spinner.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace snackboard {

void LoadingSpinner::Update() {
    float angle = Owner()->LocalRotation() + degreesPerSecond * GetWorld().time.deltaTime;
    Owner()->SetLocalRotation(std::fmod(angle, 360.0f));
}

}  // namespace snackboard
