// LocalizedText: a label whose text comes from the string table by key.
#pragma once

#include <string>

#include "engine/component.h"

namespace snackboard {

class LocalizedText : public Behaviour<LocalizedText> {
public:
    std::string key;

    // Clones (the verification panels) write their text as soon as they wake.
    void Awake() override { Apply(); }
    // Writes the key's text, in the current language, into the object's Text.
    void Apply();
};

}  // namespace snackboard
