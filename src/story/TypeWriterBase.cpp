#include "story/TypeWriterBase.h"

#include "game/AudioManager.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace kiko {
namespace {

// Bytes of the UTF-8 sequence that starts at text[i] (1 for a stray continuation byte).
std::size_t SequenceLength(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(n, text.size() - i);
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++count;
    return count;
}

}  // namespace

bool TypeWriterBase::PrepareText() {
    txt = gameObject().GetComponent<Text>();
    if (!txt) return false;
    const std::string& shown = txt->text;
    story = CharacterCount(shown) < 3 && shown != storylost ? storylost : shown;
    txt->text.clear();
    return true;
}

Routine TypeWriterBase::TypeStory() {
    const Engine::Clock& clock = Engine::Current().GetClock();
    const double start = clock.realtime;
    std::size_t typed = 0;
    for (std::size_t i = 0; i < story.size();) {
        const std::size_t n = SequenceLength(story, i);
        txt->text.append(story, i, n);
        i += n;
        if (AudioManager::Instance) AudioManager::Instance->Keystroke();
        ++typed;
        co_await WaitForSecondsRealtime(start + static_cast<double>(typed) * kCharacterDelay - clock.realtime);
    }
}

bool TypeWriterBase::Finished() const { return txt && txt->text == story; }

void TypeWriterBase::OnDisable() {
    // Disabling the component alone stops the typing too, so that nothing types into a label
    // whose text someone else now writes.
    StopAllRoutines();
    if (!txt) return;
    if (Finished())
        txt->text.clear();
    else
        storylost = story;
}

}  // namespace kiko
