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
#include "GraphArithmetic.h"
#include "SketchpadHost.h"

namespace simhost {

// Laid out as the host's PLOT record (absc, data, ndata, col, ofs), so that an array of them is
// the plot list a GraphMFD mode reads through its graph array.
struct PlotRecord {
  const float* x = nullptr;
  const float* y = nullptr;
  int count = 0;
  int colour = 0;
  const int* ringStart = nullptr;
};
static_assert(sizeof(PlotRecord) == (sizeof(void*) == 4 ? 20 : 32), "the host's PLOT record");

// The host's GRAPH record, which GraphMFD's protected `graph` member points at: a mode may read
// it (graph modes read graph[g].data_min after a reopen), so it is laid out as the host's own.
// Axis 0 is the abscissa, axis 1 the data.
struct HostGraph {
  int nplot = 0;
  PlotRecord* plot = nullptr;
  float absc_min = 0, absc_max = 0, data_min = 0, data_max = 0;
  float absc_dtick = 0, absc_tickmin = 0, absc_tickscale = 0;
  float data_dtick = 0, data_tickmin = 0, data_tickscale = 0;
  int absc_minortick = 0, data_minortick = 0;
  char absc_title[64] = {};
  char data_title[64] = {};
};
static_assert(sizeof(HostGraph) == (sizeof(void*) == 4 ? 184 : 192), "the host's GRAPH record");

struct GraphRecord {
  std::string axisTitle[2];  // x, y
  std::vector<PlotRecord> plots;
  int autoRange[2] = {0, 0};  // the plot argument of the last SetAutoRange per axis; 0 = never
  bool autoRangeSet[2] = {false, false};
  bool rangeSet[2] = {false, false};  // the last range of the axis came from SetRange
  AxisTicks ticks[2];                 // each axis's range and ticks as the host computed them last
};

struct RegisteredMode {
  int id = 0;
  std::string name;
  DWORD key = 0;           // the key the host gave the mode: the one asked for, unless taken
  DWORD requestedKey = 0;  // the key the registration asked for
  MFDMessageProc handler = nullptr;
  bool registeredInInitLib = false;  // InitModule ran from the host's InitLib, inside DllMain
};

// The host's table of key states, which it hands to a display's ConsumeKeyImmediate every frame
// while a key is held: a byte per key code (set-1 scan codes, all below 256). A key that is down
// has the byte's high bit set, as in the keyboard state tables of Windows' input interfaces.
struct KeyStates {
  char state[256] = {};
  void Press(DWORD key) {
    if (key < sizeof state) state[key] = static_cast<char>(0x80);
  }
  int Held() const;  // how many keys are down
};
// Left Shift, held with a key for it to reach cockpit display 0 (right Shift, 0x36, for display 1).
inline constexpr DWORD kLeftShift = 0x2A;

// The host's own modes, registered before any plug-in with these keys (set-1 scan codes).
struct BuiltInMode {
  const char* name;
  DWORD key;
};
inline constexpr BuiltInMode kBuiltInModes[] = {
    {"Orbit", 0x18},    {"Surface", 0x1F}, {"Map", 0x32},          {"HSI", 0x23},
    {"VOR/VTOL", 0x26}, {"Docking", 0x20}, {"Align Planes", 0x1E}, {"Sync Orbit", 0x15},
    {"Transfer", 0x2D}, {"COM/NAV", 0x2E},
};
// The keys a plug-in mode gets when its own is taken, the first free one in this order: 1 ... 9, 0.
inline constexpr DWORD kSpareModeKeys[] = {0x02, 0x03, 0x04, 0x05, 0x06,
                                           0x07, 0x08, 0x09, 0x0A, 0x0B};

}  // namespace simhost

struct HostDisplay;

