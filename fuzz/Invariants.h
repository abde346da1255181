// The checks made after every event. A broken invariant prints what broke and aborts, so
// libFuzzer keeps the input that led there.
#pragma once

#include <cstdint>

#include "Expected.h"
#include "simhost/Host.h"

namespace corvane_fuzz {

[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Holds after every event: the ring start and the buffers as expected, the module's live
// allocations (nothing leaked), the mode registered exactly while the buffers are held, and
// every name the module handed the host inside its field.
void CheckAfterEvent(simhost::Host& host, const Expected& expected, const Observed& observed);

// Holds after each time step of a run (CheckAfterEvent follows the run): the ring start as
// expected, the entry `written` (unless -1) holding the sample, and the names in the journal.
void CheckAfterStep(const simhost::Host& host, const Expected& expected, const Observed& observed,
                    int written);

// A display has just opened: its six graphs point at the same buffers and ring start as every
// earlier display of this load, with the axis titles of the graph table. Fills `observed` on the
// first display of a load.
void CheckNewDisplay(const HostDisplay& display, Observed& observed);

// What one paint drew, against what it should have drawn for this target (null: nothing).
void CheckPaint(const simhost::Canvas& canvas, const Expected& expected,
                const simhost::World& world, OBJHANDLE target, std::uint32_t height);

}  // namespace corvane_fuzz
