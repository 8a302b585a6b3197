// Decoding downloaded and packaged images, and encoding screenshots: pixels per second for each.

#include <benchmark/benchmark.h>

#include "engine/math/Random.h"
#include "engine/render-model/ImageCodec.h"

namespace {

// Smooth shapes with some noise, so the encoders work about as hard as on a game frame.
vm::Texture Picture(int width, int height) {
  vm::Texture t;
  t.width = width;
  t.height = height;
  // Four bytes a pixel, rows packed without padding; widening before the multiplication keeps the
  // size out of int arithmetic.
  t.rgba.resize(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &t.rgba[(std::size_t(y) * width + x) * 4];
      const int noise = vm::Random::Range(0, 16);
      // At 1280 by 720 x ^ y peaks at 1791, so the quotient is at most 223 and leaves headroom for
      // the noise.
      p[0] = std::uint8_t((x ^ y) / 8 + noise);
      p[1] = std::uint8_t(x * 255 / width);
      // Near the bottom the sum can pass 255 and wraps in the byte: row 1004 of 1024 gives 250,
      // and noise of 10 makes it 4.
      p[2] = std::uint8_t(y * 255 / height + noise);
      p[3] = 255;
    }
  }
  return t;
}

void CountPixels(benchmark::State& state, const vm::Texture& t) {
  // Counts pixels, not images, so items per second reads as pixels per second; call it after the
  // timing loop, when iterations() is final.
  state.SetItemsProcessed(state.iterations() * std::int64_t(t.width) * t.height);
}

void BM_DecodeJpeg(benchmark::State& state) {
  const vm::Texture picture = Picture(1024, 1024);
  // Encoded once ahead of the loop, so only decoding is timed.
  const std::vector<std::uint8_t> jpeg = vm::ImageCodec::EncodeJpeg(picture, 85).value();
  // DoNotOptimize keeps the unused result from being optimised away; freeing it is part of each
  // iteration.
  for (auto _ : state) benchmark::DoNotOptimize(vm::ImageCodec::Decode(jpeg));
  CountPixels(state, picture);
  state.counters["file_kib"] = double(jpeg.size()) / 1024;
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

void BM_DecodePng(benchmark::State& state) {
  const vm::Texture picture = Picture(1024, 1024);
  const std::vector<std::uint8_t> png = vm::ImageCodec::EncodePng(picture).value();
  for (auto _ : state) benchmark::DoNotOptimize(vm::ImageCodec::Decode(png));
  CountPixels(state, picture);
  // Size of the compressed input, while the rate counts decoded pixels.
  state.counters["file_kib"] = double(png.size()) / 1024;
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

void BM_EncodeScreenshotPng(benchmark::State& state) {
  const vm::Texture screen = Picture(1280, 720);
  // Each iteration encodes the same 921,600 pixels afresh.
  for (auto _ : state) benchmark::DoNotOptimize(vm::ImageCodec::EncodePng(screen));
  CountPixels(state, screen);
}
BENCHMARK(BM_EncodeScreenshotPng)->Unit(benchmark::kMillisecond);

void BM_EncodeScreenshotJpeg(benchmark::State& state) {
  const vm::Texture screen = Picture(1280, 720);
  for (auto _ : state) benchmark::DoNotOptimize(vm::ImageCodec::EncodeJpeg(screen, 90));
  CountPixels(state, screen);
}
BENCHMARK(BM_EncodeScreenshotJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
