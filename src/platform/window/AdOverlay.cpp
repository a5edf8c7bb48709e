/*
 * Turns what the test ad network reports into Dear ImGui windows over the game, and the player's
 * clicks into calls back to the network. Draw rebuilds the rectangles of what it shows on each
 * call and Covers answers from them, so hit testing matches the last drawn frame. Clicks are not
 * acted on while drawing: they wait in m_requests, across frames if need be, until TakeRequests or
 * Apply empties it. Draw has to run inside a Dear ImGui frame, and Apply outside Draw, because it
 * acts on the network whose state Draw is reading.
 */
#include "platform/window/AdOverlay.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace kiko::window {
namespace {

constexpr ImGuiWindowFlags kPanel = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                    ImGuiWindowFlags_NoNav;
const ImVec2 kButton(180, 48);

const char* KindName(ads::AdFormat format) {
    switch (format) {
        case ads::AdFormat::Interstitial: return "Interstitial ad";
        case ads::AdFormat::Rewarded: return "Rewarded ad";
        case ads::AdFormat::RewardedInterstitial: return "Rewarded interstitial ad";
        case ads::AdFormat::AppOpen: return "App-open ad";
        case ads::AdFormat::Banner: return "Banner ad";
    }
    return "Ad";
}

// Picks the countdown's wording: the two formats that pay out count down to the reward, the others
// to closing.
bool Rewards(ads::AdFormat format) {
    return format == ads::AdFormat::Rewarded || format == ads::AdFormat::RewardedInterstitial;
}

// Dear ImGui reports the rectangle of the item submitted last, so this must directly follow the
// button it measures.
WindowRect LastItem() {
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    return {{a.x, a.y}, {b.x, b.y}};
}

// The banner's top-left corner in screen pixels from the screen's top-left corner.
Vector2 BannerCorner(const ads::BannerViewInfo& b, float screenWidth, float screenHeight) {
    // Room left over beside and below the banner. A 320 x 50 banner on a 1920 x 1080 screen leaves
    // 1600 and 1030, so Bottom puts its corner at (800, 1030).
    const float right = screenWidth - b.width;
    const float bottom = screenHeight - b.height;
    switch (b.position) {
        case ads::AdPosition::Top: return {right / 2, 0};
        case ads::AdPosition::Bottom: return {right / 2, bottom};
        case ads::AdPosition::TopLeft: return {0, 0};
        case ads::AdPosition::TopRight: return {right, 0};
        case ads::AdPosition::BottomLeft: return {0, bottom};
        case ads::AdPosition::BottomRight: return {right, bottom};
        case ads::AdPosition::Center: return {right / 2, bottom / 2};
        case ads::AdPosition::Custom: return {b.x, b.y};
    }
    return {0, 0};
}

}  // namespace

void AdOverlay::Draw(const ads::AdNetworkControls* network, const Canvas& canvas, ImFont& font) {
    // Cleared before the null check, so without a network Covers is false and no button is
    // reported. m_requests is left alone: clicks not yet taken must survive a redraw.
    m_fullScreen.reset();
    m_close.reset();
    m_visit.reset();
    m_banners.clear();
    if (!network) return;
    ImGui::PushFont(&font);
    // Counts the shown banners only; it makes each banner's window name unique within the frame,
    // which Dear ImGui needs to keep them apart.
    int index = 0;
    for (const ads::BannerViewInfo& banner : network->BannerViews())
        if (banner.shown) DrawBanner(banner, index++, canvas);
    if (const std::optional<ads::AdOnScreenInfo> ad = network->AdOnScreen()) DrawFullScreen(*ad, canvas);
    ImGui::PopFont();
}

