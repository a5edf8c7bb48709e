#pragma once
// The levels folder's process-wide state: the levels' switches that outlive a level's objects
// (each class's ProcessState record, its static names bound to the record's members). One engine
// is one run of the app, so every engine's start puts all of it back as at process start.

namespace kiko {

struct LevelsState {
    /// Back to process start: run at every engine's start, and by a test that wants a fresh app
    /// within one engine.
    static void Reset();
};

}  // namespace kiko
