/*
 * Edits a line of UTF-8 text by whole characters and manages which field has the focus. The focus
 * lives in the EventSystem, so at most one field holds it, and that system passes typed text to
 * Type. Type edits a copy and hands it to SetText, which applies the limit and reports a change.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/EventSystem.h"

namespace kiko {
namespace {

// UTF-8 continuation bytes have the top bits 10, so counting the other bytes counts characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += IsContinuation(c) ? 0 : 1;
    return n;
}

/// The byte length of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

void EraseLast(std::string& text) {
    while (!text.empty() && IsContinuation(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
}

EventSystem& Events() { return Engine::Current().Service<EventSystem>(); }

}  // namespace

std::string InputField::Limited(std::string text) const {
    if (characterLimit <= 0) return text;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // The cut falls on the first byte of the character past the limit: "añbc" with limit 3 is
        // cut at byte 4, leaving "añb" whole.
        if (kept++ == static_cast<std::size_t>(characterLimit)) {
            text.resize(i);
            break;
        }
    }
    return text;
}

void InputField::SetText(std::string text) {
    text = Limited(std::move(text));
    if (text == m_text) return;
    m_text = std::move(text);
    onValueChanged.Invoke();
}

void InputField::SetTextWithoutNotify(std::string text) { m_text = Limited(std::move(text)); }

bool InputField::isFocused() const { return Events().m_focused == this; }

void InputField::ActivateInputField() {
    if (!interactable || !IsActiveAndEnabled()) return;
    EventSystem& events = Events();
    if (events.m_focused == this) return;
    // The other field's onEndEdit runs before this field takes the focus.
    if (InputField* other = events.m_focused.Get()) other->DeactivateInputField();
    events.m_focused = this;
}

void InputField::DeactivateInputField() {
    EventSystem& events = Events();
    if (events.m_focused != this) return;
    // Cleared before the callback, so a handler sees the field unfocused and a nested call returns
    // early.
    events.m_focused = nullptr;
    onEndEdit.Invoke();
}

void InputField::OnPointerDown(const PointerEventData& /*event*/) { ActivateInputField(); }

void InputField::OnDisable() {
    EventSystem& events = Events();
    if (events.m_focused == this) events.m_focused = nullptr;
}

void InputField::Type(std::string_view typed) {
    if (!interactable) return;
    std::string text = m_text;
    bool ended = false;
    for (std::size_t i = 0; i < typed.size() && !ended;) {
        // substr stops at the end of the input, so a truncated sequence is not read past it.
        const std::string_view ch = typed.substr(i, SequenceLength(typed[i]));
        i += ch.size();
        const auto lead = static_cast<unsigned char>(ch.front());
        if (ch == "\b")
            EraseLast(text);
        else if (ch == "\n" || ch == "\r")
            ended = true;
        else if (lead >= 0x20 && lead != 0x7F &&
                 (characterLimit <= 0 || Characters(text) < static_cast<std::size_t>(characterLimit)))
            text += ch;
    }
    // One call for the whole batch means at most one onValueChanged, and it comes before
    // onEndEdit. Typing a letter and erasing it again reports nothing.
    SetText(std::move(text));
    if (ended) DeactivateInputField();
}

KIKO_COMPONENT(InputField);

}  // namespace kiko
