// The checks made after every event. A broken invariant prints what broke and aborts, so
// libFuzzer keeps the input that led there.
#pragma once

#include <cstdint>

#include "Expected.h"
#include "simhost/Host.h"

namespace corvane_fuzz {

[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the released host would have hung for good or crashed, the stand-in keeps the fault and
// goes on: any fault is a finding, reported with the stand-in's text.
void CheckNoFault(const simhost::Host& host);

// Holds after every event: no fault of the host, the ring start and the buffers as expected, the
// module's live allocations (nothing leaked; displays take none), the mode registered exactly
// while the buffers are held, under the key the host gave it, and every name the module handed
// the host inside its field.
void CheckAfterEvent(simhost::Host& host, const Expected& expected, const Observed& observed);

// Holds after each time step of a run (CheckAfterEvent follows the run): no fault, the ring
// start as expected, the entry `written` (unless -1) holding the sample, and the names in the
// journal.
void CheckAfterStep(const simhost::Host& host, const Expected& expected, const Observed& observed,
                    int written);

// A display has just opened: its six graphs point at the same buffers and ring start as every
// earlier display of this load, with the axis titles of the graph table. Fills `observed` on the
// first display of a load.
void CheckNewDisplay(const HostDisplay& display, Observed& observed);

// What the display's last paint drew, against what it should have drawn for this target (null:
// nothing), and the range each axis drawn was given: the host's auto-range wherever its loops end
// on every value finite, otherwise a range that holds the finite values.
void CheckPaint(const HostDisplay& display, const Expected& expected, const Observed& observed,
                const simhost::World& world, OBJHANDLE target);

}  // namespace corvane_fuzz
