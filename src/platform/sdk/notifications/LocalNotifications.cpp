/*
 * Keeps scheduled reminders in a list sorted by due time and mirrors each one as a JSON row in the
 * engine's preferences, so they outlive the program. Send adds to both, and DeliverDue moves
 * whatever has come due from the front of the list to m_delivered and deletes its row. Delivery
 * runs on loading, on Initialize, on return from a pause and from a timed wake. WakeForNext arms
 * that wake for the front entry, so it has to follow any change that may bring the next due time
 * forward.
 */
#include "platform/sdk/notifications/LocalNotifications.h"

#include "platform/engine/PrefsStore.h"
#include "platform/sdk/notifications/DesktopNotifier.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace kiko {
namespace {

constexpr const char* kTable = "notifications";

using Millis = std::chrono::milliseconds;

// Rounds down to whole milliseconds for times after 1970, so a reminder read back can be due up to
// a millisecond earlier than the one first scheduled.
std::int64_t ToMillis(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<Millis>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point FromMillis(std::int64_t ms) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(Millis(ms)));
}

// The stored times and ids this layer accepts. The wall clock counts nanoseconds in 64 bits, so a
// time must stay well inside its span (about 1970 to 2116) for the arithmetic on it not to overflow,
// and an id leaves room for the ids that follow it.
constexpr std::int64_t kLatestFireAt =
    std::chrono::duration_cast<Millis>(std::chrono::system_clock::duration::max()).count() / 2;
constexpr std::int64_t kLargestId = std::numeric_limits<std::int64_t>::max() / 2;

std::optional<std::int64_t> ParseId(std::string_view text) {
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole key must be a number: "12x" stops at the x and is refused, as are "0" and "-3".
    if (ec != std::errc{} || end != text.data() + text.size() || id <= 0 || id > kLargestId) return std::nullopt;
    return id;
}

// One stored row, or nothing when it is not one this layer wrote.
std::optional<ScheduledNotification> ReadRow(std::string_view key, const std::string& text) {
    const std::optional<std::int64_t> id = ParseId(key);
    if (!id) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next test.
    const nlohmann::json row = nlohmann::json::parse(text, nullptr, false);
    if (!row.is_object()) return std::nullopt;
    auto field = [&](const char* name) -> const nlohmann::json* {
        auto it = row.find(name);
        return it != row.end() ? &*it : nullptr;
    };
    ScheduledNotification entry;
    entry.id = *id;
    for (auto [name, target] : {std::pair{"title", &entry.notification.title}, {"text", &entry.notification.text},
                                {"smallIcon", &entry.notification.smallIcon},
                                {"largeIcon", &entry.notification.largeIcon},
                                {"intentData", &entry.notification.intentData}}) {
        // Store writes all five strings even when they are empty, so a missing one marks a foreign
        // or damaged row.
        const nlohmann::json* value = field(name);
        if (!value || !value->is_string()) return std::nullopt;
        *target = value->get<std::string>();
    }
    const nlohmann::json* fireAt = field("fireAt");
    if (!fireAt || !fireAt->is_number_integer()) return std::nullopt;
    // An unsigned value past the signed range reads as negative here, and is refused with it.
    const std::int64_t at = fireAt->get<std::int64_t>();
    if (at < 0 || at > kLatestFireAt) return std::nullopt;
    entry.fireTime = FromMillis(at);
    return entry;
}

// Ids break ties, so reminders due at the same moment go out in the order they were sent, and sort
// and upper_bound agree on one order.
bool Sooner(const ScheduledNotification& a, const ScheduledNotification& b) {
    return a.fireTime < b.fireTime || (a.fireTime == b.fireTime && a.id < b.id);
}

}  // namespace

LocalNotifications::LocalNotifications(Engine& engine) : m_engine(engine) { Load(); }

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::ShowOnDesktop(const std::string& appName) {
    // Only the first call creates a notifier; a later one with another name changes nothing.
    if (!m_desktop) m_desktop = std::make_unique<DesktopNotifier>(appName);
}

LocalNotifications& LocalNotifications::Current() { return Engine::Current().Service<LocalNotifications>(); }

