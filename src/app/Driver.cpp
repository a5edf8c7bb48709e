// The scenario driver's commands. Sections, in order: words and lines (Run, Tokenize); paths
// (Object, Missing); what print writes; the table of commands.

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
#include <unordered_map>

namespace kiko::app {
namespace {

// The result is a view into the caller's characters, so it must not outlive them; white space
// alone gives an empty view. The cast to unsigned char is needed because std::isspace is undefined
// for a negative char.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Reads the whole text or nothing: for "12x" the parse stops at the x, so the result is empty. An
// empty text, a leading space or plus sign and a value too large for N fail as well. For floating
// types std::from_chars also accepts "inf" and "nan", so a caller that needs a range has to refuse
// those itself.
template <class N>
std::optional<N> Number(const std::string& text) {
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Quotes inside the text are not escaped, so the result is for people to read and may not read
// back as one word.
std::string Quote(std::string_view text) { return fmt::format("\"{}\"", text); }

// The ranges of the driver's durations and counts: past them a run would never end or the
// clocks would overflow, so a value outside is a malformed line.
constexpr double kMaxSeconds = 1e7;
// Counters of type int run up to this value, which stays below the 32-bit maximum of 2147483647.
constexpr int kMaxCount = 1'000'000'000;
// Both texts spell the limits out by hand, so a change to kMaxSeconds or kMaxCount needs the same
// change here.
constexpr const char* kSecondsRange = "a number of seconds from 0 to 10000000";
constexpr const char* kCountRange = "a whole number from 0 to 1000000000";

// The range test is a negated "inside" because comparisons with NaN are false: "nan" fails it,
// where a test for "below 0 or above the limit" would let it through. "inf" fails at the upper
// limit. Both ends of the range are accepted.
std::optional<double> Seconds(const std::string& text) {
    const std::optional<double> seconds = Number<double>(text);
    if (!seconds || !(*seconds >= 0 && *seconds <= kMaxSeconds)) return std::nullopt;
    return seconds;
}

// Zero is a valid count: `frames 0` runs no frame and `repeat 0` skips its block. "2.5" is
// refused, because the integer parse stops at the point.
std::optional<int> Count(const std::string& text) {
    const std::optional<int> count = Number<int>(text);
    if (!count || *count < 0 || *count > kMaxCount) return std::nullopt;
    return count;
}

}  // namespace

// Gives the text from word `index` to the end of the line. A quoted word that is also the last
// comes back without its quotes; otherwise the raw characters are taken, with the spacing and any
// quotes between them. So `expect log a  b` looks for both spaces, and `expect log "a b"` looks
// for a b without quotes. An index past the last word gives an empty text, which is how an omitted
// ARG reads.
std::string Driver::Line::Rest(std::size_t index) const {
    if (index >= tokens.size()) return {};
    if (index + 1 == tokens.size() && tokens[index].quoted) return tokens[index].text;
    return std::string(Trim(raw.substr(tokens[index].begin)));
}

// Status 2 marks a line that could not be read. Failed gives 1 for a step that ran without
// success, CheckData gives 3 for bad game data, and 0 means carry on.
DriverResult Driver::Malformed(const Line& line, std::string_view why) {
    return {2, fmt::format("line {}: {}: {}", line.number, Trim(line.raw), why)};
}

DriverResult Driver::Failed(const Line& line, std::string_view why) {
    return {1, fmt::format("line {}: {}: {}", line.number, Trim(line.raw), why)};
}

// Reads a script just as Run does and then drops the lines with their steps, so nothing of the
// game is touched.
DriverResult Driver::Check(std::istream& script) {
    std::vector<Line> lines;
    return Read(script, lines);
}

// Works in two passes. The first splits the text into words and drops blank and comment lines,
// which still count towards the line numbers in messages. The second pairs the blocks and builds
// the steps; it needs the vector complete, because partners are stored as indices into it. The
// first problem found ends the reading.
DriverResult Driver::Read(std::istream& script, std::vector<Line>& lines) {
    std::string text;
    for (int number = 1; std::getline(script, text); ++number) {
        Line line;
        if (DriverResult result = Tokenize(text, number, line); result.status != 0) return result;
        if (!line.tokens.empty()) lines.push_back(std::move(line));
    }
    ThrowIfStopped();  // a stop signal interrupts reading the script
    std::vector<std::size_t> open;  // the repeat lines whose end is still to come
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DriverResult result = PairBlocks(lines, i, open);
        if (result.status == 0) result = ReadStep(lines[i]);
        if (result.status != 0) return result;
    }
    if (!open.empty()) return Malformed(lines[open.back()], "this repeat has no end");
    return {};
}

// Uses `open` as a stack, so an end closes the latest repeat still open. The partners are indices
// into `lines`, not line numbers: for repeat, run, end at indices 0, 1, 2, the repeat gets partner
// 2 and the end gets partner 0. Reading tokens[0] relies on Read having dropped lines without
// words.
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

// Runs the lines with `i` as a program counter: most lines call their step, while repeat and end
// move `i` and keep their state in `passes`. The first result with a status other than 0 ends the
// run and is returned.
DriverResult Driver::Run(std::istream& script) {
    std::vector<Line> lines;
    // Every line is checked before the first one runs.
    if (DriverResult result = Read(script, lines); result.status != 0) return result;
    // Made when a repeat line with a count above 0 is reached and removed when its last pass ends,
    // so nested blocks stack up in order.
    struct Pass {
        std::size_t repeat;  // index of the repeat line
        int count;
        int done;  // passes finished
    };
    std::vector<Pass> passes;  // the repeat blocks being run, innermost last
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Asked before each line, and again for the lines of a block on each pass. The number in
        // the message is that of the line that did not run.
        if (keepGoing && !keepGoing()) return {1, fmt::format("the run was ended before line {}", line.number)};
        const std::string& command = line.tokens[0].text;
        if (command == "repeat") {
            // Reading has already refused a repeat without a valid count, so tokens[1] is there
            // and parses.
            const int count = Number<int>(line.tokens[1].text).value_or(0);
            // A count of 0 moves to the matching end, and the loop's ++i then steps past it. That
            // end is never executed, which matters because no Pass was pushed for it.
            if (count == 0) i = line.partner;
            else passes.push_back({i, count, 0});
            continue;
        }
        if (command == "end") {
            ThrowIfStopped();  // a block that runs no frame still stops
            // There is a Pass to take here, since an end is reached only by way of its repeat,
            // which pushed one.
            Pass& pass = passes.back();
            // Going back to the repeat's index lets the loop's ++i land on the first line of the
            // block, so the repeat itself is not run again and pushes no second Pass. With a count
            // of 3, `done` becomes 1 and 2 and jumps back, then becomes 3 and the Pass is removed.
            if (++pass.done < pass.count) i = pass.repeat;
            else passes.pop_back();
            continue;
        }
        // Commands other than repeat and end, both dealt with above, leave a step when they are
        // read, so there is one to call.
        DriverResult result = line.step(*this, line);
        // Flushing after each step puts its output out before a failure is returned or the next
        // step begins.
        m_out.flush();
        // A step's own failure takes precedence; bad game data is looked for after a step that
        // succeeded.
        if (result.status == 0) result = CheckData(line);
        if (result.status == 0) continue;
        // Names the innermost block. `done` counts finished passes, so the one in progress is done
        // + 1: a failure after one finished pass of 5 reads "pass 2 of 5".
        if (!passes.empty())
            result.message += fmt::format(" (pass {} of {} of the repeat on line {})", passes.back().done + 1,
                                          passes.back().count, lines[passes.back().repeat].number);
        return result;
    }
    return {};
}

