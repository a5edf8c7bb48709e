/*
 * Fetches a document of remote keys as text values, from the web address in the settings or else
 * from a local JSON file, and holds it apart from the active set until ActivateAsync copies it
 * over. FetchAsync queues the caller's callback and starts a fetch only when the queue was empty;
 * the settings can also make it fail, throttle, stay pending or time out. Each outcome goes
 * through Finish, which records it and answers the queued callbacks together, so a new path must
 * reach Finish too or later fetches would wait forever.
 */
#include "platform/sdk/remoteconfig/RemoteConfig.h"

#include "platform/device/Device.h"
#include "platform/device/WebRequest.h"
#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"
#include "platform/engine/SceneReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kiko::remoteconfig {

void RemoteConfigSettings::Describe(TypeInfo<RemoteConfigSettings>& t) {
    t.Field("url", &RemoteConfigSettings::url);
    t.Field("profileFile", &RemoteConfigSettings::profileFile);
    t.Field("document", &RemoteConfigSettings::document);
    t.Field("latency", &RemoteConfigSettings::latency);
    t.Field("timeout", &RemoteConfigSettings::timeout);
    t.Field("behaviour", &RemoteConfigSettings::behaviour);
    t.Field("throttleSeconds", &RemoteConfigSettings::throttleSeconds);
}

// The whole text must be one number in range: "1.5" gives 1.5, while "1.5s", " 1.5" and "1e999"
// throw.
double ConfigValue::DoubleValue() const {
    double value = 0;
    const char* begin = m_text.data();
    const char* end = begin + m_text.size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || stop != end || m_text.empty())
        throw ValueError("the value \"" + m_text + "\" is not a number");
    return value;
}

// Case does not matter, so "Yes" is true; a text in neither list, such as "2", throws instead of
// counting as false.
bool ConfigValue::BooleanValue() const {
    std::string text = m_text;
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (text == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (text == no) return false;
    throw ValueError("the value \"" + m_text + "\" is not a boolean");
}

RemoteConfig::RemoteConfig(Engine& engine) : m_engine(engine) {
    try {
        if (const Asset<RemoteConfigSettings> settings = Asset<RemoteConfigSettings>::Load(kSettingsPath))
            m_settings = *settings;
    } catch (const DataError& e) {
        engine.ReportDataError(e.what());
    }
}

RemoteConfig::~RemoteConfig() = default;

void RemoteConfig::After(double seconds, std::function<void()> run) { m_engine.PostAfter(seconds, std::move(run)); }

void RemoteConfig::PollRequest() {
    if (!m_request->isDone()) {
        After(0, [this] { PollRequest(); });
        return;
    }
    // The local owner keeps the request alive for the reads below and leaves m_request empty
    // before Finish frees the queue for a new fetch.
    const std::unique_ptr<WebRequest> request = std::move(m_request);
    Values values;
    if (request->result() != WebRequestResult::Success) {
        Log::Warning("Remote configuration fetch from " + request->url() + " failed: " + request->error());
        Finish(FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted);
        return;
    }
    std::string error;
    const std::optional<Json> document = ParseJson(request->downloadHandlerText(), &error);
    if (!document || !ReadValues(*document, request->url(), values)) {
        if (!document) Log::Error("Remote configuration document " + request->url() + " is not a JSON object: " + error);
        Finish(FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted);
        return;
    }
    // Replaced whole and only after a successful read, so a failed fetch leaves the earlier set in
    // place.
    m_fetched = std::move(values);
    Finish(FetchStatus::Success, FailureReason::Invalid, TaskStatus::RanToCompletion);
}

void RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) {
    // Read before the push, since a non-empty queue is what marks a fetch as running. A call that
    // joins one shares its outcome, and its own cacheExpiration is not looked at.
    const bool running = !m_waiting.empty();
    m_waiting.push_back(std::move(done));
    if (running) return;
    const auto age = m_engine.Now() - m_info.FetchTime;
    // The age means nothing before a first success, hence m_fetchedOnce. An expiration of 0 s
    // fails the test while the clock runs forward, and so forces a fetch.
    if (m_fetchedOnce && age < cacheExpiration) {
        After(0, [this] { Finish(FetchStatus::Success, FailureReason::Invalid, TaskStatus::RanToCompletion); });
        return;
    }
    // Without a network a fetch fails, wherever its document would come from.
    const bool online = Application::internetReachability() != NetworkReachability::NotReachable;
    switch (online ? m_settings.behaviour : FetchBehaviour::failure) {
        case FetchBehaviour::failure:
            After(m_settings.latency, [this] { Finish(FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted); });
            return;
        case FetchBehaviour::throttle:
            After(m_settings.latency, [this] {
                // Counted from the answer, not from the call: with a latency of 1 s and 60
                // throttle seconds it ends 61 s after the call.
                m_info.ThrottledEndTime = m_engine.Now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                               std::chrono::duration<double>(m_settings.throttleSeconds));
                Finish(FetchStatus::Failure, FailureReason::Throttled, TaskStatus::Faulted);
            });
            return;
        case FetchBehaviour::pending:
            After(m_settings.latency, [this] { Finish(FetchStatus::Pending, FailureReason::Invalid, TaskStatus::RanToCompletion); });
            return;
        case FetchBehaviour::timeout:
            After(m_settings.timeout, [this] {
                Log::Warning("Remote configuration fetch timed out");
                Finish(FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted);
            });
            return;
        case FetchBehaviour::normal: break;
    }
    // A web address takes precedence, and its failure does not fall back to the local document.
    if (!m_settings.url.empty()) {
        m_request = WebRequest::Get(m_settings.url);
        // Whole seconds only: 2.5 becomes 2.
        m_request->timeout = static_cast<int>(m_settings.timeout);
        (void)m_request->SendWebRequest();
        After(0, [this] { PollRequest(); });
        return;
    }
    After(m_settings.latency, [this] {
        Values values;
        if (!ReadLocal(values)) {
            Finish(FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted);
            return;
        }
        m_fetched = std::move(values);
        Finish(FetchStatus::Success, FailureReason::Invalid, TaskStatus::RanToCompletion);
    });
}

