// The host's side of display objects: the registered display modes, the open displays, the
// graphs that each GraphMFD base keeps, and the calls the host makes on a display object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../module/host/MfdBase.h"
#include "Canvas.h"

namespace simhost {

struct PlotRecord {
  const float* x = nullptr;
  const float* y = nullptr;
  int count = 0;
  int colour = 0;
  const int* ringStart = nullptr;
};

struct GraphRecord {
  std::string axisTitle[2];   // x, y
  std::vector<PlotRecord> plots;
  int autoRange[2] = {0, 0};  // the plot argument of the last SetAutoRange per axis; 0 = never
  bool autoRangeSet[2] = {false, false};
};

struct RegisteredMode {
  int id = 0;
  std::string name;
  std::uint32_t key = 0;
  MFDMessageProc handler = nullptr;
};

}  // namespace simhost

// What a GraphMFD base keeps for the host.
struct HostGraphSet {
  std::vector<simhost::GraphRecord> graphs;
};

// The host's record of one open display.
struct HostDisplay {
  int id = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  VESSEL* vessel = nullptr;
  MFD* object = nullptr;           // owned: destroyed when the display closes
  const HostGraphSet* graphs = nullptr;  // the object's GraphMFD base, once constructed
  int invalidations = 0;           // InvalidateDisplay calls
  simhost::Canvas lastPaint;       // what the last paint drew
};

namespace simhost {

class Displays {
 public:
  // Display modes.
  int Register(const MFDMODESPEC& request);
  bool Unregister(int id);
  const RegisteredMode* FindMode(std::string_view name) const;
  const std::vector<RegisteredMode>& Modes() const { return modes_; }

  // Opens a display of `mode` as the host does: message 1 to the mode's handler, with the size
  // packed into wparam and the display's vessel in lparam. Returns the display id, or nothing
  // when the mode is unknown or the handler gave no object.
  std::optional<int> Open(std::string_view mode, std::uint32_t width, std::uint32_t height,
                          VESSEL* vessel);
  // Destroys the display object, as the host does when a display closes.
  void Close(int id);
  void CloseAll();

  HostDisplay* Find(int id);
  HostDisplay& Get(int id);  // throws when no such display is open
  std::vector<int> OpenIds() const;

  // Paints the display onto a fresh canvas of its size; the canvas is kept as its lastPaint. On
  // Windows the paint's device context is a GDI memory context of that size (PaintTarget.h).
  const Canvas& Paint(int id, bool record = true);

  // Called by the MFD base's constructor: the display being opened, if any.
  HostDisplay* Opening() { return opening_; }

  // The module that registered the modes is gone: none of them can be opened any more.
  void ForgetModes() { modes_.clear(); }
  void Clear();  // forgets modes, closes every display and numbers both from 1 again

 private:
  std::vector<RegisteredMode> modes_;
  std::map<int, std::unique_ptr<HostDisplay>> displays_;
  HostDisplay* opening_ = nullptr;
  int nextModeId_ = 1;
  int nextDisplayId_ = 1;
};

}  // namespace simhost
