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

}  // namespace

void opcPostStep(double simulationTime, double, double) {
  postStepSeen = true;
  // Also false when either side is NaN.
  if (!(moduleState.nextSampleTime <= simulationTime)) return;
  RecordDueSample();
}

void opcTimestep(double simulationTime, double, double) {
  if (!(moduleState.nextSampleTime <= simulationTime)) return;
  if (!postStepSeen) RecordDueSample();
}
