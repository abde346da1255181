// The host's MFD2, as a display mode declares it: an MFD with no data members of its own that
// paints through the host's device-independent interface. The host tells it from a plain MFD with
// dynamic_cast<MFD2*> on the object message 1 returned, and then paints it through slot 11,
// Update(Sketchpad*), instead of slot 1 (which MFD2 fills with an empty paint).
#pragma once

#include "../module/host/MfdBase.h"
#include "Sketchpad.h"

class MFD2 : public MFD {
 public:
  HOST_API MFD2(DWORD width, DWORD height, VESSEL* vessel);
  HOST_API ~MFD2() override;

  // Slot 1: MFD2 paints nothing through a device context. The host exports it in the Microsoft
  // ABI under its own name for slot 1, Update(HDC), which MfdBase.h calls Redraw.
#if defined(_MSC_VER) && defined(_WIN64)
  HOST_API void Redraw(HDC hdc) override __asm__("?Update@MFD2@@UEAAXPEAUHDC__@@@Z");
#elif defined(_MSC_VER)
  HOST_API void Redraw(HDC hdc) override __asm__("?Update@MFD2@@UAEXPAUHDC__@@@Z");
#else
  HOST_API void Redraw(HDC hdc) override;
#endif
  // Slot 11: the paint. True when the display drew something.
  virtual bool Update(oapi::Sketchpad* skp) = 0;

  // The title line, as MFD::Title draws it, through the Sketchpad.
  HOST_API void Title(oapi::Sketchpad* skp, const char* title) const;
  // The host's pens, fonts and colours for displays: colour 0 green, 1 yellow, 2 white, 3 red,
  // 4 blue; intensity 0 bright, 1 dim; style 1 solid, 2 dashed.
  HOST_API oapi::Pen* GetDefaultPen(DWORD colour, DWORD intensity = 0, DWORD style = 1) const;
  HOST_API oapi::Font* GetDefaultFont(DWORD index) const;
  HOST_API DWORD GetDefaultColour(DWORD colour, DWORD intensity = 0) const;
};
