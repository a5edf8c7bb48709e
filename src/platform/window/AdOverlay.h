#pragma once
// A test ads backend as the player sees it (through its test controls; a backend that serves
// real ads draws its own), drawn with Dear ImGui over the game: a full-screen
// ad naming its kind and ad unit with a countdown, a Close button and a "Visit advertiser"
// click-through (while the player is at the store, a click anywhere brings them back), and
// banners as strips at their anchors (a click opens the banner's ad). Drawing only records what
// the player pressed; the window hands the requests to the network between frames.

#include "platform/sdk/ads/AdNetworkControls.h"
#include "platform/window/Canvas.h"

#include <optional>
#include <string>
#include <vector>

struct ImFont;

namespace kiko::window {

/// A rectangle in window pixels.
struct WindowRect {
    Vector2 min{0, 0};
    Vector2 max{0, 0};
    [[nodiscard]] bool Contains(Vector2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    [[nodiscard]] Vector2 Center() const { return (min + max) / 2.0f; }
};

class AdOverlay {
public:
    enum class Action { Close, VisitAdvertiser, ReturnFromAdvertiser, ClickBanner };
    struct Request {
        Action action;
        std::string adUnitId;  // ClickBanner
    };

    /// Lays out and draws the overlay inside the current Dear ImGui frame; nothing without controls.
    void Draw(const ads::AdNetworkControls* network, const Canvas& canvas, ImFont& font);
    /// True when a press at `point` belongs to the overlay as last drawn.
    [[nodiscard]] bool Covers(Vector2 point) const;
    /// The presses recorded since the last call, oldest first.
    [[nodiscard]] std::vector<Request> TakeRequests();
    /// Hands the requests to the network.
    void Apply(ads::AdNetworkControls& network);

    /// Where the full-screen ad's buttons were last drawn; nothing while no such ad is up.
    [[nodiscard]] const std::optional<WindowRect>& CloseButton() const { return m_close; }
    [[nodiscard]] const std::optional<WindowRect>& VisitButton() const { return m_visit; }

private:
    void DrawFullScreen(const ads::AdOnScreenInfo& ad, const Canvas& canvas);
    void DrawBanner(const ads::BannerViewInfo& banner, int index, const Canvas& canvas);

    std::optional<WindowRect> m_fullScreen;
    std::optional<WindowRect> m_close;
    std::optional<WindowRect> m_visit;
    std::vector<WindowRect> m_banners;
    std::vector<Request> m_requests;
};

}  // namespace kiko::window
