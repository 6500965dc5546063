// Image helpers: sprite by name, native size, and the drawn box after aspect fitting and fill.
#include "engine/image.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/resource_registry.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace snackboard {

bool Image::SetSprite(std::string_view name) {
    ResourceRegistry* registry = resources;
    if (!registry && Owner()) registry = GetWorld().services.resources.get();
    if (!registry) {
        Log::Warning("Image on {}: no resource registry to find sprite \"{}\"", Owner() ? Owner()->Name() : "(none)",
                     name);
        sprite = nullptr;
        return false;
    }
    sprite = registry->FindSprite(name);
    return sprite != nullptr;
}

void Image::SetNativeSize() {
    if (!sprite || !Owner()) return;
    RectTransform::Of(*Owner()).SetSize(sprite->WorldSize());
}

float Image::VisibleFill() const {
    // Also turns NaN into nothing shown.
    if (!(fillAmount > 0)) return 0;
    return std::min(fillAmount, 1.0f);
}

Rect Image::DrawRect() const {
    const RectTransform* rect = Owner() ? Owner()->GetComponent<RectTransform>() : nullptr;
    if (!rect) return {};
    Rect box = rect->WorldRect();
    if (preserveAspect && sprite && box.width > 0 && box.height > 0) {
        // Shrink one side to the sprite's ratio; the spare room is shared around the pivot.
        float aspect = sprite->Aspect();
        float w = box.width, h = box.height;
        if (w / h > aspect) {
            w = h * aspect;
        } else {
            h = w / aspect;
        }
        box.x += (box.width - w) * rect->pivot.x;
        box.y += (box.height - h) * rect->pivot.y;
        box.width = w;
        box.height = h;
    }
    box.width *= VisibleFill();
    return box;
}

bool Image::IsVisible() const { return sprite && IsActiveAndEnabled() && color.a > 0 && VisibleFill() > 0; }

}  // namespace snackboard
