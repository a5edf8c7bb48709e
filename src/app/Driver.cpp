// The scenario driver's commands. Sections, in order: words and lines (Run, Tokenize); paths
// (Object, Missing); the commands that act (Execute, Call, Drag); print; expect.

#include "app/Driver.h"

#include "app/ProcessMemory.h"
#include "app/Stop.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/TierBasedAdManager.h"
#include "platform/device/Device.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/sdk/tracking/TrackingPrompt.h"
#include "platform/engine/PrefsStore.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kiko::app {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

template <class N>
std::optional<N> Number(const std::string& text) {
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Quote(std::string_view text) { return fmt::format("\"{}\"", text); }

// The ranges of the driver's durations and counts: past them a run would never end or the
// clocks would overflow, so a value outside is a malformed line.
constexpr double kMaxSeconds = 1e7;
constexpr int kMaxCount = 1'000'000'000;
constexpr const char* kSecondsRange = "a number of seconds from 0 to 10000000";
constexpr const char* kCountRange = "a whole number from 0 to 1000000000";

std::optional<double> Seconds(const std::string& text) {
    const std::optional<double> seconds = Number<double>(text);
    if (!seconds || !(*seconds >= 0 && *seconds <= kMaxSeconds)) return std::nullopt;
    return seconds;
}

std::optional<int> Count(const std::string& text) {
    const std::optional<int> count = Number<int>(text);
    if (!count || *count < 0 || *count > kMaxCount) return std::nullopt;
    return count;
}

}  // namespace

std::string Driver::Line::Rest(std::size_t index) const {
    if (index >= tokens.size()) return {};
    if (index + 1 == tokens.size() && tokens[index].quoted) return tokens[index].text;
    return std::string(Trim(raw.substr(tokens[index].begin)));
}

DriverResult Driver::Malformed(const Line& line, std::string_view why) {
    return {2, fmt::format("line {}: {}: {}", line.number, Trim(line.raw), why)};
}

DriverResult Driver::Failed(const Line& line, std::string_view why) {
    return {1, fmt::format("line {}: {}: {}", line.number, Trim(line.raw), why)};
}

DriverResult Driver::Check(std::istream& script) {
    std::vector<Line> lines;
    return Read(script, lines);
}

DriverResult Driver::Read(std::istream& script, std::vector<Line>& lines) {
    std::string text;
    for (int number = 1; std::getline(script, text); ++number) {
        Line line;
        if (DriverResult result = Tokenize(text, number, line); result.status != 0) return result;
        if (!line.tokens.empty()) lines.push_back(std::move(line));
    }
    ThrowIfStopped();  // a stop signal interrupts reading the script
    m_dry = true;
    std::vector<std::size_t> open;  // the repeat lines whose end is still to come
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DriverResult result = PairBlocks(lines, i, open);
        if (result.status == 0) result = Execute(lines[i]);
        if (result.status == 2) {
            m_dry = false;
            return result;
        }
    }
    m_dry = false;
    if (!open.empty()) return Malformed(lines[open.back()], "this repeat has no end");
    return {};
}

DriverResult Driver::PairBlocks(std::vector<Line>& lines, std::size_t index, std::vector<std::size_t>& open) {
    const std::string& command = lines[index].tokens[0].text;
    if (command == "repeat") open.push_back(index);
    if (command != "end") return {};
    if (open.empty()) return Malformed(lines[index], "end without a repeat");
    lines[index].partner = open.back();
    lines[open.back()].partner = index;
    open.pop_back();
    return {};
}

DriverResult Driver::Run(std::istream& script) {
    std::vector<Line> lines;
    // Every line is checked before the first one runs.
    if (DriverResult result = Read(script, lines); result.status != 0) return result;
    struct Pass {
        std::size_t repeat;  // index of the repeat line
        int count;
        int done;  // passes finished
    };
    std::vector<Pass> passes;  // the repeat blocks being run, innermost last
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (keepGoing && !keepGoing()) return {1, fmt::format("the run was ended before line {}", line.number)};
        const std::string& command = line.tokens[0].text;
        if (command == "repeat") {
            const int count = Number<int>(line.tokens[1].text).value_or(0);
            if (count == 0) i = line.partner;
            else passes.push_back({i, count, 0});
            continue;
        }
        if (command == "end") {
            ThrowIfStopped();  // a block that runs no frame still stops
            Pass& pass = passes.back();
            if (++pass.done < pass.count) i = pass.repeat;
            else passes.pop_back();
            continue;
        }
        DriverResult result = Execute(line);
        m_out.flush();
        if (result.status == 0) result = CheckData(line);
        if (result.status == 0) continue;
        if (!passes.empty())
            result.message += fmt::format(" (pass {} of {} of the repeat on line {})", passes.back().done + 1,
                                          passes.back().count, lines[passes.back().repeat].number);
        return result;
    }
    return {};
}

