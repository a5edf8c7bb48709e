#pragma once
// A key-value face meant to mirror preferences into the platform's cloud store. This platform
// has none: ints and floats go to the preference store and string writes are dropped.

#include <string>

namespace kiko {

struct ICloudPrefs {
    /// Dropped on this platform.
    static void SetString(const std::string& key, const std::string& value);
    /// The stored string, empty when absent.
    [[nodiscard]] static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int value);
    /// The stored int, 0 when absent.
    [[nodiscard]] static int GetInt(const std::string& key);
    /// `showAlertOnFailure` has no use on this platform.
    static void SetFloat(const std::string& key, float value, bool showAlertOnFailure = false);
    /// The stored float, 0 when absent.
    [[nodiscard]] static float GetFloat(const std::string& key);
};

}  // namespace kiko
