#include "app/Driver.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/TierBasedAdManager.h"
#include "platform/device/Device.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/ads/TestAdNetwork.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/engine/PrefsStore.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/ui/Button.h"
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

DriverResult Driver::Run(std::istream& script) {
    std::string text;
    int number = 0;
    while (std::getline(script, text)) {
        DriverResult result = RunLine(text, ++number);
        if (result.status != 0) return result;
    }
    return {};
}

DriverResult Driver::RunLine(std::string_view raw, int number) {
    Line line{raw, {}, number};
    // Words split at white space; double quotes group words, with \" and \\ inside them.
    std::size_t i = 0;
    while (i < raw.size()) {
        if (std::isspace(static_cast<unsigned char>(raw[i]))) {
            ++i;
            continue;
        }
        if (raw[i] == '#' && line.tokens.empty()) break;  // a comment line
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
    if (line.tokens.empty()) return {};
    DriverResult result = Execute(line);
    m_out.flush();
    if (result.status != 0) return result;
    return CheckData(line);
}

DriverResult Driver::CheckData(const Line& line) {
    const auto& errors = m_engine.DataErrors();
    if (errors.size() == m_dataErrorsSeen) return {};
    m_dataErrorsSeen = errors.size();
    return {3, fmt::format("line {}: {}: bad game data: {}", line.number, Trim(line.raw), errors.back())};
}

void Driver::Advance(double seconds) { m_engine.RunFor(seconds, m_frame); }

GameObject* Driver::Object(const std::string& path) const { return m_engine.FindPath(path); }

DriverResult Driver::Execute(const Line& line) {
    const auto& t = line.tokens;
    const std::string& command = t[0].text;
    const std::size_t n = t.size();

    if (command == "run") {
        if (n != 2) return Malformed(line, "expected: run SECONDS");
        auto seconds = Number<double>(t[1].text);
        if (!seconds || *seconds < 0 || !std::isfinite(*seconds)) return Malformed(line, "SECONDS must be a number >= 0");
        Advance(*seconds);
        return {};
    }
    if (command == "frames") {
        if (n != 2) return Malformed(line, "expected: frames N");
        auto frames = Number<int>(t[1].text);
        if (!frames || *frames < 0) return Malformed(line, "N must be a whole number >= 0");
        for (int f = 0; f < *frames; ++f) m_engine.Frame(m_frame);
        return {};
    }
    if (command == "timescale") {
        if (n == 1) {
            m_out << fmt::format("timescale {}\n", m_engine.GetClock().timeScale);
            return {};
        }
        auto scale = n == 2 ? Number<double>(t[1].text) : std::nullopt;
        if (!scale || *scale < 0 || !std::isfinite(*scale)) return Malformed(line, "expected: timescale [VALUE >= 0]");
        m_engine.SetTimeScale(*scale);
        return {};
    }
    if (command == "click") {
        if (n != 2) return Malformed(line, "expected: click PATH");
        GameObject* object = Object(t[1].text);
        if (!object) return Failed(line, "no such object");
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
        InputState& input = m_engine.Service<InputState>();
        const Vector2 position(*x, *y);
        if (phase == "down") input.TouchDown(0, position);
        else if (phase == "move") input.TouchMove(0, position);
        else input.TouchUp(0, position);
        m_engine.Frame(m_frame);
        return {};
    }
    if (command == "key") {
        const std::optional<KeyCode> key = n == 3 ? ParseEnum<KeyCode>(t[2].text) : std::nullopt;
        if (!key || (t[1].text != "down" && t[1].text != "up"))
            return Malformed(line, "expected: key down|up KEY (A..Z, Space, UpArrow, ...)");
        InputState& input = m_engine.Service<InputState>();
        if (t[1].text == "down") input.KeyDown(*key);
        else input.KeyUp(*key);
        return {};
    }
    if (command == "ad") {
        // The test ad network's behaviour: fill or fail a unit, its latency, how the next show ends.
        ads::TestAdNetwork& network = ads::TestAdNetwork::Current();
        const std::string what = n > 1 ? t[1].text : "";
        if (what == "unit" && n >= 4 && (t[3].text == "fill" || t[3].text == "fail")) {
            const bool fill = t[3].text == "fill";
            if (fill && n != 4) return Malformed(line, "expected: ad unit ID fill");
            if (!fill && n < 5) return Malformed(line, "expected: ad unit ID fail MESSAGE");
            network.SetUnitFill(t[2].text, fill, fill ? std::string{} : line.Rest(4));
            return {};
        }
        if (what == "next" && n == 3) {
            const std::optional<ads::ShowOutcome> outcome = ParseEnum<ads::ShowOutcome>(t[2].text);
            if (!outcome) return Malformed(line, "expected: ad next watch|close|fail");
            network.SetNextShowOutcome(*outcome);
            return {};
        }
        if (what == "latency" && n == 4) {
            auto seconds = Number<double>(t[3].text);
            if (!seconds || *seconds < 0 || !std::isfinite(*seconds))
                return Malformed(line, "SECONDS must be a number >= 0");
            network.SetUnitLatency(t[2].text, *seconds);
            return {};
        }
        return Malformed(line, "expected: ad unit ID fill|fail MESSAGE | ad next watch|close|fail | ad latency ID SECONDS");
    }
    if (command == "adstate") {
        // As game code asks for ads: the state first, then the controller reacts.
        const std::optional<AdConstants::States> state = n == 2 ? ParseEnum<AdConstants::States>(t[1].text) : std::nullopt;
        if (!state) return Malformed(line, "expected: adstate " + EnumMemberList<AdConstants::States>());
        AdController* controller = AdController::instance.Get();
        if (!controller) return Failed(line, "there is no ad controller");
        AdConstants::currentState = *state;
        m_engine.Guard([&] { controller->ChangeState(); });
        return {};
    }
    if (command == "app") {
        // The platform's app notifications: the player switching away and back, low memory.
        const std::string what = n > 1 ? t[1].text : "";
        if (what == "pause" && n == 2) m_engine.SetPaused(true);
        else if (what == "resume" && n == 2) m_engine.SetPaused(false);
        else if (what == "focus" && n == 3 && (t[2].text == "on" || t[2].text == "off")) m_engine.SetFocused(t[2].text == "on");
        else if (what == "lowmemory" && n == 2) m_engine.Guard([] { Application::RaiseLowMemory(); });
        else return Malformed(line, "expected: app pause|resume|focus on|off|lowmemory");
        return {};
    }
    if (command == "enter" || command == "goto") {
        if (n != 2) return Malformed(line, "expected: " + command + " PATH");
        GameObject* target = Object(t[1].text);
        if (!target) return Failed(line, "no such object");
        const ThirdPersonGameController* game = ThirdPersonGameController::Instance.Get();
        GameObject* heroine = game ? game->currentPlayer.Get() : nullptr;
        if (!heroine || !heroine->ActiveInHierarchy()) return Failed(line, "the heroine is not in play");
        if (command == "enter") {
            // Into the middle of the target's volume; the next physics steps report the entry.
            const Collider* volume = target->GetComponent<Collider>();
            const Vector3 centre = volume ? target->transform.TransformPoint(volume->center) : target->transform.Position();
            heroine->transform.SetPosition(centre);
            for (int i = 0; i < 3; ++i) m_engine.Frame(m_frame);
            return {};
        }
        auto* controller = heroine->GetComponent<ThirdPersonController>();
        if (!controller) return Failed(line, "the heroine has no controller");
        controller->SetDestination(target->transform.Position());
        constexpr double kPatience = 60;  // seconds of game clock
        const double until = m_engine.GetClock().realtime + kPatience;
        while (controller->HasDestination() && m_engine.GetClock().realtime < until) m_engine.Frame(m_frame);
        if (controller->HasDestination()) {
            controller->ClearDestination();
            return Failed(line, fmt::format("the heroine did not get there in {} s", kPatience));
        }
        return {};
    }
    if (command == "scene") {
        if (n != 3 || t[1].text != "load") return Malformed(line, "expected: scene load INDEX|NAME");
        auto index = Number<int>(t[2].text);
        const bool accepted = index ? m_engine.LoadScene(*index) : m_engine.LoadScene(t[2].text);
        if (!accepted) return Failed(line, "no such scene in the build list");
        m_engine.Frame(m_frame);  // the load happens at the end of a frame
        return {};
    }
    if (command == "prefs") {
        if (n < 5 || t[1].text != "set") return Malformed(line, "expected: prefs set KEY int|float|string VALUE");
        PrefsStore* prefs = m_engine.Prefs();
        if (!prefs) return Failed(line, "the game runs without a preference store");
        const std::string& key = t[2].text;
        const std::string& type = t[3].text;
        const std::string value = line.Rest(4);
        if (type == "int") {
            auto v = n == 5 ? Number<int>(value) : std::nullopt;
            if (!v) return Malformed(line, "VALUE must be a whole number");
            prefs->SetInt(key, *v);
        } else if (type == "float") {
            auto v = n == 5 ? Number<float>(value) : std::nullopt;
            if (!v) return Malformed(line, "VALUE must be a number");
            prefs->SetFloat(key, *v);
        } else if (type == "string") {
            prefs->SetString(key, value);
        } else {
            return Malformed(line, "the type must be int, float or string");
        }
        return {};
    }
    if (command == "screenshot") {
        const std::string name = n == 2 ? t[1].text : "";
        const bool plain = !name.empty() && name.front() != '.' && std::ranges::all_of(name, [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        });
        if (!plain) return Malformed(line, "expected: screenshot NAME (letters, digits, '-', '_' and '.')");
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

DriverResult Driver::Call(const Line& line) {
    const auto& t = line.tokens;
    if (t.size() < 3) return Malformed(line, "expected: call PATH Component.Method [ARG]");
    const std::string& target = t[2].text;
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        return Malformed(line, "expected Component.Method");
    const std::string type = target.substr(0, dot);
    const std::string method = target.substr(dot + 1);
    GameObject* object = Object(t[1].text);
    if (!object) return Failed(line, "no such object");
    Behaviour* component = nullptr;
    for (const auto& c : object->Components())
        if (c->Type().name == type) component = c.get();
    if (!component) return Failed(line, fmt::format("the object has no {}", type));
    const MethodInfo* info = component->Type().FindMethod(method);
    if (!info) return Failed(line, fmt::format("{} has no method {} callable by name", type, method));
    std::optional<MethodArg> arg = ParseMethodArg(info->arg, line.Rest(3));
    if (!arg) return Malformed(line, fmt::format("{}.{} takes {}", type, method,
                                                 info->arg == ArgKind::None ? "no argument" : "another argument"));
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

std::string Driver::LabelText(GameObject& object) const {
    if (const Text* text = object.GetComponent<Text>()) return text->text;
    return {};
}

void Driver::PrintTree(const GameObject& object, int depth) const {
    m_out << fmt::format("{:{}}{}{}\n", "", depth * 2, object.Name(), object.ActiveSelf() ? "" : " (inactive)");
    for (const auto& child : object.transform.Children()) PrintTree(*child, depth + 1);
}

DriverResult Driver::Print(const Line& line) {
    const auto& t = line.tokens;
    const std::string what = t.size() > 1 ? t[1].text : "";
    if (what == "log" && t.size() == 2) {
        for (const LogEntry& e : Log::Captured()) m_out << Log::Format(e) << '\n';
        return {};
    }
    if (what == "state" && t.size() == 2) {
        const Engine::Clock& c = m_engine.GetClock();
        m_out << fmt::format("scene {} {}, frame {}, time {:.3f}, real {:.3f}, timescale {}\n",
                             m_engine.ActiveSceneIndex(), m_engine.ActiveSceneName(), c.frameCount, c.time,
                             c.realtime, c.timeScale);
        for (const auto& root : m_engine.Roots()) PrintTree(*root, 1);
        return {};
    }
    if (what == "prefs" && t.size() == 3) {
        m_out << fmt::format("prefs {} = {}\n", t[2].text, PrefText(t[2].text));
        return {};
    }
    if (what == "events" && t.size() == 2) {
        for (const AnalyticsEvent& e : m_engine.Service<AnalyticsRecorder>().Events()) m_out << e.ToJsonLine() << '\n';
        return {};
    }
    if (what == "audio" && t.size() == 2) {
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
        return {};
    }
    if (what == "ads" && t.size() == 2) {
        PrintAds();
        return {};
    }
    if ((what == "text" || what == "active") && t.size() == 3) {
        GameObject* object = Object(t[2].text);
        if (!object) return Failed(line, "no such object");
        if (what == "text")
            m_out << fmt::format("text {} = {}\n", t[2].text, Quote(LabelText(*object)));
        else
            m_out << fmt::format("active {} = {}\n", t[2].text, object->ActiveInHierarchy());
        return {};
    }
    return Malformed(line, "expected: print log|state|audio|events|ads|prefs KEY|text PATH|active PATH");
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
    for (const ads::BannerViewInfo& view : ads::TestAdNetwork::Current().BannerViews())
        m_out << fmt::format("ads: banner view {} {} at {}: {}{}\n", view.adUnitId, view.size, EnumName(view.position),
                             view.loaded ? "loaded" : "not loaded", view.shown ? ", shown" : "");
    for (const ads::FullScreenAdInfo& ad : ads::TestAdNetwork::Current().FullScreenAds())
        m_out << fmt::format("ads: {} {}: {}{}\n", EnumName(ad.format), ad.adUnitId,
                             ad.loading ? "loading" : ad.loaded ? "loaded" : "not loaded", ad.onScreen ? ", on screen" : "");
}

DriverResult Driver::Expect(const Line& line) {
    const auto& t = line.tokens;
    const std::string what = t.size() > 1 ? t[1].text : "";
    if ((what == "log" || what == "nolog") && t.size() >= 3) {
        const std::string text = line.Rest(2);
        const bool found = Log::Contains(text);
        if (what == "log" && !found) return Failed(line, "no log line contains " + Quote(text));
        if (what == "nolog" && found) {
            for (const LogEntry& e : Log::Captured())
                if (e.text.find(text) != std::string::npos) return Failed(line, "logged: " + Log::Format(e));
        }
        return {};
    }
    if (what == "text" && t.size() >= 4) {
        GameObject* object = Object(t[2].text);
        if (!object) return Failed(line, "no such object");
        const std::string expected = line.Rest(3);
        const std::string found = LabelText(*object);
        if (found != expected) return Failed(line, "found " + Quote(found));
        return {};
    }
    if (what == "active" && t.size() == 4 && (t[3].text == "true" || t[3].text == "false")) {
        GameObject* object = Object(t[2].text);
        const bool expected = t[3].text == "true";
        if (!object) return expected ? Failed(line, "no such object") : DriverResult{};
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
        const auto& events = m_engine.Service<AnalyticsRecorder>().Events();
        for (const AnalyticsEvent& e : events) {
            if (e.name != t[2].text) continue;
            bool all = true;
            for (const auto& [key, value] : wanted) all = all && e.Text(key) == value;
            if (all) return {};
        }
        return Failed(line, fmt::format("no such event among {} sent", events.size()));
    }
    if (what == "prefs" && t.size() >= 4) {
        const std::string expected = line.Rest(3);
        const std::string found = PrefText(t[2].text);
        if (found != expected) return Failed(line, "found " + Quote(found));
        return {};
    }
    return Malformed(line,
                     "expected: expect log TEXT | nolog TEXT | text PATH TEXT | active PATH true|false | prefs KEY VALUE | "
                     "event NAME [KEY=VALUE...]");
}

}  // namespace kiko::app
