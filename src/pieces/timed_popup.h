// Popups that leave by themselves: in with the object's "Popup", out with its "Hide" a moment later.
#pragma once

#include "engine/tween_handle.h"

namespace snackboard {

class Component;
class GameObject;

// Pops `object` up (with `popAgain` false, one already up only stays longer) and makes `hideLater`
// the one call that hides it `seconds` from now, dropped with `owner`.
void PopUpForAWhile(GameObject& object, float seconds, Component& owner, TweenHandle& hideLater, bool popAgain);

// Up and not on its way out.
bool IsPoppedUp(const GameObject* object);

}  // namespace snackboard