DriverResult Driver::Tokenize(std::string_view raw, int number, Line& line) {
    line = Line{std::string(raw), {}, number};
    // Words split at white space; double quotes group words, with \" and \\ inside them; a word
    // that starts with # begins a comment to the end of the line.
    std::size_t i = 0;
    while (i < raw.size()) {
        if (std::isspace(static_cast<unsigned char>(raw[i]))) {
            ++i;
            continue;
        }
        if (raw[i] == '#') {
            line.raw.resize(i);
            break;
        }
        Token token{{}, i, raw[i] == '"'};
        if (token.quoted) {
            ++i;
            bool closed = false;
            while (i < raw.size()) {
                if (raw[i] == '\\' && i + 1 < raw.size()) {
                    token.text += raw[i + 1];
                    i += 2;
                } else if (raw[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    token.text += raw[i++];
                }
            }
            if (!closed) return Malformed(line, "unclosed quote");
        } else {
            while (i < raw.size() && !std::isspace(static_cast<unsigned char>(raw[i]))) token.text += raw[i++];
        }
        line.tokens.push_back(std::move(token));
    }
    return {};
}

DriverResult Driver::CheckData(const Line& line) {
    const auto& errors = m_engine.DataErrors();
    if (errors.size() == m_dataErrorsSeen) return {};
    m_dataErrorsSeen = errors.size();
    return {3, fmt::format("line {}: {}: bad game data: {}", line.number, Trim(line.raw), errors.back())};
}

void Driver::Frame() { StepFrame(m_engine, m_frame); }

GameObject* Driver::Object(const std::string& path) const {
    if (!path.starts_with('@')) return m_engine.FindPath(path);
    const std::size_t slash = path.find('/');
    const TypeInfoBase* type = FindComponentType(path.substr(1, slash == std::string::npos ? slash : slash - 1));
    if (!type) return nullptr;
    GameObject* holder = nullptr;
    m_engine.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy()) return true;
        for (const auto& c : object.Components())
            if (&c->Type() == type) holder = &object;
        return holder == nullptr;
    });
    if (!holder || slash == std::string::npos) return holder;
    Transform* below = holder->transform.Find(std::string_view(path).substr(slash + 1));
    return below ? &below->Owner() : nullptr;
}

std::string Driver::Missing(const std::string& path) {
    if (!path.starts_with('@')) return "no such object";
    const std::string type = path.substr(1, path.find('/') - 1);
    if (!FindComponentType(type)) return fmt::format("no component type {} is registered", type);
    return fmt::format("no such object (an active object holding a {}{})", type,
                       path.find('/') == std::string::npos ? "" : ", with that path below it");
}

