/*
 * Forwards reads, and the int and float writes, to PlayerPrefs under the same key.
 */
#include "economy/ICloudPrefs.h"

#include "platform/engine/PrefsStore.h"

namespace kiko {

// Nothing is stored, so a later GetString still returns whatever PlayerPrefs already held under
// the key.
void ICloudPrefs::SetString(const std::string& /*key*/, const std::string& /*value*/) {}

std::string ICloudPrefs::GetString(const std::string& key) { return PlayerPrefs::GetString(key); }

void ICloudPrefs::SetInt(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }

int ICloudPrefs::GetInt(const std::string& key) { return PlayerPrefs::GetInt(key); }

void ICloudPrefs::SetFloat(const std::string& key, float value, bool /*showAlertOnFailure*/) {
    PlayerPrefs::SetFloat(key, value);
}

float ICloudPrefs::GetFloat(const std::string& key) { return PlayerPrefs::GetFloat(key); }

}  // namespace kiko
