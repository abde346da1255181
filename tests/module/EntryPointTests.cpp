// Loading, registration, version and unloading, seen from the host.
#include "support/Allocations.h"
#include "support/ModuleBinary.h"
#include "support/ModuleFixture.h"
#include "support/ModuleReleases.h"

namespace corvane_test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

using EntryPoints = ModuleTest;

TEST_F(EntryPoints, LoadHandsItsOwnInstanceToTheHostAndFindsItsExitHook) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the own-export lookup");
  Load();
  ASSERT_TRUE(host.initLibInstance.has_value());
  EXPECT_EQ(static_cast<void*>(*host.initLibInstance), host.Loader().Handle());
  EXPECT_THAT(host.journal.Lines(),
              ElementsAre(StartsWith("InitLib("), "GetProcAddress(\"ExitModule\") -> found",
                          StartsWith("oapiRegisterMFDMode(\"Corvane\", 50, ")));
}

// M belongs to the host's own Map mode, so the host gives the mode the first free digit, 1.
TEST_F(EntryPoints, InitModuleAsksForTheKeyMAndGetsTheFirstFreeDigit) {
  Load();
  ASSERT_EQ(host.displays.Modes().size(), 1u);
  const simhost::RegisteredMode& mode = host.displays.Modes().front();
  EXPECT_EQ(mode.name, "Corvane");
  EXPECT_EQ(mode.requestedKey, 50u);
  EXPECT_EQ(mode.key, 0x02u) << "the key 1";
  EXPECT_NE(mode.handler, nullptr);
}

// Buffer addresses released after the mode is unregistered, journalled beside the host calls.
std::vector<const void*> buffers;
void JournalBufferRelease(void* p) {
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    if (buffers[i] == p) simhost::Host::Get().journal.Record("release buffer " + std::to_string(i));
  }
}

TEST_F(EntryPoints, UnloadUnregistersTheModeThenReleasesTheBuffersInOrder) {
  MakeDefaultWorld();
  Load();
  const int modeId = host.displays.Modes().front().id;
  const int display = Open();
  buffers = {Buffer(display, Quantity::Altitude).data(),
             Buffer(display, Quantity::Temperature).data(),
             Buffer(display, Quantity::Pressure).data(), Buffer(display, Quantity::Density).data()};
  host.displays.Close(display);
  host.journal.Clear();
  ObserveModuleReleases(host, JournalBufferRelease);
  Unload();
  ObserveModuleReleases(host, nullptr);
  EXPECT_THAT(
      host.journal.Lines(),
      ElementsAre("oapiUnregisterMFDMode(" + std::to_string(modeId) + ") -> true",
                  "release buffer 0", "release buffer 1", "release buffer 2", "release buffer 3"));
}

}  // namespace

struct ExitLookup {
  const char* name;
  std::vector<std::string> hidden;
  std::map<std::string, std::string> aliases;
  std::vector<std::string> lookups;
  bool unloadUnregisters;
};

