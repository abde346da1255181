// The host's display bases. The host owns every display object: it asks a mode's message handler
// for one when a display opens, calls its virtual operations to paint it and to pass buttons and
// keys, and destroys it when the display closes. The virtual operations stand in slot order.
#pragma once

#include <cstdint>

#include "OrbiterApi.h"

struct HostDisplay;  // the host's record of the display an object paints
struct HostGraphSet;  // the host's graphs of a GraphMFD

class HOST_API MFD {
 public:
  MFD(std::uint32_t width, std::uint32_t height, VESSEL* vessel);
  virtual ~MFD();

  // Paints the display onto `hdc`. Every display class supplies it.
  virtual void Redraw(HDC hdc) = 0;
  // A buffered key press reached the display; true when it was used.
  virtual bool ConsumeKeyBuffered(std::uint32_t key);
  // The key state table, each frame; the default uses nothing.
  virtual bool ConsumeKeyImmediate(char* keyStates);
  // A button event: bit 0 of `event` set means pressed. True when it was used.
  virtual bool ConsumeButton(int bt, int event);
  // The label of button `bt`, or null when there is no such button.
  virtual const char* ButtonLabel(int bt);
  // Stores the address of the button menu in `*menu` unless `menu` is null; returns its length.
  virtual int ButtonMenu(const MFDBUTTONMENU** menu) const;
  // Scenario and display-switch state; the defaults save and restore nothing.
  virtual void WriteStatus(FILEHANDLE scn) const;
  virtual void ReadStatus(FILEHANDLE scn);
  virtual void StoreStatus() const;
  virtual void RecallStatus();

  // Draws the display's title line.
  void Title(HDC hdc, const char* title) const;
  // Asks the host to repaint this display.
  void InvalidateDisplay();

 protected:
  std::uint32_t W;  // display width, pixels
  std::uint32_t H;  // display height, pixels
  VESSEL* pV;       // the vessel the display belongs to

 private:
  HostDisplay* hostDisplay_;
};

class HOST_API GraphMFD : public MFD {
 public:
  GraphMFD(std::uint32_t width, std::uint32_t height, VESSEL* vessel);
  ~GraphMFD() override;

  // Adds a graph; returns its index, 0, 1, 2 ... in call order.
  int AddGraph();
  // Sets the title of axis 0 (x) or 1 (y).
  void SetAxisTitle(int graph, int axis, const char* title);
  // Adds a plot of `count` points. The host reads the arrays and `*ringStart` (the index of the
  // first point) again at every Plot, so they must stay valid while the display exists.
  void AddPlot(int graph, const float* x, const float* y, int count, int colour,
               const int* ringStart);
  // Fits the axis to the data of plot `plot`, or of all plots when -1.
  void SetAutoRange(int graph, int axis, int plot = -1);
  // Draws the graph between pixel rows `top` and `bottom`, under `title`.
  void Plot(HDC hdc, int graph, int top, int bottom, const char* title = nullptr);

 private:
  HostGraphSet* graphs_;
};