DriverResult Driver::Tokenize(std::string_view raw, int number, Line& line) {
    line = Line{};
    // The text and number are stored before any scanning, because Malformed quotes both if a quote
    // turns out to be unclosed.
    line.raw = std::string(raw);
    line.number = number;
    // Words split at white space; double quotes group words, with \" and \\ inside them; a word
    // that starts with # begins a comment to the end of the line.
    std::size_t i = 0;
    while (i < raw.size()) {
        if (std::isspace(static_cast<unsigned char>(raw[i]))) {
            ++i;
            continue;
        }
        if (raw[i] == '#') {
            // Cutting the stored line here keeps the comment out of Rest and out of messages.
            // Offsets of earlier words stay valid. The test is made at the start of a word, so
            // `a#b` remains one word.
            line.raw.resize(i);
            break;
        }
        // `begin` is the offset of the opening quote for a quoted word, so a raw slice taken from
        // it by Rest includes that quote.
        Token token{{}, i, raw[i] == '"'};
        // Quotes group only when they open a word. `KEY="a b"` therefore splits into two words,
        // `KEY="a` and `b"`, while `"KEY=a b"` is one.
        if (token.quoted) {
            ++i;
            bool closed = false;
            while (i < raw.size()) {
                // A backslash takes the next character as it stands, whatever it is, so \n gives
                // the letter n. One at the very end of the line has nothing to escape and is added
                // as text.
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
        // A pair of quotes with nothing between them still makes a word, an empty one, which is
        // how a script passes an empty value.
        line.tokens.push_back(std::move(token));
    }
    return {};
}

// Compares the length of the engine's error list with the length at the last check, so an error
// already reported does not fail later lines. When one step adds several, the message shows the
// last and all of them count as seen.
DriverResult Driver::CheckData(const Line& line) {
    const auto& errors = m_engine.DataErrors();
    if (errors.size() == m_dataErrorsSeen) return {};
    m_dataErrorsSeen = errors.size();
    return {3, fmt::format("line {}: {}: bad game data: {}", line.number, Trim(line.raw), errors.back())};
}

// Advances the game by one frame of the driver's fixed length m_frame, the same length `run` hands
// to RunFrames.
void Driver::Frame() { StepFrame(m_engine, m_frame); }

// Resolves the PATH word of a command. A plain path goes to the engine. "@Type" gives the first
// active object, in ForEachObject's order, that holds a component of that type, and "@Type/a/b"
// goes on from that object to the path below it. Null covers an unknown type as well as a missing
// object; Missing works out which it was for the message.
GameObject* Driver::Object(const std::string& path) const {
    if (!path.starts_with('@')) return m_engine.FindPath(path);
    const std::size_t slash = path.find('/');
    // Takes the name between the @ and the slash. For "@Button/Label" the slash is at 7, so 6
    // characters from index 1 give "Button"; without a slash, npos takes the rest of the text.
    const TypeInfoBase* type = FindComponentType(path.substr(1, slash == std::string::npos ? slash : slash - 1));
    if (!type) return nullptr;
    GameObject* holder = nullptr;
    // The callback returns true to go on and false to stop. An inactive object is passed over
    // without ending the search.
    m_engine.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy()) return true;
        for (const auto& c : object.Components())
            if (&c->Type() == type) holder = &object;
        return holder == nullptr;
    });
    if (!holder || slash == std::string::npos) return holder;
    // Just the first holder is tried: if the path is not below it, the result is null even when
    // another object of that type has such a child.
    Transform* below = holder->transform.Find(std::string_view(path).substr(slash + 1));
    return below ? &below->Owner() : nullptr;
}

// Explains a null from Object and must follow the same path rules: the plain form, then a type
// that is not registered, then a type that is registered but was not found on an active object or
// lacks the path below.
std::string Driver::Missing(const std::string& path) {
    if (!path.starts_with('@')) return "no such object";
    // Without a slash, npos - 1 is still far longer than the text, so substr takes everything
    // after the @.
    const std::string type = path.substr(1, path.find('/') - 1);
    if (!FindComponentType(type)) return fmt::format("no component type {} is registered", type);
    return fmt::format("no such object (an active object holding a {}{})", type,
                       path.find('/') == std::string::npos ? "" : ", with that path below it");
}

void Driver::PrintNotifications() const {
    const LocalNotifications& notifications = m_engine.Service<LocalNotifications>();
    m_out << fmt::format("notifications: {} scheduled, {} delivered\n", notifications.Scheduled().size(),
                         notifications.Delivered().size());
    const auto now = m_engine.Now();
    for (const ScheduledNotification& entry : notifications.Scheduled()) {
        // Time left is rounded to whole seconds and split by integer division: 3725 s gives 3725 /
        // 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as 1:02:05. Hours do not wrap at a day,
        // so 90000 s shows as 25:00:00.
        const auto left = std::chrono::round<std::chrono::seconds>(entry.fireTime - now).count();
        m_out << fmt::format("  scheduled {} in {}:{:02}:{:02} \"{}\" \"{}\"\n", entry.id, left / 3600, left / 60 % 60,
                             left % 60, entry.notification.title, entry.notification.text);
    }
    for (const ScheduledNotification& entry : notifications.Delivered())
        m_out << fmt::format("  delivered {} \"{}\" \"{}\"\n", entry.id, entry.notification.title,
                             entry.notification.text);
}

// Prints one line with the process size, the lengths of the in-memory captures and the sizes of
// the files on disk, so that growth over a long script shows when two prints are compared. A part
// that is absent counts as 0.
void Driver::PrintMemory() const {
    const PrefsStore* prefs = m_engine.Prefs();
    // The error_code form of file_size reports a missing file without throwing, and such a file
    // counts as 0 bytes. An empty path is not looked up at all.
    const auto size = [](const std::filesystem::path& file) {
        std::error_code ec;
        const std::uintmax_t bytes = file.empty() ? 0 : std::filesystem::file_size(file, ec);
        return ec ? std::uintmax_t{0} : bytes;
    };
    // A file and the older one its rotation keeps.
    const auto rotated = [&](const std::filesystem::path& file) {
        // += adds to the name itself, making "kiko.log.1" from "kiko.log"; /= would instead look
        // for ".1" inside a folder called kiko.log.
        return file.empty() ? std::uintmax_t{0} : size(file) + size(std::filesystem::path(file) += ".1");
    };
    std::filesystem::path wal = prefs ? prefs->File() : std::filesystem::path{};
    // The log sits beside the store under the same name with "-wal" added. Without a store this
    // leaves the bare suffix, which is why its size is asked for below only when `prefs` is set.
    wal += "-wal";
    const std::filesystem::path& profile = m_engine.Config().profile;
    m_out << fmt::format("memory: rss {} KiB, log capture {} lines, analytics capture {} events, prefs.db {} bytes "
                         "and its log {} bytes, kiko.log {} bytes, analytics.jsonl {} bytes\n",
                         ResidentBytes() / 1024, Log::Captured().size(),
                         m_engine.Service<AnalyticsRecorder>().Events().size(), prefs ? size(prefs->File()) : 0,
                         prefs ? size(wal) : 0, profile.empty() ? 0 : rotated(profile / "kiko.log"),
                         profile.empty() ? 0 : rotated(profile / "analytics.jsonl"));
}

