// Making the sound: one second (48000 samples) of each signal and choice, in the blocks playback
// asks for, and a change of settings as a scroll-bar step causes it (the new voice's kernel and
// level, and the cross-fade). Playback runs on the window's thread, so one second of sound must
// cost only a small part of a second (at most 20 ms) for it never to run dry while the charts
// are redrawn.
#include "simulation/Signals.h"
#include "simulation/Sound.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kBlock = 1024;

void GenerateSecond(TSoundGenerator& g, std::vector<std::int16_t>& buffer) {
    for (int done = 0; done < kSoundRate; done += kBlock)
        g.Generate(std::span<std::int16_t>(buffer.data(), std::min(kBlock, kSoundRate - done)));
}

} // namespace

// Arguments: signal form, sampling period, choice.
static void BM_SoundSecond(benchmark::State& state) {
    TSoundGenerator g;
    g.SetSettings({SignalSoundSource(int(state.range(0))), int(state.range(1)),
                   TSoundChoice(state.range(2))});
    std::vector<std::int16_t> buffer(kBlock);
    GenerateSecond(g, buffer); // past the fade-in
    for (auto _ : state) {
        GenerateSecond(g, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_SoundSecond)
    ->ArgsProduct({{sfSine, sfThreeTermSine, sfChirp}, {1, 10, 200}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// One settings change and the 40 ms of sound until the next one, as while dragging the scroll
// bar. Argument: choice.
static void BM_SoundChange(benchmark::State& state) {
    TSoundGenerator g;
    const auto choice = TSoundChoice(state.range(0));
    g.SetSettings({SignalSoundSource(sfSine), 10, choice});
    std::vector<std::int16_t> buffer(kSoundRate / 25);
    int p = 190;
    for (auto _ : state) {
        p = p == 190 ? 200 : 190;
        g.SetSettings({SignalSoundSource(sfSine), p, choice});
        g.Generate(std::span<std::int16_t>(buffer));
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_SoundChange)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same with the chain in front of and behind the sampler: an eighth-order filter (its lowest
// cut-off, the longest start, and a usual one) and a quantiser. Arguments: cut-off in tenths of a
// MHz, choice. The change includes the filter's start before the new voice's first sample.
static void BM_SoundSecondWithChain(benchmark::State& state) {
    const TSoundSettings s{SignalSoundSource(sfSine), 10, TSoundChoice(state.range(1)),
                           TFilterSettings{fkButterworth, 8, double(state.range(0)) / 10}, 8};
    TSoundGenerator g;
    g.SetSettings(s);
    std::vector<std::int16_t> buffer(kBlock);
    GenerateSecond(g, buffer);
    for (auto _ : state) {
        GenerateSecond(g, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_SoundSecondWithChain)->ArgsProduct({{1, 200}, {1, 2}})->Unit(benchmark::kMillisecond);

static void BM_SoundChangeWithChain(benchmark::State& state) {
    TSoundGenerator g;
    const TFilterSettings filter{fkButterworth, 8, double(state.range(0)) / 10};
    g.SetSettings({SignalSoundSource(sfSine), 10, scSampled, filter, 8});
    std::vector<std::int16_t> buffer(kSoundRate / 25);
    int p = 190;
    for (auto _ : state) {
        p = p == 190 ? 200 : 190;
        g.SetSettings({SignalSoundSource(sfSine), p, scSampled, filter, 8});
        g.Generate(std::span<std::int16_t>(buffer));
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_SoundChangeWithChain)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
