// Image: a sprite drawn into its object's RectTransform, with colour, horizontal fill and aspect.
#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/math_types.h"

namespace snackboard {

struct Sprite;
class ResourceRegistry;

class Image final : public Behaviour<Image> {
public:
    Image() { raycastKind = RaycastKind::Image; }

    // Owned by the registry, which outlives the scene. Without a sprite nothing is drawn.
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    // The share of the picture shown, filled from the left; drawn clamped to 0..1.
    float fillAmount = 1;
    // Fit the sprite inside the element with its own width-to-height ratio instead of stretching.
    bool preserveAspect = false;
    // Stops presses from reaching buttons drawn below it (its own object's and ancestors' buttons
    // still get them). Clear it on decorations that lie over buttons.
    bool raycastTarget = true;
    // Where SetSprite(name) looks; set by whoever builds the scene (clones copy it).
    ResourceRegistry* resources = nullptr;

    void SetSprite(const Sprite* newSprite) { sprite = newSprite; }
    // The registry's sprite of that name; an unknown name (or no registry) clears the picture,
    // so a missing picture shows nothing rather than a stale one. True when found.
    bool SetSprite(std::string_view name);
    const Sprite* GetSprite() const { return sprite; }

    // Sizes the element to the sprite's pixels over its pixels per unit; no sprite, no change.
    void SetNativeSize();

    float VisibleFill() const;
    // The world box the picture covers after aspect fitting and fill; empty without a
    // RectTransform.
    Rect DrawRect() const;
    // True when drawing would show anything.
    bool IsVisible() const;
};

}  // namespace snackboard
