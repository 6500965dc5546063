// Guest templates built from the rigs: the placement of the watch point, the food point and the mouth area.
#include "scene/guest_templates.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/box_area.h"
#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/world.h"
#include "guests/guest_controller.h"
#include "pieces/food_item.h"

namespace snackboard {

namespace {

// Where a rest-pose bone sits relative to the rig's root (rotations ignored: the marker bones hang straight).
Vec3 RestOffset(const SkeletonData& rig, const std::string& bone) {
    Vec3 offset;
    const auto& bones = rig.Bones();
    for (int i = rig.FindBone(bone); i >= 0 && i < static_cast<int>(bones.size()); i = bones[i].parent) {
        offset = offset + Vec3(bones[i].x, bones[i].y);
    }
    return offset;
}

}  // namespace

GameObject* BuildGuestTemplate(World& world, const std::string& name, const std::shared_ptr<const SkeletonData>& rig) {
    if (!rig || !rig->IsValid()) return nullptr;
    GameObject* guest = world.CreateTemplate(std::string(kGuestTemplatePrefix) + name);
    guest->SetName(name);
    guest->SetSortingOrder(6);
    // Stored asleep: a clone wakes when its walk-in starts, after it has been told who it is.
    guest->SetActive(false);
    auto* skeleton = guest->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeleton(rig);
    skeleton->initialAnimation = "daiji";
    skeleton->initialLoop = true;
    // The face is drawn upright: measure from the chin, lean the crown toward the target.
    skeleton->lookAxisDegrees = -90;
    skeleton->lookLean = true;
    Vec3 mouth = RestOffset(*rig, "mouth");
    // The watch point rests at the feet, straight below the head, where the head sits upright.
    GameObject* watch = world.CreateObject("WatchFollower", guest);
    // Placed so that a food being eaten (this point + (0.5, -3.3)) sits at the mouth.
    GameObject* hangry = world.CreateObject("HangryIcon", guest);
    hangry->SetLocalPosition(mouth - Vec3(GuestController::kFoodOffsetX, GuestController::kFoodOffsetY));
    // The tutorial's hand aims 4 units above the mouth area's object, so the object sits that far
    // below the mouth and raises its box back onto it: the drop area and the hand both end at the mouth.
    GameObject* mouthArea = world.CreateObject("MouseCollider", guest);
    const Vec3 rise{0, FoodItem::kGuestGhostRise, 0};
    mouthArea->SetLocalPosition(mouth - rise);
    auto* area = mouthArea->AddComponent<BoxArea>();
    area->SetSize({2.4f, 2.4f});
    area->SetOffset(rise.XY());
    skeleton->SetLookTarget(Ref<GameObject>(watch));
    auto* controller = guest->AddComponent<GuestController>();
    controller->watchFollower = watch;
    controller->hangryIcon = hangry;
    controller->mouseCollider = area;
    return guest;
}

std::vector<std::string> GuestRigNames(const std::string& rigFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(rigFolder, ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    if (ec) Log::Warning("scene: cannot list {}: {}", rigFolder, ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

void PreloadGuestRigs(const std::string& rigFolder, int threads) {
    std::vector<std::string> paths;
    for (const std::string& name : GuestRigNames(rigFolder))
        paths.push_back(FileSystem::Join(rigFolder, name + ".json"));
    SkeletonData::Preload(paths, threads);
}

void BuildGuestTemplates(World& world, const std::string& rigFolder) {
    for (const std::string& name : GuestRigNames(rigFolder)) {
        BuildGuestTemplate(world, name, SkeletonData::Load(FileSystem::Join(rigFolder, name + ".json")));
    }
}

}  // namespace snackboard
