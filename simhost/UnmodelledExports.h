// The host's exports that the stand-in does not model. Each is a stub made from the host's export
// list, in the module's ABI: a module importing one loads and binds to it, the stub returns a
// defined value (0, null, false, an empty text, zeros) and counts the call, and what was called is
// read here. The same in both ABIs the stand-in hosts modules in.
#pragma once

#include <string>
#include <vector>

namespace simhost {

struct UnmodelledCall {
  std::string name;  // undecorated, as the host's export list names it
  unsigned long calls = 0;
};
// Every unmodelled export called since the last reset, in the order of the host's list.
std::vector<UnmodelledCall> UnmodelledCalls();
void ResetUnmodelledCalls();

// "not modelled: NAME (N calls)"
inline std::string Describe(const UnmodelledCall& call) {
  return "not modelled: " + call.name + " (" + std::to_string(call.calls) +
         (call.calls == 1 ? " call)" : " calls)");
}

}  // namespace simhost