// Turns the stored value into plain text whatever its type, as `print prefs` and `expect prefs`
// need. A missing key and a missing store both read "(none)", so `expect prefs KEY (none)` checks
// that nothing is stored; a stored string with that very text would look the same.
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

// Null when the object has no Text; `print text` and `expect text` turn that into a failed line.
const Text* Driver::Label(const GameObject& object) { return object.GetComponent<Text>(); }

// Writes the object and then its children, parents first. An empty string padded to depth * 2
// makes the indentation, so depth 1 gives two spaces. The mark comes from ActiveSelf: a child that
// is on under a parent that is off carries no mark of its own.
void Driver::PrintTree(const GameObject& object, int depth) const {
    m_out << fmt::format("{:{}}{}{}\n", "", depth * 2, object.Name(), object.ActiveSelf() ? "" : " (inactive)");
    for (const auto& child : object.transform.Children()) PrintTree(*child, depth + 1);
}

// Writes one line for each source, so an object with two sources appears twice. The output line is
// left out when the audio service has no output.
void Driver::PrintAudio() const {
    m_engine.ForEachObject([&](GameObject& object) {
        for (const AudioSource* source : object.GetComponents<AudioSource>()) {
            const std::string clip = source->clip ? source->clip.Path() : "(no clip)";
            // This branch reads the clip's length and so counts on a playing source having a clip;
            // the stopped branch needs only the name worked out above.
            if (source->IsPlaying())
                m_out << fmt::format("audio {}: {} at {:.2f} of {:.2f} s, volume {}{}\n", object.Path(), clip,
                                     source->PlayPosition(), source->clip->length, source->volume,
                                     source->loop ? ", looping" : "");
            else m_out << fmt::format("audio {}: {}, stopped\n", object.Path(), clip);
        }
        return true;
    });
    if (AudioOutput* output = m_engine.Service<Audio>().Output())
        m_out << fmt::format("audio output: {}, {} frames mixed\n", output->Describe(),
                             output->GetMixer().FramesMixed());
}

// Reports the ad state in layers: the controller and its ads, the app-open manager, then the test
// network's own view of banners and full-screen ads. Without a controller it stops after one line,
// so the later layers are not shown either.
void Driver::PrintAds() const {
    const AdController* c = AdController::instance.Get();
    if (!c) {
        m_out << "ads: no ad controller\n";
        return;
    }
    // `loaded` tells three cases apart, no object, an object not ready and a ready one; `held`
    // tells only whether there is an object.
    const auto loaded = [](const auto& ad) { return ad ? (ad->IsLoaded() ? "loaded" : "not loaded") : "none"; };
    const auto held = [](const auto& ad) { return ad ? "held" : "none"; };
    m_out << fmt::format("ads: canShowAds {}, internet {}, ads allowed {}, state {}\n", c->canShowAds,
                         AdConstants::GetInternetStatus(), AdConstants::shouldDisplayAds(),
                         EnumName(AdConstants::currentState));
    // The tier shown is 1 when there is no tier manager to ask.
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
    // A backend without test controls ends the report here quietly, whereas the `ad` commands fail
    // their line in that case.
    const ads::AdNetworkControls* network = ads::MobileAds::TestControls();
    if (!network) return;
    for (const ads::BannerViewInfo& view : network->BannerViews())
        m_out << fmt::format("ads: banner view {} {} at {}: {}{}\n", view.adUnitId, view.size, EnumName(view.position),
                             view.loaded ? "loaded" : "not loaded", view.shown ? ", shown" : "");
    // Loading is tested before loaded, so an ad that has both flags set is shown as loading.
    for (const ads::FullScreenAdInfo& ad : network->FullScreenAds())
        m_out << fmt::format("ads: {} {}: {}{}\n", EnumName(ad.format), ad.adUnitId,
                             ad.loading ? "loading" : ad.loaded ? "loaded" : "not loaded", ad.onScreen ? ", on screen" : "");
}

// The commands. Each reads its words when the script is checked and leaves a step that runs
// them; the usage messages of the commands that share a first word name all of its forms.
namespace {

// These usage texts are written by hand and serve both the readers below and the kGroups fallback.
// A new form of a command has to be added here too, or the messages will not mention it.
constexpr std::string_view kAdUsage =
    "expected: ad unit ID fill|fail MESSAGE | ad next watch|close|fail | ad latency ID SECONDS";
constexpr std::string_view kNoAdNetwork = "the ads backend serves real ads: it takes no test settings";
constexpr std::string_view kAppUsage = "expected: app pause|resume|focus on|off|lowmemory|away SECONDS|tracking RESULT";
constexpr std::string_view kPrintUsage =
    "expected: print log|state|audio|events|ads|notifications|memory|prefs KEY|text PATH|value PATH|active PATH|"
    "find TYPE|calls PATH";
constexpr std::string_view kExpectUsage =
    "expected: expect log TEXT | nolog TEXT | text PATH TEXT | active PATH true|false | timescale VALUE | prefs KEY "
    "VALUE | event NAME [KEY=VALUE...]";

// The first words that only begin commands, with the message for a line that matches none of them.
constexpr std::pair<std::string_view, std::string_view> kGroups[] = {
    {"ad", kAdUsage}, {"app", kAppUsage}, {"print", kPrintUsage}, {"expect", kExpectUsage}};

}  // namespace

