/*
 * Turns the frame's pointer phases into calls on PointerHandler components. Down records a press
 * that ties a pointer id to its target; Drag and Up find that record by id, so a pointer that went
 * down on nothing triggers no handler later. Targets are kept as Ref and tested again before use,
 * because a handler may destroy them between calls.
 */
#include "platform/ui/EventSystem.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace kiko {
namespace {

bool HasLiveHandler(const GameObject& object) {
    return std::ranges::any_of(object.Components(), [](const auto& c) {
        return c->IsActiveAndEnabled() && dynamic_cast<const PointerHandler*>(c.get());
    });
}

bool CatchesPointer(const GameObject& object) {
    return std::ranges::any_of(object.Components(), [](const auto& c) {
        if (!c->IsActiveAndEnabled()) return false;
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
        const auto* image = dynamic_cast<const Image*>(c.get());
        return image && image->raycastTarget;
    });
}

// The variable exists for its initializer, which registers the consumer at static initialization.
// The lambda therefore looks the engine up on each call instead of capturing one.
[[maybe_unused]] const bool kRegistered = InputState::AddConsumer(
    [](InputState& input) { Engine::Current().Service<EventSystem>().Process(input); });

}  // namespace

void EventSystem::Process(const InputState& input) {
    for (const Touch& pointer : input.Pointers()) {
        const PointerEventData event{pointer.position, pointer.deltaPosition, pointer.fingerId};
        switch (pointer.phase) {
            case TouchPhase::Began: Down(event); break;
            case TouchPhase::Moved: Drag(event); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The last move of a release is still a drag.
                if (event.delta != Vector2(0, 0)) Drag(event);
                // A canceled pointer passes false: its target still gets OnPointerUp, and
                // OnEndDrag after a drag, but no click.
                Up(event, pointer.phase == TouchPhase::Ended);
                break;
        }
    }
    // Runs after the pointers, so a press in this frame settles the focus before the text is
    // handed over.
    if (InputField* field = m_focused.Get(); field && !input.TypedText().empty()) field->Type(input.TypedText());
}

bool EventSystem::Holds(const GameObject& object) const {
    return std::ranges::any_of(m_presses, [&](const Press& press) { return press.target.Get() == &object; });
}

void EventSystem::Down(const PointerEventData& event) {
    Ref<GameObject> target = TargetAt(event.position);
    // A press on nothing leaves the target null, which also differs from the field's object and
    // ends the entry.
    if (InputField* field = m_focused.Get(); field && &field->gameObject() != target.Get())
        field->DeactivateInputField();
    if (!target) return;
    // Recorded before sending, so Holds is already true inside OnPointerDown.
    m_presses.push_back(Press{event.pointerId, target});
    Send(*target, &PointerHandler::OnPointerDown, event);
}

void EventSystem::Drag(const PointerEventData& event) {
    auto press = std::ranges::find(m_presses, event.pointerId, &Press::pointerId);
    if (press == m_presses.end() || !press->target) return;
    press->dragged = true;
    Send(*press->target, &PointerHandler::OnDrag, event);
}

void EventSystem::Up(const PointerEventData& event, bool click) {
    auto found = std::ranges::find(m_presses, event.pointerId, &Press::pointerId);
    if (found == m_presses.end()) return;
    // Copied because the erase invalidates the iterator; erasing first means Holds no longer
    // counts this press while the release handlers run.
    const Press press = *found;
    m_presses.erase(found);
    // Whether the release is over the pressed target is decided before any handler runs.
    const bool over = click && press.target && TargetAt(event.position) == press.target.Get();
    if (press.target) Send(*press.target, &PointerHandler::OnPointerUp, event);
    if (over && press.target) Send(*press.target, &PointerHandler::OnPointerClick, event);
    if (press.dragged && press.target) Send(*press.target, &PointerHandler::OnEndDrag, event);
}

GameObject* EventSystem::TargetAt(Vector2 position) const {
    GameObject* top = nullptr;
    int topOrder = 0;
    m_engine.ForEachObject([&](GameObject& object) {
        const auto* rect = object.GetComponent<RectTransform>();
        if (!rect || !object.ActiveInHierarchy() || !CatchesPointer(object) || !rect->WorldRect().Contains(position))
            return true;
        // With orders 0, 5, 5, 3 in visiting order, the second 5 wins, since >= lets a later equal
        // replace an earlier one. Testing !top first lets a negative order win too.
        if (const int order = SortingOrderOf(object); !top || order >= topOrder) {
            top = &object;
            topOrder = order;
        }
        return true;
    });
    // Starts at the topmost object itself. If no ancestor has a live handler the result is null,
    // so a plain image swallows the press.
    for (Transform* t = top ? &top->transform : nullptr; t; t = t->Parent())
        if (HasLiveHandler(t->Owner())) return &t->Owner();
    return nullptr;
}

void EventSystem::Send(GameObject& target, void (PointerHandler::*call)(const PointerEventData&),
                       const PointerEventData& event) {
    // Handlers may deactivate or destroy anything, this object included.
    std::vector<Ref<PointerHandler>> handlers;
    for (const auto& c : target.Components())
        if (auto* handler = dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(handler);
    // A handler disabled by an earlier one in this same loop is skipped.
    for (const Ref<PointerHandler>& ref : handlers)
        if (PointerHandler* handler = ref.Get(); handler && handler->IsActiveAndEnabled())
            m_engine.Guard([&] { (handler->*call)(event); });
}

}  // namespace kiko