namespace simhost {

// What one Sketchpad paint of a display draws on: its canvas, its character cell, the device
// context the Sketchpad's GetDC hands out, and the release whose Sketchpad the host has.
struct SketchpadTarget {
  Canvas& canvas;
  DWORD cw;
  DWORD ch;
  HDC dc;
  SketchpadRelease release;
};

// How the host calls a display object's virtual operations, by slot. The default calls them
// directly. A host built in another C++ ABI than the module's (the Microsoft-ABI stand-in, whose
// world and tests are built by MinGW) sets calls that go through a layer built in the module's ABI.
struct DisplayCalls {
  void (*paint)(void* object, HDC hdc);                         // slot 1, Update
  bool (*consumeKeyBuffered)(void* object, DWORD key);          // slot 2
  bool (*consumeKeyImmediate)(void* object, char* keyStates);   // slot 3
  bool (*consumeButton)(void* object, int bt, int event);       // slot 4
  char* (*buttonLabel)(void* object, int bt);                   // slot 5
  int (*buttonMenu)(void* object, const MFDBUTTONMENU** menu);  // slot 6
  void (*writeStatus)(const void* object, FILEHANDLE file);     // slot 7
  void (*readStatus)(void* object, FILEHANDLE file);            // slot 8
  void (*storeStatus)(void* object);                            // slot 9
  void (*recallStatus)(void* object);                           // slot 10
  void (*destroy)(void* object);                                // slot 0, the deleting destructor
  // What the host does to a new object before anything else: writes its members cw, ch and the
  // instrument pointer, and applies dynamic_cast<MFD2*> (true when the object is an MFD2).
  void (*writeHostMembers)(void* object, DWORD cw, DWORD ch, HostDisplay* instrument);
  bool (*isMfd2)(void* object);
  // Slot 11 of an MFD2, Update(Sketchpad*), with a Sketchpad of the host's on `target`; null
  // where this host cannot paint through one (its displays are then painted through slot 1 only).
  bool (*paintSketchpad)(void* object, const SketchpadTarget& target);
};

// Calls in the host's own C++ ABI.
const DisplayCalls& NativeDisplayCalls();

// The handle of the scenario file the host saves to and restores from, as WriteStatus and
// ReadStatus get it. A module only hands it on to the host's scenario functions (oapiWriteLine,
// oapiReadScenario_nextline ...), which the stand-in does not model: it is the host's own record,
// nothing of which the module may read or write.
FILEHANDLE ScenarioFile();

}  // namespace simhost

// What a GraphMFD base keeps for the host. The base's graph pointer points at this, and so at
// `records`, its first member: the host's GRAPH array as a mode reads it, kept in step with
// `graphs` (the stand-in's own view of each graph) by every graph operation.
struct HostGraphSet {
  // As many graphs as a display has room to draw; AddGraph past them is the stand-in's limit,
  // reported as a fault rather than laid out where the mode cannot read it.
  static constexpr std::size_t kCapacity = 64;
  simhost::HostGraph records[kCapacity];
  std::vector<simhost::GraphRecord> graphs;
};

// The host's record of one open display.
struct HostDisplay {
  int id = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  VESSEL* vessel = nullptr;
  // Owned: destroyed when the display closes. In a host of another ABI than the module's, call it
  // only through the Displays operations below (they go through DisplayCalls).
  MFD* object = nullptr;  // null for a display in one of the host's own modes
  std::string mode;       // the name of the display's mode
  // In an external window of its own rather than on the cockpit: a focus switch leaves it open.
  bool externalWindow = false;
  MFDMessageProc handler = nullptr;      // of the display's mode; it gets message 2 at close
  int openMessage = 0;                   // the message that gave the object: 4 or 1
  bool isMfd2 = false;                   // what the host's dynamic_cast<MFD2*> found
  const HostGraphSet* graphs = nullptr;  // the object's GraphMFD base, once constructed
  int invalidations = 0;                 // InvalidateDisplay calls
  simhost::Canvas lastPaint;             // what the last paint drew
};

namespace simhost {

class Displays {
 public:
  // Display modes. A plug-in mode whose key is taken (the host's own modes hold O, S, M, H, L, D,
  // A, Y, X and C) gets the first free one of 1 ... 9, 0, as the host gives it; a mode asking for
  // key 0 asks for no key and gets none. The host's own modes hold ids 0 to 10: plug-in modes are
  // numbered from 11.
  int Register(const MFDMODESPEC& request);
  bool Unregister(int id);
  const RegisteredMode* FindMode(std::string_view name) const;
  const std::vector<RegisteredMode>& Modes() const { return modes_; }

