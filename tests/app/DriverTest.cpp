// The scenario driver's language: commands, failures and their statuses.

#include "TestEngine.h"

#include "app/Driver.h"
#include "platform/engine/PrefsStore.h"
#include "platform/input/Input.h"
#include "platform/sdk/ads/MobileAds.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <ranges>
#include <set>
#include <sstream>

namespace kiko {
namespace {

using ::testing::HasSubstr;

// Gives scripts an effect that can be checked two ways: tests read the count field directly, and
// `expect log` searches the line that Add writes.
class Counter : public Behaviour {
public:
    int count = 0;
    // These strings are the names that the scene's onClick entry and the `call` command use.
    // `print calls Canvas` lists them with their argument types, so renaming one breaks the scene
    // data, the scripts and the expected listing together.
    static void Describe(TypeInfo<Counter>& t) {
        t.Method("Add", &Counter::Add);
        t.Method("Bump", &Counter::Bump);
    }
    void Add(int n) {
        count += n;
        // Scripts match this text by containment, so `expect log count 1` would also be met by a
        // line saying "count 12". Choose expected totals with that in mind.
        Log::Info("count " + std::to_string(count));
    }
    // Goes through Add so that a bump writes the same log line; a worked script counts on this for
    // its `count 6`.
    void Bump() { Add(1); }
};
KIKO_COMPONENT(Counter);

// Records finger 0 as game code reads it each frame.
class Finger : public Behaviour {
public:
    // One entry for each frame in which a finger is down or just lifted. Frames without a touch
    // add nothing, so front() is the first contact and back() the release.
    std::vector<Touch> seen;
    void Update() override {
        if (Input::touchCount() > 0) seen.push_back(Input::GetTouch(0));
    }
};
KIKO_COMPONENT(Finger);

// Runs each script against a real engine with a two-scene game written to temporary assets. Tests
// then check the returned status and message, the printed output, or the engine itself.
class DriverTest : public test::EngineTest {
protected:
    // The order matters: the scene files must exist before scene 0 is loaded, and the log capture
    // is emptied first so that a line left by an earlier test cannot satisfy `expect log`.
    void SetUp() override {
        assets.Write("Scenes/BuildList.json", R"({ "scenes": ["Menu", "Game"] })");
        // The objects each serve a kind of check: Play adds 2 to the Counter through its onClick,
        // Locked is a button that refuses clicks, Hidden starts inactive, and Title carries a
        // known text. Changing a name, the argument or the text changes expected results
        // throughout the tests below.
        assets.Write("Scenes/Menu.json", R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Counter" }, { "type": "Finger" } ],
          "children": [
            { "name": "Title", "components": [ { "type": "Text", "text": "Hello there" } ] },
            { "name": "Play", "components": [ { "type": "Button", "onClick": [
                { "target": "Canvas", "component": "Counter", "method": "Add", "arg": 2 } ] } ] },
            { "name": "Locked", "components": [ { "type": "Button", "interactable": false } ] },
            { "name": "Hidden", "active": false } ] } ] })");
        assets.Write("Scenes/Game.json", R"({ "objects": [ { "name": "Level" } ] })");
        // Without this, both `expect log` and `expect nolog` could be decided by what a previous
        // test logged.
        Log::ClearCapture();
        StartEngine(assets.Path() / "prefs.db");
        // Index 0 is Menu, the first entry of BuildList.json. Loading it plays no frame, so tests
        // can expect frameCount to start from 0.
        engine->LoadSceneNow(0);
    }
    // Each call makes a new driver and empties the output, but the engine is shared: counts,
    // prefs, time and the current scene carry over from one call to the next within a test.
    app::DriverResult Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        app::Driver driver(*engine, kFrame, out);
        return driver.Run(in);
    }
    // Use it only while the Menu scene is loaded: neither the object nor the component is checked
    // for null before it is dereferenced.
    [[nodiscard]] Counter& Count() const { return *engine->FindPath("Canvas")->GetComponent<Counter>(); }
    std::ostringstream out;
};

