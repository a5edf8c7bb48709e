// The reminders of an absent player, through the menu scene's notification manager: scheduled
// on leaving, cancelled on return, delivered by the wall clock, kept through a killed program;
// and the tracking prompt's answer reported to analytics.

#include "MenuTest.h"

#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/sdk/tracking/TrackingPrompt.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

// POSIX leaves it to the program to declare this; it hands the test's own environment to the
// spawned program.
extern char** environ;

namespace kiko {
namespace {

using ::testing::ElementsAre;

// In seconds, the unit AdvanceWallClock takes.
constexpr double kHour = 3600;

class Reminders : public test::MenuTest {
protected:
    // Focus goes first and the pause follows; Return undoes them in reverse. The script of the
    // killed program below leaves in the same order.
    void Leave() {
        engine->SetFocused(false);
        engine->SetPaused(true);
    }
    void Return() {
        engine->SetPaused(false);
        engine->SetFocused(true);
    }
    // Keeps the list's order, so ElementsAre checks the order and the number of reminders as well
    // as their titles.
    [[nodiscard]] static std::vector<std::string> Titles(const std::vector<ScheduledNotification>& list) {
        std::vector<std::string> titles;
        for (const ScheduledNotification& entry : list) titles.push_back(entry.notification.title);
        return titles;
    }
    // Asked for at each call instead of being kept, because some tests drop the engine and start
    // another.
    [[nodiscard]] static LocalNotifications& Notifications() { return LocalNotifications::Current(); }
};

TEST_F(Reminders, LeavingAndReturningWithinAMinuteSchedulesThreeAndCancelsThemAll) {
    ToMainMenu();
    Leave();
    EXPECT_THAT(Titles(Notifications().Scheduled()), ElementsAre("Help!!!", "It`s date time.", "Feeling Hungry"));
    const ScheduledNotification& first = Notifications().Scheduled().front();
    EXPECT_EQ(first.notification.text, "Help! Kiko needs your help in her survival.");
    EXPECT_EQ(first.notification.intentData, "Opened from a reminder");
    // The wall clock has not moved since leaving, so the difference is the whole delay.
    EXPECT_EQ(first.fireTime - engine->Now(), std::chrono::hours(12));
    engine->AdvanceWallClock(50);
    Return();
    Seconds(1);
    EXPECT_TRUE(Notifications().Scheduled().empty());
    EXPECT_TRUE(Notifications().Delivered().empty());
    // Cancelling has to clear the stored rows too, or a later start could bring the reminders
    // back.
    EXPECT_EQ(engine->Prefs()->Rows("notifications").size(), 0u);
}

// The jump of 30 hours passes the reminders due after 12 and 24 hours. The third is still to come,
// so returning cancels one, which the log line confirms.
TEST_F(Reminders, LeavingForThirtyHoursDeliversTheTwelveAndTwentyFourHourOnesAndCancelsTheLast) {
    ToMainMenu();
    Leave();
    engine->AdvanceWallClock(30 * kHour);
    Return();
    EXPECT_THAT(Titles(Notifications().Delivered()), ElementsAre("Help!!!", "It`s date time."));
    EXPECT_TRUE(Notifications().Scheduled().empty());
    EXPECT_EQ(CountLogged("Notifications cancelled: 1"), 1);
}

TEST_F(Reminders, AReminderFallsDueWhileTheAppIsPausedAndIsDeliveredThen) {
    ToMainMenu();
    // Due in 2 seconds: 1.5 seconds into the pause nothing has been delivered, and after one more,
    // at 2.5, it has.
    Notifications().Send({"Soon", "In two seconds.", {}, {}, {}}, 2);
    engine->SetPaused(true);
    Seconds(1.5);
    EXPECT_TRUE(Notifications().Delivered().empty());
    Seconds(1);
    EXPECT_THAT(Titles(Notifications().Delivered()), ElementsAre("Soon"));
}

// Runs kiko with `args`; returns its process id (0 when it did not start).
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& log) {
    std::vector<std::string> argv{KIKO_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    // posix_spawn wants an array of char pointers ended by a null. They point into the strings of
    // `argv`, so that vector must not change from here on.
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added, so standard output is already the log file
    // when standard error is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KIKO_BIN, &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number on failure, and `pid` then has no defined value, hence
    // the 0.
    return spawned == 0 ? pid : 0;
}

// The reminder rows committed to the preference file, read as another process sees them.
int StoredReminders(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or the query fails, for instance before the table
    // exists. A caller can so tell "not readable yet" from an empty table.
    int rows = -1;
    // Read-only, so that looking early does not create the database in place of the program under
    // test.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Waits up to 100 ms for a writer's lock; after that the query fails and the result is -1,
        // which the polling loop takes as a reason to try again.
        sqlite3_busy_timeout(db, 100);
        sqlite3_exec(
            db, "SELECT count(*) FROM notifications",
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                // A value other than 0 would make sqlite3_exec stop with an error.
                return 0;
            },
            &rows, nullptr);
    }
    // SQLite usually hands out a handle even when opening fails, and it has to be closed all the
    // same; closing null does nothing.
    sqlite3_close(db);
    return rows;
}