// Each entry's reader checks the words and leaves a step that does the work later, so a mistake in
// the last line is found before the first one runs. Values parsed while reading are copied into
// the step. Other words are taken from the Line passed in at run time, and a step must keep no
// reference to the reader's local variables.
std::span<const Driver::Command> Driver::Commands() {
    using L = const Line&;
    // A command of `words` words and nothing after them: a print that only writes.
    static const auto printing = [](L line, Step& step, std::size_t words, auto print) -> DriverResult {
        // `words` counts the whole line, the command's own words included: 2 for `print log` and 3
        // for `print prefs KEY`.
        if (line.tokens.size() != words) return Malformed(line, kPrintUsage);
        step = [print](Driver& d, L l) -> DriverResult { return print(d, l); };
        return {};
    };
    // `print what PATH`: the object at PATH, found when the line runs.
    static const auto printingObject = [](L line, Step& step, auto print) -> DriverResult {
        if (line.tokens.size() != 3) return Malformed(line, kPrintUsage);
        step = [print](Driver& d, L l) -> DriverResult {
            // The lookup waits until the line runs because earlier lines may create, remove or
            // switch objects. An object that is missing is therefore a failed line, not a
            // malformed one.
            GameObject* object = d.Object(l.tokens[2].text);
            if (!object) return Failed(l, Missing(l.tokens[2].text));
            return print(d, l, *object);
        };
        return {};
    };

    // The first column is what ReadStep matches, and a bar in its last word lists alternatives.
    // The table is static because ReadStep keeps pointers to its entries.
    static const Command commands[] = {
        {"run", "run SECONDS",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 2) return Malformed(line, "expected: run SECONDS");
             const auto seconds = Seconds(line.tokens[1].text);
             if (!seconds) return Malformed(line, fmt::format("SECONDS must be {}", kSecondsRange));
             // The number of frames follows from the duration and the driver's frame length;
             // `frames N` gives it directly instead.
             step = [s = *seconds](Driver& d, L) -> DriverResult {
                 RunFrames(d.m_engine, s, d.m_frame);
                 return {};
             };
             return {};
         }},
        {"frames", "frames N",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 2) return Malformed(line, "expected: frames N");
             const auto frames = Count(line.tokens[1].text);
             if (!frames) return Malformed(line, fmt::format("N must be {}", kCountRange));
             step = [n = *frames](Driver& d, L) -> DriverResult {
                 for (int f = 0; f < n; ++f) d.Frame();
                 return {};
             };
             return {};
         }},
        // The block up to the matching end runs N times; Run does the looping.
        {"repeat", "repeat N",
         [](L line, Step&) -> DriverResult {
             // No step is left, as Run handles repeat itself. The size is tested first so that a
             // bare `repeat` does not read a second word that is not there.
             const std::optional<int> count = line.tokens.size() == 2 ? Count(line.tokens[1].text) : std::nullopt;
             if (!count)
                 return Malformed(line, fmt::format("expected: repeat N ({}), the block closed by end", kCountRange));
             return {};
         }},
        {"end", "end",
         [](L line, Step&) -> DriverResult {
             if (line.tokens.size() != 1) return Malformed(line, "expected: end (closing a repeat block)");
             return {};
         }},
        {"timescale", "timescale [VALUE]",
         [](L line, Step& step) -> DriverResult {
             const std::size_t n = line.tokens.size();
             if (n == 1) {
                 // The bare form reports and changes nothing: the pace in force, the number of
                 // stops held and the pace that applies when none is.
                 step = [](Driver& d, L) -> DriverResult {
                     d.m_out << fmt::format("timescale {} ({} stops held, {} when none)\n",
                                            d.m_engine.GetClock().timeScale, d.m_engine.TimeStops(),
                                            d.m_engine.BaseTimeScale());
                     return {};
                 };
                 return {};
             }
             const auto scale = n == 2 ? Number<double>(line.tokens[1].text) : std::nullopt;
             // The isfinite test is needed beside the sign test: "nan" is not below 0, and "inf"
             // is not either, yet the number parser accepts both.
             if (!scale || *scale < 0 || !std::isfinite(*scale))
                 return Malformed(line, "expected: timescale [VALUE >= 0]");
             step = [s = *scale](Driver& d, L) -> DriverResult {
                 d.m_engine.SetTimeScale(s);
                 return {};
             };
             return {};
         }},
        {"click", "click PATH",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 2) return Malformed(line, "expected: click PATH");
             step = [](Driver& d, L l) -> DriverResult {
                 GameObject* object = d.Object(l.tokens[1].text);
                 if (!object) return Failed(l, Missing(l.tokens[1].text));
                 auto* button = object->GetComponent<Button>();
                 if (!button) return Failed(l, "the object has no Button");
                 // Starts false, so the line passes only if Click ran and returned true.
                 bool clicked = false;
                 d.m_engine.Guard([&] { clicked = button->Click(); });
                 if (!clicked) return Failed(l, "the button is not interactable or not active");
                 return {};
             };
             return {};
         }},
        {"touch", "touch down|move|up X Y",
         [](L line, Step& step) -> DriverResult {
             const auto& t = line.tokens;
             const auto x = t.size() == 4 ? Number<float>(t[2].text) : std::nullopt;
             const auto y = t.size() == 4 ? Number<float>(t[3].text) : std::nullopt;
             const std::string phase = t.size() > 1 ? t[1].text : "";
             if (!x || !y || (phase != "down" && phase != "move" && phase != "up"))
                 return Malformed(line, "expected: touch down|move|up X Y (screen pixels)");
             step = [phase, position = Vector2(*x, *y)](Driver& d, L) -> DriverResult {
                 InputState& input = d.m_engine.Service<InputState>();
                 if (phase == "down") input.TouchDown(0, position);
                 else if (phase == "move") input.TouchMove(0, position);
                 else input.TouchUp(0, position);
                 // A frame runs after each touch, so the game meets down, move and up one at a
                 // time, even on consecutive lines.
                 d.Frame();
                 return {};
             };
             return {};
         }},
        {"drag", "drag X1 Y1 X2 Y2 SECONDS", &Driver::ReadDrag},
        {"key", "key down|up KEY",
         [](L line, Step& step) -> DriverResult {
             const auto& t = line.tokens;
             const std::optional<KeyCode> key = t.size() == 3 ? ParseEnum<KeyCode>(t[2].text) : std::nullopt;
             if (!key || (t[1].text != "down" && t[1].text != "up"))
                 return Malformed(line, "expected: key down|up KEY (A..Z, Space, UpArrow, ...)");
             // Unlike touch, this runs no frame. Two `key down` lines in a row are therefore both
             // in place before the next frame, and a down followed directly by its up has no frame
             // between them; put a `frames` or `run` line where the game should react.
             step = [down = t[1].text == "down", k = *key](Driver& d, L) -> DriverResult {
                 InputState& input = d.m_engine.Service<InputState>();
                 if (down) input.KeyDown(k);
                 else input.KeyUp(k);
                 return {};
             };
             return {};
         }},
        {"enter", "enter PATH", &Driver::ReadWalk},
        {"goto", "goto PATH", &Driver::ReadWalk},
        // The test ad network's behaviour: fill or fail a unit, its latency, how the next show ends.
        {"ad unit", "ad unit ID fill / ad unit ID fail MESSAGE",
         [](L line, Step& step) -> DriverResult {
             const auto& t = line.tokens;
             const std::size_t n = t.size();
             // The length is tested before t[3] is read. After that, `fill` takes nothing more,
             // while `fail` needs a message.
             if (n < 4 || (t[3].text != "fill" && t[3].text != "fail")) return Malformed(line, kAdUsage);
             const bool fill = t[3].text == "fill";
             if (fill && n != 4) return Malformed(line, "expected: ad unit ID fill");
             if (!fill && n < 5) return Malformed(line, "expected: ad unit ID fail MESSAGE");
             step = [fill](Driver&, L l) -> DriverResult {
                 ads::AdNetworkControls* network = ads::MobileAds::TestControls();
                 if (!network) return Failed(l, kNoAdNetwork);
                 // The message is the rest of the line, so it may hold several words without
                 // quotes: `ad unit U fail no stock` passes "no stock".
                 network->SetUnitFill(l.tokens[2].text, fill, fill ? std::string{} : l.Rest(4));
                 return {};
             };
             return {};
         }},
        {"ad latency", "ad latency ID SECONDS",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 4) return Malformed(line, kAdUsage);
             const auto seconds = Seconds(line.tokens[3].text);
             if (!seconds) return Malformed(line, fmt::format("SECONDS must be {}", kSecondsRange));
             step = [s = *seconds](Driver&, L l) -> DriverResult {
                 ads::AdNetworkControls* network = ads::MobileAds::TestControls();
                 if (!network) return Failed(l, kNoAdNetwork);
                 network->SetUnitLatency(l.tokens[2].text, s);
                 return {};
             };
             return {};
         }},
        {"ad next", "ad next watch|close|fail",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 3) return Malformed(line, kAdUsage);
             const std::optional<ads::ShowOutcome> outcome = ParseEnum<ads::ShowOutcome>(line.tokens[2].text);
             if (!outcome) return Malformed(line, "expected: ad next watch|close|fail");
             step = [o = *outcome](Driver&, L l) -> DriverResult {
                 ads::AdNetworkControls* network = ads::MobileAds::TestControls();
                 if (!network) return Failed(l, kNoAdNetwork);
                 network->SetNextShowOutcome(o);
                 return {};
             };
             return {};
         }},
        // As game code asks for ads: the state first, then the controller reacts.
        {"adstate", "adstate STATE",
         [](L line, Step& step) -> DriverResult {
             const auto state =
                 line.tokens.size() == 2 ? ParseEnum<AdConstants::States>(line.tokens[1].text) : std::nullopt;
             if (!state) return Malformed(line, "expected: adstate " + EnumMemberList<AdConstants::States>());
             step = [s = *state](Driver& d, L l) -> DriverResult {
                 AdController* controller = AdController::instance.Get();
                 if (!controller) return Failed(l, "there is no ad controller");
                 AdConstants::currentState = s;
                 d.m_engine.Guard([&] { controller->ChangeState(); });
                 return {};
             };
             return {};
         }},
        // The platform's app notifications: the player switching away and back, low memory.
        {"app pause|resume", "app pause|resume",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 2) return Malformed(line, kAppUsage);
             // Comparing with one word is enough, because ReadStep sends only `app pause` and `app
             // resume` here.
             step = [pause = line.tokens[1].text == "pause"](Driver& d, L) -> DriverResult {
                 d.m_engine.SetPaused(pause);
                 return {};
             };
             return {};
         }},
        {"app focus", "app focus on|off",
         [](L line, Step& step) -> DriverResult {
             const auto& t = line.tokens;
             if (t.size() != 3 || (t[2].text != "on" && t[2].text != "off")) return Malformed(line, kAppUsage);
             step = [on = t[2].text == "on"](Driver& d, L) -> DriverResult {
                 d.m_engine.SetFocused(on);
                 return {};
             };
             return {};
         }},
        {"app lowmemory", "app lowmemory",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 2) return Malformed(line, kAppUsage);
             step = [](Driver& d, L) -> DriverResult {
                 d.m_engine.Guard([] { Application::RaiseLowMemory(); });
                 return {};
             };
             return {};
         }},
        // The player leaves, the wall clock moves on while no frame runs, and the player returns.
        {"app away", "app away SECONDS",
         [](L line, Step& step) -> DriverResult {
             const auto seconds = line.tokens.size() == 3 ? Seconds(line.tokens[2].text) : std::nullopt;
             if (!seconds) return Malformed(line, fmt::format("expected: app away SECONDS ({})", kSecondsRange));
             step = [s = *seconds](Driver& d, L l) -> DriverResult {
                 Engine& engine = d.m_engine;
                 // Refused while the player is away already, since the sequence below ends with a
                 // resume and would undo an earlier `app pause`.
                 if (engine.Paused(PauseReason::Player))
                     return Failed(l, "the player is away already (app resume first)");
                 // The return mirrors the departure in reverse order. The clock moves while the
                 // app is paused, so anything that reads the wall clock on the resume sees the
                 // later time.
                 engine.SetFocused(false);
                 engine.SetPaused(true);
                 engine.AdvanceWallClock(s);
                 engine.SetPaused(false);
                 engine.SetFocused(true);
                 return {};
             };
             return {};
         }},
        // The player's answer to the tracking prompt.
        {"app tracking", "app tracking RESULT",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 3) return Malformed(line, "expected: app tracking RESULT");
             // RESULT is passed on as written when the line runs; reading checks only that there
             // is one word.
             step = [](Driver&, L l) -> DriverResult {
                 TrackingPrompt::Current().Answer(l.tokens[2].text);
                 return {};
             };
             return {};
         }},
        {"call", "call PATH Component.Method [ARG]", &Driver::ReadCall},
        {"scene", "scene load INDEX|NAME",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 3 || line.tokens[1].text != "load")
                 return Malformed(line, "expected: scene load INDEX|NAME");
             step = [](Driver& d, L l) -> DriverResult {
                 // A word that parses as a whole number is taken as an index, so a scene whose
                 // name is only digits cannot be loaded by that name.
                 const auto index = Number<int>(l.tokens[2].text);
                 const bool accepted = index ? d.m_engine.LoadScene(*index) : d.m_engine.LoadScene(l.tokens[2].text);
                 if (!accepted) return Failed(l, "no such scene in the build list");
                 d.Frame();  // the load happens at the end of a frame
                 return {};
             };
             return {};
         }},
        {"prefs", "prefs set KEY int|float|string VALUE",
         [](L line, Step& step) -> DriverResult {
             const auto& t = line.tokens;
             if (t.size() < 5 || t[1].text != "set")
                 return Malformed(line, "expected: prefs set KEY int|float|string VALUE");
             const std::string& type = t[3].text;
             const std::string value = line.Rest(4);
             // Numbers must be a single word, so `prefs set K int 3 4` is refused, while a string
             // takes the rest of the line, spaces included. An empty string is written as a pair
             // of quotes.
             const std::optional<int> whole = type == "int" && t.size() == 5 ? Number<int>(value) : std::nullopt;
             const std::optional<float> real = type == "float" && t.size() == 5 ? Number<float>(value) : std::nullopt;
             if (type == "int" && !whole) return Malformed(line, "VALUE must be a whole number");
             if (type == "float" && !real) return Malformed(line, "VALUE must be a number");
             if (type != "int" && type != "float" && type != "string")
                 return Malformed(line, "the type must be int, float or string");
             step = [whole, real, value](Driver& d, L l) -> DriverResult {
                 PrefsStore* prefs = d.m_engine.Prefs();
                 if (!prefs) return Failed(l, "the game runs without a preference store");
                 const std::string& key = l.tokens[2].text;
                 // At most one of `whole` and `real` is set, by the type word; neither being set
                 // means a string.
                 if (whole) prefs->SetInt(key, *whole);
                 else if (real) prefs->SetFloat(key, *real);
                 else prefs->SetString(key, value);
                 return {};
             };
             return {};
         }},
        {"print log", "print log",
         [](L line, Step& step) {
             return printing(line, step, 2, [](Driver& d, L) -> DriverResult {
                 Log::ForEach([&](const LogEntry& e) {
                     d.m_out << Log::Format(e) << '\n';
                     return true;
                 });
                 return {};
             });
         }},
        {"print state", "print state",
         [](L line, Step& step) {
             return printing(line, step, 2, [](Driver& d, L) -> DriverResult {
                 const Engine::Clock& c = d.m_engine.GetClock();
                 d.m_out << fmt::format("scene {} {}, frame {}, time {:.3f}, real {:.3f}, timescale {}{}\n",
                                        d.m_engine.ActiveSceneIndex(), d.m_engine.ActiveSceneName(), c.frameCount,
                                        c.time, c.realtime, c.timeScale, d.m_engine.Paused() ? ", app paused" : "");
                 for (const auto& root : d.m_engine.Roots()) d.PrintTree(*root, 1);
                 return {};
             });
         }},
        {"print audio", "print audio",
         [](L line, Step& step) {
             return printing(line, step, 2, [](Driver& d, L) -> DriverResult {
                 d.PrintAudio();
                 return {};
             });
         }},
        {"print events", "print events",
         [](L line, Step& step) {
             return printing(line, step, 2, [](Driver& d, L) -> DriverResult {
                 bool any = false;
                 d.m_engine.Service<AnalyticsRecorder>().ForEach([&](const AnalyticsEvent& e) {
                     d.m_out << e.ToJsonLine() << '\n';
                     // Assigns and returns in one go: it notes that an event was written and tells
                     // ForEach to continue.
                     return any = true;
                 });
                 if (!any) d.m_out << "events: none sent\n";
                 return {};
             });
         }},
        {"print ads", "print ads",
         [](L line, Step& step) {
             return printing(line, step, 2, [](Driver& d, L) -> DriverResult {
                 d.PrintAds();
                 return {};
             });
         }},
        {"print prefs", "print prefs KEY",
         [](L line, Step& step) {
             return printing(line, step, 3, [](Driver& d, L l) -> DriverResult {
                 d.m_out << fmt::format("prefs {} = {}\n", l.tokens[2].text, d.PrefText(l.tokens[2].text));
                 return {};
             });
         }},
        {"print text", "print text PATH",
         [](L line, Step& step) {
             return printingObject(line, step, [](Driver& d, L l, const GameObject& object) -> DriverResult {
                 const Text* label = Label(object);
                 if (!label) return Failed(l, "the object has no Text label");
                 d.m_out << fmt::format("text {} = {}\n", l.tokens[2].text, Quote(label->text));
                 return {};
             });
         }},
        {"print active", "print active PATH",
         [](L line, Step& step) {
             return printingObject(line, step, [](Driver& d, L l, const GameObject& object) -> DriverResult {
                 d.m_out << fmt::format("active {} = {}\n", l.tokens[2].text, object.ActiveInHierarchy());
                 return {};
             });
         }},
        // A bar's reading: a slider's value, or an image's fill.
        {"print value", "print value PATH",
         [](L line, Step& step) {
             return printingObject(line, step, [](Driver& d, L l, const GameObject& object) -> DriverResult {
                 // A Slider takes precedence when an object has both components.
                 if (const auto* slider = object.GetComponent<Slider>())
                     d.m_out << fmt::format("value {} = {:.3f}\n", l.tokens[2].text, slider->value());
                 else if (const auto* image = object.GetComponent<Image>())
                     d.m_out << fmt::format("value {} = {:.3f}\n", l.tokens[2].text, image->fillAmount());
                 else return Failed(l, "the object has no Slider or Image");
                 return {};
             });
         }},
        {"print notifications", "print notifications",
         [](L line, Step& step) {
             return printing(line, step, 2, [](Driver& d, L) -> DriverResult {
                 d.PrintNotifications();
                 return {};
             });
         }},
        {"print memory", "print memory",
         [](L line, Step& step) {
             return printing(line, step, 2, [](Driver& d, L) -> DriverResult {
                 d.PrintMemory();
                 return {};
             });
         }},
        // Every object holding a component of the type, active or not, in hierarchy order.
        {"print find", "print find TYPE",
         [](L line, Step& step) {
             return printing(line, step, 3, [](Driver& d, L l) -> DriverResult {
                 const std::string& name = l.tokens[2].text;
                 const TypeInfoBase* type = FindComponentType(name);
                 if (!type) return Failed(l, fmt::format("no component type {} is registered", name));
                 bool any = false;
                 d.m_engine.ForEachObject([&](GameObject& object) {
                     // The break after the first match lists an object once even if it holds two
                     // such components. Inactive objects are listed too, although a path of the
                     // form @Type would pass over them.
                     for (const auto& c : object.Components()) {
                         if (&c->Type() != type) continue;
                         d.m_out << fmt::format("find {}: {} ({})\n", name, object.Path(),
                                                object.ActiveInHierarchy() ? "active" : "inactive");
                         any = true;
                         break;
                     }
                     return true;
                 });
                 if (!any) d.m_out << fmt::format("find {}: none\n", name);
                 return {};
             });
         }},
        {"print calls", "print calls PATH",
         [](L line, Step& step) {
             return printingObject(line, step, [](Driver& d, L l, const GameObject& object) -> DriverResult {
                 for (const auto& c : object.Components()) {
                     std::string methods;
                     for (const MethodInfo& m : c->Type().methods) {
                         // Indexed by the numeric value of the method's argument kind, so the
                         // order must match that enum; a new kind needs its name added in the same
                         // place, or the index would run past the end.
                         static constexpr const char* kArgs[] = {"", "bool", "int", "float", "string"};
                         methods += fmt::format("{}{}({})", methods.empty() ? "" : ", ", m.name,
                                                kArgs[static_cast<int>(m.arg)]);
                     }
                     d.m_out << fmt::format("calls {} {}: {}\n", l.tokens[2].text, c->Type().name,
                                            methods.empty() ? "none" : methods);
                 }
                 if (object.Components().empty()) d.m_out << fmt::format("calls {}: no components\n", l.tokens[2].text);
                 return {};
             });
         }},
        {"expect log|nolog", "expect log TEXT / expect nolog TEXT",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() < 3) return Malformed(line, kExpectUsage);
             // One reader serves both words, and `present` remembers which was used. The search
             // begins afresh for each line, so an entry matched by an earlier expect can match
             // again.
             step = [present = line.tokens[1].text == "log"](Driver&, L l) -> DriverResult {
                 const std::string text = l.Rest(2);
                 std::optional<LogEntry> found;
                 Log::ForEach([&](const LogEntry& e) {
                     if (e.text.find(text) != std::string::npos) found = e;
                     // Stops at the first entry that contains the text; for `nolog` that entry is
                     // the one shown in the message.
                     return !found;
                 });
                 if (present && !found) return Failed(l, "no log line contains " + Quote(text));
                 if (!present && found) return Failed(l, "logged: " + Log::Format(*found));
                 return {};
             };
             return {};
         }},
        {"expect text", "expect text PATH TEXT",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() < 4) return Malformed(line, kExpectUsage);
             step = [](Driver& d, L l) -> DriverResult {
                 GameObject* object = d.Object(l.tokens[2].text);
                 if (!object) return Failed(l, Missing(l.tokens[2].text));
                 const Text* label = Label(*object);
                 if (!label) return Failed(l, "the object has no Text label");
                 // The whole label has to match, not a part of it as with `expect log`. Text
                 // without quotes is trimmed, so a label that begins or ends with a space needs
                 // quotes in the script.
                 if (label->text != l.Rest(3)) return Failed(l, "found " + Quote(label->text));
                 return {};
             };
             return {};
         }},
        // The pace in force: 0 while anything holds game time stopped.
        {"expect timescale", "expect timescale VALUE",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() != 3) return Malformed(line, kExpectUsage);
             const auto scale = Number<double>(line.tokens[2].text);
             if (!scale || *scale < 0) return Malformed(line, "expected: expect timescale VALUE (>= 0)");
             step = [s = *scale](Driver& d, L l) -> DriverResult {
                 const Engine::Clock& clock = d.m_engine.GetClock();
                 // A difference of up to 1e-9 passes as rounding. The number of stops is part of
                 // the message because a held stop explains a pace of 0.
                 if (std::abs(clock.timeScale - s) > 1e-9)
                     return Failed(l, fmt::format("found {} ({} stops of game time held)", clock.timeScale,
                                                  d.m_engine.TimeStops()));
                 return {};
             };
             return {};
         }},
        {"expect active", "expect active PATH true|false",
         [](L line, Step& step) -> DriverResult {
             const auto& t = line.tokens;
             if (t.size() != 4 || (t[3].text != "true" && t[3].text != "false")) return Malformed(line, kExpectUsage);
             step = [expected = t[3].text == "true"](Driver& d, L l) -> DriverResult {
                 GameObject* object = d.Object(l.tokens[2].text);
                 // An object that cannot be found counts as not active. `expect active PATH false`
                 // thus passes for a destroyed object, and also for a path that never existed.
                 if (!object) return expected ? Failed(l, Missing(l.tokens[2].text)) : DriverResult{};
                 if (object->ActiveInHierarchy() != expected)
                     return Failed(l, fmt::format("found {}", object->ActiveInHierarchy()));
                 return {};
             };
             return {};
         }},
        {"expect prefs", "expect prefs KEY VALUE",
         [](L line, Step& step) -> DriverResult {
             if (line.tokens.size() < 4) return Malformed(line, kExpectUsage);
             step = [](Driver& d, L l) -> DriverResult {
                 // The comparison is between texts, so a stored whole number 3 matches `3` and not
                 // `3.0`.
                 const std::string found = d.PrefText(l.tokens[2].text);
                 if (found != l.Rest(3)) return Failed(l, "found " + Quote(found));
                 return {};
             };
             return {};
         }},
        // NAME, then KEY=VALUE pairs that the same event must carry.
        {"expect event", "expect event NAME [KEY=VALUE...]",
         [](L line, Step& step) -> DriverResult {
             const auto& t = line.tokens;
             if (t.size() < 3) return Malformed(line, kExpectUsage);
             std::vector<std::pair<std::string, std::string>> wanted;
             for (std::size_t i = 3; i < t.size(); ++i) {
                 // The first = splits the word, so `link=a=b` asks for the key link with the value
                 // a=b, and `K=` asks for an empty text. A word that starts with = has no key and
                 // is refused.
                 const std::size_t eq = t[i].text.find('=');
                 if (eq == std::string::npos || eq == 0)
                     return Malformed(line, "expected KEY=VALUE after the event name");
                 wanted.emplace_back(t[i].text.substr(0, eq), t[i].text.substr(eq + 1));
             }
             step = [wanted = std::move(wanted)](Driver& d, L l) -> DriverResult {
                 const std::string& name = l.tokens[2].text;
                 // Collects events with the right name and the wrong values, so that the message
                 // shows how near the script came.
                 std::string named;  // the events of that name that were sent
                 bool found = false;
                 d.m_engine.Service<AnalyticsRecorder>().ForEach([&](const AnalyticsEvent& e) {
                     if (e.name != name) return true;
                     bool all = true;
                     // The pairs have to match on one and the same event; two events that each
                     // carry half of them do not count. With no pairs, `all` stays true and the
                     // name alone is enough.
                     for (const auto& [key, value] : wanted) all = all && e.Text(key) == value;
                     if (!all) named += (named.empty() ? "" : "; ") + e.ToJsonLine();
                     // Records the outcome and returns false on a full match, which ends the
                     // search.
                     return !(found = all);
                 });
                 if (found) return {};
                 return Failed(l,
                               fmt::format("no such event; {} events sent: {}", name, named.empty() ? "none" : named));
             };
             return {};
         }},
        {"screenshot", "screenshot NAME",
         [](L line, Step& step) -> DriverResult {
             const std::string name = line.tokens.size() == 2 ? line.tokens[1].text : "";
             // With no separator among the allowed characters and no dot in front, the name cannot
             // point to another folder: "../shot" is refused.
             const bool plain = !name.empty() && name.front() != '.' && std::ranges::all_of(name, [](char c) {
                 return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
             });
             if (!plain) return Malformed(line, "expected: screenshot NAME (letters, digits, '-', '_' and '.')");
             step = [name](Driver& d, L l) -> DriverResult {
                 // Running without a window is not a failure, so the same script passes with and
                 // without one. An exception from the handler, by contrast, fails the line.
                 if (!d.onScreenshot) {
                     d.m_out << fmt::format("screenshot {}: no window\n", name);
                     return {};
                 }
                 try {
                     d.onScreenshot(name);
                 } catch (const std::exception& e) {
                     return Failed(l, e.what());
                 }
                 return {};
             };
             return {};
         }},
    };
    return commands;
}