// The counter reaches 6 from the click's 2, the call's 3 and one bump. The text and prefs lines
// show that words after the path or type are taken as one value, with or without quotes. After the
// scene change, Canvas belongs to the scene that was left, and `expect active Canvas false` holds.
TEST_F(DriverTest, AWorkedScriptRunsToItsEnd) {
    const auto result = Run(R"(# a comment
run 0.5
click Canvas/Play
call Canvas Counter.Add 3
call Canvas Counter.Bump
expect log count 6
expect nolog count 7
expect text Canvas/Title "Hello there"
expect text Canvas/Title Hello there
expect active Canvas/Hidden false
prefs set Levels int 4
prefs set Name string Ada Lovelace
expect prefs Levels 4
expect prefs Name Ada Lovelace
timescale 0
run 1
print state
scene load Game
expect active Level true
expect active Canvas false
)");
    EXPECT_EQ(result.status, 0) << result.message;
    // At 60 frames a second, `run 0.5` plays 30 frames and `run 1` another 60, which makes 90. The
    // second run happens at timescale 0, so game time stays at 0.500 while real time goes on to
    // 1.500; `run` therefore counts real seconds.
    EXPECT_THAT(out.str(), HasSubstr("scene 0 Menu, frame 90, time 0.500, real 1.500, timescale 0"));
    EXPECT_EQ(engine->Prefs()->GetString("Name"), "Ada Lovelace");
}

// A script with the status and part of the message it must end with. Status 2 means a line the
// language does not accept, and status 1 a well-formed line that failed when it was played.
struct Case {
    const char* script;
    int status;
    const char* message;
};

