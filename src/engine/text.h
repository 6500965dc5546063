// Text: a label drawn in its object's RectTransform, with colour, size and horizontal alignment.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math_types.h"

namespace snackboard {

enum class TextAlignment { Left, Center, Right };

class Text : public Behaviour<Text> {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 0.36f;  // world units, the height of a line
    TextAlignment alignment = TextAlignment::Center;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
};

}  // namespace snackboard
