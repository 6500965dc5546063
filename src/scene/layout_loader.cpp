// Layout nodes: name, pos, size, pivot, scale, sprite, colour, fill, text or textKey, order, active, button, area,
// body, anim.
#include "scene/layout_loader.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/box_area.h"
#include "engine/button.h"
#include "engine/file_system.h"
#include "engine/image.h"
#include "engine/kinematic_body.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/resource_registry.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui_animation.h"
#include "engine/world.h"
#include "util/localized_text.h"

namespace snackboard {

namespace {

// True means out was written. An absent field is silent and a malformed one warns, and both leave
// out as it was, so callers put their default in it beforehand.
bool ReadVec2(const Json& node, const char* name, Vec2& out, const std::string& where) {
    auto it = node.find(name);
    if (it == node.end()) return false;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        Log::Warning("layout {}: \"{}\" must be [x, y]; ignored", where, name);
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseColor(const std::string& text, Color& out) {
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is tested first because sscanf would accept a longer text on its first three
    // pairs alone: "#11223344" must reach the four-pair form or its alpha would be lost. "#ff8000"
    // gives 255, 128, 0 and the preset alpha 255, which become about 1, 0.5, 0 and 1.
    const bool parsed = (text.size() == 7 && std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                        (text.size() == 9 && std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
    if (!parsed) {
        return false;
    }
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
}

// ParseColor writes out only on success, so a missing or bad colour leaves the component's own.
// The format warning is reached only when a string was read.
void ReadColor(const Json& node, const char* name, Color& out, const std::string& where) {
    std::string text;
    if (ReadField(node, name, text, where) && !ParseColor(text, out)) {
        Log::Warning("layout {}: \"{}\" is not a colour like #rrggbb or #rrggbbaa; ignored", where, name);
    }
}

// Any word other than left or right, a misspelt one included, means centre, with no warning.
TextAlignment ParseAlign(const std::string& text) {
    if (text == "left") return TextAlignment::Left;
    if (text == "right") return TextAlignment::Right;
    return TextAlignment::Center;
}

}  // namespace

// Returns false when the file cannot be read or parsed; past that point the result is Load's.
bool LayoutLoader::LoadFile(const std::string& path) {
    ReadResult read = FileSystem::ReadFile(path);
    if (!read.ok) {
        Log::Error("scene layout: {}", read.error);
        return false;
    }
    std::optional<Json> layout = ParseJson(read.bytes, path);
    if (!layout) return false;
    return Load(*layout, path);
}

// The result reports on the "scene" list alone: a skipped template or node does not make it false.
// Templates are registered first, so they stay in the world even when the list turns out to be
// missing.
bool LayoutLoader::Load(const Json& layout, const std::string& where) {
    if (!layout.is_object()) {
        Log::Error("scene layout {}: expected an object with \"scene\" and \"templates\"", where);
        return false;
    }
    if (auto it = layout.find("templates"); it != layout.end() && it->is_object()) {
        for (auto t = it->begin(); t != it->end(); ++t) {
            std::string here = where + ": templates." + t.key();
            std::string name;
            if (!t.value().is_object() || !ReadField(t.value(), "name", name, here) || name.empty()) {
                Log::Warning("layout {}: a template needs an object with a \"name\"; skipped", here);
                continue;
            }
            // The JSON key is the path that FindTemplate looks up, such as prefabs/coin_fly, while
            // the "name" field becomes the object's own name. The two may differ.
            GameObject* root = world.CreateTemplate(t.key());
            root->SetName(name);
            Apply(t.value(), *root, fmt::format("{} ({})", here, name));
        }
    }
    if (auto it = layout.find("scene"); it != layout.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            // The position travels with the node so that a warning can point at it: a third root
            // named TopBar reports as "scene[2] (TopBar)", and its first child adds
            // ".children[0]".
            BuildNode((*it)[i], nullptr, where + ": scene[" + std::to_string(i) + "]");
        }
    } else {
        Log::Error("scene layout {}: no \"scene\" list", where);
        return false;
    }
    return true;
}

// The name is checked before anything is created, so a rejected node leaves no empty object
// behind, and its children are skipped with it. Apply calls back here for each child, so a whole
// branch is built depth first.
GameObject* LayoutLoader::BuildNode(const Json& node, GameObject* parent, const std::string& where) {
    std::string name;
    if (!node.is_object() || !ReadField(node, "name", name, where) || name.empty()) {
        Log::Warning("layout {}: a node needs an object with a \"name\"; skipped", where);
        return nullptr;
    }
    GameObject* object = world.CreateObject(name, parent);
    Apply(node, *object, where + " (" + name + ")");
    return object;
}

// Fills an object that already exists, which lets template roots and scene nodes share one reader.
// Most fields stand alone, but size is read ahead of the sprite, which needs to know whether one
// was given, and "active" comes last.
void LayoutLoader::Apply(const Json& node, GameObject& target, const std::string& here) {
    GameObject* object = &target;
    Vec2 pos;
    if (ReadVec2(node, "pos", pos, here)) object->SetLocalPosition(Vec3(pos));
    float scale = 1;
    if (ReadField(node, "scale", scale, here)) object->SetLocalScale({scale, scale, 1});
    int order = 0;
    if (ReadField(node, "order", order, here)) object->SetSortingOrder(order);

    Vec2 size{-1, -1};
    bool hasSize = ReadVec2(node, "size", size, here);
    Vec2 pivot{0.5f, 0.5f};
    bool hasPivot = ReadVec2(node, "pivot", pivot, here);
    // Either field is enough to ask for a rect. A size alone gets the centre pivot, and a pivot
    // alone leaves the size untouched, so the -1 placeholder never reaches SetSize.
    if (hasSize || hasPivot) {
        RectTransform& rect = RectTransform::Of(*object);
        if (hasSize) rect.SetSize(size);
        rect.pivot = pivot;
    }

    std::string spriteName;
    if (ReadField(node, "sprite", spriteName, here)) {
        auto* image = object->AddComponent<Image>();
        // The registry has to be in place before SetSprite, which is given only a name to find the
        // picture by.
        image->resources = world.services.resources.get();
        if (!image->SetSprite(spriteName)) Log::Warning("layout {}: no sprite \"{}\"", here, spriteName);
        image->preserveAspect = true;
        // ReadField gets the value just set as its target, so the line above is the default and
        // the layout overrides it only when the field is present.
        ReadField(node, "preserveAspect", image->preserveAspect, here);
        image->raycastTarget = false;  // decorations never block presses; buttons and panels opt in
        ReadField(node, "raycast", image->raycastTarget, here);
        ReadColor(node, "color", image->color, here);
        ReadField(node, "fill", image->fillAmount, here);
        // Without a "size" the picture's own size is used, which is only known once the sprite has
        // been set above.
        if (!hasSize) image->SetNativeSize();
    }

    std::string label;
    std::string textKey;
    const bool keyed = ReadField(node, "textKey", textKey, here);
    // "textKey" is read beforehand and "text" comes first in the test, so the || cannot skip
    // reading the literal words when both fields are given. With a key alone, the label starts out
    // empty.
    if (ReadField(node, "text", label, here) || keyed) {
        auto* text = object->AddComponent<Text>();
        text->SetText(label);
        // A keyed label takes its words from the string table, in the player's language.
        if (keyed) object->AddComponent<LocalizedText>()->key = textKey;
        ReadField(node, "fontSize", text->fontSize, here);
        ReadColor(node, "textColor", text->color, here);
        std::string align;
        if (ReadField(node, "align", align, here)) text->alignment = ParseAlign(align);
        // Called for its effect, not its result: the label gets a rect even when the node gave
        // neither size nor pivot.
        RectTransform::Of(*object);
    }

    bool flag = false;
    // The value counts as well as the field: "button": false adds nothing.
    if (ReadField(node, "button", flag, here) && flag) {
        RectTransform::Of(*object);
        object->AddComponent<Button>();
    }
    if (auto it = node.find("area"); it != node.end()) {
        auto* area = object->AddComponent<BoxArea>();
        std::string layer = "Default";
        ReadField(*it, "layer", layer, here + ".area");
        area->SetLayer(layer);
        Vec2 areaSize{1, 1};
        // Size and offset are passed on only when the node gives them; otherwise the BoxArea keeps
        // its own, not the 1 by 1 set here.
        if (ReadVec2(*it, "size", areaSize, here + ".area")) area->SetSize(areaSize);
        Vec2 offset;
        if (ReadVec2(*it, "offset", offset, here + ".area")) area->SetOffset(offset);
    }
    // The assignment inside the call puts flag back to false, so a "button": true read above does
    // not carry over into this read or the next.
    if (ReadField(node, "body", (flag = false), here) && flag) object->AddComponent<KinematicBody>();
    if (ReadField(node, "anim", (flag = false), here) && flag) object->AddComponent<UiAnimation>();

    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Log::Warning("layout {}: \"children\" must be a list; ignored", here);
        } else {
            // Children are built in list order, after the parent's own components are in place. A
            // bad child is skipped with a warning and its siblings are still built.
            for (size_t i = 0; i < it->size(); ++i)
                BuildNode((*it)[i], object, here + ".children[" + std::to_string(i) + "]");
        }
    }
    // Deactivate last, so children exist before the object goes dark.
    bool active = true;
    if (ReadField(node, "active", active, here)) object->SetActive(active);
}

}  // namespace snackboard