TEST_F(Reminders, TheScheduleSurvivesTheProgramKilledWhileThePlayerIsAway) {
    // The spawned program works on this same profile, so the test's own engine lets go of it
    // first.
    engine.reset();
    // The script leaves the app as Leave does, and its last run is long so that the program is
    // still going when it is killed.
    const std::filesystem::path script = overlay.Write("away.kiko",
                                                       "ad unit kiko/app-open/tier-1 fail \"No fill.\"\n"
                                                       "ad unit kiko/app-open/tier-2 fail \"No fill.\"\n"
                                                       "ad unit kiko/app-open/tier-3 fail \"No fill.\"\n"
                                                       "run 3.5\n"
                                                       "app focus off\n"
                                                       "app pause\n"
                                                       "run 1000000\n");
    const pid_t pid = Spawn({"sim", "--quiet", "--profile", profile.Path().string(), script.string()},
                            overlay.Path() / "kiko.out");
    // Has to stop the test here: kill with process id 0 would send SIGKILL to the test's own
    // process group.
    ASSERT_NE(pid, 0);
    // The pause commits the schedule; the long run while away is where the program dies.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A result of -1 or a partial count keeps the loop going, for 60 seconds at most.
    while (StoredReminders(profile.Path() / "prefs.db") != 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // SIGKILL cannot be caught, so no clean-up at exit can write the schedule; what is found
    // afterwards was committed before.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // False if the program ended by itself before the kill; its output is then shown.
    ASSERT_TRUE(WIFSIGNALED(status)) << std::ifstream(overlay.Path() / "kiko.out").rdbuf();
    ASSERT_EQ(StoredReminders(profile.Path() / "prefs.db"), 3);

    // Thirty hours later the player starts the game again.
    StartEngine();
    // The menu scene is not loaded yet, so the two due reminders come from the stored schedule
    // alone. The third is cancelled once the menu is reached.
    engine->AdvanceWallClock(30 * kHour);
    EXPECT_THAT(Titles(Notifications().Delivered()), ElementsAre("Help!!!", "It`s date time."));
    EXPECT_THAT(Titles(Notifications().Scheduled()), ElementsAre("Feeling Hungry"));
    for (int tier = 1; tier <= 3; ++tier)
        Network().SetUnitFill("kiko/app-open/tier-" + std::to_string(tier), false, "No fill.");
    engine->LoadSceneNow(0);
    ToMainMenu();
    EXPECT_TRUE(Notifications().Scheduled().empty());
    engine.reset();
    // 0 and not -1: the table is still there and readable, but empty.
    EXPECT_EQ(StoredReminders(profile.Path() / "prefs.db"), 0);
}

TEST_F(Reminders, TheTrackingPromptsAnswerIsReportedUnderTheAppsVersion) {
    ToMainMenu();
    TrackingPrompt::Current().Answer("Authorized");
    const auto& events = engine->Service<AnalyticsRecorder>().Events();
    const auto sent = std::find_if(events.begin(), events.end(), [](const AnalyticsEvent& e) { return e.name == "AppTracking"; });
    // Must stop the test when nothing was found, as the lines below dereference the iterator.
    ASSERT_NE(sent, events.end());
    EXPECT_EQ(sent->sink, "engine");
    ASSERT_EQ(sent->parameters.size(), 1u);
    // The parameter's name is the app's version and its value is the answer.
    EXPECT_EQ(sent->Text(Application::version()), "Authorized");
}

TEST_F(Reminders, TheTrackingPromptsAnswerFromTheSettingsReachesTheHookOnce) {
    // The settings file has to be in the overlay before the engine starts, so the fixture's engine
    // is replaced by a new one.
    engine.reset();
    overlay.Write("Settings/TrackingPrompt.json", R"({"result": "Denied"})");
    StartEngine();
    for (int tier = 1; tier <= 3; ++tier)
        Network().SetUnitFill("kiko/app-open/tier-" + std::to_string(tier), false, "No fill.");
    engine->LoadSceneNow(0);
    ToMainMenu();
    Seconds(1);
    // Counts over the whole recording, after an extra second of play, so that a second report
    // would be noticed.
    int sent = 0;
    for (const AnalyticsEvent& e : engine->Service<AnalyticsRecorder>().Events())
        if (e.name == "AppTracking") {
            ++sent;
            EXPECT_EQ(e.Text(Application::version()), "Denied");
        }
    EXPECT_EQ(sent, 1);
}

}  // namespace
}  // namespace kiko
