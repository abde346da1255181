// The Windows calls the module makes, as this process provides them: GDI text output onto a
// display's canvas, and the lookup of a loaded module's exports.
#include <dlfcn.h>

#include <string>

#include "../module/host/Win32.h"
#include "Canvas.h"
#include "Host.h"

using simhost::Host;

// The colour stays on the canvas behind the handle, so each display keeps its own. The previous
// one is returned, as GDI does, for a caller to put back after drawing.
COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  Host& host = Host::Get();
  host.journal.Record("SetTextColor(", colour, ")");
  simhost::Canvas* canvas = simhost::Canvas::From(hdc);
  const COLORREF previous = canvas->textColour;
  canvas->textColour = colour;
  return previous;
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int length) {
  Host& host = Host::Get();
  simhost::Canvas* canvas = simhost::Canvas::From(hdc);
  // Must come before the view is built: a negative length cast to size_t would become a huge one.
  if (text == nullptr || length < 0) return FALSE;
  const std::string_view drawn(text, static_cast<std::size_t>(length));
  host.journal.Record("TextOutA(", x, ", ", y, ", \"", drawn, "\")");
  if (canvas->record) canvas->AddText(x, y, drawn);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  Host& host = Host::Get();
  void* found = nullptr;
  // A hidden name is answered with null without a lookup, as if the module lacked the export. An
  // aliased name is looked up under its replacement, while the journal still shows the name asked
  // for.
  if (name != nullptr && host.hiddenExports.find(name) == host.hiddenExports.end()) {
    auto alias = host.exportAliases.find(name);
    found = dlsym(static_cast<void*>(module),
                  alias != host.exportAliases.end() ? alias->second.c_str() : name);
  }
  host.journal.Record("GetProcAddress(", simhost::Quoted{name}, ") -> ",
                      found != nullptr ? "found" : "null");
  return reinterpret_cast<FARPROC>(found);
}