DriverResult Driver::Execute(const Line& line) {
    const auto& t = line.tokens;
    const std::string& command = t[0].text;
    const std::size_t n = t.size();

    if (command == "run") {
        if (n != 2) return Malformed(line, "expected: run SECONDS");
        const auto seconds = Seconds(t[1].text);
        if (!seconds) return Malformed(line, fmt::format("SECONDS must be {}", kSecondsRange));
        if (!m_dry) RunFrames(m_engine, *seconds, m_frame);
        return {};
    }
    if (command == "repeat") {
        // The block up to the matching end runs N times; Run does the looping.
        const std::optional<int> count = n == 2 ? Count(t[1].text) : std::nullopt;
        if (!count) return Malformed(line, fmt::format("expected: repeat N ({}), the block closed by end", kCountRange));
        return {};
    }
    if (command == "end") {
        if (n != 1) return Malformed(line, "expected: end (closing a repeat block)");
        return {};
    }
    if (command == "frames") {
        if (n != 2) return Malformed(line, "expected: frames N");
        const auto frames = Count(t[1].text);
        if (!frames) return Malformed(line, fmt::format("N must be {}", kCountRange));
        for (int f = 0; f < *frames && !m_dry; ++f) Frame();
        return {};
    }
    if (command == "timescale") {
        if (n == 1) {
            if (m_dry) return {};
            m_out << fmt::format("timescale {} ({} stops held, {} when none)\n", m_engine.GetClock().timeScale,
                                 m_engine.TimeStops(), m_engine.BaseTimeScale());
            return {};
        }
        auto scale = n == 2 ? Number<double>(t[1].text) : std::nullopt;
        if (!scale || *scale < 0 || !std::isfinite(*scale)) return Malformed(line, "expected: timescale [VALUE >= 0]");
        if (!m_dry) m_engine.SetTimeScale(*scale);
        return {};
    }
    if (command == "click") {
        if (n != 2) return Malformed(line, "expected: click PATH");
        if (m_dry) return {};
        GameObject* object = Object(t[1].text);
        if (!object) return Failed(line, Missing(t[1].text));
        auto* button = object->GetComponent<Button>();
        if (!button) return Failed(line, "the object has no Button");
        bool clicked = false;
        m_engine.Guard([&] { clicked = button->Click(); });
        if (!clicked) return Failed(line, "the button is not interactable or not active");
        return {};
    }
    if (command == "call") return Call(line);
    if (command == "touch") {
        auto x = n == 4 ? Number<float>(t[2].text) : std::nullopt;
        auto y = n == 4 ? Number<float>(t[3].text) : std::nullopt;
        const std::string phase = n > 1 ? t[1].text : "";
        if (!x || !y || (phase != "down" && phase != "move" && phase != "up"))
            return Malformed(line, "expected: touch down|move|up X Y (screen pixels)");
        if (m_dry) return {};
        InputState& input = m_engine.Service<InputState>();
        const Vector2 position(*x, *y);
        if (phase == "down") input.TouchDown(0, position);
        else if (phase == "move") input.TouchMove(0, position);
        else input.TouchUp(0, position);
        Frame();
        return {};
    }
    if (command == "drag") return Drag(line);
    if (command == "key") {
        const std::optional<KeyCode> key = n == 3 ? ParseEnum<KeyCode>(t[2].text) : std::nullopt;
        if (!key || (t[1].text != "down" && t[1].text != "up"))
            return Malformed(line, "expected: key down|up KEY (A..Z, Space, UpArrow, ...)");
        if (m_dry) return {};
        InputState& input = m_engine.Service<InputState>();
        if (t[1].text == "down") input.KeyDown(*key);
        else input.KeyUp(*key);
        return {};
    }
    if (command == "ad") {
        // The test ad network's behaviour: fill or fail a unit, its latency, how the next show ends.
        const std::string what = n > 1 ? t[1].text : "";
        ads::AdNetworkControls* network = m_dry ? nullptr : ads::MobileAds::TestControls();
        if (!m_dry && !network) return Failed(line, "the ads backend serves real ads: it takes no test settings");
        if (what == "unit" && n >= 4 && (t[3].text == "fill" || t[3].text == "fail")) {
            const bool fill = t[3].text == "fill";
            if (fill && n != 4) return Malformed(line, "expected: ad unit ID fill");
            if (!fill && n < 5) return Malformed(line, "expected: ad unit ID fail MESSAGE");
            if (m_dry) return {};
            network->SetUnitFill(t[2].text, fill, fill ? std::string{} : line.Rest(4));
            return {};
        }
        if (what == "next" && n == 3) {
            const std::optional<ads::ShowOutcome> outcome = ParseEnum<ads::ShowOutcome>(t[2].text);
            if (!outcome) return Malformed(line, "expected: ad next watch|close|fail");
            if (m_dry) return {};
            network->SetNextShowOutcome(*outcome);
            return {};
        }
        if (what == "latency" && n == 4) {
            const auto seconds = Seconds(t[3].text);
            if (!seconds) return Malformed(line, fmt::format("SECONDS must be {}", kSecondsRange));
            if (m_dry) return {};
            network->SetUnitLatency(t[2].text, *seconds);
            return {};
        }
        return Malformed(line, "expected: ad unit ID fill|fail MESSAGE | ad next watch|close|fail | ad latency ID SECONDS");
    }
    if (command == "adstate") {
        // As game code asks for ads: the state first, then the controller reacts.
        const std::optional<AdConstants::States> state = n == 2 ? ParseEnum<AdConstants::States>(t[1].text) : std::nullopt;
        if (!state) return Malformed(line, "expected: adstate " + EnumMemberList<AdConstants::States>());
        if (m_dry) return {};
        AdController* controller = AdController::instance.Get();
        if (!controller) return Failed(line, "there is no ad controller");
        AdConstants::currentState = *state;
        m_engine.Guard([&] { controller->ChangeState(); });
        return {};
    }
    if (command == "app" && n > 1 && (t[1].text == "away" || t[1].text == "tracking")) return AppPlayer(line);
    if (command == "app") {
        // The platform's app notifications: the player switching away and back, low memory.
        const std::string what = n > 1 ? t[1].text : "";
        const bool known = ((what == "pause" || what == "resume" || what == "lowmemory") && n == 2) ||
                           (what == "focus" && n == 3 && (t[2].text == "on" || t[2].text == "off"));
        if (!known) return Malformed(line, "expected: app pause|resume|focus on|off|lowmemory|away SECONDS|tracking RESULT");
        if (m_dry) return {};
        if (what == "pause" || what == "resume") m_engine.SetPaused(what == "pause");
        else if (what == "focus") m_engine.SetFocused(t[2].text == "on");
        else m_engine.Guard([] { Application::RaiseLowMemory(); });
        return {};
    }
    if (command == "enter" || command == "goto") {
        if (n != 2) return Malformed(line, "expected: " + command + " PATH");
        if (m_dry) return {};
        GameObject* target = Object(t[1].text);
        if (!target) return Failed(line, Missing(t[1].text));
        const ThirdPersonGameController* game = ThirdPersonGameController::Instance.Get();
        GameObject* heroine = game ? game->currentPlayer.Get() : nullptr;
        if (!heroine || !heroine->ActiveInHierarchy()) return Failed(line, "the heroine is not in play");
        if (command == "enter") {
            // Into the middle of the target's volume; the next physics steps report the entry.
            const Collider* volume = target->GetComponent<Collider>();
            const Vector3 centre = volume ? target->transform.TransformPoint(volume->center) : target->transform.Position();
            heroine->transform.SetPosition(centre);
            for (int i = 0; i < 3; ++i) Frame();
            return {};
        }
        const Ref<ThirdPersonController> controller = heroine->GetComponent<ThirdPersonController>();
        if (!controller) return Failed(line, "the heroine has no controller");
        if (!Joystick::Active()) return Failed(line, "the heroine is held: no joystick on screen");
        if (!controller->SetDestination(target->transform.Position()))
            return Failed(line, "there is no way there on the navigation mesh");
        constexpr double kPatience = 60;  // seconds of game clock
        const double until = m_engine.GetClock().realtime + kPatience;
        // The walk also ends when the game takes her out of play on the way (a goal she reached).
        const auto walking = [&] { return controller && controller->IsActiveAndEnabled() && controller->HasDestination(); };
        while (walking() && m_engine.GetClock().realtime < until) Frame();
        if (walking()) {
            controller->ClearDestination();
            return Failed(line, fmt::format("the heroine did not get there in {} s", kPatience));
        }
        return {};
    }
    if (command == "scene") {
        if (n != 3 || t[1].text != "load") return Malformed(line, "expected: scene load INDEX|NAME");
        if (m_dry) return {};
        auto index = Number<int>(t[2].text);
        const bool accepted = index ? m_engine.LoadScene(*index) : m_engine.LoadScene(t[2].text);
        if (!accepted) return Failed(line, "no such scene in the build list");
        Frame();  // the load happens at the end of a frame
        return {};
    }
    if (command == "prefs") {
        if (n < 5 || t[1].text != "set") return Malformed(line, "expected: prefs set KEY int|float|string VALUE");
        const std::string& key = t[2].text;
        const std::string& type = t[3].text;
        const std::string value = line.Rest(4);
        const std::optional<int> whole = type == "int" && n == 5 ? Number<int>(value) : std::nullopt;
        const std::optional<float> real = type == "float" && n == 5 ? Number<float>(value) : std::nullopt;
        if (type == "int" && !whole) return Malformed(line, "VALUE must be a whole number");
        if (type == "float" && !real) return Malformed(line, "VALUE must be a number");
        if (type != "int" && type != "float" && type != "string")
            return Malformed(line, "the type must be int, float or string");
        if (m_dry) return {};
        PrefsStore* prefs = m_engine.Prefs();
        if (!prefs) return Failed(line, "the game runs without a preference store");
        if (whole) prefs->SetInt(key, *whole);
        else if (real) prefs->SetFloat(key, *real);
        else prefs->SetString(key, value);
        return {};
    }
    if (command == "screenshot") {
        const std::string name = n == 2 ? t[1].text : "";
        const bool plain = !name.empty() && name.front() != '.' && std::ranges::all_of(name, [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        });
        if (!plain) return Malformed(line, "expected: screenshot NAME (letters, digits, '-', '_' and '.')");
        if (m_dry) return {};
        if (!onScreenshot) {
            m_out << fmt::format("screenshot {}: no window\n", name);
            return {};
        }
        try {
            onScreenshot(name);
        } catch (const std::exception& e) {
            return Failed(line, e.what());
        }
        return {};
    }
    if (command == "print") return Print(line);
    if (command == "expect") return Expect(line);
    return Malformed(line, "unknown command");
}

