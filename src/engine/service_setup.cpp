// Headless services and the frame-start drivers of web transfers and Java messages.
#include "engine/service_setup.h"

#include "engine/app_control.h"
#include "engine/fixed_wall_clock.h"
#include "engine/folders.h"
#include "engine/java_message_queue.h"
#include "engine/log.h"
#include "engine/memory_key_value_store.h"
#include "engine/no_java_bridge.h"
#include "engine/null_audio_backend.h"
#include "engine/random_source.h"
#include "engine/recording_url_opener.h"
#include "engine/resource_registry.h"
#include "engine/web_service.h"
#include "engine/world.h"

namespace snackboard {

// Puts a newly made object into every service slot of a world, then registers the frame-start hook
// that drives web transfers and Java messages. The hook looks the services up in the world each
// time it runs, so one replaced later is used from then on, and an empty web or message slot is
// skipped.
void InstallHeadlessServices(World& world, uint64_t seed) {
    Services& s = world.services;
    s.store = std::make_shared<MemoryKeyValueStore>();
    s.web = std::make_shared<WebService>();
    const GameTime* time = &world.time;
    // The callback keeps a pointer into the world: it reads the current time at each call, and
    // must not be called once the world is gone.
    s.audio = std::make_shared<NullAudioBackend>([time] { return time->now; });
    s.java = std::make_shared<NoJavaBridge>();
    s.javaMessages = std::make_shared<JavaMessageQueue>();
    s.random = std::make_shared<RandomSource>(seed);
    s.clock = std::make_shared<FixedWallClock>();
    s.urls = std::make_shared<RecordingUrlOpener>();
    s.app = std::make_shared<AppControl>();
    s.folders = std::make_shared<Folders>();
    s.resources = std::make_shared<ResourceRegistry>();
    ConnectFrameServices(world);
}

void ConnectFrameServices(World& world) {
    World* w = &world;
    world.AddFrameStartHook([w] {
        if (w->services.web) w->services.web->Update();
        if (!w->services.javaMessages || !w->services.javaMessages->HasPending()) return;
        for (JavaMessage& m : w->services.javaMessages->Drain()) {
            GameObject* target = w->Find(m.objectName);
            bool handled = false;
            if (target) {
                for (const auto& c : target->Components()) {
                    // The first living component to return true takes the message, so component
                    // order decides between two that would accept it.
                    if (c->IsAlive() && c->HandleMessage(m.method, m.text)) {
                        handled = true;
                        break;
                    }
                }
            }
            // A missing object and one whose components all decline end in the same warning.
            if (!handled) Log::Warning("message for {}.{} has no receiver", m.objectName, m.method);
        }
    });
}

}  // namespace snackboard
