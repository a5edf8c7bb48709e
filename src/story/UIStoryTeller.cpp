#include "story/UIStoryTeller.h"

#include "platform/engine/PrefsStore.h"

namespace kiko {

int UIStoryTeller::GetTyping() { return PlayerPrefs::GetInt("TYPINGSOUNDS", 0); }
void UIStoryTeller::SetTyping(int i) { PlayerPrefs::SetInt("TYPINGSOUNDS", i); }

}  // namespace kiko