DriverResult Driver::AppPlayer(const Line& line) {
    const auto& t = line.tokens;
    if (t[1].text == "tracking") {
        // The player's answer to the tracking prompt.
        if (t.size() != 3) return Malformed(line, "expected: app tracking RESULT");
        if (!m_dry) TrackingPrompt::Current().Answer(t[2].text);
        return {};
    }
    // The player leaves, the wall clock moves on while no frame runs, and the player returns.
    const auto seconds = t.size() == 3 ? Seconds(t[2].text) : std::nullopt;
    if (!seconds) return Malformed(line, fmt::format("expected: app away SECONDS ({})", kSecondsRange));
    if (m_dry) return {};
    if (m_engine.Paused(PauseReason::Player)) return Failed(line, "the player is away already (app resume first)");
    m_engine.SetFocused(false);
    m_engine.SetPaused(true);
    m_engine.AdvanceWallClock(*seconds);
    m_engine.SetPaused(false);
    m_engine.SetFocused(true);
    return {};
}

void Driver::PrintNotifications() const {
    const LocalNotifications& notifications = m_engine.Service<LocalNotifications>();
    m_out << fmt::format("notifications: {} scheduled, {} delivered\n", notifications.Scheduled().size(),
                         notifications.Delivered().size());
    const auto now = m_engine.Now();
    for (const ScheduledNotification& entry : notifications.Scheduled()) {
        const auto left = std::chrono::round<std::chrono::seconds>(entry.fireTime - now).count();
        m_out << fmt::format("  scheduled {} in {}:{:02}:{:02} \"{}\" \"{}\"\n", entry.id, left / 3600, left / 60 % 60,
                             left % 60, entry.notification.title, entry.notification.text);
    }
    for (const ScheduledNotification& entry : notifications.Delivered())
        m_out << fmt::format("  delivered {} \"{}\" \"{}\"\n", entry.id, entry.notification.title,
                             entry.notification.text);
}

