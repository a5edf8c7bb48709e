// The start-up internet probe against servers of our own on 127.0.0.1.

#include "app/LocalServer.h"
#include "TestEngine.h"

#include "ads/AdConstants.h"
#include "ads/ConnectionManager.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace kiko {
namespace {

using namespace QuonInternetAvailability;
using ::testing::ElementsAre;
using app::ClosedPortUrl;
using app::LocalServer;

// Runs the internet probe against local servers that answer, fail or hang, and records each result
// it reports. A test calls Start() with its addresses, then Check(), then RunUntilAnswered(),
// which keeps frames going while the requests finish on other threads. The two static AdConstants
// flags outlast an engine, so they are cleared before and after each test.
class InternetProbe : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCapture();
        AdConstants::isInternetAvaialble = false;
        AdConstants::isInternetBeingChecked = false;
    }
    void TearDown() override {
        // The engine goes first, so that nothing it still runs can set the flags again after they
        // are cleared.
        engine.reset();
        AdConstants::isInternetAvaialble = false;
        AdConstants::isInternetBeingChecked = false;
    }
    void Start(const std::vector<std::string>& sites) {
        Json list = Json::array();
        for (const auto& s : sites) list.push_back(s);
        // Written before the engine starts, so that this list shadows the shipped one.
        overlay.Write("Resources/WebsiteSettingsData.json", Json{{"websitesToPing", list}}.dump());
        // Assigning alone would build the new engine before destroying the old one, and two would
        // exist for a moment.
        engine.reset();  // one engine at a time
        engine = std::make_unique<Engine>(EngineConfig{KIKO_ASSETS_DIR, {overlay.Path()}, {}, {}, {}});
    }
    void Check() {
        Network::IsAvailable([this](ConnectionResult r) { answers.push_back(r); });
    }
    // Runs frames, letting worker threads finish in between, until `answers` holds `n` entries
    // (or a generous bound is spent), then 250 more so that late answers would show.
    void RunUntilAnswered(std::size_t n) {
        // The bound is 6000 frames of at least 2 ms, so at least 12 seconds of real time, which
        // leaves room for a request to time out.
        for (int i = 0; i < 6000 && answers.size() < n; ++i) Frame();
        for (int i = 0; i < 250; ++i) Frame();
    }
    void Frame() {
        engine->Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Matches the start of the line only, because the address follows it and differs from run to
    // run.
    [[nodiscard]] static int Lines(std::string_view prefix) {
        int n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.text.starts_with(prefix);
        return n;
    }

    test::TempDir overlay;
    std::unique_ptr<Engine> engine;
    std::vector<ConnectionResult> answers;
};

TEST_F(InternetProbe, TheFirstWorkingAddressAnswersOnce) {
    LocalServer failing(500);
    LocalServer working(200, false, std::chrono::milliseconds(1000));  // so that the failure comes first
    Start({failing.Url(), working.Url()});
    Check();
    // The flag is up as soon as Check() returns, before any frame has run.
    EXPECT_TRUE(AdConstants::isInternetBeingChecked);
    RunUntilAnswered(1);
    EXPECT_THAT(answers, ElementsAre(ConnectionResult::Working));
    EXPECT_TRUE(AdConstants::isInternetAvaialble);
    EXPECT_FALSE(AdConstants::isInternetBeingChecked);
    // The failure was logged but gave no answer of its own, since another address was still
    // pending.
    EXPECT_EQ(Lines("=============== Failed Internet at "), 1);
    EXPECT_EQ(Lines("=============== Working Internet at "), 1);
    EXPECT_EQ(ConnectionManager::Instance().availableServers, 1);
}

TEST_F(InternetProbe, OfTwoWorkingAddressesOnlyTheFirstToFinishAnswers) {
    LocalServer a(200);
    LocalServer b(200);
    Start({a.Url(), b.Url()});
    Check();
    RunUntilAnswered(1);
    EXPECT_THAT(answers, ElementsAre(ConnectionResult::Working));
    // The second success is dropped without a log line, so one line here means one winner.
    EXPECT_EQ(Lines("=============== Working Internet at "), 1);
    EXPECT_EQ(Lines("=============== Failed Internet at "), 0);
}

TEST_F(InternetProbe, EveryAddressFailingAnswersOnceAfterTheLast) {
    LocalServer error(500);
    LocalServer hanging(200, true);  // held past the request's timeout
    // Three ways to fail: an error status, a refused connection and a timeout. The single answer
    // has to wait for the slowest, the hanging server.
    Start({error.Url(), ClosedPortUrl(), hanging.Url()});
    Check();
    RunUntilAnswered(1);
    EXPECT_THAT(answers, ElementsAre(ConnectionResult::CannotReachWebsite));
    EXPECT_EQ(Lines("=============== Failed Internet at "), 3);
    EXPECT_FALSE(AdConstants::isInternetAvaialble);
    EXPECT_FALSE(AdConstants::isInternetBeingChecked);
}

TEST_F(InternetProbe, AnEmptyListAnswersAtOnceAndASecondCallIsRefused) {
    Start({});
    Check();
    // No frame has run yet, so the answer came from within Check() itself.
    EXPECT_THAT(answers, ElementsAre(ConnectionResult::CannotReachWebsite));

    LocalServer working(200);
    Start({working.Url()});
    // The recorded answers belong to the test and survive a new engine, so the earlier one is
    // removed.
    answers.clear();
    Check();
    Check();  // while the first runs
    // The refusal comes at once, ahead of the first call's result, which is why it stands first in
    // the list below.
    EXPECT_THAT(answers, ElementsAre(ConnectionResult::NetorkCardDisabled));
    RunUntilAnswered(2);
    EXPECT_THAT(answers, ElementsAre(ConnectionResult::NetorkCardDisabled, ConnectionResult::Working));
    Check();  // after the internet was found
    EXPECT_EQ(answers.back(), ConnectionResult::NetorkCardDisabled);
}

}  // namespace
}  // namespace kiko
