// The host's MFD2 in the Microsoft C++ ABI: an MFD with no members of its own that paints through
// the host's Sketchpad (slot 11). Declared as the host exports it, for the layer's members
// (Sketchpad.cpp) and the host's dynamic_cast (DisplayCalls.cpp).
#pragma once

#include "../../../module/host/MfdBase.h"

namespace oapi {
class Sketchpad;
class Font;
class Pen;
}  // namespace oapi

// The host's name for slot 1, which MfdBase.h calls Redraw: MFD2 exports it as Update(HDC).
#if defined(_WIN64)
#define CORVANE_MFD2_UPDATE_HDC "?Update@MFD2@@UEAAXPEAUHDC__@@@Z"
#else
#define CORVANE_MFD2_UPDATE_HDC "?Update@MFD2@@UAEXPAUHDC__@@@Z"
#endif

class MFD2 : public MFD {
 public:
  MFD2(DWORD width, DWORD height, VESSEL* vessel);
  MFD2(const MFD2& other);
  ~MFD2() override;
  MFD2& operator=(const MFD2& other);
  // A display is deleted by its own class's deleting destructor, the module's, with the module's
  // operator delete; this ABI gives MFD2 one too, which nothing calls (the layer has no heap).
  static void operator delete(void*) {}

  // Slot 1: an MFD2 paints nothing through a device context.
  void Redraw(HDC hdc) override __asm__(CORVANE_MFD2_UPDATE_HDC);
  // Slot 11, the paint; the host's own draws nothing.
  virtual bool Update(oapi::Sketchpad* skp);

  void Title(oapi::Sketchpad* skp, const char* title) const;
  oapi::Pen* GetDefaultPen(DWORD colour, DWORD intensity = 0, DWORD style = 1) const;
  oapi::Font* GetDefaultFont(DWORD index) const;
  DWORD GetDefaultColour(DWORD colour, DWORD intensity = 0) const;
  DWORD GetWidth() const;
  DWORD GetHeight() const;
};
