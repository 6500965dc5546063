// Frame drawing at 1080 x 1920 by the software renderer: the game's own scene and a busy synthetic one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_session.h"
#include "engine/camera.h"
#include "engine/file_system.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/resource_registry.h"
#include "engine/service_setup.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/text.h"
#include "engine/world.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/texture_decoder.h"
#include "scene/game_session.h"

namespace snackboard {
namespace {

// Measures software drawing of 1080 x 1920 frames, both whole and split into picture decoding,
// first draw, pixel readback and PNG writing. The game-scene benchmarks start a session in a
// temporary folder of their own and step it six game seconds, so there is a scene in progress to
// draw. The synthetic one fills a world by hand and shares its timing loop with the plain
// game-scene case. Where a session is used, an inner block destroys it and any renderer before the
// folder is removed.
const std::string kAssets = SNACKBOARD_ASSETS_DIR;

RenderAssets Assets() { return {FileSystem::Join(kAssets, "sprites"), ""}; }

// Times every frame so the tail shows, not just the mean Google Benchmark reports.
void RenderFrames(benchmark::State& state, World& world) {
    OffscreenRenderer renderer(1080, 1920, Assets());
    // Without this draw the uploads would land in the first sample and distort the p99.
    renderer.Render(world);  // uploads every texture once, as the first frame of a run does
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.Render(world);
        // The sample is taken before push_back runs, so growing the vector counts in the
        // benchmark's own mean but not in these figures.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Both indexes need at least one timed frame. With an even count the median is the upper
    // middle sample: of 10 frames, index 5. For p99, 250 frames give index 247, while 100 frames
    // or fewer give the slowest one.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    // This is the count from the last frame only, which stands for all of them because the world
    // isn't stepped between draws.
    state.counters["draws"] = renderer.LastDrawCount();
}

void BM_RenderGameScene(benchmark::State& state) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "snackboard-render-bench";
    RunOptions options = BenchSessionOptions((dir / "data").string(), (dir / "cache").string());
    {
        GameSession session(options);
        // The scene advances only here. The timed loop redraws the same moment, unlike the playing
        // variant below.
        session.GetWorld().StepSeconds(6);
        RenderFrames(state, session.GetWorld());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RenderGameScene)->Unit(benchmark::kMillisecond);

// The game scene while the game runs: one frame of play between draws (not timed), so guests,
// tweens and counters move and only the unchanged layers come from the cache.
void BM_RenderGameScenePlaying(benchmark::State& state) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "snackboard-render-bench-playing";
    RunOptions options = BenchSessionOptions((dir / "data").string(), (dir / "cache").string());
    {
        GameSession session(options);
        World& world = session.GetWorld();
        world.StepSeconds(6);
        OffscreenRenderer renderer(1080, 1920, Assets());
        // An untimed first draw, so texture uploads don't count towards the frames measured below.
        renderer.Render(world);
        double cached = 0;
        for (auto _ : state) {
            // The game step is kept off the clock, leaving only the drawing of a scene that has
            // just changed.
            state.PauseTiming();
            world.StepFrames(1);
            state.ResumeTiming();
            renderer.Render(world);
            // The cached count is summed over the frames because it can differ from one to the
            // next; Scene() may return null, and such a frame adds nothing.
            if (SceneRenderer* scene = renderer.Scene()) cached += scene->LastCachedCount();
        }
        state.counters["draws"] = renderer.LastDrawCount();
        // A mean per frame, unlike draws, which comes from the last frame. The max keeps the
        // divisor from being zero.
        state.counters["cached_draws"] = cached / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RenderGameScenePlaying)->Unit(benchmark::kMillisecond);

// What --headless --screenshot does after the game ran: draw the frame, read it back, write the PNG.
void BM_ScreenshotGameScene(benchmark::State& state) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "snackboard-screenshot-bench";
    RunOptions options = BenchSessionOptions((dir / "data").string(), (dir / "cache").string());
    {
        GameSession session(options);
        session.GetWorld().StepSeconds(6);
        std::string path = (dir / "shot.png").string();
        size_t bytes = 0;
        for (auto _ : state) {
            // The renderer is made inside the loop, so each round pays for its set-up, first draw
            // and teardown, as a single screenshot run would. Moving it out would leave only the
            // first round with that cost.
            OffscreenRenderer renderer(1080, 1920, Assets());
            renderer.Render(session.GetWorld());
            if (!renderer.WritePng(path)) state.SkipWithError("the screenshot could not be written");
            // Each round writes to the same path, so the size reported at the end is that of the
            // last picture.
            bytes = std::filesystem::file_size(path);
        }
        state.counters["png_kb"] = static_cast<double>(bytes) / 1024;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScreenshotGameScene)->Unit(benchmark::kMillisecond);

// The screenshot's parts: a new renderer's first draw (every picture decoded and uploaded), then
// reading the frame back.
void BM_ScreenshotFirstDraw(benchmark::State& state) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "snackboard-first-draw-bench";
    RunOptions options = BenchSessionOptions((dir / "data").string(), (dir / "cache").string());
    {
        GameSession session(options);
        session.GetWorld().StepSeconds(6);
        for (auto _ : state) {
            // Built and destroyed in each round, so no texture carries over from the round before
            // and each draw is a first draw.
            OffscreenRenderer renderer(1080, 1920, Assets());
            renderer.Render(session.GetWorld());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScreenshotFirstDraw)->Unit(benchmark::kMillisecond);

void BM_ReadPixels1080x1920(benchmark::State& state) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "snackboard-read-pixels-bench";
    RunOptions options = BenchSessionOptions((dir / "data").string(), (dir / "cache").string());
    {
        GameSession session(options);
        session.GetWorld().StepSeconds(6);
        OffscreenRenderer renderer(1080, 1920, Assets());
        renderer.Render(session.GetWorld());
        // The frame is drawn once above and only read here; DoNotOptimize keeps the unused result
        // from being discarded.
        for (auto _ : state) benchmark::DoNotOptimize(renderer.ReadPixels());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadPixels1080x1920)->Unit(benchmark::kMillisecond);

// Decoding one full-screen picture for the software renderer (opaque, then translucent), as the
// first frame's workers do.
void BM_DecodeFullScreenPicture(benchmark::State& state) {
    Log::SetQuiet(true);
    // Declared before the loop so that it outlives the surfaces decoded and freed there.
    SdlLibraries libraries;
    // The pixel formats offered to the decoder; which of them it uses is its own choice.
    const std::vector<uint32_t> formats = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888};
    const std::string path =
        FileSystem::Join(kAssets, state.range(0) == 0 ? "sprites/background.png" : "sprites/verify_dim.png");
    for (auto _ : state) {
        TextureDecoder::Result result = TextureDecoder::Decode(path, formats, static_cast<int>(state.range(1)));
        if (!result.surface) state.SkipWithError("the picture did not decode");
        // The caller owns the decoded surface and must free it in each round, or memory grows with
        // the iteration count. SDL accepts null here, so a failed decode needs no branch. The
        // freeing is part of the measured time.
        SDL_FreeSurface(result.surface);
    }
}
BENCHMARK(BM_DecodeFullScreenPicture)
    ->ArgNames({"translucent", "shrink"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond);

// The PNG encoding alone, of a frame of the game.
void BM_WritePng1080x1920(benchmark::State& state) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "snackboard-png-bench";
    RunOptions options = BenchSessionOptions((dir / "data").string(), (dir / "cache").string());
    {
        GameSession session(options);
        session.GetWorld().StepSeconds(6);
        OffscreenRenderer renderer(1080, 1920, Assets());
        renderer.Render(session.GetWorld());
        // The pixels are copied out once, before timing, so the loop covers encoding and writing
        // the file but neither drawing nor readback.
        RgbaImage frame = renderer.ReadPixels();
        std::string path = (dir / "shot.png").string();
        for (auto _ : state) {
            if (!frame.WritePng(path)) state.SkipWithError("the picture could not be written");
        }
        state.counters["png_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WritePng1080x1920)->Unit(benchmark::kMillisecond);

// 150 pictures, 40 labels (a quarter of them Chinese) and two guests in their idle animation.
void BM_RenderSynthetic(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    InstallHeadlessServices(world);
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    ResourceRegistry registry;
    registry.LoadSpriteFolder(FileSystem::Join(kAssets, "sprites"));
    // These are plain pointers into the registry's sprites, so the registry has to stay in scope
    // until the last frame is drawn.
    std::vector<Sprite*> sprites = registry.Sprites();

    GameObject* background = world.CreateObject("background");
    // The same 9:16 shape as the 1080 x 1920 target.
    RectTransform::Of(*background).SetSize({10.8f, 19.2f});
    background->AddComponent<Image>()->SetSprite(registry.FindSprite("background"));
    for (int i = 0; i < 150; ++i) {
        GameObject* o = world.CreateObject("image" + std::to_string(i));
        // Ten columns by fifteen rows, x from -4.5 to 4.5 and y from -8.5 to 6.9. The pictures are
        // 1.2 wide and high but only 1 and 1.1 apart, so neighbours overlap and blend.
        o->SetLocalPosition({-4.5f + static_cast<float>(i % 10), -8.5f + static_cast<float>(i / 10) * 1.1f});
        RectTransform::Of(*o).SetSize({1.2f, 1.2f});
        auto* image = o->AddComponent<Image>();
        // Steps of 7 give neighbours different sprites, and the modulo wraps the index: with 40
        // sprites, image 20 takes 140 % 40 = 20. The sprite list must not be empty.
        image->SetSprite(sprites[static_cast<size_t>(i * 7) % sprites.size()]);
        // The periods 3, 5 and 4 share no factor, so aspect fitting, partial fill and translucency
        // occur alone and in each combination. Images 0, 60 and 120 have all three.
        image->preserveAspect = i % 3 == 0;
        image->fillAmount = i % 5 == 0 ? 0.5f : 1.0f;
        image->color = {1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f};
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* o = world.CreateObject("text" + std::to_string(i));
        o->SetLocalPosition({-3 + static_cast<float>(i % 4) * 2, -8 + static_cast<float>(i / 4) * 1.7f});
        RectTransform::Of(*o).SetSize({2, 0.5f});
        auto* text = o->AddComponent<Text>();
        // Each label has its own text, so no two can share a drawn string: label 1 reads 1037 and
        // label 2 reads 1074. The multiples of 4, which form the first column, mix Latin and
        // Chinese characters.
        text->text = i % 4 == 0 ? "Lv" + std::to_string(i) + "解锁" : std::to_string(1000 + i * 37);
        text->fontSize = 0.36f;
        text->color = {0.3f, 0.2f, 0.1f, 1};
    }
    auto rig = SkeletonData::Load(FileSystem::Join(kAssets, "rigs/cat.json"));
    for (float x : {-2.5f, 2.5f}) {
        GameObject* guest = world.CreateObject("guest");
        guest->SetLocalPosition({x, 3});
        auto* skeleton = guest->AddComponent<SkeletonAnimation>();
        skeleton->SetSkeleton(rig);
        skeleton->SetAnimation(0, "daiji", true);
    }
    // Lets the new components and animations run for two frames before the first draw.
    // RenderFrames doesn't step the world, so this pose is the one drawn throughout.
    world.StepFrames(2);
    RenderFrames(state, world);
}
BENCHMARK(BM_RenderSynthetic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