void Driver::PrintMemory() const {
    const PrefsStore* prefs = m_engine.Prefs();
    const auto size = [](const std::filesystem::path& file) {
        std::error_code ec;
        const std::uintmax_t bytes = file.empty() ? 0 : std::filesystem::file_size(file, ec);
        return ec ? std::uintmax_t{0} : bytes;
    };
    // A file and the older one its rotation keeps.
    const auto rotated = [&](const std::filesystem::path& file) {
        return file.empty() ? std::uintmax_t{0} : size(file) + size(std::filesystem::path(file) += ".1");
    };
    std::filesystem::path wal = prefs ? prefs->File() : std::filesystem::path{};
    wal += "-wal";
    const std::filesystem::path& profile = m_engine.Config().profile;
    m_out << fmt::format("memory: rss {} KiB, log capture {} lines, analytics capture {} events, prefs.db {} bytes "
                         "and its log {} bytes, kiko.log {} bytes, analytics.jsonl {} bytes\n",
                         ResidentBytes() / 1024, Log::Captured().size(),
                         m_engine.Service<AnalyticsRecorder>().Events().size(), prefs ? size(prefs->File()) : 0,
                         prefs ? size(wal) : 0, profile.empty() ? 0 : rotated(profile / "kiko.log"),
                         profile.empty() ? 0 : rotated(profile / "analytics.jsonl"));
}

DriverResult Driver::Call(const Line& line) {
    const auto& t = line.tokens;
    if (t.size() < 3) return Malformed(line, "expected: call PATH Component.Method [ARG]");
    const std::string& target = t[2].text;
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        return Malformed(line, "expected Component.Method");
    const std::string type = target.substr(0, dot);
    const std::string method = target.substr(dot + 1);
    // The argument is checked against the method as its type declares it.
    const TypeInfoBase* described = FindComponentType(type);
    const MethodInfo* info = described ? described->FindMethod(method) : nullptr;
    std::optional<MethodArg> arg = info ? ParseMethodArg(info->arg, line.Rest(3)) : std::nullopt;
    if (info && !arg)
        return Malformed(line, fmt::format("{}.{} takes {}", type, method,
                                           info->arg == ArgKind::None ? "no argument" : "another argument"));
    if (m_dry) return {};
    GameObject* object = Object(t[1].text);
    if (!object) return Failed(line, Missing(t[1].text));
    Behaviour* component = nullptr;
    for (const auto& c : object->Components())
        if (c->Type().name == type) component = c.get();
    if (!component) return Failed(line, fmt::format("the object has no {}", type));
    if (!info) return Failed(line, fmt::format("{} has no method {} callable by name", type, method));
    m_engine.Guard([&] { info->call(*component, *arg); });
    return {};
}

