// Fills a world's service locator: headless stand-ins for tests and headless runs, and the per-frame drivers.
#pragma once

#include <cstdint>

namespace snackboard {

class World;

// Memory store, null audio, no Java, a fixed wall clock, a recording URL opener, a real web
// service, one seeded random source; then connects the per-frame services.
void InstallHeadlessServices(World& world, uint64_t seed = 1);

// At every frame start: advance web transfers, deliver messages queued by the Java side to the
// named scene object's components. Call once per world after its services are set.
void ConnectFrameServices(World& world);

}  // namespace snackboard
