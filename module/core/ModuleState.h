// The module's working data: one record per loaded module, shared by the recorder, the target
// selection and every open display.
#pragma once

#include <stdint.h>

#include "../host/OrbiterApi.h"

constexpr int kRingSize = 200;           // samples kept in each buffer
constexpr int kNameFieldSize = 30;       // bytes of a name field, terminator included
constexpr double kSampleInterval = 5.0;  // seconds of simulation time between samples

struct ModuleState {
  double nextSampleTime;            // the next sample falls due at this simulation time
  int32_t sampleIndex;              // entry the next sample goes to; also every plot's ring start
  float* altitudeBuf;               // km; the four buffers are indexed together
  float* temperatureBuf;            // K
  float* pressureBuf;               // N/m^2
  float* densityBuf;                // kg/m^3
  int32_t plotMode;                 // 0 temperature, 1 pressure, 2 density, 3 all three
  bool paused;                      // recording paused
  int32_t axesReversed;             // 0: altitude on x; 1: altitude on y
  int modeId;                       // from the display mode's registration
  char bodyName[kNameFieldSize];    // the target's reference body, or "None"
  char targetName[kNameFieldSize];  // the target vessel; empty follows the focus
  OBJHANDLE surfaceRef;             // the target's reference body as last refreshed
  // Counts every change to the buffers' contents (a sample written, a clear, new buffers), so
  // that what a paint works out from them is worked out again only when they have changed.
  uint32_t dataVersion;
};

// Zero, empty and null at load: static storage.
extern ModuleState moduleState;

// Resets the schedule and switches, then allocates the four buffers filled with zeros. Returns
// false, with no buffer held, when memory for any of them cannot be had.
bool ResetState();

// Releases the four buffers (whichever are held) and forgets them.
void ReleaseState();

// True while the four buffers exist, that is between a successful ResetState and ReleaseState.
inline bool BuffersHeld() { return moduleState.altitudeBuf != nullptr; }

// The target object: the focus when targetName is empty, else the vessel of that name (or null).
// Callers accept it only when IsVessel says so.
OBJHANDLE ResolveTarget();
bool IsVessel(OBJHANDLE object);

// Sets surfaceRef and bodyName from the vessel's surface reference ("None" when it has none).
void RefreshBodyName(VESSEL* vessel);