// Finds the command by its first two words, then by the first alone, and lets that entry's reader
// check the line and fill in its step. If neither is known, a first word from kGroups gives the
// usage of its whole family.
DriverResult Driver::ReadStep(Line& line) {
    // Each command by its words ("app focus", or "app pause" for "app pause|resume"), built once.
    static const auto byWords = [] {
        std::unordered_map<std::string, const Command*> map;
        for (const Command& command : Commands()) {
            const std::string_view words = command.words;
            // Splits an entry such as "expect log|nolog" at its last space: the head "expect "
            // keeps the space and goes in front of each alternative. An entry of one word has an
            // empty head.
            const std::size_t space = words.rfind(' ');
            const std::string_view head = space == std::string_view::npos ? "" : words.substr(0, space + 1);
            std::string_view last = words.substr(head.size());
            // Takes the alternatives off one by one: "log|nolog" adds "expect log", then "expect
            // nolog". When no bar is left, the remainder is added whole and the loop ends. emplace
            // keeps the earlier entry if the same words occur twice.
            for (std::size_t bar; !last.empty(); last = bar == std::string_view::npos ? "" : last.substr(bar + 1)) {
                bar = last.find('|');
                map.emplace(std::string(head) + std::string(last.substr(0, bar)), &command);
            }
        }
        return map;
    }();
    const auto& t = line.tokens;
    // `app pause` is found by its pair of words. For `run 5` the pair "run 5" is unknown, and the
    // lookup below finds "run".
    auto found = t.size() > 1 ? byWords.find(t[0].text + " " + t[1].text) : byWords.end();
    if (found == byWords.end()) found = byWords.find(t[0].text);
    if (found != byWords.end()) return found->second->read(line, line.step);
    for (const auto& [word, usage] : kGroups)
        if (t[0].text == word) return Malformed(line, usage);
    return Malformed(line, "unknown command");
}

