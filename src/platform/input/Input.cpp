/*
 * Forwards static reads of the player's input to the InputState service of the current engine. No
 * input is stored here, so the answers change when that service updates.
 */
#include "platform/input/Input.h"

#include <fmt/format.h>


namespace kiko {
namespace {

InputState& State() { return Engine::Current().Service<InputState>(); }

}  // namespace

int Input::touchCount() { return static_cast<int>(State().Touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().Touches();
    // The range test comes before the cast below, which would turn -1 into a huge index. With 2
    // touches, 0 and 1 pass and 2 throws.
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw MissingReference(fmt::format("no touch at index {} ({} touches)", index, touches.size()));
    return touches[static_cast<std::size_t>(index)];
}

// Any other button reads false without looking up the service.
bool Input::GetMouseButton(int button) { return button == 0 && State().MouseButton(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().MouseButtonDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().MouseButtonUp(); }

Vector3 Input::mousePosition() {
    const Vector2 p = State().MousePosition();
    return {p.x, p.y, 0};
}

bool Input::GetKey(KeyCode key) { return State().Key(key); }
bool Input::GetKeyDown(KeyCode key) { return State().KeyPressed(key); }
bool Input::GetKeyUp(KeyCode key) { return State().KeyReleased(key); }

float Input::GetAxis(std::string_view axisName) { return State().Axis(axisName); }

}  // namespace kiko