// Inherits the fixture, so every case starts with a new engine showing the Menu scene, and takes
// its script from the parameter.
class DriverFailures : public DriverTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DriverFailures, EndTheRunNamingTheLine) {
    const auto result = Run(GetParam().script);
    EXPECT_EQ(result.status, GetParam().status);
    // Compared by containment, so a case may give the whole "line N: command: reason" text or just
    // the part that matters.
    EXPECT_THAT(result.message, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverFailures,
    ::testing::Values(Case{"run 1\njump 3\n", 2, "line 2: jump 3: unknown command"},
                      Case{"frames -1\n", 2, "line 1: frames -1: N must be a whole number from 0 to 1000000000"},
                      Case{"run\n", 2, "expected: run SECONDS"},
                      Case{"expect text \"Canvas/Title\n", 2, "unclosed quote"},
                      Case{"call Canvas Counter.Add many\n", 2, "Counter.Add takes another argument"},
                      Case{"prefs set Levels int four\n", 2, "VALUE must be a whole number"},
                      Case{"\n\nexpect text Canvas/Title Goodbye\n", 1, "line 3: expect text Canvas/Title Goodbye: found \"Hello there\""},
                      Case{"expect active Canvas/Hidden true\n", 1, "found false"},
                      Case{"expect log never said\n", 1, "no log line contains \"never said\""},
                      Case{"click Canvas/Locked\n", 1, "the button is not interactable or not active"},
                      Case{"click Canvas/Nowhere\n", 1, "no such object"},
                      Case{"call Canvas Counter.Sing\n", 1, "Counter has no method Sing callable by name"},
                      Case{"scene load 7\n", 1, "no such scene in the build list"},
                      Case{"expect prefs Levels 1\n", 1, "found \"(none)\""},
                      Case{"adstate OnNothing\n", 2, "expected: adstate OnGameOver, OnPlaying"},
                      Case{"adstate OnPause\n", 1, "there is no ad controller"},
                      Case{"app sleep\n", 2, "expected: app pause|resume|focus on|off|lowmemory"},
                      Case{"run -1\n", 2, "SECONDS must be a number of seconds from 0 to 10000000"},
                      Case{"run inf\n", 2, "SECONDS must be a number of seconds from 0 to 10000000"},
                      Case{"run nan\n", 2, "SECONDS must be a number of seconds from 0 to 10000000"},
                      Case{"frames 2.5\n", 2, "N must be a whole number from 0 to 1000000000"},
                      // Past these ranges a run never ends or the wall clock overflows.
                      Case{"run 1e308\n", 2, "SECONDS must be a number of seconds from 0 to 10000000"},
                      Case{"app away 1e10\n", 2, "expected: app away SECONDS (a number of seconds from 0 to 10000000)"},
                      Case{"frames 1000000001\n", 2, "N must be a whole number from 0 to 1000000000"},
                      Case{"repeat 1000000001\nend\n", 2, "expected: repeat N (a whole number from 0 to 1000000000)"},
                      Case{"ad latency unit 1e8\n", 2, "SECONDS must be a number of seconds from 0 to 10000000"},
                      Case{"drag 0 0 1 1 1e8\n", 2, "a number of seconds from 0 to 10000000 of game time"},
                      Case{"drag 0 0 10 10\n", 2, "expected: drag X1 Y1 X2 Y2 SECONDS"},
                      Case{"timescale 0\ndrag 0 0 10 10 0.5\n", 1, "game time is stopped"},
                      Case{"print text Canvas\n", 1, "the object has no Text label"},
                      Case{"expect text Canvas Hello\n", 1, "the object has no Text label"},
                      Case{"print find Nothing\n", 1, "no component type Nothing is registered"},
                      Case{"click @Nothing/Play\n", 1, "no component type Nothing is registered"},
                      Case{"click @Counter/Gone\n", 1, "an active object holding a Counter, with that path below it"},
                      Case{"expect event level_start level=3\n", 1, "no such event; level_start events sent: none"},
                      Case{"repeat 2\nrun 1\n", 2, "line 1: repeat 2: this repeat has no end"},
                      Case{"run 1\nend\n", 2, "line 2: end: end without a repeat"},
                      Case{"repeat -1\nend\n", 2, "expected: repeat N"},
                      Case{"repeat 2\nend now\n", 2, "expected: end"},
                      Case{"repeat 3\ncall Canvas Counter.Bump\nexpect log count 2\nend\n", 1,
                           "line 3: expect log count 2: no log line contains \"count 2\" (pass 1 of 3 of the repeat on line 1)"}));

// The second block has a count of 0, so its Add 100 must be checked but never played; had it run,
// the total would be 112.
TEST_F(DriverTest, ARepeatBlockRunsItsLinesNTimesNestedOrNot) {
    const auto result = Run("repeat 3\n  click Canvas/Play\n  repeat 2\n    call Canvas Counter.Bump\n  end\n  frames 1\nend\n"
                            "repeat 0\n  call Canvas Counter.Add 100\nend\nexpect log count 12\nprint memory\n");
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(Count().count, 12);  // three passes of 2 + 1 + 1
    // Only `frames 1` advances the clock, once in each of the three outer passes; clicks, calls
    // and checks take no frame of their own.
    EXPECT_EQ(engine->GetClock().frameCount, 3);
    // MatchesRegex must match the whole output, so this also shows that no other command in the
    // script printed anything. Sizes vary from run to run and are matched as digits, but resident
    // memory may not be zero.
    EXPECT_THAT(out.str(), ::testing::MatchesRegex("memory: rss [1-9][0-9]* KiB, log capture [0-9]+ lines, analytics capture 0 "
                                                   "events, prefs.db [0-9]+ bytes and its log [0-9]+ bytes, "
                                                   "kiko.log [0-9]+ bytes, analytics.jsonl [0-9]+ bytes\n"));
}

TEST_F(DriverTest, TheWholeScriptIsCheckedBeforeItsFirstLinePlays) {
    const auto result = Run("click Canvas/Play\nrun 1\nprint nothing\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.message, HasSubstr("line 3: print nothing"));
    EXPECT_EQ(Count().count, 0);
    EXPECT_EQ(engine->GetClock().frameCount, 0);
}

// A # starts a comment after a space, but not inside quotes or in the middle of a word. The last
// line therefore looks for an object named Play#1 and fails with status 1 when played, instead of
// clicking Play.
TEST_F(DriverTest, ACommentEndsALineExceptInsideQuotes) {
    const auto result = Run("prefs set Name string \"a # b\"  # the name\nexpect prefs Name \"a # b\"\n"
                            "run 0.5 # wait\nclick Canvas/Play#1\n");
    EXPECT_EQ(result.status, 1) << result.message;  // the last line's path is the whole word
    EXPECT_THAT(result.message, HasSubstr("line 4"));
    EXPECT_EQ(engine->Prefs()->GetString("Name"), "a # b");
}

// `@Counter` stands for an active object holding that component, and a path after it is followed
// from there, so `@Counter/Play` reaches Canvas/Play. The click adds 2 and the call adds 1, giving
// 3.
TEST_F(DriverTest, PathsByComponentTypeAndWhatAnObjectOffers) {
    const auto result = Run("click @Counter/Play\ncall @Counter Counter.Bump\nprint find Counter\nprint find Text\n"
                            "print calls Canvas\nprint events\n");
    ASSERT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(Count().count, 3);
    EXPECT_THAT(out.str(), HasSubstr("find Counter: Canvas (active)\n"));
    EXPECT_THAT(out.str(), HasSubstr("find Text: Canvas/Title (active)\n"));
    // Finger describes no methods, so it is still listed, with "none".
    EXPECT_THAT(out.str(), HasSubstr("calls Canvas Counter: Add(int), Bump()\ncalls Canvas Finger: none\n"));
    EXPECT_THAT(out.str(), HasSubstr("events: none sent\n"));
}

// Finger records what game code would see: Began at the start point, Moved along the line, then
// Ended at the end point. At 60 frames a second the half second of movement is 30 frames, plus one
// for the press and one for the release.
TEST_F(DriverTest, DragMovesFingerZeroAlongTheLineOverGameTime) {
    const auto result = Run("drag 0 0 100 50 0.5\n");
    ASSERT_EQ(result.status, 0) << result.message;
    const std::vector<Touch>& seen = engine->FindPath("Canvas")->GetComponent<Finger>()->seen;
    // An assertion that stops the test, because front(), back() and the middle index below need a
    // non-empty list.
    ASSERT_GE(seen.size(), 30u);
    EXPECT_EQ(seen.front().phase, TouchPhase::Began);
    EXPECT_EQ(seen.front().position, Vector2(0, 0));
    EXPECT_EQ(seen.back().phase, TouchPhase::Ended);
    EXPECT_EQ(seen.back().position, Vector2(100, 50));
    const Touch& middle = seen[seen.size() / 2];
    EXPECT_EQ(middle.phase, TouchPhase::Moved);
    EXPECT_NEAR(middle.position.x, 2 * middle.position.y, 1e-3);  // on the line
    EXPECT_NEAR(engine->GetClock().time, kFrame + 0.5 + kFrame, 1e-6);  // down, the move, up
}

// The two commands for unit-1 add up: setting the latency leaves the earlier failure in place. The
// words after `fail` form the error message, which is required, so the last script is refused with
// status 2.
TEST_F(DriverTest, AdCommandsSetTheTestAdNetwork) {
    const auto result = Run("ad unit unit-1 fail No fill\nad latency unit-1 2.5\nad next close\n");
    ASSERT_EQ(result.status, 0) << result.message;
    // The pointer is used unchecked because the ad commands above have just succeeded, which they
    // do only on a backend that offers test controls.
    ads::AdNetworkControls& network = *ads::MobileAds::TestControls();
    const ads::AdUnitBehaviour unit = network.Unit("unit-1");
    EXPECT_FALSE(unit.fill);
    EXPECT_EQ(unit.errorMessage, "No fill");
    EXPECT_DOUBLE_EQ(unit.latency, 2.5);
    EXPECT_EQ(network.NextShow().outcome, ads::ShowOutcome::Close);
    EXPECT_EQ(Run("ad next maybe\n").status, 2);
    EXPECT_EQ(Run("ad unit unit-1 fail\n").status, 2);
}

/// A backend that serves real ads: it serves nothing here, and offers no test controls.
struct RealAdsBackend : EngineService, ads::AdsBackend {
    explicit RealAdsBackend(Engine& /*engine*/) {}
    void Initialize(std::function<void(const ads::InitializationStatus&)> /*onComplete*/) override {}
    void SetRequestConfiguration(ads::RequestConfiguration configuration) override {
        // Kept in a member because the getter returns a reference, which must stay valid after the
        // call.
        m_configuration = std::move(configuration);
    }
    [[nodiscard]] const ads::RequestConfiguration& GetRequestConfiguration() const override { return m_configuration; }
    void Register(const std::shared_ptr<ads::detail::AdSlot>& /*slot*/) override {}
    // Never calls the completion callback, so a load on this backend stays pending.
    void Load(const std::shared_ptr<ads::detail::AdSlot>& /*slot*/, LoadDone /*done*/) override {}
    void Show(const std::shared_ptr<ads::detail::AdSlot>& /*slot*/) override {}
    void Impress(const std::shared_ptr<ads::detail::AdSlot>& /*slot*/) override {}
    void Deliver(const std::shared_ptr<ads::detail::AdSlot>& /*slot*/, ads::detail::AdEvent /*event*/,
                 const ads::detail::AdEventArgs& /*args*/) override {}

private:
    ads::RequestConfiguration m_configuration;
};

TEST_F(DriverTest, AdCommandsFailOnABackendWithoutTestControls) {
    // The driver reaches ads through whatever backend is chosen here, so the factory has to be set
    // before the scripts run.
    ads::MobileAds::UseBackend([](Engine& e) -> ads::AdsBackend& { return e.Service<RealAdsBackend>(); });
    for (const char* line : {"ad unit unit-1 fill\n", "ad latency unit-1 1\n", "ad next watch\n"}) {
        const auto result = Run(std::string("run 0.1\n") + line);
        EXPECT_EQ(result.status, 1) << line;
        EXPECT_THAT(result.message, HasSubstr("line 2: "));
        EXPECT_THAT(result.message, HasSubstr("the ads backend serves real ads: it takes no test settings"));
    }
    EXPECT_EQ(Run("ad next maybe\n").status, 2);  // still checked before anything runs
    // The choice of backend outlasts this test's engine, so it is cleared for the tests that
    // follow. The checks above are all EXPECTs, which do not leave the test early, so this line is
    // reached even when one fails.
    ads::MobileAds::UseBackend(nullptr);
}

// Broken scene data has a status of its own, 3, distinct from a bad script or a failed
// expectation. The message joins the script line with the file and the path of the faulty value
// inside it.
TEST_F(DriverTest, BadGameDataMetWhileRunningEndsTheRun) {
    // Replaces the valid Game scene from SetUp; it takes effect because that scene has not been
    // loaded yet.
    assets.Write("Scenes/Game.json", R"({ "objects": [ { "name": 3 } ] })");
    const auto result = Run("scene load Game\nrun 1\n");
    EXPECT_EQ(result.status, 3);
    EXPECT_THAT(result.message, HasSubstr("line 1: scene load Game: bad game data"));
    EXPECT_THAT(result.message, HasSubstr("Game.json: /objects/0/name: expected a string, found 3"));
    EXPECT_EQ(engine->ActiveSceneName(), "Menu");  // the running scene stays
}

// With no handler set, a screenshot is only noted in the output and the script still succeeds.
// Names with a path separator, a leading dot or a second word, and a missing name, are refused
// with status 2 before anything plays.
TEST_F(DriverTest, ScreenshotNamesAPlainFileAndGoesToTheWindowWhenThereIsOne) {
    EXPECT_EQ(Run("screenshot menu-1\n").status, 0);
    EXPECT_THAT(out.str(), HasSubstr("screenshot menu-1: no window"));
    for (const char* bad : {"screenshot\n", "screenshot ../up\n", "screenshot .hidden\n", "screenshot a b\n"})
        EXPECT_EQ(Run(bad).status, 2) << bad;

    // Builds its own driver instead of using Run, since the handler has to be attached before the
    // script starts.
    std::istringstream in("screenshot first\nscreenshot second\n");
    app::Driver driver(*engine, kFrame, out);
    std::vector<std::string> names;
    driver.onScreenshot = [&](const std::string& name) {
        names.push_back(name);
        // An exception thrown by the handler must not escape the driver: it becomes status 1 with
        // the exception's text in the message. The name is recorded first, so both calls are still
        // seen.
        if (name == "second") throw std::runtime_error("cannot write second.png");
    };
    const auto result = driver.Run(in);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.message, HasSubstr("cannot write second.png"));
}

}  // namespace
// The language's table in docs/scenarios.md lists every command form the driver reads, and no other.
TEST(DriverCommands, AreTheFormsTheLanguagesTableLists) {
    // The folder comes from a string literal defined by the build and joined to the file name at
    // compile time, so the test does not depend on the working directory.
    std::ifstream docs(KIKO_DOCS_DIR "/scenarios.md");
    ASSERT_TRUE(docs) << "docs/scenarios.md is missing";
    std::set<std::string> documented;
    // Set at the header row of the command table; the first later line that does not start with a
    // bar ends the reading, so other tables in the document are ignored.
    bool inTable = false;
    for (std::string row; std::getline(docs, row);) {
        if (row.starts_with("| command |")) inTable = true;
        else if (inTable && !row.starts_with('|')) break;
        if (!inTable || row.starts_with("| command") || row.starts_with("|---")) continue;
        // The first cell: backticked forms, "\|" for a bar inside a form.
        std::string cell = row.substr(1, row.find(" | ") - 1);
        // Must come after the cell has been cut out: while bars inside a form are still escaped,
        // they cannot be mistaken for the end of the cell.
        for (std::size_t at; (at = cell.find("\\|")) != std::string::npos;) cell.replace(at, 2, "|");
        // A cell may hold several forms, each between a pair of backticks: "`a` / `b`" yields a
        // and b. Each search resumes just past the closing backtick, so the text between forms is
        // skipped.
        for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
            const std::size_t close = cell.find('`', open + 1);
            documented.insert(cell.substr(open + 1, close - open - 1));
            open = close + 1;
        }
    }
    std::set<std::string> read;
    // By hand: clang's tools do not take this library's split view of a string view.
    for (const auto& command : app::Driver::Commands()) {
        std::string_view forms = command.forms;
        // Cuts at each " / " and drops the form with its three-character separator. For "a / b /
        // c" the loop stores a and b and leaves c in the view.
        for (std::size_t at; (at = forms.find(" / ")) != std::string_view::npos; forms.remove_prefix(at + 3))
            read.emplace(forms.substr(0, at));
        // Stores what remains after the last separator, which is the whole string when a command
        // has a single form.
        read.emplace(forms);
    }
    // Tells a table that was not found, because its header changed, from one that merely lacks
    // some rows.
    EXPECT_FALSE(documented.empty());
    std::vector<std::string> onlyDocumented, onlyRead;
    // set_difference needs both inputs sorted, which std::set guarantees. It is run in each
    // direction so that a failure says which side has the extra form.
    std::ranges::set_difference(documented, read, std::back_inserter(onlyDocumented));
    std::ranges::set_difference(read, documented, std::back_inserter(onlyRead));
    EXPECT_THAT(onlyDocumented, ::testing::IsEmpty()) << "documented forms the driver does not read";
    EXPECT_THAT(onlyRead, ::testing::IsEmpty()) << "forms the driver reads that the table does not list";
}

}  // namespace kiko
