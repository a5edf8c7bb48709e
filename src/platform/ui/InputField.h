#pragma once
// A one-line text entry. Pressing it focuses it; while focused it takes the text the player
// types (see InputState::TypeText): each change calls onValueChanged, and the entry ends (calling
// onEndEdit) on a new line or when a press lands anywhere else. Disabling the field drops its
// focus without ending the entry.

#include "platform/engine/CallList.h"
#include "platform/ui/PointerHandler.h"

#include <string>
#include <string_view>

namespace kiko {

class InputField : public PointerHandler {
public:
    /// Most characters the text may hold; 0: no limit.
    int characterLimit = 0;
    bool interactable = true;
    CallList onValueChanged;
    CallList onEndEdit;

    static void Describe(TypeInfo<InputField>& t) {
        t.Field("text", &InputField::m_text);
        t.Field("characterLimit", &InputField::characterLimit);
        t.Field("interactable", &InputField::interactable);
        t.Field("onValueChanged", &InputField::onValueChanged);
        t.Field("onEndEdit", &InputField::onEndEdit);
    }

    [[nodiscard]] const std::string& text() const { return m_text; }
    /// Sets the text, cut to characterLimit (in UTF-8 characters); calls onValueChanged when
    /// that changes it.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    [[nodiscard]] bool isFocused() const;
    /// Focuses the field when it is interactable, active and enabled, ending any other entry.
    void ActivateInputField();
    /// Ends the entry when the field is focused: drops the focus and calls onEndEdit.
    void DeactivateInputField();

    void OnPointerDown(const PointerEventData& event) override;
    void OnDisable() override;

private:
    friend class EventSystem;
    /// Applies typed characters: "\b" erases, "\n" or "\r" ends the entry, other control
    /// characters are dropped, the rest is added while the limit allows.
    void Type(std::string_view typed);
    [[nodiscard]] std::string Limited(std::string text) const;

    std::string m_text;
};

}  // namespace kiko