void AdOverlay::DrawFullScreen(const ads::AdOnScreenInfo& ad, const Canvas& canvas) {
    const Vector2 origin = canvas.Origin();
    const Vector2 size = canvas.Size();
    m_fullScreen = WindowRect{origin, origin + size};
    ImGui::SetNextWindowPos({origin.x, origin.y});
    ImGui::SetNextWindowSize({size.x, size.y});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(28, 32, 48, 250));
    ImGui::Begin("##fullscreen-ad", nullptr, kPanel);
    const float margin = 24;
    if (ad.atAdvertiser) {
        ImGui::SetCursorPos({margin, size.y / 2 - 40});
        ImGui::TextUnformatted("You are at the advertiser's store.");
        ImGui::SetCursorPosX(margin);
        ImGui::TextUnformatted("Click anywhere to come back to the game.");
        // Acts on the release. The release that pressed "Visit advertiser" cannot also count here,
        // since the network changes only when the requests are applied after Draw, and by the next
        // frame that release is over.
        if (ImGui::IsWindowHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Left))
            m_requests.push_back({Action::ReturnFromAdvertiser, {}});
    } else {
        ImGui::SetCursorPos({margin, margin});
        ImGui::TextUnformatted("TEST AD");
        ImGui::SetCursorPosX(margin);
        ImGui::TextUnformatted(KindName(ad.format));
        ImGui::SetCursorPosX(margin);
        ImGui::Text("Ad unit %s", ad.adUnitId.c_str());
        ImGui::SetCursorPosX(margin);
        if (ad.secondsLeft) {
            // Rounded up, so 0.2 s left still reads 1 and 0 appears only when the time is up.
            const int seconds = static_cast<int>(std::ceil(*ad.secondsLeft));
            ImGui::Text(Rewards(ad.format) ? "Reward in %d s" : "Closes in %d s", seconds);
        } else {
            ImGui::TextUnformatted("Stays until you leave the app");
        }
        ImGui::SetCursorPos({size.x - kButton.x - margin, margin});
        if (ImGui::Button("Close", kButton)) m_requests.push_back({Action::Close, {}});
        m_close = LastItem();
        ImGui::SetCursorPos({(size.x - kButton.x * 1.5f) / 2, size.y - kButton.y - margin * 2});
        if (ImGui::Button("Visit advertiser", {kButton.x * 1.5f, kButton.y})) m_requests.push_back({Action::VisitAdvertiser, {}});
        m_visit = LastItem();
    }
    ImGui::End();
    ImGui::PopStyleColor();
}

void AdOverlay::DrawBanner(const ads::BannerViewInfo& banner, int index, const Canvas& canvas) {
    const float screenWidth = canvas.screenWidth;
    const float screenHeight = canvas.screenHeight;
    const Vector2 corner = BannerCorner(banner, screenWidth, screenHeight);
    // BannerCorner measures y downwards and ToWindow expects it upwards, hence the flip: a corner
    // at 1030 on a 1080 high screen becomes 50.
    const Vector2 topLeft = canvas.ToWindow({corner.x, screenHeight - corner.y});
    const Vector2 size = Vector2(banner.width, banner.height) * canvas.Scale();
    m_banners.push_back({topLeft, topLeft + size});
    ImGui::SetNextWindowPos({topLeft.x, topLeft.y});
    ImGui::SetNextWindowSize({size.x, size.y});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(250, 220, 90, 240));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(30, 30, 30, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {6, 2});
    ImGui::Begin(fmt::format("##banner{}", index).c_str(), nullptr, kPanel | ImGuiWindowFlags_NoScrollbar);
    // One line fits the strip, its height and its width.
    const std::string label = fmt::format("Test banner {}", banner.adUnitId);
    // The 4 and the 12 take off the window padding on both sides, 2 * 2 and 2 * 6, and must change
    // with it.
    const float byHeight = (size.y - 4) / ImGui::GetFontSize();
    const float byWidth = (size.x - 12) / std::max(1.0f, ImGui::CalcTextSize(label.c_str()).x);
    ImGui::SetWindowFontScale(std::clamp(std::min(byHeight, byWidth), 0.3f, 1.0f));
    ImGui::TextUnformatted(label.c_str());
    if (ImGui::IsWindowHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Left))
        m_requests.push_back({Action::ClickBanner, banner.adUnitId});
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
}

bool AdOverlay::Covers(Vector2 point) const {
    if (m_fullScreen) return true;  // a full-screen ad takes every press, in the bands too
    return std::ranges::any_of(m_banners, [&](const WindowRect& r) { return r.Contains(point); });
}

std::vector<AdOverlay::Request> AdOverlay::TakeRequests() { return std::exchange(m_requests, {}); }

void AdOverlay::Apply(ads::AdNetworkControls& network) {
    // The queue is emptied before the first call into the network, so a press recorded meanwhile
    // would wait for the next Apply.
    for (const Request& request : TakeRequests()) {
        switch (request.action) {
            case Action::Close: network.CloseAdOnScreen(); break;
            case Action::VisitAdvertiser: network.VisitAdvertiser(); break;
            case Action::ReturnFromAdvertiser: network.ReturnFromAdvertiser(); break;
            case Action::ClickBanner: (void)network.ClickBanner(request.adUnitId); break;
        }
    }
}

}  // namespace kiko::window
