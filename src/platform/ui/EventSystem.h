#pragma once
// Delivers pointer presses to the UI, once a frame from the input system right after the input
// state is updated. Each finger and the mouse button is a pointer of its own.
//
// Hit test: among the objects active in the hierarchy that have a RectTransform and catch the
// pointer (a live PointerHandler, or a live Image with raycastTarget), whose WorldRect contains
// the point, the one under the highest canvas sorting order and, among those, the last in
// hierarchy order is the topmost; it hides everything else. The
// pointer's target is the topmost object or its nearest ancestor with a live PointerHandler.
// A pointer going down picks its target; its drags, its release and the click that follows a
// release over the same target go to that target (see PointerHandler for the calls). A press
// anywhere but on the focused input field ends that field's entry.

#include "platform/input/InputState.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandler.h"

#include <vector>

namespace kiko {

class EventSystem : public EngineService {
public:
    explicit EventSystem(Engine& engine) : m_engine(engine) {}

    /// The input field taking typed text, or nullptr.
    [[nodiscard]] InputField* focused() const { return m_focused.Get(); }

    /// True while a pointer that went down on `object` is held (a button drawn pressed).
    [[nodiscard]] bool Holds(const GameObject& object) const;

    /// Dispatches this frame's pointers and typed text; run by the input system.
    void Process(const InputState& input);

private:
    friend class InputField;

    struct Press {
        int pointerId = 0;
        Ref<GameObject> target;
        bool dragged = false;
    };

    void Down(const PointerEventData& event);
    void Drag(const PointerEventData& event);
    void Up(const PointerEventData& event, bool click);
    /// The target under `position`, or nullptr.
    [[nodiscard]] GameObject* TargetAt(Vector2 position) const;
    void Send(GameObject& target, void (PointerHandler::*call)(const PointerEventData&), const PointerEventData& event);

    Engine& m_engine;
    std::vector<Press> m_presses;
    Ref<InputField> m_focused;
};

}  // namespace kiko