std::string Driver::PrefText(const std::string& key) const {
    const PrefsStore* prefs = m_engine.Prefs();
    const auto value = prefs ? prefs->Get(key) : std::nullopt;
    if (!value) return "(none)";
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        *value);
}

const Text* Driver::Label(const GameObject& object) { return object.GetComponent<Text>(); }

DriverResult Driver::Drag(const Line& line) {
    const auto& t = line.tokens;
    float v[4] = {};
    double seconds = -1;
    bool numbers = t.size() == 6;
    for (std::size_t i = 0; i < 4 && numbers; ++i) {
        const auto number = Number<float>(t[i + 1].text);
        numbers = number.has_value();
        v[i] = number.value_or(0);
    }
    if (numbers) seconds = Seconds(t[5].text).value_or(-1);
    if (!numbers || !(seconds >= 0) || !std::isfinite(v[0] + v[1] + v[2] + v[3]))
        return Malformed(line, fmt::format("expected: drag X1 Y1 X2 Y2 SECONDS (screen pixels; {} of game time)",
                                           kSecondsRange));
    if (m_dry) return {};
    if (seconds > 0 && m_engine.GetClock().timeScale == 0) return Failed(line, "game time is stopped (timescale 0)");
    // Finger 0 down at the start, along the straight line by game time, up at the end.
    const Vector2 from(v[0], v[1]);
    const Vector2 to(v[2], v[3]);
    InputState& input = m_engine.Service<InputState>();
    input.TouchDown(0, from);
    Frame();
    const Engine::Clock& clock = m_engine.GetClock();
    const double start = clock.time;
    for (double done = 0; done < 1;) {
        // Where the finger is at the game time of the coming frame.
        const double next = clock.time + std::min(m_frame * clock.timeScale, clock.maximumDeltaTime);
        done = seconds > 0 ? std::min(1.0, (next - start) / seconds + 1e-9) : 1.0;
        input.TouchMove(0, from + (to - from) * static_cast<float>(done));
        Frame();
    }
    input.TouchUp(0, to);
    Frame();
    return {};
}

void Driver::PrintTree(const GameObject& object, int depth) const {
    m_out << fmt::format("{:{}}{}{}\n", "", depth * 2, object.Name(), object.ActiveSelf() ? "" : " (inactive)");
    for (const auto& child : object.transform.Children()) PrintTree(*child, depth + 1);
}

