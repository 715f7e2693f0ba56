// The display's hot paths beside memcpy of the same bytes: fast copies, the fill, text and the flip's conversion.
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// A sheet with a black (key) border around each sprite, as the real sheets have.
Surface* makeSheet(int width, int height) {
    Surface* s = createSurface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s->pixels[y * s->pitch + x] = ((x * 7 + y * 3) % 5 == 0) ? 0 : uint8_t(1 + (x ^ y) % 250);
    s->colourKey = 0;
    return s;
}

void copyBench(benchmark::State& state, int width, int height, bool keyed) {
    Surface* dst = createSurface(1024, 768);
    Surface* src = makeSheet(width, height);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fastCopy(dst, 100, 50, src, Rect{0, 0, width, height}, keyed));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * width * height);
    releaseSurface(dst);
    releaseSurface(src);
}

// memcpy of the same rows, the yardstick of every copy. The width is hidden from the compiler,
// which otherwise inlines a fixed-size copy that is several times slower than the library's.
void memcpyBench(benchmark::State& state, int width, int height) {
    std::vector<uint8_t> from(size_t(width) * size_t(height)), to(1024 * 768);
    benchmark::DoNotOptimize(width);
    for (auto _ : state) {
        for (int y = 0; y < height; ++y) std::memcpy(&to[size_t(y + 50) * 1024 + 100], &from[size_t(y) * size_t(width)], size_t(width));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * width * height);
}

void BM_SpriteCopyKeyed(benchmark::State& s) { copyBench(s, 70, 70, true); }
void BM_SpriteCopy(benchmark::State& s) { copyBench(s, 70, 70, false); }
void BM_SpriteMemcpy(benchmark::State& s) { memcpyBench(s, 70, 70); }
// The shots' 28-pixel and the fragments' 10-pixel cells: row ends and narrow rows.
void BM_ShotCopyKeyed(benchmark::State& s) { copyBench(s, 28, 28, true); }
void BM_ShotMemcpy(benchmark::State& s) { memcpyBench(s, 28, 28); }
void BM_FragmentCopyKeyed(benchmark::State& s) { copyBench(s, 10, 10, true); }
void BM_FragmentMemcpy(benchmark::State& s) { memcpyBench(s, 10, 10); }
void BM_ViewportCopyKeyed(benchmark::State& s) { copyBench(s, 512, 384, true); }
void BM_ViewportCopy(benchmark::State& s) { copyBench(s, 512, 384, false); }
void BM_ViewportMemcpy(benchmark::State& s) { memcpyBench(s, 512, 384); }
BENCHMARK(BM_SpriteCopyKeyed);
BENCHMARK(BM_SpriteCopy);
BENCHMARK(BM_SpriteMemcpy);
BENCHMARK(BM_ShotCopyKeyed);
BENCHMARK(BM_ShotMemcpy);
BENCHMARK(BM_FragmentCopyKeyed);
BENCHMARK(BM_FragmentMemcpy);
BENCHMARK(BM_ViewportCopyKeyed);
BENCHMARK(BM_ViewportCopy);
BENCHMARK(BM_ViewportMemcpy);

void BM_Fill1024x768(benchmark::State& state) {
    Surface* s = createSurface(1024, 768);
    for (auto _ : state) {
        benchmark::DoNotOptimize(colourFill(s, 3));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768);
    releaseSurface(s);
}
void BM_FillMemset1024x768(benchmark::State& state) {
    std::vector<uint8_t> bytes(1024 * 768);
    for (auto _ : state) {
        std::memset(bytes.data(), 3, bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768);
}
BENCHMARK(BM_Fill1024x768);
BENCHMARK(BM_FillMemset1024x768);

void BM_DrawText(benchmark::State& state) {
    palette = loadPalette("LUMI.BMP");
    backBuffer = createSurface(640, 480);
    textSurface = createSurface(640, 20);
    setTextColour(rgb(255, 200, 0));
    for (auto _ : state) {
        drawText(100, 200, "Tapporaja: 50 ");
        benchmark::ClobberMemory();
    }
    releaseSurface(textSurface);
    releaseSurface(backBuffer);
    delete palette;
    palette = nullptr;
}
// memcpy of the text's rectangle and of the text surface's fill
void BM_DrawTextMemcpy(benchmark::State& state) {
    std::vector<uint8_t> from(640 * 20), to(640 * 480);
    for (auto _ : state) {
        for (int y = 0; y < 20; ++y) std::memcpy(&to[size_t(y + 200) * 640 + 100], &from[size_t(y) * 640], 7 * 14 + 6);
        std::memset(from.data(), 0, from.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawText);
BENCHMARK(BM_DrawTextMemcpy);

void BM_FlipConversion1024x768(benchmark::State& state) {
    Surface* frame = makeSheet(1024, 768);
    Palette pal;
    fillColourCube(pal);
    std::vector<uint32_t> out(1024 * 768);
    for (auto _ : state) {
        convertFrame(*frame, pal, out.data(), 1024);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768);
    releaseSurface(frame);
}
// memcpy of the converted frame's bytes (four per pixel)
void BM_FlipMemcpy1024x768(benchmark::State& state) {
    std::vector<uint32_t> from(1024 * 768), to(1024 * 768);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768);
}
// memcpy of the 8-bit screen's bytes (one per pixel), the conversion's yardstick
void BM_FlipScreenMemcpy1024x768(benchmark::State& state) {
    std::vector<uint8_t> from(1024 * 768, 7), to(1024 * 768 + 64);
    for (auto _ : state) {
        std::memcpy(to.data() + 64, from.data(), from.size());   // a cache line off: no aliasing of low bits
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768);
}
BENCHMARK(BM_FlipConversion1024x768);
BENCHMARK(BM_FlipScreenMemcpy1024x768);
BENCHMARK(BM_FlipMemcpy1024x768);

}  // namespace