// Serves two commands. `enter` places the heroine at the target at once and runs three frames;
// `goto` has her walk there over the navigation mesh, running frames until she arrives, leaves
// play or exceeds the time limit. Both need her active when the line runs.
DriverResult Driver::ReadWalk(const Line& line, Step& step) {
    const std::string& command = line.tokens[0].text;
    if (line.tokens.size() != 2) return Malformed(line, "expected: " + command + " PATH");
    // Captures a bool, because `command` refers into the line being read and is not kept.
    step = [enter = command == "enter"](Driver& d, const Line& l) -> DriverResult {
        GameObject* target = d.Object(l.tokens[1].text);
        if (!target) return Failed(l, Missing(l.tokens[1].text));
        const ThirdPersonGameController* game = ThirdPersonGameController::Instance.Get();
        GameObject* heroine = game ? game->currentPlayer.Get() : nullptr;
        if (!heroine || !heroine->ActiveInHierarchy()) return Failed(l, "the heroine is not in play");
        if (enter) {
            // Into the middle of the target's volume; the next physics steps report the entry.
            const Collider* volume = target->GetComponent<Collider>();
            // The collider's centre is in the target's own space, so it goes through the transform
            // to become a world position. A target without a collider is entered at its origin.
            const Vector3 centre =
                volume ? target->transform.TransformPoint(volume->center()) : target->transform.Position();
            heroine->transform.SetPosition(centre);
            for (int i = 0; i < 3; ++i) d.Frame();
            return {};
        }
        // Held as a Ref and tested again on every turn of the loop, since the frames run in
        // between can take the controller away.
        const Ref<ThirdPersonController> controller = heroine->GetComponent<ThirdPersonController>();
        if (!controller) return Failed(l, "the heroine has no controller");
        if (!Joystick::Active()) return Failed(l, "the heroine is held: no joystick on screen");
        if (!controller->SetDestination(target->transform.Position()))
            return Failed(l, "there is no way there on the navigation mesh");
        constexpr double kPatience = 60;  // seconds of game clock
        // The deadline uses the clock's realtime rather than its time, which advances with the
        // time scale.
        const double until = d.m_engine.GetClock().realtime + kPatience;
        // The walk also ends when the game takes her out of play on the way (a goal she reached).
        const auto walking = [&] {
            // The null test has to come first, as the other two read the controller.
            return controller && controller->IsActiveAndEnabled() && controller->HasDestination();
        };
        while (walking() && d.m_engine.GetClock().realtime < until) d.Frame();
        // Still walking here means that the time ran out. Clearing the destination keeps her from
        // walking on under later lines. Any other end of the loop counts as success, whether she
        // arrived or went out of play.
        if (walking()) {
            controller->ClearDestination();
            return Failed(l, fmt::format("the heroine did not get there in {} s", kPatience));
        }
        return {};
    };
    return {};
}