namespace {

class ExitHookLookup : public ModuleTest, public ::testing::WithParamInterface<ExitLookup> {};

TEST_P(ExitHookLookup, FallsBackToOpcDllExitAndDoesNothingWithoutEither) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the own-export lookup");
  const ExitLookup& c = GetParam();
  for (const std::string& name : c.hidden) host.hiddenExports.insert(name);
  for (const auto& [from, to] : c.aliases) host.exportAliases[from] = to;
  MakeDefaultWorld();
  Load();
  EXPECT_EQ(host.journal.Matching("GetProcAddress"), c.lookups);
  const int display = Open();
  std::vector<const float*> held;
  for (Quantity q :
       {Quantity::Altitude, Quantity::Temperature, Quantity::Pressure, Quantity::Density}) {
    held.push_back(Buffer(display, q).data());
  }
  host.journal.Clear();
  allocations::Reset();
  Unload();
  EXPECT_EQ(host.journal.Matching("oapiUnregisterMFDMode").size(), c.unloadUnregisters ? 1u : 0u);
  EXPECT_EQ(allocations::LiveNothrow(), c.unloadUnregisters ? 0 : 4);
  // Without an exit hook nothing releases the buffers; give them back so later checks start clean.
  // Nor is the mode unregistered, which the host would call into once a display opened in it.
  if (!c.unloadUnregisters) {
    for (const float* buffer : held) delete[] buffer;
    ASSERT_TRUE(host.Fault().has_value());
    EXPECT_THAT(*host.Fault(), StartsWith("the host would crash: the module was unloaded with its "
                                          "mode \"Corvane\" still registered"));
    host.ClearFault();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitHookLookup,
    ::testing::Values(
        ExitLookup{"ExitModuleFound", {}, {}, {"GetProcAddress(\"ExitModule\") -> found"}, true},
        ExitLookup{
            "OpcDllExitFallback",
            {"ExitModule"},
            {{"opcDLLExit", "ExitModule"}},
            {"GetProcAddress(\"ExitModule\") -> null", "GetProcAddress(\"opcDLLExit\") -> found"},
            true},
        ExitLookup{
            "NeitherFound",
            {"ExitModule"},
            {},
            {"GetProcAddress(\"ExitModule\") -> null", "GetProcAddress(\"opcDLLExit\") -> null"},
            false}),
    CaseName());

TEST_F(EntryPoints, ExitModuleCalledAgainDoesNothing) {
  MakeDefaultWorld();
  Load();
  host.Module().exitModule(nullptr);
  host.Module().exitModule(reinterpret_cast<HINSTANCE>(0x1234));
  // Time steps after the buffers are gone write nowhere.
  Step(0.0);
  Step(5.0);
  Unload();
  EXPECT_EQ(host.journal.Matching("oapiUnregisterMFDMode").size(), 1u);
  EXPECT_TRUE(host.journal.Matching("VESSEL::").empty());
}

TEST_F(EntryPoints, ReloadStartsFromTheLoadTimeState) {
  MakeDefaultWorld();
  const OBJHANDLE buran =
      world.AddVessel("Buran", InAtmosphere(earth, 5000.0, 255.7, 54048.0, 0.7364));
  Load();
  int display = Open();
  for (double t = 0; t <= 50; t += 5) Step(t);
  Press(display, 1);  // plot mode 1
  Press(display, 2);  // axes reversed
  Press(display, 3);  // paused
  Key(display, OAPI_KEY_T);
  ASSERT_EQ(host.inputBox.Answer("Buran"), true);
  Unload();
  world.SetFocus(buran);

  Load();
  host.journal.Clear();
  Step(0.0);  // the schedule starts again at 0 s, following the focus
  EXPECT_THAT(host.journal.Lines(), ::testing::Contains("oapiGetFocusObject() -> Buran"));
  display = Open();
  EXPECT_EQ(SampleIndex(display), 1);
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[1], 0.0f);
  const simhost::Canvas& canvas = Paint(display);
  ASSERT_EQ(canvas.plots.size(), 1u);
  EXPECT_EQ(canvas.plots[0].graph, 0);  // plot mode 0, axes not reversed
  EXPECT_EQ(canvas.title, "Atmosphere: Earth     Tgt: Buran");
}

// The released hosts ask for the version while loading the module (in InitLib); an answer of 0
// there is not kept, so each case starts with the version not yet known.
TEST_F(EntryPoints, ModuleVersionIsAskedOnceAndKept) {
  host.date2IntOverride = 0;
  Load();
  host.date2IntOverride.reset();
  host.journal.Clear();
  const int first = host.Module().getModuleVersion();
  EXPECT_EQ(first, 60425);
  EXPECT_EQ(host.Module().getModuleVersion(), first);
  EXPECT_EQ(host.Module().getModuleVersion(), first);
  EXPECT_THAT(host.journal.Lines(), ElementsAre("Date2Int(\"Apr 25 2006\") -> 60425"));
}

TEST_F(EntryPoints, ModuleVersionOfZeroIsAskedForAgain) {
  host.date2IntOverride = 0;
  Load();
  host.journal.Clear();
  EXPECT_EQ(host.Module().getModuleVersion(), 0);
  EXPECT_EQ(host.Module().getModuleVersion(), 0);
  host.date2IntOverride.reset();
  EXPECT_EQ(host.Module().getModuleVersion(), 60425);
  EXPECT_EQ(host.Module().getModuleVersion(), 60425);
  EXPECT_EQ(host.journal.Matching("Date2Int").size(), 3u);
}

// "Mmm dd yyyy", as __DATE__ writes it (the day's tens a space below 10).
bool IsDateText(const std::string& date) {
  static const std::string kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const auto digit = [&](std::size_t i) { return date[i] >= '0' && date[i] <= '9'; };
  const std::size_t month = date.size() == 11 ? kMonths.find(date.substr(0, 3)) : std::string::npos;
  return month != std::string::npos && month % 3 == 0 && date[3] == ' ' &&
         (date[4] == ' ' || digit(4)) && digit(5) && date[6] == ' ' && digit(7) && digit(8) &&
         digit(9) && digit(10);
}

// The host logs it as the module's build date.
TEST_F(EntryPoints, ModuleDateIsTheBuildDateText) {
  Load();
  const std::string date = host.Module().moduleDate();
  EXPECT_TRUE(IsDateText(date)) << date;
  EXPECT_FALSE(IsDateText("Apr 25 06"));
  EXPECT_EQ(host.Module().moduleDate(), host.Module().moduleDate());  // the same text each time
}

TEST_F(EntryPoints, UnloadLeavesTheBinaryOutOfTheProcess) {
  Load();
  Unload();
  EXPECT_FALSE(ModuleBinaryInProcess(ModuleBinaryPath()));
}

}  // namespace
}  // namespace corvane_test
