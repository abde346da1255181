// The host's display bases, laid out as the host lays them out. The host owns every display
// object: it asks a mode's message handler for one when a display opens, then writes its own
// members (cw, ch and the instrument pointer) into the object, calls its virtual operations by
// slot to paint it and to pass buttons and keys, and deletes it through its virtual destructor
// when the display closes. Title, InvalidateDisplay and the other drawing helpers therefore must
// not be called from a display's constructor: the host's part is filled in only afterwards.
#pragma once

#include <stddef.h>

#include "OrbiterApi.h"

struct HostDisplay;   // the host's record of the display an object paints (its instrument)
struct HostGraphSet;  // the host's graphs of a GraphMFD

class MFD {
 public:
  HOST_API MFD(DWORD width, DWORD height, VESSEL* vessel);
  HOST_API virtual ~MFD();  // slot 0 (the deleting destructor)

  // The virtual operations, in slot order. Those with a body are the host's defaults, kept here
  // as the module's own inline copies rather than imported.

  // Slot 1, the host's Update: paints the display onto `hdc`. Every display class supplies it.
  virtual void Redraw(HDC hdc) = 0;
  // A buffered key press reached the display; true when it was used.
  virtual bool ConsumeKeyBuffered(DWORD) { return false; }
  // The key state table, each frame; the default uses nothing.
  virtual bool ConsumeKeyImmediate(char*) { return false; }
  // A button event: bit 0 of `event` set means pressed. True when it was used.
  virtual bool ConsumeButton(int, int) { return false; }
  // The label of button `bt` (the host only reads it), or null when there is no such button.
  virtual char* ButtonLabel(int) { return nullptr; }
  // Stores the address of the button menu in `*menu` unless `menu` is null; returns its length.
  virtual int ButtonMenu(const MFDBUTTONMENU**) const { return 0; }
  // Scenario and display-switch state; the defaults save and restore nothing.
  virtual void WriteStatus(FILEHANDLE) const {}
  virtual void ReadStatus(FILEHANDLE) {}
  virtual void StoreStatus() const {}
  virtual void RecallStatus() {}

  // Draws the display's title line at (cw/2, 0) in light grey, RGB(224, 224, 224), and leaves
  // that colour in force on `hdc`.
  HOST_API void Title(HDC hdc, const char* title) const;
  // Asks the host to repaint this display.
  HOST_API void InvalidateDisplay();

 protected:
  DWORD W;   // display width, pixels
  DWORD H;   // display height, pixels
  DWORD cw;  // character cell of the display font, written by the host after creation
  DWORD ch;
  VESSEL* pV;  // the vessel the display belongs to

 private:
  HostDisplay* instrument_;  // written by the host after creation

  friend struct HostAccess;      // the host's own code, which writes its members
  friend struct MfdLayoutCheck;  // below
};

class GraphMFD : public MFD {
 public:
  HOST_API GraphMFD(DWORD width, DWORD height, VESSEL* vessel);
  HOST_API ~GraphMFD() override;

  // Adds a graph; returns its index, 0, 1, 2 ... in call order.
  HOST_API int AddGraph();
  // Sets the title of axis 0 (x) or 1 (y); the host copies at most 63 characters.
  HOST_API void SetAxisTitle(int graph, int axis, char* title);
  // Adds a plot of `count` points. The host keeps the pointers and copies nothing: it reads the
  // arrays and `*ringStart` (the index of the first point) again at every Plot, so they must stay
  // valid while the display exists.
  HOST_API void AddPlot(int graph, float* x, float* y, int count, int colour, int* ringStart);
  // Fits the axis to the data of plot `plot`, or of all plots when -1.
  HOST_API void SetAutoRange(int graph, int axis, int plot = -1);
  // Sets the axis to [min, max] and computes its ticks. The host works both out in float with
  // loops that never end on a range of 0, an infinite one, or one only a few float spacings wide;
  // SetAutoRange sets the range it finds in the data (widened by +-0.5f when all are equal) the
  // same way.
  HOST_API void SetRange(int graph, int axis, float min, float max);
  // Draws the graph between pixel rows `top` and `bottom`, under `title`.
  HOST_API void Plot(HDC hdc, int graph, int top, int bottom, const char* title = nullptr);

 private:
  int ngraph_;
  HostGraphSet* graphs_;

  friend struct HostAccess;
  friend struct MfdLayoutCheck;
};

#if defined(_WIN32)
// The released hosts' layout of the two bases (vtable pointer first, then the members in order),
// checked where it is declared so that a wrong member never reaches a test run.
#if defined(__clang__) || defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // well defined for single inheritance
#endif
struct MfdLayoutCheck {
  static constexpr bool x86 = sizeof(void*) == 4;
  static_assert(offsetof(MFD, W) == (x86 ? 4 : 8) && offsetof(MFD, H) == (x86 ? 8 : 12) &&
                    offsetof(MFD, cw) == (x86 ? 12 : 16) && offsetof(MFD, ch) == (x86 ? 16 : 20) &&
                    offsetof(MFD, pV) == (x86 ? 20 : 24) &&
                    offsetof(MFD, instrument_) == (x86 ? 24 : 32),
                "MFD's members where the host has them");
  static_assert(sizeof(MFD) == (x86 ? 28 : 40), "sizeof(MFD) as in the host");
  static_assert(offsetof(GraphMFD, ngraph_) == (x86 ? 28 : 40) &&
                    offsetof(GraphMFD, graphs_) == (x86 ? 32 : 48),
                "GraphMFD's members where the host has them");
  static_assert(sizeof(GraphMFD) == (x86 ? 36 : 56), "sizeof(GraphMFD) as in the host");
};
#if defined(__clang__) || defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
static_assert(sizeof(MFDMODESPEC) == (sizeof(void*) == 4 ? 12 : 24), "MFDMODESPEC as in the host");
static_assert(sizeof(MFDMODESPECEX) == (sizeof(void*) == 4 ? 16 : 32),
              "MFDMODESPECEX as in the host");
static_assert(sizeof(MFDMODEOPENSPEC) == (sizeof(void*) == 4 ? 12 : 16),
              "MFDMODEOPENSPEC as in the host");
static_assert(sizeof(DWORD) == 4 && sizeof(WPARAM) == sizeof(void*) &&
                  sizeof(LRESULT) == sizeof(void*),
              "the Windows types as the host has them");
#endif
