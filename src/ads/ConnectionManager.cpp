/*
 * Finds out whether the internet works by requesting all configured addresses side by side and
 * reporting one result. Network::IsAvailable turns away calls that need no check, CheckConnection
 * resets the shared state and starts one routine per address, and the TestURL routines compete to
 * call Answer. The flag isInternetAvailable tells them that an answer has gone out, good or bad.
 */
#include "ads/ConnectionManager.h"

#include "ads/AdConstants.h"
#include "platform/device/WebRequest.h"
#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"

namespace kiko::QuonInternetAvailability {

ConnectionManager& ConnectionManager::Instance() {
    if (!instance) {
        GameObject& object = GameObject::Create("ConnectionManager");
        // The check outlives the scene it started in (the loading scene ends while it runs).
        DontDestroyOnLoad(object);
        instance = &object.AddComponent<ConnectionManager>();
    }
    return *instance;
}

void Network::IsAvailable(CompleteMethod completeMethod) {
    // A failed check leaves both flags false, so a later call may start a new one.
    if (AdConstants::isInternetBeingChecked || AdConstants::isInternetAvaialble) {
        completeMethod(ConnectionResult::NetorkCardDisabled);
        return;
    }
    ConnectionManager::Instance().CheckConnection(std::move(completeMethod));
}

void ConnectionManager::CheckConnection(CompleteMethod completeMethod) {
    isInternetAvailable = false;
    const Asset<WebsiteSettings> settings = Asset<WebsiteSettings>::Load("Resources/WebsiteSettingsData");
    const std::vector<std::string> sites = settings ? settings->websitesToPing : std::vector<std::string>{};
    // Counts the addresses that have not failed yet; it is set before any routine starts, because
    // each failure lowers it.
    availableServers = static_cast<int>(sites.size());
    if (sites.empty()) {
        // Nothing to ask: no address can answer, so the check fails at once.
        Answer(completeMethod, ConnectionResult::CannotReachWebsite);
        return;
    }
    for (const std::string& url : sites) StartRoutine(TestURL(url, completeMethod));
}

// The parameters are taken by value because the routine outlives the caller's loop and settings;
// references would dangle after the first wait.
Routine ConnectionManager::TestURL(std::string url, CompleteMethod completeMethod) {
    AdConstants::isInternetBeingChecked = true;
    Log::Info("=============== Checking Internet at " + url + " ===============");
    WebRequest::ClearCookieCache();
    std::unique_ptr<WebRequest> request = WebRequest::Get(url);
    request->timeout = 7;
    request->keepBody = false;  // only whether an answer comes counts
    co_await request->SendWebRequest();
    // Real time passes even while game time is stopped. With the 7 second timeout, an address is
    // decided about 9 seconds after its request at the latest.
    co_await WaitForSecondsRealtime(2);
    // Another address has answered meanwhile, so this one ends without touching the counter or
    // calling the method again.
    if (isInternetAvailable) {
        request->Dispose();
        co_return;
    }
    if (request->result() == WebRequestResult::Success && request->error().empty()) {
        Log::Info("=============== Working Internet at " + url + " ===============");
        if (url.find("google") != std::string::npos)
            Log::Info("=============== GOOGLE IS WORKING ===============");
        else if (url.find("baidu") != std::string::npos)
            Log::Info("=============== BAIDU IS WORKING ===============");
        Answer(completeMethod, ConnectionResult::Working);
    } else {
        Log::Info("=============== Failed Internet at " + url + " ===============");
        // Only the last failure answers: with three addresses the counter goes 2, 1, 0, and the
        // third reports.
        if (--availableServers == 0) Answer(completeMethod, ConnectionResult::CannotReachWebsite);
    }
    request->Dispose();
}

void ConnectionManager::Answer(const CompleteMethod& completeMethod, ConnectionResult result) {
    // Set first so that routines still waiting end silently. The AdConstants flags follow before
    // the event and the callback, so both see the finished state.
    isInternetAvailable = true;
    AdConstants::isInternetAvaialble = result == ConnectionResult::Working;
    AdConstants::isInternetBeingChecked = false;
    answered.Raise(result);
    completeMethod(result);
}

KIKO_COMPONENT(ConnectionManager);
KIKO_DATA_FILE("Resources/WebsiteSettingsData", CheckRecordFile<WebsiteSettings>);

}  // namespace kiko::QuonInternetAvailability
