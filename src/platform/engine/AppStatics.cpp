#include "platform/engine/AppStatics.h"

#include <utility>
#include <vector>

namespace kiko {
namespace {

// Made on first use: registrations run during static initialisation, in no set order of files.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

bool AppStatics::OnAppStart(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void AppStatics::ResetAll() {
    for (const std::function<void()>& reset : Resets()) reset();
}

}  // namespace kiko
