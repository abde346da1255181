// The one place that says how host operations cross the module boundary.
//
// HOST_API marks an operation that the host process provides: the module imports it, the host (or
// a stand-in host) exports it. It goes on each operation, never on a whole class: the display
// bases' inline members are then the module's own copies, as the host's published interface has
// them, and the module imports only what the host really implements. MODULE_EXPORT marks the
// module's own entry points, which the host finds by their plain, undecorated names.
#pragma once

#if defined(_WIN32)
#if defined(CORVANE_HOST_EXPORTS_BY_DEF)
// A host that lists its exports in a module-definition file (the Microsoft-ABI stand-in).
#define HOST_API
#elif defined(CORVANE_HOST_BUILD)
#define HOST_API __declspec(dllexport)
#else
#define HOST_API __declspec(dllimport)
#endif
// A build that lists its exports in a module-definition file instead defines MODULE_EXPORT as
// plain extern "C" (the test builds that leave out or rename ExitModule).
#if !defined(MODULE_EXPORT)
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#endif
#else
// On ELF both sides use default visibility: the module leaves host symbols undefined and the
// loading process supplies them; the module's own symbols are hidden unless marked.
#define HOST_API __attribute__((visibility("default")))
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif
