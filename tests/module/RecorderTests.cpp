// The sample recorder behind opcPostStep and opcTimestep: when samples fall due, what is written
// where, and what the host is asked on the way.
#include <cmath>
#include <limits>

#include "support/ModuleFixture.h"

namespace corvane_test {

// The times from `first` to `last` inclusive, `step` apart.
std::vector<double> Every(double first, double last, double step) {
  std::vector<double> times;
  // The 1e-9 allowance keeps `last` in the list when repeated addition lands slightly above it.
  // The tests compare these times exactly, which holds because they pass whole numbers: Every(0,
  // 30, 5) gives the seven times 0, 5, ... 30.
  for (double t = first; t <= last + 1e-9; t += step) times.push_back(t);
  return times;
}

// Appends the parts in the order given, without sorting or dropping duplicates, so they must be
// ascending and must not overlap if the result is to match a list of sampled times.
std::vector<double> Join(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct Window {
  double from = -1.0;
  double to = -2.0;  // empty unless set
  // Both ends are inclusive. With the defaults no time is both at or after -1 and at or before -2,
  // so the result is false for every t.
  bool Contains(double t) const { return t >= from && t <= to; }
};

struct Schedule {
  const char* name;
  double step;
  double last;  // steps from 0 to `last`
  Window paused;
  Window vacuum;  // the target outside any atmosphere
  std::vector<double> expectSampledAt;
};

namespace {

class RecorderSchedule : public ModuleTest, public ::testing::WithParamInterface<Schedule> {};

// Pause is toggled through a display's PSE button and the atmosphere through the world, at the
// steps the case names; the samples are seen as the module reading the altitude.
TEST_P(RecorderSchedule, SamplesFallDueAsScheduled) {
  const Schedule& c = GetParam();
  MakeDefaultWorld();
  Load();
  const int display = Open();
  // A copy, not a reference: the loop overwrites the world's ambient and needs the original to put
  // back after the vacuum.
  const simhost::Ambient inside = world.AmbientOf(shuttle);
  bool paused = false;
  std::vector<double> sampled;
  // Rounded rather than truncated, so that a quotient a hair below a whole number does not lose
  // the final step.
  const int steps = static_cast<int>(std::lround(c.last / c.step));
  for (int n = 0; n <= steps; ++n) {
    const double t = n * c.step;
    // The button toggles, so it is pressed only where the wanted state changes. For {101, 159}
    // that is before the steps at 101 s and 160 s, which makes 160 s the first step able to sample
    // again.
    if (c.paused.Contains(t) != paused) {
      Press(display, 3);
      paused = !paused;
    }
    world.AmbientOf(shuttle) = c.vacuum.Contains(t) ? InVacuum(earth, 150000.0) : inside;
    // Cleared after the press and before the step, so that an altitude read found below belongs to
    // this step alone.
    host.journal.Clear();
    Step(t);
    if (!host.journal.Matching("VESSEL::GetAltitude").empty()) sampled.push_back(t);
  }
  EXPECT_EQ(sampled, c.expectSampledAt);
}

// The due time advances by 5 s per sample, not from the time of the sample: with 2 s steps, the
// sample due at 5 s is taken at 6 s and the next still at 10 s. After the pause, 105 s is still
// due at 160 s. Step 160 + k has 105 + 5k due, which is reached while 4k <= 55, so k runs to 13
// (173 s) and the next is due at 175 s. The long pause gives 250 catch-up samples, 1101 s to 1350
// s, more than the ring's 200 entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderSchedule,
    ::testing::Values(
        Schedule{"OneSecondStepsSampleOnTheFives", 1.0, 30.0, {}, {}, Every(0, 30, 5)},
        Schedule{"TwoSecondStepsSampleAtTheFirstStepAtOrAfterEachDueTime",
                 2.0,
                 30.0,
                 {},
                 {},
                 {0, 6, 10, 16, 20, 26, 30}},
        Schedule{"PauseThenOneSamplePerStepUntilCaughtUp",
                 1.0,
                 200.0,
                 {101, 159},
                 {},
                 Join({Every(0, 100, 5), Every(160, 173, 1), Every(175, 200, 5)})},
        Schedule{"NoAtmosphereThenOneSamplePerStepUntilCaughtUp",
                 1.0,
                 240.0,
                 {},
                 {101, 199},
                 Join({Every(0, 100, 5), Every(200, 223, 1), Every(225, 240, 5)})},
        Schedule{"LongPauseCatchUpOverwritesTheWholeRing",
                 1.0,
                 1370.0,
                 {101, 1100},
                 {},
                 Join({Every(0, 100, 5), Every(1101, 1350, 1), Every(1355, 1370, 5)})},
        Schedule{"StepsLongerThanTheIntervalSampleEveryStep", 7.0, 70.0, {}, {}, Every(0, 70, 7)}),
    CaseName());

}  // namespace

struct StepCallbacksCase {
  const char* name;
  simhost::Host::StepCallbacks callbacks;
};

namespace {

class StepCallbacks : public ModuleTest, public ::testing::WithParamInterface<StepCallbacksCase> {};

// opcPostStep (2016 and 2024 hosts) and opcTimestep (earlier hosts) record alike; a host that
// called both each step would still get one sample a step in a catch-up, not two.
TEST_P(StepCallbacks, RecordOneSampleAStepWhicheverTheHostCalls) {
  host.stepCallbacks = GetParam().callbacks;
  MakeDefaultWorld();
  Load();
  const int display = Open();
  std::vector<double> sampled;
  for (int t = 0; t <= 200; ++t) {
    // The pause creates the backlog that tells the callbacks apart. At 160 s one sample only moves
    // the due time from 105 s to 110 s, so a second callback in that step would still find one
    // due; without a backlog it would find none.
    if (t == 101 || t == 160) Press(display, 3);  // paused from 101 s to 159 s
    host.journal.Clear();
    Step(t);
    const std::size_t samples = host.journal.Matching("VESSEL::GetAltitude").size();
    EXPECT_LE(samples, 1u) << "at " << t << " s";
    if (samples > 0) sampled.push_back(t);
  }
  EXPECT_EQ(sampled, Join({Every(0, 100, 5), Every(160, 173, 1), Every(175, 200, 5)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepCallbacks,
    ::testing::Values(StepCallbacksCase{"PostStepAlone", simhost::Host::StepCallbacks::PostStep},
                      StepCallbacksCase{"TimestepAlone", simhost::Host::StepCallbacks::Timestep},
                      StepCallbacksCase{"BothEachStep", simhost::Host::StepCallbacks::Both}),
    CaseName());

using Recorder = ModuleTest;

TEST_F(Recorder, FirstStepWritesEntryZeroInKilometresAndSinglePrecision) {
  MakeDefaultWorld();
  world.AmbientOf(shuttle) = InAtmosphere(earth, 12345.678, 216.65, 19330.4, 0.310828);
  Load();
  const int display = Open();
  Step(0.0);
  EXPECT_EQ(SampleIndex(display), 1);
  // The expected value is scaled in double and narrowed once at the end; the comparison is exact,
  // so scaling in single precision could differ in the last bit.
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[0], static_cast<float>(12345.678 * 0.001));
  EXPECT_EQ(Buffer(display, Quantity::Temperature)[0], static_cast<float>(216.65));
  EXPECT_EQ(Buffer(display, Quantity::Pressure)[0], static_cast<float>(19330.4));
  EXPECT_EQ(Buffer(display, Quantity::Density)[0], static_cast<float>(0.310828));
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[1], 0.0f);
  // The next sample is due at 5 s.
  host.journal.Clear();
  Step(4.999);
  EXPECT_TRUE(host.journal.Lines().empty());
  Step(5.0);
  EXPECT_EQ(SampleIndex(display), 2);
}

TEST_F(Recorder, DueSampleAsksTheHostInOrder) {
  MakeDefaultWorld();
  Load();
  host.journal.Clear();
  Step(0.0);
  // ElementsAre matches the whole journal in order, so an additional host call fails too. No
  // display is open, so the target is found through the focus; the interface's address can vary
  // between runs and is matched by prefix only.
  EXPECT_THAT(
      host.journal.Lines(),
      ::testing::ElementsAre(
          "oapiGetFocusObject() -> Shuttle", "oapiGetObjectType(Shuttle) -> 10",
          ::testing::StartsWith("oapiGetVesselInterface(Shuttle) -> 0x"),
          "VESSEL::GetAtmRef(Shuttle) -> Earth", "VESSEL::GetAltitude(Shuttle) -> 10000",
          "VESSEL::GetAtmTemperature(Shuttle) -> 223.25",
          "VESSEL::GetAtmPressure(Shuttle) -> 26436", "VESSEL::GetAtmDensity(Shuttle) -> 0.41351"));
}

TEST_F(Recorder, StepWithNoSampleDueAsksTheHostNothing) {
  MakeDefaultWorld();
  Load();
  Step(0.0);
  host.journal.Clear();
  for (double t = 0.5; t < 5.0; t += 0.5) Step(t);
  // The journal is not cleared between the steps, so this one check covers all nine, from 0.5 s to
  // 4.5 s.
  EXPECT_TRUE(host.journal.Lines().empty());
}

TEST_F(Recorder, PausedDueSampleResolvesTheTargetAndAsksForTheAtmosphereOnly) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  Press(display, 3);
  host.journal.Clear();
  Step(0.0);
  // With a display open the target is looked up by name, not by focus. The altitude is not read
  // while paused, which is why the schedule tests can take an altitude read as the sign of a
  // sample.
  EXPECT_THAT(host.journal.Lines(),
              ::testing::ElementsAre("oapiGetVesselByName(\"Shuttle\") -> Shuttle",
                                     "oapiGetObjectType(Shuttle) -> 10",
                                     ::testing::StartsWith("oapiGetVesselInterface(Shuttle)"),
                                     "VESSEL::GetAtmRef(Shuttle) -> Earth"));
  EXPECT_EQ(SampleIndex(display), 0);
}

TEST_F(Recorder, UnorderedAndNonFiniteTimesWriteNothing) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  // The first sample is due at 0 s, so the negative times come before it. Every ordered comparison
  // with NaN is false, so a test for "earlier than due" alone would let NaN through.
  for (double t : {std::nan(""), -std::numeric_limits<double>::infinity(), -1.0, -1e300}) {
    host.journal.Clear();
    Step(t);
    EXPECT_TRUE(host.journal.Lines().empty()) << t;
  }
  EXPECT_EQ(SampleIndex(display), 0);
}

TEST_F(Recorder, ClockSetBackWritesNothingUntilTheScheduleIsReachedAgain) {
  MakeDefaultWorld();
  Load();
  EXPECT_EQ(StepAndListSamples(0.0, 495.0, 5.0), Every(0, 495, 5));  // next due at 500 s
  // The steps from 0 s to 499 s record nothing, since the due time stays at 500 s when the clock
  // goes back.
  EXPECT_EQ(StepAndListSamples(0.0, 510.0, 1.0), Every(500, 510, 5));
}

TEST_F(Recorder, RingOf200WrapsAndOverwritesTheOldestEntry) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  for (int n = 0; n < 200; ++n) {
    world.AmbientOf(shuttle).altitude = 1000.0 * (n + 1);
    Step(5.0 * n);
  }
  EXPECT_EQ(SampleIndex(display), 0);
  // A view of the module's buffer, not a copy, so the checks after the next step see the new value
  // in entry 0 without fetching it again.
  const auto altitude = Buffer(display, Quantity::Altitude);
  EXPECT_EQ(altitude[0], 1.0f);
  EXPECT_EQ(altitude[199], 200.0f);
  world.AmbientOf(shuttle).altitude = 999000.0;
  Step(1000.0);
  EXPECT_EQ(altitude[0], 999.0f);
  EXPECT_EQ(altitude[1], 2.0f);
  EXPECT_EQ(SampleIndex(display), 1);
}

