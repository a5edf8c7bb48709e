#pragma once
// One finger on the screen, as game code reads it each frame.

#include "platform/engine/Enum.h"
#include "platform/engine/Math.h"

#include <array>

namespace kiko {

/// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

constexpr auto EnumNames(TouchPhase) {
    return std::to_array<EnumEntry<TouchPhase>>({{TouchPhase::Began, "Began"},
                                                 {TouchPhase::Moved, "Moved"},
                                                 {TouchPhase::Stationary, "Stationary"},
                                                 {TouchPhase::Ended, "Ended"},
                                                 {TouchPhase::Canceled, "Canceled"}});
}

struct Touch {
    /// Stays the same for the touch's whole life; fingers are 0 or more, the mouse is -1.
    int fingerId = 0;
    /// Screen pixels, (0, 0) at the bottom left.
    Vector2 position{0, 0};
    /// Movement since the previous frame, in pixels.
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace kiko
