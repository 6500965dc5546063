// The world's service locator: every optional platform service, each with a do-nothing or headless default.
#pragma once

#include <memory>

namespace snackboard {

class KeyValueStore;
class WebService;
class AudioBackend;
class JavaBridge;
class JavaMessageQueue;
class RandomSource;
class WallClock;
class UrlOpener;
class AppControl;
class ResourceRegistry;
struct Folders;

struct Services {
    std::shared_ptr<KeyValueStore> store;
    std::shared_ptr<WebService> web;
    std::shared_ptr<AudioBackend> audio;
    std::shared_ptr<JavaBridge> java;
    std::shared_ptr<JavaMessageQueue> javaMessages;
    std::shared_ptr<RandomSource> random;
    std::shared_ptr<WallClock> clock;
    std::shared_ptr<UrlOpener> urls;
    std::shared_ptr<AppControl> app;
    std::shared_ptr<Folders> folders;
    std::shared_ptr<ResourceRegistry> resources;
};

}  // namespace snackboard
