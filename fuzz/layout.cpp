// Fuzz target: a scene layout file, built into a fresh world that then runs a few frames.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/game_layers.h"
#include "engine/json_fields.h"
#include "engine/resource_registry.h"
#include "engine/world.h"
#include "fuzz_input.h"
#include "scene/layout_loader.h"

using namespace snackboard;
using namespace snackboard::fuzz;

namespace {

// Parses the input as JSON, loads it into a new world and steps that world three frames; text that
// is not JSON ends the run early. Sprites() supplies four small sprites held in memory, so a
// layout can name pictures that exist without image files being read. Nothing is asserted about
// the result, so a failure shows up as a crash or a sanitizer report.
std::shared_ptr<ResourceRegistry> Sprites() {
    auto sprites = std::make_shared<ResourceRegistry>();
    for (const char* name : {"background", "button", "coin", "food0_0"}) {
        Sprite sprite;
        sprite.name = name;
        sprite.pixelWidth = 100;
        sprite.pixelHeight = 50;
        sprites->AddSprite(sprite);
    }
    return sprites;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    std::optional<Json> layout = ParseJson(AsText(data, size), "layout.json");
    if (!layout) return 0;
    World world;
    world.services.resources = Sprites();
    GameLayers::Register();
    LayoutLoader(world).Load(*layout, "layout.json");
    world.StepFrames(3);
    return 0;
}
