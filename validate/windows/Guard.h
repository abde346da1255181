// The Windows child's call guard: what simhost/CallGuard.h does on Linux, for the checks that run
// in the Microsoft-ABI host under Wine. An exception the module raises and nobody handles (an
// access violation, say) ends the process with the guard's line naming the innermost module
// call, "corvane-validate: the host would crash: an access violation (0xC0000005) in
// ConsumeButton"; a watchdog thread ends a call that does not return within the bound with "the
// host would hang: Update (the display's paint) did not return within 5 s". Both lines go to the
// standard output, where the validator reads the child's messages, and the process ends with
// status 3 at once: nothing of the broken process is trusted afterwards.
#pragma once

namespace validate {

// Installs the exception filter and starts the watchdog, bounding each module call to
// `boundMs` milliseconds.
void InstallWindowsGuard(long long boundMs);

}  // namespace validate
