// LoadingSpinner: turns its object steadily while it is shown, for the waiting indicator.
#pragma once

#include "engine/component.h"

namespace snackboard {

class LoadingSpinner : public Behaviour<LoadingSpinner> {
public:
    float degreesPerSecond = -270;  // clockwise

    void Update() override;
};

}  // namespace snackboard
