// The module's per-frame work, each beside the baseline it is judged against. Every benchmark
// also counts the heap allocations it makes per call.
#include "ModuleBenchmarks.h"

#include <cstdio>

#include "AllocationCounter.h"
#include "ConstantHost.h"
#include "LoadedModules.h"

namespace corvane_bench {

namespace {

// Runs `call` in the benchmark loop and reports its heap allocations per call.
template <typename Call>
void MeasureCalls(benchmark::State& state, Call call) {
  const std::uint64_t before = allocation_counter::Count();
  for (auto _ : state) call();
  const std::uint64_t allocations = allocation_counter::Count() - before;
  state.counters["allocs/call"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void EmptyExportedFunction(benchmark::State& state) {
  TimestepFn empty = Modules().emptyTimestep;
  double t = -1.0;
  MeasureCalls(state, [&] {
    benchmark::DoNotOptimize(empty);
    benchmark::DoNotOptimize(t);
    empty(t, 0.0, 0.0);
  });
}

// The sample is due at 0 s; every step at -1 s is early: one comparison, then return.
void NoSampleDue(benchmark::State& state, TimestepFn step) {
  double t = -1.0;
  MeasureCalls(state, [&] {
    benchmark::DoNotOptimize(step);
    benchmark::DoNotOptimize(t);
    step(t, 0.0, 0.0);
  });
}

void TimestepNoSampleDue(benchmark::State& state) { NoSampleDue(state, Modules().timestep); }
void PostStepNoSampleDue(benchmark::State& state) { NoSampleDue(state, Modules().postStep); }

// The host calls one sample makes once a display has named the target: find the target by
// name, check its type, take its interface, ask for the atmosphere and the four values.
void HostCallsOfOneSample(benchmark::State& state) {
  char targetName[30] = "Shuttle";
  MeasureCalls(state, [&] {
    benchmark::DoNotOptimize(targetName);
    OBJHANDLE target = oapiGetVesselByName(targetName);
    benchmark::DoNotOptimize(oapiGetObjectType(target));
    VESSEL* vessel = oapiGetVesselInterface(target);
    benchmark::DoNotOptimize(vessel->GetAtmRef());
    benchmark::DoNotOptimize(vessel->GetAltitude());
    benchmark::DoNotOptimize(vessel->GetAtmTemperature());
    benchmark::DoNotOptimize(vessel->GetAtmPressure());
    benchmark::DoNotOptimize(vessel->GetAtmDensity());
  });
}

// A time far ahead keeps the schedule behind, so every call writes one catch-up sample.
void SampleDue(benchmark::State& state, TimestepFn step) {
  double t = 1e300;
  MeasureCalls(state, [&] {
    benchmark::DoNotOptimize(t);
    step(t, 0.0, 0.0);
  });
}

// opcTimestep records only while the host has never called opcPostStep (a host calling both
// would otherwise record twice a step): this one must run before any opcPostStep benchmark.
void TimestepSampleDue(benchmark::State& state) { SampleDue(state, Modules().timestep); }
void PostStepSampleDue(benchmark::State& state) { SampleDue(state, Modules().postStep); }

// The readout's four conversions alone, on the values the constant host reports.
void ReadoutConversions(benchmark::State& state) {
  VESSEL* vessel = constant_host::VesselInterface();
  MeasureCalls(state, [vessel] {
    char text[80];
    std::snprintf(text, sizeof text, "Altitude   (km):  % #0.4g", vessel->GetAltitude() / 1000.0);
    benchmark::DoNotOptimize(text);
    std::snprintf(text, sizeof text, "Temperature (K):  % #0.4g", vessel->GetAtmTemperature());
    benchmark::DoNotOptimize(text);
    std::snprintf(text, sizeof text, "Pressure (N/m2):  % #0.4g", vessel->GetAtmPressure());
    benchmark::DoNotOptimize(text);
    std::snprintf(text, sizeof text, "Density (kg/m3):  % #0.4g", vessel->GetAtmDensity());
    benchmark::DoNotOptimize(text);
  });
}

// A whole paint in plot mode 0: title, four readout lines, one graph, onto a host that draws
// nothing.
void Paint(benchmark::State& state) {
  MFD* display = Modules().display;
  HDC hdc = reinterpret_cast<HDC>(0x10);
  MeasureCalls(state, [&] {
    benchmark::DoNotOptimize(display);
    display->Redraw(hdc);
  });
}

struct NamedBenchmark {
  std::string_view name;
  BenchmarkFunction function;
};

const NamedBenchmark kBenchmarks[] = {
    {"EmptyExportedFunction", EmptyExportedFunction},
    {"TimestepNoSampleDue", TimestepNoSampleDue},
    {"PostStepNoSampleDue", PostStepNoSampleDue},
    {"HostCallsOfOneSample", HostCallsOfOneSample},
    {"TimestepSampleDue", TimestepSampleDue},
    {"PostStepSampleDue", PostStepSampleDue},
    {"ReadoutConversions", ReadoutConversions},
    {"Paint", Paint},
};

}  // namespace

BenchmarkFunction FindModuleBenchmark(std::string_view name) {
  for (const NamedBenchmark& b : kBenchmarks) {
    if (b.name == name) return b.function;
  }
  return nullptr;
}

}  // namespace corvane_bench
