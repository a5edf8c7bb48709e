#pragma once
// The ad plug-in's process-wide state: the flags and switches of its classes (each class's
// ProcessState record, its static names bound to the record's members), the live tiered managers,
// the app ids and the subscribers of the controller's and the internet probe's events. One engine
// is one run of the app, so every engine's start puts all of it back as at process start.

namespace kiko {

struct AdsState {
    /// Back to process start: run at every engine's start, and by a test that wants a fresh app
    /// within one engine.
    static void Reset();
};

}  // namespace kiko
