// The baseline of the time-step benchmark: an exported function that does nothing, in a binary
// of its own, found and called exactly as the host finds and calls opcTimestep.
extern "C" __attribute__((visibility("default"))) void EmptyTimestep(double, double, double) {}
