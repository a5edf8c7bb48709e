#pragma once
// What game code reads of the player's input this frame (see InputState for how it is fed and
// when it changes). Mouse buttons other than 0, the primary one, never read as pressed.

#include "platform/input/InputState.h"

#include <string_view>

namespace kiko {

struct Input {
    [[nodiscard]] static int touchCount();
    /// The touch at `index` (0 to touchCount() - 1); throws MissingReference outside that range.
    [[nodiscard]] static Touch GetTouch(int index);

    /// The button is held / went down this frame / went up this frame.
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    /// The pointer in screen pixels, z 0.
    [[nodiscard]] static Vector3 mousePosition();

    [[nodiscard]] static bool GetKey(KeyCode key);
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool GetKeyUp(KeyCode key);

    /// "Horizontal" (right arrow or D: 1, left arrow or A: -1) or "Vertical" (up arrow or W: 1,
    /// down arrow or S: -1); 0 when neither or both directions are held. Another name logs an
    /// error (once per name) and reads 0.
    [[nodiscard]] static float GetAxis(std::string_view axisName);
};

}  // namespace kiko
