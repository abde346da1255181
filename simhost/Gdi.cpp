// The Windows calls the module makes, as this process provides them: GDI text output onto a
// display's canvas, and the lookup of a loaded module's exports.
#include <dlfcn.h>

#include <string>

#include "../module/host/Win32.h"
#include "Canvas.h"
#include "Host.h"

using simhost::Host;

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  Host& host = Host::Get();
  if (host.journal.enabled) host.journal.Record("SetTextColor(" + std::to_string(colour) + ")");
  simhost::Canvas* canvas = simhost::Canvas::From(hdc);
  const COLORREF previous = canvas->textColour;
  canvas->textColour = colour;
  return previous;
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int length) {
  Host& host = Host::Get();
  simhost::Canvas* canvas = simhost::Canvas::From(hdc);
  if (text == nullptr || length < 0) return FALSE;
  if (host.journal.enabled || canvas->record) {
    std::string drawn(text, static_cast<std::size_t>(length));
    if (host.journal.enabled) {
      host.journal.Record("TextOutA(" + std::to_string(x) + ", " + std::to_string(y) + ", \"" + drawn + "\")");
    }
    if (canvas->record) canvas->texts.push_back({x, y, canvas->textColour, std::move(drawn)});
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  Host& host = Host::Get();
  void* found = nullptr;
  if (name != nullptr && host.hiddenExports.find(name) == host.hiddenExports.end()) {
    auto alias = host.exportAliases.find(name);
    found = dlsym(static_cast<void*>(module), alias != host.exportAliases.end() ? alias->second.c_str() : name);
  }
  if (host.journal.enabled) {
    host.journal.Record("GetProcAddress(" + simhost::Quote(name) + ") -> " + (found != nullptr ? "found" : "null"));
  }
  return reinterpret_cast<FARPROC>(found);
}
