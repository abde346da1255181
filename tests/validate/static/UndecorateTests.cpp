// Undecorated names, and the one spelling that serves the x86 and x64 forms of a declaration.
#include <gtest/gtest.h>

#include "Undecorate.h"

namespace validate::testing {
namespace {

using static_check::NormalisedSignature;
using static_check::Undecorate;
using static_check::WithoutResultConst;

TEST(Undecorate, ReadsBothAbisAndLeavesOtherNamesAlone) {
  EXPECT_EQ(Undecorate("?oapiGetObjectType@@YAHPAX@Z"), "int __cdecl oapiGetObjectType(void *)");
  EXPECT_EQ(Undecorate("?GetAltitude@VESSEL@@QBENXZ"),
            "public: double __thiscall VESSEL::GetAltitude(void) const");
  EXPECT_EQ(Undecorate("??_7MFD@@6B@"), "const MFD::`vftable'");
  EXPECT_EQ(Undecorate("_ZNK6VESSEL11GetAltitudeEv"), "VESSEL::GetAltitude() const");
  EXPECT_EQ(Undecorate("InitModule"), "InitModule");
  EXPECT_EQ(Undecorate("?broken@@"), "?broken@@");
  EXPECT_EQ(Undecorate(""), "");
}

// The host's own list and LLVM's undecorator spell the same declaration differently, and each
// architecture's decoration undecorates differently; normalised they are one text.
TEST(Undecorate, NormalisesTheArchitecturesAndTheUndecoratorsToOneText) {
  struct Pair {
    const char* x86;
    const char* x64;
    const char* listed;  // as the host's export list has it
  };
  for (const Pair& p :
       {Pair{"?GetAltitude@VESSEL@@QBENXZ", "?GetAltitude@VESSEL@@QEBANXZ",
             "public: double __thiscall VESSEL::GetAltitude(void)const "},
        Pair{"?Title@MFD@@QBEXPAUHDC__@@PBD@Z", "?Title@MFD@@QEBAXPEAUHDC__@@PEBD@Z",
             "public: void __thiscall MFD::Title(struct HDC__ *,char const *)const "},
        Pair{"?oapiOpenInputBox@@YAXPADP6A_NPAX01@Z0H1@Z",
             "?oapiOpenInputBox@@YAXPEADP6A_NPEAX01@Z0H1@Z",
             "void __cdecl oapiOpenInputBox(char *,bool (__cdecl*)(void *,char *,void *),char "
             "*,int,void *)"},
        Pair{"??1GraphMFD@@UAE@XZ", "??1GraphMFD@@UEAA@XZ",
             "public: virtual __thiscall GraphMFD::~GraphMFD(void)"}}) {
    EXPECT_EQ(NormalisedSignature(Undecorate(p.x86)), NormalisedSignature(Undecorate(p.x64)));
    EXPECT_EQ(NormalisedSignature(Undecorate(p.x86)), NormalisedSignature(p.listed));
  }
  EXPECT_EQ(NormalisedSignature("char * __ptr64 __cdecl f(int * __ptr64 const &)"),
            "char*__cdecl f(int*const&)");
}

TEST(Undecorate, DropsOnlyTheTopLevelConstOfAPointerResult) {
  EXPECT_EQ(WithoutResultConst(NormalisedSignature(Undecorate("?GetAtmRef@VESSEL@@QBEQAXXZ"))),
            NormalisedSignature("public: void * __thiscall VESSEL::GetAtmRef(void)const"));
  EXPECT_EQ(WithoutResultConst("void f(char*const __cdecl*)"), "void f(char*__cdecl*)");
  EXPECT_EQ(WithoutResultConst("char const*__cdecl f(void)"), "char const*__cdecl f(void)");
}

}  // namespace
}  // namespace validate::testing
