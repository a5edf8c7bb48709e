#pragma once
// The player's profile in a browser's own storage (IndexedDB, through Emscripten's IDBFS): a page
// keeps no file between two visits otherwise. Web build only (web/BrowserStorage.cpp).

#include <filesystem>
#include <optional>
#include <string>

namespace kiko::browser {

/// Mounts the page's storage at `folder` and loads what it kept there, before anything reads the
/// folder; returns when it is loaded. Where the host has no such storage (node), or it cannot be
/// read, the folder stays in memory, said in the log.
void KeepProfile(const std::filesystem::path& folder);
/// Writes the kept folder back to the storage without waiting: one write at a time, a request
/// that comes during a write is done by one more write after it, so nothing is left out.
void StoreProfile();
/// Writes the kept folder once more as it is now (its files closed) and waits until every write
/// has ended; why the last one failed, or nothing.
std::optional<std::string> FlushProfile();

}  // namespace kiko::browser