DriverResult Driver::Print(const Line& line) {
    const auto& t = line.tokens;
    const std::string what = t.size() > 1 ? t[1].text : "";
    const bool known = ((what == "log" || what == "state" || what == "events" || what == "audio" || what == "ads" ||
                         what == "notifications" || what == "memory") &&
                        t.size() == 2) ||
                       ((what == "prefs" || what == "text" || what == "value" || what == "active" || what == "find" ||
                         what == "calls") &&
                        t.size() == 3);
    if (!known)
        return Malformed(line, "expected: print log|state|audio|events|ads|notifications|memory|prefs KEY|text PATH|"
                               "value PATH|active PATH|find TYPE|calls PATH");
    if (m_dry) return {};
    if (what == "memory") {
        PrintMemory();
        return {};
    }
    if (what == "notifications") {
        PrintNotifications();
        return {};
    }
    if (what == "log") {
        Log::ForEach([this](const LogEntry& e) {
            m_out << Log::Format(e) << '\n';
            return true;
        });
        return {};
    }
    if (what == "state") {
        const Engine::Clock& c = m_engine.GetClock();
        m_out << fmt::format("scene {} {}, frame {}, time {:.3f}, real {:.3f}, timescale {}{}\n",
                             m_engine.ActiveSceneIndex(), m_engine.ActiveSceneName(), c.frameCount, c.time,
                             c.realtime, c.timeScale, m_engine.Paused() ? ", app paused" : "");
        for (const auto& root : m_engine.Roots()) PrintTree(*root, 1);
        return {};
    }
    if (what == "prefs") {
        m_out << fmt::format("prefs {} = {}\n", t[2].text, PrefText(t[2].text));
        return {};
    }
    if (what == "events") {
        bool any = false;
        m_engine.Service<AnalyticsRecorder>().ForEach([&](const AnalyticsEvent& e) {
            m_out << e.ToJsonLine() << '\n';
            return any = true;
        });
        if (!any) m_out << "events: none sent\n";
        return {};
    }
    if (what == "audio") {
        m_engine.ForEachObject([&](GameObject& object) {
            for (const AudioSource* source : object.GetComponents<AudioSource>()) {
                const std::string clip = source->clip ? source->clip.Path() : "(no clip)";
                if (source->IsPlaying())
                    m_out << fmt::format("audio {}: {} at {:.2f} of {:.2f} s, volume {}{}\n", object.Path(), clip,
                                         source->PlayPosition(), source->clip->length, source->volume,
                                         source->loop ? ", looping" : "");
                else
                    m_out << fmt::format("audio {}: {}, stopped\n", object.Path(), clip);
            }
            return true;
        });
        if (AudioOutput* output = m_engine.Service<Audio>().Output())
            m_out << fmt::format("audio output: {}, {} frames mixed\n", output->Describe(),
                                 output->GetMixer().FramesMixed());
        return {};
    }
    if (what == "ads") {
        PrintAds();
        return {};
    }
    if (what == "find") {
        // Every object holding a component of the type, active or not, in hierarchy order.
        const TypeInfoBase* type = FindComponentType(t[2].text);
        if (!type) return Failed(line, fmt::format("no component type {} is registered", t[2].text));
        bool any = false;
        m_engine.ForEachObject([&](GameObject& object) {
            for (const auto& c : object.Components()) {
                if (&c->Type() != type) continue;
                m_out << fmt::format("find {}: {} ({})\n", t[2].text, object.Path(),
                                     object.ActiveInHierarchy() ? "active" : "inactive");
                any = true;
                break;
            }
            return true;
        });
        if (!any) m_out << fmt::format("find {}: none\n", t[2].text);
        return {};
    }
    GameObject* object = Object(t[2].text);
    if (!object) return Failed(line, Missing(t[2].text));
    if (what == "text") {
        const Text* label = Label(*object);
        if (!label) return Failed(line, "the object has no Text label");
        m_out << fmt::format("text {} = {}\n", t[2].text, Quote(label->text));
    } else if (what == "value") {
        // A bar's reading: a slider's value, or an image's fill.
        if (const auto* slider = object->GetComponent<Slider>())
            m_out << fmt::format("value {} = {:.3f}\n", t[2].text, slider->value());
        else if (const auto* image = object->GetComponent<Image>())
            m_out << fmt::format("value {} = {:.3f}\n", t[2].text, image->fillAmount());
        else
            return Failed(line, "the object has no Slider or Image");
    } else if (what == "active") {
        m_out << fmt::format("active {} = {}\n", t[2].text, object->ActiveInHierarchy());
    } else {
        for (const auto& c : object->Components()) {
            std::string methods;
            for (const MethodInfo& m : c->Type().methods) {
                static constexpr const char* kArgs[] = {"", "bool", "int", "float", "string"};
                methods += fmt::format("{}{}({})", methods.empty() ? "" : ", ", m.name, kArgs[static_cast<int>(m.arg)]);
            }
            m_out << fmt::format("calls {} {}: {}\n", t[2].text, c->Type().name, methods.empty() ? "none" : methods);
        }
        if (object->Components().empty()) m_out << fmt::format("calls {}: no components\n", t[2].text);
    }
    return {};
}

void Driver::PrintAds() const {
    const AdController* c = AdController::instance.Get();
    if (!c) {
        m_out << "ads: no ad controller\n";
        return;
    }
    const auto loaded = [](const auto& ad) { return ad ? (ad->IsLoaded() ? "loaded" : "not loaded") : "none"; };
    const auto held = [](const auto& ad) { return ad ? "held" : "none"; };
    m_out << fmt::format("ads: canShowAds {}, internet {}, ads allowed {}, state {}\n", c->canShowAds,
                         AdConstants::GetInternetStatus(), AdConstants::shouldDisplayAds(),
                         EnumName(AdConstants::currentState));
    m_out << fmt::format("ads: static {} (requesting {}), interstitial {} (requesting {}), tier {}\n", loaded(c->staticAd),
                         c->isStaticAdBeingRequested, loaded(c->interstitialAd), c->isInterstitialAdBeingRequested,
                         TierBasedAdManager::instance ? TierBasedAdManager::instance->tierIndex : 1);
    m_out << fmt::format("ads: rewarded {} (requesting {}), rewarded interstitial {} (requesting {}), app open {} "
                         "(showing {})\n",
                         loaded(c->rewardedAd), c->isRewardedAdBeingRequested, held(c->rewardedInterstitialAd),
                         c->isRewardedInterstitialAdBeingRequested, held(c->openAd), c->isOpenAdBeingRequested);
    if (const AppOpenAdManager* open = AppOpenAdManager::instance.get())
        m_out << fmt::format("ads: app-open manager {} (showing {}), tier {}\n", held(open->ad), open->isShowingAd,
                             open->tierIndex);
    m_out << fmt::format("ads: banner {}, adaptive {}, native {}\n", held(c->bannerView), held(c->adaptiveBannerView),
                         held(c->nativeBannerView));
    const ads::AdNetworkControls* network = ads::MobileAds::TestControls();
    if (!network) return;
    for (const ads::BannerViewInfo& view : network->BannerViews())
        m_out << fmt::format("ads: banner view {} {} at {}: {}{}\n", view.adUnitId, view.size, EnumName(view.position),
                             view.loaded ? "loaded" : "not loaded", view.shown ? ", shown" : "");
    for (const ads::FullScreenAdInfo& ad : network->FullScreenAds())
        m_out << fmt::format("ads: {} {}: {}{}\n", EnumName(ad.format), ad.adUnitId,
                             ad.loading ? "loading" : ad.loaded ? "loaded" : "not loaded", ad.onScreen ? ", on screen" : "");
}

