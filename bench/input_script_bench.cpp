// The simulator's input scripts at their largest: a million overlapping rules
// (each held for up to 100,000 frames, some with a stick) parsed, then read
// frame by frame over the whole frame line as a run reads them. Run by hand;
// `/usr/bin/time -v build/input_script_bench` shows the peak memory.
#include "platform/headless/InputScript.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

std::string OverlappingRules(int count)
{
    std::mt19937 random(5);
    const char* tokens[] = {"Left", "Right", "Up", "Down", "Enter", "Esc", "C", "Space", "Pad3", "Click"};
    std::string text;
    for (int rule = 0; rule < count; ++rule) {
        const long from = static_cast<long>(random() % 1000000);
        text += std::to_string(from) + "-" + std::to_string(from + static_cast<long>(random() % 100000)) + " " +
                tokens[random() % 10];
        if (rule % 4 == 0) text += " Stick:" + std::to_string(static_cast<int>(random() % 2001) - 1000) + ",0";
        text += '\n';
    }
    return text;
}

void Parse(benchmark::State& state)
{
    const std::string text = OverlappingRules(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        const auto script = InputScript::Parse(text, error);
        if (!script) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(script);
    }
}
BENCHMARK(Parse)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void ParseAndReadEveryFrame(benchmark::State& state)
{
    const std::string text = OverlappingRules(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        const auto script = InputScript::Parse(text, error);
        if (!script) state.SkipWithError(error.c_str());
        long held = 0;
        for (std::int64_t frame = 0; frame < 1100000; ++frame) held += script->At(frame).keys.count();
        benchmark::DoNotOptimize(held);
    }
}
BENCHMARK(ParseAndReadEveryFrame)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
