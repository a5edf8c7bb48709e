#pragma once
// The game folder's process-wide state: the pending flags and switches of its menus (each class's
// ProcessState record, its static names bound to the record's members). One engine is one run of
// the app, so every engine's start puts all of it back as at process start.

namespace kiko {

struct GameState {
    /// Back to process start: run at every engine's start, and by a test that wants a fresh app
    /// within one engine.
    static void Reset();
};

}  // namespace kiko
