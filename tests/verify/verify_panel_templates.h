// Verification panel templates shaped like the game's: the window with its two fields, four notices and the indicator.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/world.h"
#include "verify/certifiction_panel.h"
#include "verify/warning_panel.h"

namespace snackboard::testing {

// Builds the panel and warning templates that tests assign to AntiAddictionMgr before it opens
// anything. Child creates an object under a parent and sets its active flag. MakeVerifyTemplates
// uses it to lay out the objects, then points the fields of the two components at them.
inline GameObject* Child(World& world, GameObject* parent, const std::string& name, bool active = true) {
    GameObject* object = world.CreateObject(name, parent);
    object->SetActive(active);
    return object;
}

// Plain pointers to objects made by the world; nothing here frees them.
struct VerifyTemplates {
    GameObject* panel = nullptr;
    GameObject* warning = nullptr;
};

inline VerifyTemplates MakeVerifyTemplates(World& world) {
    VerifyTemplates templates;
    templates.panel = world.CreateTemplate("test/panel");
    GameObject* window = Child(world, templates.panel, "Window");
    GameObject* input = Child(world, window, "CertifictionWindow");
    auto* panel = templates.panel->AddComponent<CertifictionPanel>();
    // This object is the one that slides, and the input window and notices hang below it, so they
    // move together.
    panel->allWinParent = window;
    panel->CertifictionWindow = input;
    panel->nameInput = Child(world, input, "NameInput")->AddComponent<InputField>();
    // No limit here, so too long numbers can reach the check.
    panel->idInput = Child(world, input, "IdInput")->AddComponent<InputField>();
    panel->idInput->contentType = InputContentType::IdentityNumber;
    // The notices and the indicator start inactive, so seeing one active later means the panel
    // switched it on. They sit beside the input window, not inside it, so each can be shown on its
    // own.
    panel->firstTip = Child(world, window, "FirstTip", false);
    panel->SecondTip = Child(world, window, "SecondTip", false);
    panel->NonFinishTip = Child(world, window, "NonFinishTip", false);
    panel->NonAdultTip = Child(world, window, "NonAdultTip", false);
    panel->loading = Child(world, window, "Loading", false);
    templates.warning = world.CreateTemplate("test/warning");
    auto* warning = templates.warning->AddComponent<WarningPanel>();
    warning->movePanel = Child(world, templates.warning, "MovePanel");
    return templates;
}

}  // namespace snackboard::testing