// Calls a method by name with an argument parsed in advance. Where the type and method are known
// while reading, a wrong argument makes the line malformed; an unknown name is reported only when
// the line runs, after the object has been looked up.
DriverResult Driver::ReadCall(const Line& line, Step& step) {
    const auto& t = line.tokens;
    if (t.size() < 3) return Malformed(line, "expected: call PATH Component.Method [ARG]");
    const std::string& target = t[2].text;
    // Splits at the first dot, so "Menu.Play" gives Menu and Play. A dot at either end would leave
    // a name empty and is refused below.
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        return Malformed(line, "expected Component.Method");
    std::string type = target.substr(0, dot);
    std::string method = target.substr(dot + 1);
    // The argument is checked against the method as its type declares it.
    const TypeInfoBase* described = FindComponentType(type);
    const MethodInfo* info = described ? described->FindMethod(method) : nullptr;
    // Rest(3) is empty when no ARG is given, so a method without an argument and one that lacks
    // its argument both reach ParseMethodArg with an empty text.
    std::optional<MethodArg> arg = info ? ParseMethodArg(info->arg, line.Rest(3)) : std::nullopt;
    if (info && !arg)
        return Malformed(line, fmt::format("{}.{} takes {}", type, method,
                                           info->arg == ArgKind::None ? "no argument" : "another argument"));
    step = [type = std::move(type), method = std::move(method), info, arg](Driver& d, const Line& l) -> DriverResult {
        GameObject* object = d.Object(l.tokens[1].text);
        if (!object) return Failed(l, Missing(l.tokens[1].text));
        Behaviour* component = nullptr;
        // There is no break, so if the object holds several components of that type, the last one
        // is called.
        for (const auto& c : object->Components())
            if (c->Type().name == type) component = c.get();
        if (!component) return Failed(l, fmt::format("the object has no {}", type));
        if (!info) return Failed(l, fmt::format("{} has no method {} callable by name", type, method));
        // Reading `*arg` relies on the check made when the line was read: with `info` set, a
        // missing argument was refused there. The component's type name equals the one `info` was
        // found under.
        d.m_engine.Guard([&] { info->call(*component, *arg); });
        return {};
    };
    return {};
}