  // Opens a display of `mode` as the released hosts do: message 4 with an MFDMODEOPENSPEC, and
  // only when that gives 0, message 1 with the size packed into wparam; the display's vessel in
  // lparam. Then the host writes its members into the object (cw, ch, instrument), applies its
  // dynamic_cast and calls RecallStatus. Returns the display id, or nothing when the mode is
  // unknown or the handler gave no object.
  // A display in one of the host's own modes (kBuiltInModes) has no object of the module's. A
  // handler answering message 1 with 0 is a fault: the host would write into address 0.
  std::optional<int> Open(std::string_view mode, std::uint32_t width, std::uint32_t height,
                          VESSEL* vessel, bool externalWindow = false);
  // Opens a display as a scenario being loaded restores it: as Open, but with ReadStatus(file)
  // in place of RecallStatus, which the host does not call then, and before the display's
  // surface exists (nothing is painted until the scenario has loaded).
  std::optional<int> Restore(std::string_view mode, std::uint32_t width, std::uint32_t height,
                             VESSEL* vessel, FILEHANDLE file, bool externalWindow = false);
  // The host's panel reset at a focus switch: every cockpit display is closed (StoreStatus,
  // message 2, delete), and only then is each opened again under its id, in its last mode, for
  // `vessel` (messages 4/1, RecallStatus). Displays in external windows stay as they are. Returns
  // the ids of the cockpit displays closed, in the order they were opened again; a display whose
  // mode gives no object any more is not among the open ones afterwards.
  std::vector<int> ReopenCockpit(VESSEL* vessel);
  // Switches an open display to another mode as the host does: the new mode's display is
  // created first, with the same id, and only then is the old one closed. False when the display
  // is not open or the new mode gave no display (the old one then stays).
  bool Switch(int id, std::string_view mode);
  // Closes the display as the host does: StoreStatus, message 2, then delete through the
  // object's virtual destructor.
  void Close(int id);
  void CloseAll();

  HostDisplay* Find(int id);
  HostDisplay& Get(int id);  // throws when no such display is open
  std::size_t OpenCount() const { return displays_.size(); }
  // The id of the open display at `index` in opening order, counting round: none when none is open.
  std::optional<int> OpenIdAt(std::size_t index) const;

  // Paints the display onto a fresh canvas of its size; the canvas is kept as its lastPaint. On
  // Windows the paint's device context is a GDI memory context of that size (PaintTarget.h). An
  // MFD2 is painted as the host paints it: through slot 11 with a Sketchpad of the host's release
  // (Host::release) on the canvas.
  const Canvas& Paint(int id, bool record = true);

  // The display's other operations, as the host calls them. While the input box is open, a key
  // goes to the box and reaches no display, and a button's click closes the box and reaches no
  // display either.
  bool ConsumeKeyBuffered(int id, DWORD key);
  // The frame's key state table, handed to the display while keys are held (Shift with them, for
  // a cockpit display); the display gets a copy of it for the call.
  bool ConsumeKeyImmediate(int id, const KeyStates& keys);
  // The scenario being saved: the display writes its state through the host's file handle.
  void WriteStatus(int id, FILEHANDLE file);
  bool ConsumeButton(int id, int bt, int event);
  char* ButtonLabel(int id, int bt);
  int ButtonMenu(int id, const MFDBUTTONMENU** menu);

  // The host's character cell, written into every display object after creation.
  // The character cell the host writes into a display: that of its display font, Courier, whose
  // height is (H*9)/200 pixels and whose letters are three fifths as wide as it is high (rounded),
  // which makes the host's 7x11 cell of a 256-pixel display.
  struct CharacterCell {
    DWORD width;
    DWORD height;
  };
  static constexpr CharacterCell CellOf(DWORD displayHeight) {
    const DWORD height = displayHeight * 9 / 200;
    return {(3 * height + 2) / 5, height};
  }

  void SetCalls(const DisplayCalls& calls) { calls_ = &calls; }

  static constexpr int kFirstPluginModeId = 11;

  // Called by the MFD base's constructor: the display being opened, if any.
  HostDisplay* Opening() { return opening_; }

  // The module that registered the modes is gone: none of them can be opened any more.
  void ForgetModes() { modes_.clear(); }
  void Clear();  // forgets modes, closes every display and numbers both from 1 again

 private:
  std::vector<RegisteredMode> modes_;
  std::map<int, std::unique_ptr<HostDisplay>> displays_;
  HostDisplay* opening_ = nullptr;
  const DisplayCalls* calls_ = &NativeDisplayCalls();
  std::optional<int> Create(int id, std::string_view mode, std::uint32_t width,
                            std::uint32_t height, VESSEL* vessel, bool externalWindow,
                            FILEHANDLE restoredFrom = nullptr);
  void Destroy(HostDisplay& display);
  bool KeyTaken(DWORD key) const;

  int nextModeId_ = kFirstPluginModeId;
  int nextDisplayId_ = 1;
};

}  // namespace simhost