void RemoteConfig::Finish(FetchStatus status, FailureReason reason, TaskStatus task) {
    m_info.LastFetchStatus = status;
    m_info.LastFetchFailureReason = reason;
    if (status == FetchStatus::Success) {
        m_info.FetchTime = m_engine.Now();
        m_fetchedOnce = true;
    }
    // The queue is emptied before any callback is handed on, so a FetchAsync made from one starts
    // a new fetch instead of joining this finished one.
    std::vector<std::function<void(TaskStatus)>> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& done : waiting)
        if (done) m_engine.CallGame([done = std::move(done), task] { done(task); });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    // Compared before the copy, so a second activation with no fetch between reports false. The
    // new values are active when this returns, ahead of the callback.
    const bool changed = m_active != m_fetched;
    m_active = m_fetched;
    After(0, [this, changed, done = std::move(done)] {
        if (done) m_engine.CallGame([done, changed] { done(changed); });
    });
}

bool RemoteConfig::ReadLocal(Values& out) {
    std::optional<std::filesystem::path> file;
    const std::filesystem::path profile = m_engine.Config().profile;
    // The profile's file wins when it exists; one that cannot be read fails the fetch rather than
    // giving way to the asset.
    if (!profile.empty() && !m_settings.profileFile.empty() && std::filesystem::exists(profile / m_settings.profileFile))
        file = profile / m_settings.profileFile;
    else
        file = m_engine.FindAsset(m_settings.document + ".json");
    if (!file) {
        Log::Warning("Remote configuration: no document " + m_settings.document);
        return false;
    }
    try {
        return ReadValues(ReadJsonFile(*file), file->string(), out);
    } catch (const DataError& e) {
        Log::Error(std::string("Remote configuration document is not a JSON object: ") + e.what());
        return false;
    }
}

bool RemoteConfig::ReadValues(const Json& document, const std::string& where, Values& out) {
    if (!document.is_object()) {
        Log::Error("Remote configuration document " + where + " is not a JSON object");
        return false;
    }
    // Strings keep their bare text, as dump() would add quotes that the number and boolean readers
    // refuse. Other values keep their JSON text: 5 becomes "5" and true becomes "true".
    for (const auto& [key, value] : document.items())
        out.emplace(key, ConfigValue(value.is_string() ? value.get<std::string>() : value.dump()));
    return true;
}

// The settings, and the shipped document they name: a JSON object of remote keys.
KIKO_DATA_FILE(RemoteConfig::kSettingsPath, [](Engine& engine, const std::filesystem::path& file) {
    const Json j = ReadJsonFile(file);
    ReadContext context(file.string(), true);
    RemoteConfigSettings settings;
    Codec<RemoteConfigSettings>::Read(j, settings, context);
    if (settings.document.empty()) return;
    const auto document = engine.FindAsset(settings.document + ".json");
    if (!document) {
        ReadContext::Scope scope(context, "document");
        context.Fail("the asset path of a document of remote keys", j.at("document"));
    }
    const Json values = ReadJsonFile(*document);
    // The same rule as in ReadValues, where a document that breaks it ends the fetch as Faulted.
    if (!values.is_object()) ReadContext(document->string(), true).Fail("a JSON object of remote keys", values);
});

}  // namespace kiko::remoteconfig