// Moves one finger along a straight line so that its position follows game time, not a fixed
// number of frames. The finger goes down in one frame, moves over one or more and lifts in one of
// its own.
DriverResult Driver::ReadDrag(const Line& line, Step& step) {
    const auto& t = line.tokens;
    float v[4] = {};
    // -1 stands for "not read", so the single test below catches a bad duration together with bad
    // coordinates.
    double seconds = -1;
    bool numbers = t.size() == 6;
    // The loop ends at the first coordinate that is not a number; a wrong word count keeps it from
    // starting, so t[i + 1] exists.
    for (std::size_t i = 0; i < 4 && numbers; ++i) {
        const auto number = Number<float>(t[i + 1].text);
        numbers = number.has_value();
        v[i] = number.value_or(0);
    }
    if (numbers) seconds = Seconds(t[5].text).value_or(-1);
    // One sum tests all four coordinates, since an infinity or NaN in any of them makes the sum
    // not finite.
    if (!numbers || !(seconds >= 0) || !std::isfinite(v[0] + v[1] + v[2] + v[3]))
        return Malformed(
            line, fmt::format("expected: drag X1 Y1 X2 Y2 SECONDS (screen pixels; {} of game time)", kSecondsRange));
    step = [from = Vector2(v[0], v[1]), to = Vector2(v[2], v[3]), seconds](Driver& d, const Line& l) -> DriverResult {
        Engine& engine = d.m_engine;
        // At a time scale of 0 the progress would never grow and the loop below would not end. A
        // duration of 0 is let through because it is complete after one move.
        if (seconds > 0 && engine.GetClock().timeScale == 0) return Failed(l, "game time is stopped (timescale 0)");
        // Finger 0 down at the start, along the straight line by game time, up at the end.
        InputState& input = engine.Service<InputState>();
        input.TouchDown(0, from);
        d.Frame();
        // A reference, so the values read in the loop are those of the latest frame and not of the
        // start.
        const Engine::Clock& clock = engine.GetClock();
        const double start = clock.time;
        for (double done = 0; done < 1;) {
            // Where the finger is at the game time of the coming frame.
            const double next = clock.time + std::min(d.m_frame * clock.timeScale, clock.maximumDeltaTime);
            // With frames of 0.02 s at normal pace and a drag of 0.1 s, the first move is at 0.02
            // / 0.1 = 0.2 of the way and the fifth reaches 1. The 1e-9 absorbs rounding, which
            // could otherwise leave the fifth just short and add a frame; the minimum keeps the
            // finger from passing the end.
            done = seconds > 0 ? std::min(1.0, (next - start) / seconds + 1e-9) : 1.0;
            input.TouchMove(0, from + (to - from) * static_cast<float>(done));
            d.Frame();
        }
        // The last move has already put the finger at the end, so lifting it adds no movement, and
        // the frame after it lets the game see the release before the next line.
        input.TouchUp(0, to);
        d.Frame();
        return {};
    };
    return {};
}

}  // namespace kiko::app
