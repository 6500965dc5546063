// Guest templates: what the scene file holds for each guest — its rig, watch point, food point, mouth area and
// controller.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace snackboard {

class World;
class GameObject;
class SkeletonData;

// Where guest templates live among the world's templates: a guest table's path is this plus a rig name.
inline constexpr std::string_view kGuestTemplatePrefix = "guests/";

// Registers the template "guests/<name>" for one rig, stored inactive. Null for a rig that is not valid.
GameObject* BuildGuestTemplate(World& world, const std::string& name, const std::shared_ptr<const SkeletonData>& rig);
// One template per rig file in rigFolder, in name order.
void BuildGuestTemplates(World& world, const std::string& rigFolder);
// The rig names (file names without ".json") in rigFolder, sorted.
std::vector<std::string> GuestRigNames(const std::string& rigFolder);
// Starts parsing the rigs on worker threads (`threads` of them, 0: one per rig); BuildGuestTemplates
// then takes them.
void PreloadGuestRigs(const std::string& rigFolder, int threads = 0);

}  // namespace snackboard
