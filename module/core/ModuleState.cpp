#include "ModuleState.h"

#include "Allocation.h"
#include "BoundedText.h"

ModuleState moduleState;

namespace {

float* AllocateZeroedBuffer() { return new (std::nothrow) float[kRingSize](); }

void ReleaseBuffer(float*& buffer) {
  delete[] buffer;
  buffer = nullptr;
}

}  // namespace

bool ResetState() {
  ModuleState& s = moduleState;
  s.nextSampleTime = 0.0;
  s.paused = false;
  s.axesReversed = 0;
  s.sampleIndex = 0;
  s.altitudeBuf = AllocateZeroedBuffer();
  s.temperatureBuf = AllocateZeroedBuffer();
  s.pressureBuf = AllocateZeroedBuffer();
  s.densityBuf = AllocateZeroedBuffer();
  ++s.dataVersion;
  if (s.altitudeBuf && s.temperatureBuf && s.pressureBuf && s.densityBuf) return true;
  // The rest of the module takes all four buffers to exist together: hold none at all.
  ReleaseState();
  return false;
}

void ReleaseState() {
  ModuleState& s = moduleState;
  ReleaseBuffer(s.altitudeBuf);
  ReleaseBuffer(s.temperatureBuf);
  ReleaseBuffer(s.pressureBuf);
  ReleaseBuffer(s.densityBuf);
}

OBJHANDLE ResolveTarget() {
  ModuleState& s = moduleState;  // the host's lookup takes the name as char*
  if (s.targetName[0] == '\0') return oapiGetFocusObject();
  return oapiGetVesselByName(s.targetName);
}

bool IsVessel(OBJHANDLE object) {
  return object != nullptr && oapiGetObjectType(object) == OBJTP_VESSEL;
}

void RefreshBodyName(VESSEL* vessel) {
  ModuleState& s = moduleState;
  OBJHANDLE body = vessel->GetSurfaceRef();
  s.surfaceRef = body;
  if (body != nullptr) {
    oapiGetObjectName(body, s.bodyName, kNameFieldSize);
    s.bodyName[kNameFieldSize - 1] = '\0';  // whatever the host wrote, the field stays terminated
  } else {
    CopyTruncated(s.bodyName, kNameFieldSize, "None");
  }
}
