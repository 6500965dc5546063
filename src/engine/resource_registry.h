// ResourceRegistry: the game's sprites by name, read from a folder of PNGs (size only, no pixels).
//
// Templates stay on the World (CreateTemplate / FindTemplate); this holds what the UI draws.
// Sprites live as long as the registry and keep their address, so images may point at them; the
// registry must outlive every scene that uses it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite.h"

namespace snackboard {

class ResourceRegistry {
public:
    // Adds or replaces by name. A replacement updates the existing sprite in place, so images that
    // show it see the new one. A sprite without a name or pixels is refused (null, logged).
    Sprite* AddSprite(Sprite sprite);
    // Null for an unknown name; the first miss of each name is logged as a warning.
    Sprite* FindSprite(std::string_view name);
    // Silent test, for callers where a missing picture is expected.
    bool HasSprite(std::string_view name) const;
    size_t SpriteCount() const { return sprites.size(); }
    // Every sprite in name order.
    std::vector<Sprite*> Sprites() const;

    // Registers one PNG under name (its file name without ".png" when empty); null if unreadable.
    Sprite* LoadSpriteFile(const std::string& path, std::string name = {});
    // Registers every *.png directly in folder, in name order; bad files are logged and skipped.
    // Returns how many were registered.
    int LoadSpriteFolder(const std::string& folder);

private:
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::set<std::string, std::less<>> reportedMissing;
};

}  // namespace snackboard
