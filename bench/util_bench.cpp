// Utilities and verification hot spots: amount arithmetic and display, the request body, picture decoding for the
// cache.
#include <benchmark/benchmark.h>

#include "engine/image_codec.h"
#include "util/fun.h"
#include "verify/verify_request.h"

namespace snackboard {
namespace {

void BM_AddAndNormalise(benchmark::State& state) {
    float m = 1.5f;
    int e = 3;
    for (auto _ : state) {
        Fun::addE(m, e, 7.25f, 2, m, e);
        if (e > 1000) e = 3;
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_AddAndNormalise);

void BM_MoneyToABC(benchmark::State& state) {
    int e = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fun::moneyToABC(1.2345f, e));
        e = (e + 7) % 2040;
    }
}
BENCHMARK(BM_MoneyToABC);

void BM_VerifyBody(benchmark::State& state) {
    const std::string sign =
        VerifyRequest::Sign("0123456789abcdef0123456789abcdef", "张三丰", "11010519491231002X", "d1");
    for (auto _ : state) {
        benchmark::DoNotOptimize(VerifyRequest::Write(VerifyRequest::Body("张三丰", "11010519491231002X", "d1", sign)));
    }
}
BENCHMARK(BM_VerifyBody);

// A 256 x 256 thumbnail: decoded on every cache hit, re-encoded once per download.
void BM_ThumbnailDecode(benchmark::State& state) {
    DecodedImage image;
    image.width = image.height = 256;
    image.rgba.resize(256 * 256 * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<unsigned char>((i * 31) ^ (i >> 7));
    const std::string png = ImageCodec::EncodePng(image);
    for (auto _ : state) benchmark::DoNotOptimize(ImageCodec::Decode(png));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(png.size()));
}
BENCHMARK(BM_ThumbnailDecode);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
