// The game's static fronts (global components, maxLevel, the SDK bridges' state) show the current world's values only.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/food_info.h"
#include "engine/no_java_bridge.h"
#include "engine/world.h"
#include "pieces/audio_manager.h"
#include "sdk/ads_manager.h"
#include "sdk/analytics.h"
#include "sdk/bridge_registry.h"
#include "sdk/sdk_java.h"
#include "support/test_world.h"
#include "util/fun.h"
#include "util/localization.h"
#include "util/ya_singleton.h"
#include "verify/anti_addiction_mgr.h"

namespace snackboard {
namespace {

using Lumakit::AdsManager;
using Lumakit::Analytics;

// The smallest YaSingleton component there can be. Adding it to an object is what fills
// Jukebox::Instance() for that object's world.
struct Jukebox : YaSingleton<Jukebox> {};

// Drops what it is given; only its address matters, as the mark by which a world's sink is
// recognised.
struct SilentSink : AnalyticsSink {
    void Record(const std::string&, const std::string&, const SdkJson&) override {}
};

// Turns an address into a number so that pointer fronts and value fronts share one signature. Two
// ids tell objects apart only while both objects are alive.
template <typename T>
intptr_t Id(const T* p) {
    return reinterpret_cast<intptr_t>(p);
}

// What a world sets through a front (n tells the worlds apart), and what the front then shows.
struct Front {
    const char* name;
    // Returns the number that `read` must give while this world is current. Several setters ignore
    // the World argument and write through the static front, so the world has to be current when
    // this runs.
    std::function<intptr_t(World&, int)> set;
    std::function<intptr_t()> read;
};

// Built once, on first use. Two threads may make that first call together: C++ guards the
// initialisation of a local static, and the table is const with lambdas that capture nothing.
const std::vector<Front>& Fronts() {
    static const std::vector<Front> fronts = {
        {"YaSingleton::Instance", [](World& w, int) { return Id(w.CreateObject("Jukebox")->AddComponent<Jukebox>()); },
         [] { return Id(Jukebox::Instance()); }},
        {"FoodInfo::maxLevel",
         [](World&, int n) {
             // Worlds 0 and 1 get 3 and 4. ExpectDefaults notices a leftover here only if the
             // value differs from initialMaxLevel.
             FoodInfo::maxLevel = 3 + n;
             return intptr_t{3 + n};
         },
         [] { return intptr_t{FoodInfo::maxLevel}; }},
        {"Fun::MbClickTime",
         [](World&, int n) {
             // MbClickTime is set by way of Initialise, not by assignment: n = 1 has to read back
             // as 1001 ticks.
             Fun::Initialise(DateTime{1000 + n});
             return intptr_t{1000 + n};
         },
         [] { return static_cast<intptr_t>(DateTime(Fun::MbClickTime).ticks); }},
        {"Fun::m_dServerStart",
         [](World&, int n) {
             // The 2000 range stays clear of the 1000 range above, so this front showing the other
             // time would fail too.
             Fun::m_dServerStart = DateTime{2000 + n};
             return intptr_t{2000 + n};
         },
         [] { return static_cast<intptr_t>(DateTime(Fun::m_dServerStart).ticks); }},
        {"AntiAddictionMgr::Ins",
         [](World& w, int) { return Id(w.CreateObject("Verify")->AddComponent<AntiAddictionMgr>()); },
         [] { return Id(AntiAddictionMgr::Ins.Get()); }},
        {"AdsManager::instance",
         [](World& w, int) { return Id(w.CreateObject("AdsManager")->AddComponent<AdsManager>()); },
         [] { return Id(AdsManager::instance()); }},
        {"Analytics sink",
         [](World&, int) {
             // The local pointer ends with the lambda; after that it is the reference handed to
             // SetSink that keeps the sink alive for `read`.
             auto sink = std::make_shared<SilentSink>();
             Analytics::SetSink(sink);
             return Id(sink.get());
         },
         [] { return Id(Analytics::GetSink().get()); }},
        {"BridgeRegistry::Global",
         [](World&, int) {
             // Both worlds register the same name, so the entries differ by address alone. One
             // registry shared by both could not give two addresses for it.
             BridgeRegistry::Global().Register("Test.Probe", BridgeClass{});
             return Id(BridgeRegistry::Global().Find("Test.Probe"));
         },
         [] { return Id(BridgeRegistry::Global().Find("Test.Probe")); }},
        {"SdkJava::Bridge",
         [](World&, int) {
             auto java = std::make_shared<NoJavaBridge>();
             SdkJava::Bind(java);
             return Id(java.get());
         },
         [] { return Id(&SdkJava::Bridge()); }},
    };
    return fronts;
}

// Position i of the result belongs to Fronts()[i]; Differing relies on that order. Call it while
// `world` is current, as it is right after construction.
std::vector<intptr_t> SetAll(World& world, int n) {
    std::vector<intptr_t> shown;
    for (const Front& f : Fronts()) shown.push_back(f.set(world, n));
    return shown;
}

// The names of the fronts that do not show `expected`.
std::vector<std::string> Differing(const std::vector<intptr_t>& expected) {
    std::vector<std::string> names;
    // `expected` must come from SetAll, since it is indexed by the size of the table. Names are
    // returned, not a flag, so a failed comparison prints which fronts went wrong.
    for (size_t i = 0; i < Fronts().size(); ++i) {
        if (Fronts()[i].read() != expected[i]) names.emplace_back(Fronts()[i].name);
    }
    return names;
}

void ExpectDefaults(const char* when) {
    SCOPED_TRACE(when);
    // With a world still current, the checks below would read that world's values. The ASSERT
    // leaves only this helper; the calling test runs on.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_EQ(Localization::Instance(), nullptr);
    // With no Localization instance, Tr hands back the key itself.
    EXPECT_EQ(Tr("feel.level_up"), "feel.level_up");
    EXPECT_EQ(AntiAddictionMgr::Ins.Get(), nullptr);
    EXPECT_EQ(AdsManager::instance(), nullptr);
    EXPECT_EQ(FoodInfo::maxLevel, FoodInfo::initialMaxLevel);
    EXPECT_EQ(DateTime(Fun::MbClickTime), DateTime{});
    EXPECT_EQ(Analytics::GetSink(), nullptr);
    EXPECT_EQ(BridgeRegistry::Global().Find("Test.Probe"), nullptr);
    // Bridge() returns a reference, so even with no world there has to be an object behind it, one
    // that finds no class.
    EXPECT_FALSE(SdkJava::Bridge().FindClass(AdsManager::kJavaClass));
}

TEST(StaticFronts, TwoWorldsOnOneThreadKeepTheirOwn) {
    testing::TestWorld a;
    const std::vector<intptr_t> inA = SetAll(a.GetWorld(), 0);
    auto b = std::make_unique<testing::TestWorld>();
    const std::vector<intptr_t> inB = SetAll(b->GetWorld(), 1);
    // Guards the rest of the test: if both worlds had set equal values, the comparisons below
    // could not tell one world from the other.
    for (size_t i = 0; i < inA.size(); ++i) EXPECT_NE(inA[i], inB[i]) << Fronts()[i].name;

    EXPECT_EQ(Differing(inB), std::vector<std::string>{}) << "the newer world is current";
    a.GetWorld().MakeCurrent();
    EXPECT_EQ(Differing(inA), std::vector<std::string>{});
    b->StepFrames(1);
    EXPECT_EQ(Differing(inB), std::vector<std::string>{}) << "stepping a world makes it current";

    // b's components tear down in b, leaving a's alone; a's own singleton goes when destroyed.
    a.GetWorld().MakeCurrent();
    b.reset();
    EXPECT_EQ(Differing(inA), std::vector<std::string>{});
    a.GetWorld().Destroy(Jukebox::Instance()->Owner());
    // The object is destroyed through the world, and the step gives it a frame to take effect
    // before the instance is checked.
    a.StepFrames(1);
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_NE(AdsManager::instance(), nullptr);
}

TEST(StaticFronts, WorldsOnTwoThreadsNeverSeeEachOthers) {
    // bothSet holds each thread until the other has written too. Without it one thread could set,
    // read and finish before the other began, and a shared value would go unnoticed.
    std::latch bothSet(2), bothRead(2);
    // Each thread writes only its own slot and the slots are read after the joins, so no lock is
    // needed.
    std::vector<std::string> differing[2];
    auto play = [&](int n) {
        testing::TestWorld world;
        const std::vector<intptr_t> mine = SetAll(world.GetWorld(), n);
        bothSet.arrive_and_wait();
        world.StepFrames(2);
        differing[n] = Differing(mine);
        bothRead.arrive_and_wait();  // neither world goes before both are read
    };
    std::thread first(play, 0), second(play, 1);
    first.join();
    second.join();
    EXPECT_EQ(differing[0], std::vector<std::string>{});
    EXPECT_EQ(differing[1], std::vector<std::string>{});
}

TEST(StaticFronts, WithNoWorldEachGivesItsDefaultAndNoWorldLeavesAnythingBehind) {
    ExpectDefaults("before any world");
    {
        testing::TestWorld world;
        // n = 5 gives maxLevel 8 and click time 1005. The inner block ends the world before the
        // defaults are checked again.
        SetAll(world.GetWorld(), 5);
    }
    ExpectDefaults("after a world set every front");
}

TEST(StaticFronts, AWorldThatBindsNoJavaOrBridgesUsesThoseSetWithNoWorld) {
    ASSERT_EQ(World::Current(), nullptr);
    auto outer = std::make_shared<NoJavaBridge>();
    SdkJava::Bind(outer);
    BridgeRegistry::Global().Register("Test.Outer", BridgeClass{});
    // Kept so that the end of the test can show the old number coming back, not merely a newer
    // one.
    const uint64_t outerGeneration = SdkJava::Generation();
    {
        testing::TestWorld world;
        EXPECT_EQ(&SdkJava::Bridge(), outer.get());
        EXPECT_NE(BridgeRegistry::Global().Find("Test.Outer"), nullptr);
        auto own = std::make_shared<NoJavaBridge>();
        SdkJava::Bind(own);
        EXPECT_EQ(&SdkJava::Bridge(), own.get());
        // Caches read through the outer bridge must not pass for this one's.
        EXPECT_NE(SdkJava::Generation(), outerGeneration);
    }
    EXPECT_EQ(&SdkJava::Bridge(), outer.get());
    EXPECT_EQ(SdkJava::Generation(), outerGeneration);
    // These were set with no world, so no world's end removes them; left in place they would reach
    // later tests in the same process.
    SdkJava::Bind(nullptr);
    BridgeRegistry::Global().Unregister("Test.Outer");
}

}  // namespace
}  // namespace snackboard
