// The body of opcTimestep and opcPostStep: one sample of the target's atmosphere every 5 s of
// simulation time.
#include "../core/EntryPoints.h"
#include "../core/ModuleState.h"

namespace {

// Set by the first opcPostStep. A host that calls opcPostStep reports every step there; should it
// also call opcTimestep for the same step, that call must not record a second sample (a catch-up
// would otherwise go two samples a step).
bool postStepSeen;

// Kept out of line so that the idle path, taken on almost every frame, is the comparison alone.
[[gnu::noinline]] void RecordDueSample() {
  ModuleState& s = moduleState;
  if (!BuffersHeld()) return;  // the module failed to start: nothing to write into

  OBJHANDLE target = ResolveTarget();
  if (!IsVessel(target)) return;
  VESSEL* vessel = oapiGetVesselInterface(target);
  OBJHANDLE atmosphere = vessel->GetAtmRef();
  // A sample that cannot be written stays due: the schedule catches up once writing resumes.
  if (s.paused || atmosphere == nullptr) return;

  const int i = s.sampleIndex;
  s.altitudeBuf[i] = static_cast<float>(vessel->GetAltitude() * 0.001);
  s.temperatureBuf[i] = static_cast<float>(vessel->GetAtmTemperature());
  s.pressureBuf[i] = static_cast<float>(vessel->GetAtmPressure());
  s.densityBuf[i] = static_cast<float>(vessel->GetAtmDensity());
  ++s.dataVersion;

  s.nextSampleTime += kSampleInterval;
  s.sampleIndex = (s.sampleIndex + 1) % kRingSize;
}

// opcTimestep's due sample, which a host that also calls opcPostStep has recorded there.
[[gnu::noinline]] void RecordDueTimestepSample() {
  if (!postStepSeen) RecordDueSample();
}

}  // namespace

// Both time steps keep the idle path to one comparison that falls through to the return: the
// due sample, a few times a minute, is the branch taken. Each starts a cache line, so that its
// few bytes never straddle one of the processor's fetch windows (which cost a tenth more a call
// wherever the linker happened to put them across one).
[[gnu::aligned(64)]] void opcPostStep(double simulationTime, double, double) {
  postStepSeen = true;
  // Also false when either side is NaN.
  if (__builtin_expect(moduleState.nextSampleTime <= simulationTime, 0)) RecordDueSample();
}

[[gnu::aligned(64)]] void opcTimestep(double simulationTime, double, double) {
  if (__builtin_expect(moduleState.nextSampleTime <= simulationTime, 0)) RecordDueTimestepSample();
}
