// Sprite registration, lookup with one warning per missing name, and PNG folder loading.
#include "engine/resource_registry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/png_header.h"

namespace snackboard {

namespace fs = std::filesystem;

namespace {

// Ignores case, so "Hero.PNG" counts. The lambda takes unsigned char because tolower is undefined
// for negative values, which a plain char above 127 can be.
bool HasPngExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

}  // namespace

Sprite* ResourceRegistry::AddSprite(Sprite sprite) {
    if (sprite.name.empty()) {
        Log::Warning("sprite from \"{}\" has no name; not registered", sprite.texturePath);
        return nullptr;
    }
    if (sprite.pixelWidth <= 0 || sprite.pixelHeight <= 0) {
        Log::Warning("sprite {} has no pixels ({}x{}); not registered", sprite.name, sprite.pixelWidth,
                     sprite.pixelHeight);
        return nullptr;
    }
    // An unusable scale is replaced rather than refused. The isfinite test is needed for NaN,
    // which would slip past the <= 0 comparison.
    if (!std::isfinite(sprite.pixelsPerUnit) || sprite.pixelsPerUnit <= 0) {
        Log::Warning("sprite {}: pixels per unit {} unusable; using {}", sprite.name, sprite.pixelsPerUnit,
                     Sprite::kDefaultPixelsPerUnit);
        sprite.pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
    }
    auto it = sprites.find(sprite.name);
    // Assigning into the existing Sprite, instead of swapping the unique_ptr, keeps pointers
    // handed out earlier valid.
    if (it != sprites.end()) {
        Log::Warning("sprite {} registered twice; the later one wins", sprite.name);
        *it->second = std::move(sprite);
        return it->second.get();
    }
    // The key is copied first because moving the sprite takes its name along.
    std::string key = sprite.name;
    auto owned = std::make_unique<Sprite>(std::move(sprite));
    // Taken before ownership moves into the map; the Sprite itself stays where it is on the heap.
    Sprite* raw = owned.get();
    sprites.emplace(std::move(key), std::move(owned));
    return raw;
}

Sprite* ResourceRegistry::FindSprite(std::string_view name) {
    auto it = sprites.find(name);
    if (it != sprites.end()) return it->second.get();
    // insert reports true only for a name not seen before, so a missing sprite asked for every
    // frame logs once. Names are not removed here, even if the sprite is registered later.
    if (reportedMissing.insert(std::string(name)).second) Log::Warning("sprite \"{}\" not found", name);
    return nullptr;
}

bool ResourceRegistry::HasSprite(std::string_view name) const { return sprites.find(name) != sprites.end(); }

// The vector is a snapshot, but its pointers lead to the registry's own sprites, which it still
// owns.
std::vector<Sprite*> ResourceRegistry::Sprites() const {
    std::vector<Sprite*> out;
    out.reserve(sprites.size());
    for (const auto& [name, sprite] : sprites) out.push_back(sprite.get());
    return out;
}

Sprite* ResourceRegistry::LoadSpriteFile(const std::string& path, std::string name) {
    // Only the size is wanted here; the pixels are read when the picture is first drawn.
    ReadResult read = FileSystem::ReadFileStart(path, PngHeader::kBytesRead);
    if (!read.ok) {
        Log::Warning("sprite not loaded: {}", read.error);
        return nullptr;
    }
    // Parse rejects zero sizes and those above 2^31 - 1, so the size passed on meets AddSprite's
    // check.
    PngHeader header = PngHeader::Parse(read.bytes);
    if (!header.ok) {
        Log::Warning("sprite not loaded: {}: {}", path, header.error);
        return nullptr;
    }
    Sprite sprite;
    // The stem drops folder and extension: "art/hero.png" registers as "hero".
    sprite.name = name.empty() ? fs::path(path).stem().string() : std::move(name);
    sprite.pixelWidth = header.width;
    sprite.pixelHeight = header.height;
    sprite.texturePath = path;
    return AddSprite(std::move(sprite));
}

// The error_code overloads report a missing or unreadable folder as a warning and a count of 0
// instead of an exception.
int ResourceRegistry::LoadSpriteFolder(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Warning("sprites not loaded: cannot list {}: {}", folder, ec.message());
        return 0;
    }
    std::vector<fs::path> files;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            Log::Warning("sprites: listing {} stopped early: {}", folder, ec.message());
            break;
        }
        // A failed type check yields false and skips just that entry.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && HasPngExtension(it->path())) files.push_back(it->path());
    }
    // Directory order is unspecified, so sorting makes the outcome repeatable when two files share
    // a stem. With "hero.PNG" and "hero.png", the second sorts later and wins; both are counted,
    // though one sprite remains.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const fs::path& file : files) {
        if (LoadSpriteFile(file.string())) ++loaded;
    }
    Log::Info("sprites: {} of {} loaded from {}", loaded, files.size(), folder);
    return loaded;
}

}  // namespace snackboard
