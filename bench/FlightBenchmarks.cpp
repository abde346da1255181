// corvane-sim's cost against the number of vessels: a flight of N vessels over 1,000 time steps,
// with the module loaded and one display open and painted once. The time per vessel-step stays
// flat as N grows when the stand-in host finds vessels in constant time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "sim/app/Flyer.h"
#include "sim/render/Text.h"
#include "sim/scenario/Scenario.h"

namespace {

namespace scenario = sim::scenario;

constexpr int kSteps = 1000;

scenario::Scenario Crowd(int vessels) {
  scenario::Scenario crowd;
  crowd.source = "crowd";
  crowd.step = 1.0;
  crowd.duration = kSteps - 1;  // steps at 0, 1, ... 999: a thousand
  crowd.bodies.push_back({"Earth", "earth-us1976", std::nullopt});
  for (int i = 0; i < vessels; ++i) {
    scenario::Vessel vessel;
    vessel.name = std::to_string(i);
    vessel.name.insert(vessel.name.begin(), 'V');
    vessel.body = "Earth";
    vessel.trajectory = {{0.0, 10.0 * (i % 10000)}, {crowd.duration, 37.0 * (i % 5000)}};
    crowd.vessels.push_back(std::move(vessel));
  }
  crowd.focus = crowd.vessels.front().name;
  scenario::Event open;
  open.kind = scenario::EventKind::Open;
  open.display = "mfd";
  scenario::Event focus;
  focus.t = 500.0;
  focus.kind = scenario::EventKind::Focus;
  focus.vessel = crowd.vessels.back().name;
  scenario::Event paint;
  paint.t = crowd.duration;
  paint.kind = scenario::EventKind::Paint;
  paint.display = "mfd";
  crowd.events = {open, focus, paint};
  return crowd;
}

void BM_FlightOfVessels(benchmark::State& state) {
  const int vessels = static_cast<int>(state.range(0));
  const scenario::Scenario crowd = Crowd(vessels);
  sim::app::FlightOptions options;
  options.modulePath = CORVANE_MODULE_PATH;
  options.pictureDir = std::filesystem::temp_directory_path() / "corvane-flight-benchmark";
  options.transcriptPath = options.pictureDir / "transcript.jsonl";
  for (auto _ : state) benchmark::DoNotOptimize(sim::app::Fly(crowd, options));
  std::filesystem::remove_all(options.pictureDir);
  state.counters["vessel_steps"] = static_cast<double>(vessels) * kSteps;
  state.counters["per_vessel_step"] = benchmark::Counter(
      static_cast<double>(vessels) * kSteps,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FlightOfVessels)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sim::render::ReleaseFontCaches();
  return 0;
}
