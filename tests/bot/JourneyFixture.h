#pragma once
// A journey of the built-in player over the shipped game on a fresh profile, in process, with the
// internet probe on a local server (so ads load and the pause menu's skip can be paid), and what
// it stored.

#include "app/LocalServer.h"
#include "TestEngine.h"

#include "app/Session.h"
#include "bot/Journey.h"
#include "bot/Player.h"
#include "platform/engine/PrefsStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace kiko::bot {

struct Played {
    int status = -1;
    std::string out;
    std::string err;
    std::string progress;  // the lines a terminal gets
    JourneyReport report;
    int coins = 0;
    int characters = 0;
    std::map<std::string, std::string> pending;  // "tROAS" sums by ad kind, as stored
};

class Journey : public ::testing::Test {
protected:
    // Plays on a fresh profile in `dir` for at most `seconds` of the real clock; `afterFrame`
    // (when set) runs after each frame, before the player looks.
    Played Play(PlayerSettings settings, double seconds, const std::function<void()>& afterFrame = {}) {
        // Offline, the probe asks a port where nothing listens.
        dir.Write("overlay/Resources/WebsiteSettingsData.json",
                  fmt::format(R"({{"websitesToPing": ["{}"]}})", offline ? "http://127.0.0.1:1/" : probe.Url()));
        app::Options options;
        options.assets = KIKO_ASSETS_DIR;
        options.overlays = {(dir.Path() / "overlay").string()};
        options.profile = (dir.Path() / "profile").string();
        options.quiet = true;
        options.seed = 1;
        app::Session session(options);
        Engine& engine = session.GetEngine();
        Player player(engine, std::move(settings));
        std::ostringstream out;
        std::ostringstream err;
        std::ostringstream progress;
        Played run;
        const auto frame = [&] {
            engine.Frame(session.FrameSeconds());
            if (afterFrame) afterFrame();
        };
        run.status = PlayJourney(engine, player, seconds, frame, out, err, &progress);
        run.out = out.str();
        run.progress = progress.str();
        run.err = err.str();
        run.report = player.Report();
        run.coins = PlayerPrefs::GetInt("Coins");
        for (int id = 0; id < 11; ++id) run.characters += PlayerPrefs::GetInt(fmt::format("UnlockPlayer{}", id)) == 1;
        for (const auto& [kind, revenue] : run.report.Revenue())
            run.pending[kind] = PlayerPrefs::GetString("tROAS" + kind, "0");
        return run;
    }

    test::TempDir dir;
    app::LocalServer probe{204};
    bool offline = false;  // the internet probe finds no connection
};

}  // namespace kiko::bot
