#pragma once
// The system pointer's lock and visibility, which menus release and play may capture. Headless it
// is state only; the window applies it.

namespace kiko {

enum class CursorLockMode { None, Locked, Confined };

struct Cursor {
    /// Whether the pointer is held to the window's centre (Locked) or its area (Confined).
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;
};

}  // namespace kiko