void LocalNotifications::Load() {
    PrefsStore* store = m_engine.Prefs();
    if (!store) return;
    for (const auto& [key, text] : store->Rows(kTable)) {
        std::optional<ScheduledNotification> entry = ReadRow(key, text);
        if (!entry) {
            Log::Warning(fmt::format("Notifications: dropped unreadable stored reminder {}", key));
            store->DeleteRow(kTable, key);
            continue;
        }
        // New ids continue above the largest stored one, since an id is also the row's key: with
        // rows 3 and 7 loaded, the next is at least 8 and overwrites neither.
        m_nextId = std::max(m_nextId, entry->id + 1);
        m_scheduled.push_back(std::move(*entry));
    }
    std::sort(m_scheduled.begin(), m_scheduled.end(), Sooner);
    // Needs the sorted list, and handles reminders that came due while the program was not
    // running.
    DeliverDue();
}

void LocalNotifications::Initialize(bool cancelPending) {
    // Delivering first means that cancelling drops only reminders still in the future.
    DeliverDue();
    if (cancelPending) CancelAll();
}

std::int64_t LocalNotifications::Send(LocalNotification notification, double delaySeconds) {
    // A negative delay counts as zero. Such a reminder still goes through the list and the wake
    // like the others.
    ScheduledNotification entry{m_nextId++, std::move(notification),
                                m_engine.Now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                     std::chrono::duration<double>(std::max(0.0, delaySeconds)))};
    Log::Info(fmt::format("Notification {} scheduled in {} s: {}", entry.id, delaySeconds, entry.notification.title));
    Store(entry);
    m_scheduled.insert(std::upper_bound(m_scheduled.begin(), m_scheduled.end(), entry, Sooner), entry);
    WakeForNext();
    return entry.id;
}

// A wake already posted is left alone; it finds nothing due and, with the list empty, arms no
// other.
void LocalNotifications::CancelAll() {
    if (m_scheduled.empty()) return;
    Log::Info(fmt::format("Notifications cancelled: {}", m_scheduled.size()));
    for (const ScheduledNotification& entry : m_scheduled) Unstore(entry.id);
    m_scheduled.clear();
}

void LocalNotifications::OnApplicationPause(bool paused) {
    if (!paused) DeliverDue();
}

void LocalNotifications::DeliverDue() {
    const auto now = m_engine.Now();
    // The list is sorted, so the due entries form a prefix and the scan can stop at the first
    // later one.
    auto due = m_scheduled.begin();
    while (due != m_scheduled.end() && due->fireTime <= now) ++due;
    for (auto it = m_scheduled.begin(); it != due; ++it) {
        Log::Info(fmt::format("Notification {} delivered: {}\n{}", it->id, it->notification.title, it->notification.text));
        if (m_desktop) m_desktop->Show(it->notification.title, it->notification.text);
        Unstore(it->id);
        m_delivered.push_back(std::move(*it));
    }
    // The erased entries have been moved from and are only shells by now.
    m_scheduled.erase(m_scheduled.begin(), due);
    WakeForNext();
}

void LocalNotifications::WakeForNext() {
    if (m_scheduled.empty()) return;
    // The wall clock runs with real time, except when it moves on while the player is away.
    const double seconds =
        std::max(0.0, std::chrono::duration<double>(m_scheduled.front().fireTime - m_engine.Now()).count());
    // Put on the engine's realtime clock so that it can be compared with the wake already posted.
    const double due = m_engine.GetClock().realtime + seconds;
    // An earlier wake is good enough, as its DeliverDue arms the next. With a wake posted for 110,
    // a reminder due at 120 returns here, while one due at 105 goes on to post its own.
    if (m_wakePending && m_wakeDue <= due + kTimeEpsilon) return;
    m_wakePending = true;
    m_wakeDue = due;
    // A posted call is not withdrawn, only outdated: after a second post the generation is 2, so
    // the first callback, holding 1, returns without doing anything.
    m_engine.PostAfter(seconds, [this, generation = ++m_wakeGeneration] {
        if (generation != m_wakeGeneration) return;
        // Cleared before delivering, or WakeForNext would take this spent wake for a pending one
        // and post no successor.
        m_wakePending = false;
        DeliverDue();
    });
}

void LocalNotifications::Store(const ScheduledNotification& entry) {
    PrefsStore* store = m_engine.Prefs();
    // Without a preferences store, reminders live in memory only and last as long as this object.
    if (!store) return;
    const LocalNotification& n = entry.notification;
    const nlohmann::json row = {{"title", n.title},         {"text", n.text},
                                {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon},
                                {"intentData", n.intentData}, {"fireAt", ToMillis(entry.fireTime)}};
    store->SetRow(kTable, std::to_string(entry.id), row.dump());
}

void LocalNotifications::Unstore(std::int64_t id) {
    if (PrefsStore* store = m_engine.Prefs()) store->DeleteRow(kTable, std::to_string(id));
}

}  // namespace kiko