TEST_F(Recorder, TargetThatNamesNoVesselRecordsNothing) {
  MakeDefaultWorld();
  const OBJHANDLE buran = AddBuran();
  Load();
  const int display = Open();  // the target becomes "Shuttle" by name
  world.Remove(shuttle);
  // Another vessel holds the focus, so falling back to the focus when the name lookup returns null
  // would record a sample and show up in the journal.
  world.SetFocus(buran);
  host.journal.Clear();
  Step(0.0);
  EXPECT_THAT(host.journal.Lines(),
              ::testing::ElementsAre("oapiGetVesselByName(\"Shuttle\") -> null"));
  EXPECT_EQ(SampleIndex(display), 0);
}

TEST_F(Recorder, RecordsInsideAnAtmosphereEvenWithoutASurfaceReference) {
  MakeDefaultWorld();
  world.AmbientOf(shuttle).surfaceRef = nullptr;
  Load();
  const int display = Open();
  Step(0.0);
  EXPECT_EQ(SampleIndex(display), 1);
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[0], 10.0f);
}

TEST_F(Recorder, RecordsBeforeAnyDisplayFollowingTheFocus) {
  MakeDefaultWorld();
  const OBJHANDLE buran = AddBuran();
  Load();
  Step(0.0);
  world.SetFocus(buran);
  Step(5.0);
  const int display = Open();
  // Opening the display keeps the samples already taken: entry 0 is the Shuttle's at 10 km, entry
  // 1 Buran's at 3 km after the focus moved.
  EXPECT_EQ(SampleIndex(display), 2);
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[0], 10.0f);
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[1], 3.0f);
}

}  // namespace
}  // namespace corvane_test
