// The local-notification stand-in: its schedule in the preference file, read back by the next
// run, delivered by the wall clock, and damaged rows dropped.

#include "TestEngine.h"

#include "platform/engine/PrefsStore.h"
#include "platform/sdk/notifications/LocalNotifications.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace kiko {
namespace {

using ::testing::ElementsAre;

// Runs the game engine over a preference file in a temporary folder, so that a test can end one
// run and start the next on the same stored rows. Send puts a reminder in the schedule, the end of
// a frame commits it, and Restart begins an engine that reads it back; a change that must outlive
// the run needs a frame before Restart. Time is moved in frames, or in one jump while the engine
// is paused, to see when reminders pass from Scheduled to Delivered. Warnings are counted in the
// captured log, which is cleared wherever a count must start from zero.
class Notifications : public test::EngineTest {
protected:
    // The log is cleared before the engine starts, so a warning raised while the rows are read
    // still counts.
    void SetUp() override {
        Log::ClearCapture();
        Restart();
    }
    void Restart() { StartEngine(profile.Path() / "prefs.db"); }
    static LocalNotifications& Current() { return LocalNotifications::Current(); }
    [[nodiscard]] static std::vector<std::string> Titles(const std::vector<ScheduledNotification>& list) {
        std::vector<std::string> titles;
        for (const ScheduledNotification& entry : list) titles.push_back(entry.notification.title);
        return titles;
    }
    [[nodiscard]] static int Warnings(std::string_view part) {
        int n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.level == LogLevel::Warning && e.text.find(part) != std::string::npos;
        return n;
    }

    test::TempDir profile;
};

TEST_F(Notifications, TheScheduleIsCommittedWithThePreferencesAndReadBackByTheNextRun) {
    Current().Send({"Later", "In an hour.", "small", "large", "data"}, 3600);
    Current().Send({"Sooner", "In a minute.", {}, {}, {}}, 60);
    PlayerPrefs::SetInt("Coins", 5);
    Frames(1);  // the frame's end commits both
    EXPECT_FALSE(engine->Prefs()->HasPendingWrites());
    Restart();
    // Soonest first, not in the order sent: 60 s comes before 3600 s.
    ASSERT_THAT(Titles(Current().Scheduled()), ElementsAre("Sooner", "Later"));
    const ScheduledNotification later = Current().Scheduled()[1];
    EXPECT_EQ(later.notification.text, "In an hour.");
    EXPECT_EQ(later.notification.smallIcon, "small");
    EXPECT_EQ(later.notification.largeIcon, "large");
    EXPECT_EQ(later.notification.intentData, "data");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
    // New ids follow the stored ones.
    EXPECT_GT(Current().Send({"Third", "", {}, {}, {}}, 10), later.id);

    // The cancelling must reach the file as well; without the frame the next run could read the
    // old rows.
    Current().CancelAll();
    Frames(1);
    Restart();
    EXPECT_TRUE(Current().Scheduled().empty());
}

TEST_F(Notifications, TheWallClockDeliversWhileTheGameRunsAndOnTheReturnFromAway) {
    Current().Send({"First", "", {}, {}, {}}, 1);
    Current().Send({"Second", "", {}, {}, {}}, 100);
    Seconds(0.9);
    EXPECT_TRUE(Current().Delivered().empty());
    Seconds(0.2);
    EXPECT_THAT(Titles(Current().Delivered()), ElementsAre("First"));

    engine->SetPaused(true);
    // The clock passes Second's 100 s during the pause, yet its delivery waits for
    // SetPaused(false).
    engine->AdvanceWallClock(200);
    EXPECT_THAT(Titles(Current().Delivered()), ElementsAre("First"));
    engine->SetPaused(false);
    EXPECT_THAT(Titles(Current().Delivered()), ElementsAre("First", "Second"));
    EXPECT_TRUE(Current().Scheduled().empty());

    // Away for part of the wait: the rest is counted from the return.
    Current().Send({"Third", "", {}, {}, {}}, 100);
    engine->SetPaused(true);
    engine->AdvanceWallClock(60);
    engine->SetPaused(false);
    // 60 s away and 39 s of play make 99 of the 100 s; the 1.1 s below carry it past.
    Seconds(39);
    EXPECT_EQ(Current().Delivered().size(), 2u);
    Seconds(1.1);
    EXPECT_THAT(Titles(Current().Delivered()), ElementsAre("First", "Second", "Third"));
    Frames(1);
    Restart();
    EXPECT_TRUE(Current().Scheduled().empty());
    EXPECT_TRUE(Current().Delivered().empty());
}

TEST_F(Notifications, AnUnreadableStoredRowIsDroppedWithOneWarningAndTheRestKept) {
    Current().Send({"Kept", "", {}, {}, {}}, 3600);
    PrefsStore& store = *engine->Prefs();
    // Rows written straight to the store, past Send: text that is not JSON, a title that is a
    // number, and a key that is not an id.
    store.SetRow("notifications", "7", "{not json");
    store.SetRow("notifications", "8", R"({"title": 3})");
    store.SetRow("notifications", "zero", R"({"title": "a"})");
    // Times and ids past what the wall clock and the next ids can hold.
    const std::string fields = R"("title": "a", "text": "", "smallIcon": "", "largeIcon": "", "intentData": "")";
    store.SetRow("notifications", "9", "{" + fields + R"(, "fireAt": 9300000000000})");
    store.SetRow("notifications", "10", "{" + fields + R"(, "fireAt": -9300000000000})");
    store.SetRow("notifications", "11", "{" + fields + R"(, "fireAt": 18446744073709551615})");
    // This id is the largest signed 64-bit number, so no later id could follow it. The row is
    // otherwise well formed, and long overdue.
    store.SetRow("notifications", "9223372036854775807", "{" + fields + R"(, "fireAt": 1})");
    Frames(1);
    Restart();
    EXPECT_THAT(Titles(Current().Scheduled()), ElementsAre("Kept"));
    EXPECT_TRUE(Current().Delivered().empty());
    // One warning for each of the seven bad rows.
    EXPECT_EQ(Warnings("dropped unreadable stored reminder"), 7);
    EXPECT_EQ(Warnings("dropped unreadable stored reminder 7"), 1);
    // Commits the dropping of the rows, so the run after this one finds nothing to warn about.
    Frames(1);
    Log::ClearCapture();
    Restart();
    EXPECT_THAT(Titles(Current().Scheduled()), ElementsAre("Kept"));
    EXPECT_EQ(Warnings("dropped unreadable stored reminder"), 0);
}

TEST_F(Notifications, WhereNoDesktopServiceAnswersRemindersAreOnlyLoggedWithOneWarning) {
    // A session bus that nobody serves.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (profile.Path() / "no-bus").string()).c_str(), 1);
    unsetenv("DISPLAY");
    Current().ShowOnDesktop("kiko");
    // A delay of 0 is due at once. Two reminders go out, to show that the warning is not repeated
    // for the second.
    Current().Send({"One", "", {}, {}, {}}, 0);
    Current().Send({"Two", "", {}, {}, {}}, 0);
    Frames(2);
    EXPECT_THAT(Titles(Current().Delivered()), ElementsAre("One", "Two"));
    EXPECT_EQ(Warnings("reminders are only logged"), 1);
}

}  // namespace
}  // namespace kiko