DriverResult Driver::Expect(const Line& line) {
    const auto& t = line.tokens;
    const std::string what = t.size() > 1 ? t[1].text : "";
    if ((what == "log" || what == "nolog") && t.size() >= 3) {
        if (m_dry) return {};
        const std::string text = line.Rest(2);
        std::optional<LogEntry> found;
        Log::ForEach([&](const LogEntry& e) {
            if (e.text.find(text) != std::string::npos) found = e;
            return !found;
        });
        if (what == "log" && !found) return Failed(line, "no log line contains " + Quote(text));
        if (what == "nolog" && found) return Failed(line, "logged: " + Log::Format(*found));
        return {};
    }
    if (what == "text" && t.size() >= 4) {
        if (m_dry) return {};
        GameObject* object = Object(t[2].text);
        if (!object) return Failed(line, Missing(t[2].text));
        const Text* label = Label(*object);
        if (!label) return Failed(line, "the object has no Text label");
        if (label->text != line.Rest(3)) return Failed(line, "found " + Quote(label->text));
        return {};
    }
    if (what == "timescale" && t.size() == 3) {
        // The pace in force: 0 while anything holds game time stopped.
        const auto scale = Number<double>(t[2].text);
        if (!scale || *scale < 0) return Malformed(line, "expected: expect timescale VALUE (>= 0)");
        if (m_dry) return {};
        const Engine::Clock& clock = m_engine.GetClock();
        if (std::abs(clock.timeScale - *scale) > 1e-9)
            return Failed(line, fmt::format("found {} ({} stops of game time held)", clock.timeScale, m_engine.TimeStops()));
        return {};
    }
    if (what == "active" && t.size() == 4 && (t[3].text == "true" || t[3].text == "false")) {
        if (m_dry) return {};
        GameObject* object = Object(t[2].text);
        const bool expected = t[3].text == "true";
        if (!object) return expected ? Failed(line, Missing(t[2].text)) : DriverResult{};
        if (object->ActiveInHierarchy() != expected)
            return Failed(line, fmt::format("found {}", object->ActiveInHierarchy()));
        return {};
    }
    if (what == "event" && t.size() >= 3) {
        // NAME, then KEY=VALUE pairs that the same event must carry.
        std::vector<std::pair<std::string, std::string>> wanted;
        for (std::size_t i = 3; i < t.size(); ++i) {
            const std::size_t eq = t[i].text.find('=');
            if (eq == std::string::npos || eq == 0) return Malformed(line, "expected KEY=VALUE after the event name");
            wanted.emplace_back(t[i].text.substr(0, eq), t[i].text.substr(eq + 1));
        }
        if (m_dry) return {};
        std::string named;  // the events of that name that were sent
        bool found = false;
        m_engine.Service<AnalyticsRecorder>().ForEach([&](const AnalyticsEvent& e) {
            if (e.name != t[2].text) return true;
            bool all = true;
            for (const auto& [key, value] : wanted) all = all && e.Text(key) == value;
            if (!all) named += (named.empty() ? "" : "; ") + e.ToJsonLine();
            return !(found = all);
        });
        if (found) return {};
        return Failed(line, fmt::format("no such event; {} events sent: {}", t[2].text, named.empty() ? "none" : named));
    }
    if (what == "prefs" && t.size() >= 4) {
        if (m_dry) return {};
        const std::string expected = line.Rest(3);
        const std::string found = PrefText(t[2].text);
        if (found != expected) return Failed(line, "found " + Quote(found));
        return {};
    }
    return Malformed(line,
                     "expected: expect log TEXT | nolog TEXT | text PATH TEXT | active PATH true|false | timescale VALUE | prefs KEY VALUE | "
                     "event NAME [KEY=VALUE...]");
}

}  // namespace kiko::app
