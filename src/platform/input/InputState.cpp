/*
 * Turns raw touch, mouse, key and text events into input state that holds still for a whole frame.
 * The feeding methods only append to queues. Once per frame, in the engine's Input phase, Update
 * retires last frame's transitions, applies queued events and then runs the registered consumers.
 * A finger, the mouse button or a key goes through at most one Down or Up per frame and its later
 * events stay queued, so a tap that starts and ends between two frames reads as down in one and up
 * in the next. Queries look only at applied state, never at the queue.
 */
#include "platform/input/InputState.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace kiko {
namespace {

// Built on first call, so AddConsumer also works from static initializers in other source files,
// whatever their order. The list is shared by all InputState instances.
std::vector<InputState::Consumer>& Consumers() {
    static std::vector<InputState::Consumer> consumers;
    return consumers;
}

bool IsKey(KeyCode key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCodeCount;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

bool IsEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

// The engine's callback holds this, so the destructor must unregister it, and the engine must
// outlive this object.
InputState::InputState(Engine& engine)
    : m_engine(engine), m_system(engine.AddSystem(FramePhase::Input, [this] { Update(); })) {}

InputState::~InputState() { m_engine.RemoveSystem(m_system); }

// The constant result lets a static variable's initializer make the call.
bool InputState::AddConsumer(Consumer consumer) {
    Consumers().push_back(consumer);
    return true;
}

// ---- Feeding ------------------------------------------------------------------------------

void InputState::TouchDown(int fingerId, Vector2 position) {
    // Negative ids are kept out because the mouse press uses -1 as its finger id in Pointers.
    if (fingerId < 0) {
        Log::Warning(fmt::format("Touch ids are 0 or more, not {}", fingerId));
        return;
    }
    m_queue.push_back({Kind::TouchDown, fingerId, position});
}

// Ids are not checked here: a move or release of a finger that isn't down is logged and dropped in
// Apply.
void InputState::TouchMove(int fingerId, Vector2 position) { m_queue.push_back({Kind::TouchMove, fingerId, position}); }
void InputState::TouchUp(int fingerId, Vector2 position) { m_queue.push_back({Kind::TouchUp, fingerId, position}); }
// Resets nothing directly: it replays the queue over the current state and queues an Up for
// whatever would still be down, so game code sees ordinary releases. With a Down of finger 3 still
// queued, that Down applies in the next frame and the added Up in the one after. A second call
// adds nothing, since the replay then includes those Ups.
void InputState::ReleaseAll() {
    // Where each source stands once the queue is applied: down or not, and its last position.
    std::vector<std::pair<int, Vector2>> fingers;
    // Touches that ended this frame stay listed until the next Age; another Up for them would only
    // log a warning.
    for (const Touch& t : m_touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingers.emplace_back(t.fingerId, t.position);
    std::optional<Vector2> mouse;
    if (m_mousePress && m_mousePress->phase != TouchPhase::Ended) mouse = m_mousePress->position;
    std::array<bool, kKeyCodeCount> keys = m_held;
    for (const Event& e : m_queue) {
        // Mouse and key events run this lookup too, but their id is no finger id, so only the
        // touch cases may use the result.
        auto finger = std::ranges::find(fingers, e.id, &std::pair<int, Vector2>::first);
        switch (e.kind) {
            case Kind::TouchDown:
                if (finger == fingers.end()) fingers.emplace_back(e.id, e.position);
                break;
            case Kind::TouchMove:
                if (finger != fingers.end()) finger->second = e.position;
                break;
            case Kind::TouchUp:
                if (finger != fingers.end()) fingers.erase(finger);
                break;
            case Kind::MouseDown: mouse = e.position; break;
            case Kind::MouseMove:
                if (mouse) mouse = e.position;
                break;
            case Kind::MouseUp: mouse.reset(); break;
            case Kind::KeyDown:
            case Kind::KeyUp: keys[static_cast<std::size_t>(e.id)] = e.kind == Kind::KeyDown; break;
        }
    }
    // Queued only after the replay, because appending to m_queue while iterating over it would
    // invalidate the loop. Releasing at the last position adds no movement.
    for (const auto& [id, position] : fingers) TouchUp(id, position);
    if (mouse) MouseUp(*mouse);
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k]) KeyUp(static_cast<KeyCode>(k));
}

// Resuming restores nothing: a key held throughout reads as up until a new KeyDown arrives.
void InputState::OnApplicationPause(bool paused) {
    if (paused) ReleaseAll();
}

void InputState::OnApplicationFocus(bool focused) {
    if (!focused) ReleaseAll();
}

void InputState::MouseDown(Vector2 position) { m_queue.push_back({Kind::MouseDown, 0, position}); }
void InputState::MouseMove(Vector2 position) { m_queue.push_back({Kind::MouseMove, 0, position}); }
void InputState::MouseUp(Vector2 position) { m_queue.push_back({Kind::MouseUp, 0, position}); }

void InputState::KeyDown(KeyCode key) {
    // Checked before queueing, because ReleaseAll and Apply index the key arrays with the stored
    // code unchecked.
    if (!IsKey(key)) {
        Log::Warning(fmt::format("No key has the code {}", static_cast<int>(key)));
        return;
    }
    m_queue.push_back({Kind::KeyDown, static_cast<int>(key), {}});
}

void InputState::KeyUp(KeyCode key) {
    if (!IsKey(key)) {
        Log::Warning(fmt::format("No key has the code {}", static_cast<int>(key)));
        return;
    }
    m_queue.push_back({Kind::KeyUp, static_cast<int>(key), {}});
}

// Text bypasses the event queue, so all of it arrives at the next Update even if key events are
// held back.
void InputState::TypeText(std::string_view text) { m_typedQueue += text; }

// ---- The frame ----------------------------------------------------------------------------

void InputState::Update() {
    // Ageing must come first: run after ApplyQueue, it would wipe the new Began phases and key
    // transitions before anyone could read them. Consumers run last so that they see the finished
    // frame.
    Age();
    ApplyQueue();
    m_typed = std::exchange(m_typedQueue, {});
    for (Consumer consumer : Consumers()) consumer(*this);
}

void InputState::Age() {
    std::erase_if(m_touches, [](const Touch& t) { return IsEnd(t.phase); });
    // Relies on the erase above: the mouse lets go of its finger one frame after that finger's end
    // was readable.
    if (m_mouseFinger && !FindTouch(*m_mouseFinger)) m_mouseFinger.reset();
    if (m_mousePress && IsEnd(m_mousePress->phase)) m_mousePress.reset();
    auto settle = [](Touch& t) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    };
    for (Touch& t : m_touches) settle(t);
    if (m_mousePress) settle(*m_mousePress);
    m_pressed.fill(false);
    m_released.fill(false);
}

void InputState::ApplyQueue() {
    // A source is a finger, the mouse or a key; once a Down or Up of it is applied, or one of its
    // events waits, everything after it waits too, so each source keeps its order.
    auto sourceOf = [](const Event& e) {
        // The first number keeps finger 0, the mouse and key code 0 apart.
        switch (e.kind) {
            case Kind::TouchDown:
            case Kind::TouchMove:
            case Kind::TouchUp: return std::pair{0, e.id};
            case Kind::MouseDown:
            case Kind::MouseMove:
            case Kind::MouseUp: return std::pair{1, 0};
            case Kind::KeyDown:
            case Kind::KeyUp: break;
        }
        return std::pair{2, e.id};
    };
    std::vector<std::pair<int, int>> done;
    std::vector<Event> waiting;
    for (const Event& e : std::exchange(m_queue, {})) {
        const auto source = sourceOf(e);
        if (std::ranges::find(done, source) != done.end()) {
            waiting.push_back(e);
            continue;
        }
        // Moves and rejected events return false and don't close the source, so several moves can
        // merge into one frame.
        if (Apply(e)) done.push_back(source);
    }
    m_queue = std::move(waiting);
}

bool InputState::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::TouchDown:
            if (FindTouch(e.id)) {
                Log::Warning(fmt::format("Touch {} is already down", e.id));
                return false;
            }
            // Only a finger that lands when nothing else is tracked drives the mouse. If finger 1
            // lifts while finger 2 stays, finger 2 does not take over.
            if (m_touches.empty() && !m_mousePress) {
                m_mouseFinger = e.id;
                m_mousePosition = e.position;
            }
            m_touches.push_back(Touch{e.id, e.position, {0, 0}, TouchPhase::Began});
            return true;
        case Kind::TouchMove:
        case Kind::TouchUp: {
            Touch* touch = FindTouch(e.id);
            if (!touch) {
                Log::Warning(fmt::format("Touch {} is not down", e.id));
                return false;
            }
            // The release position counts as movement too, so the last stretch of a drag shows in
            // the ending frame's delta.
            MoveTrack(*touch, e.position);
            if (m_mouseFinger == e.id) m_mousePosition = e.position;
            if (e.kind == Kind::TouchMove) return false;
            touch->phase = TouchPhase::Ended;
            return true;
        }
        case Kind::MouseDown:
            if (m_mousePress) {
                Log::Warning("The mouse button is already down");
                return false;
            }
            m_mousePress = Touch{-1, e.position, {0, 0}, TouchPhase::Began};
            m_mousePosition = e.position;
            return true;
        case Kind::MouseMove:
            if (m_mousePress) MoveTrack(*m_mousePress, e.position);
            m_mousePosition = e.position;
            return false;
        case Kind::MouseUp:
            if (!m_mousePress) {
                Log::Warning("The mouse button is not down");
                return false;
            }
            MoveTrack(*m_mousePress, e.position);
            m_mousePosition = e.position;
            m_mousePress->phase = TouchPhase::Ended;
            return true;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const auto key = static_cast<KeyCode>(e.id);
            const bool down = e.kind == Kind::KeyDown;
            // A repeated KeyDown for a held key is logged and ignored, so it gives no second
            // press.
            if (m_held[Index(key)] == down) {
                Log::Warning(fmt::format("Key {} is {}", EnumName(key), down ? "already down" : "not down"));
                return false;
            }
            m_held[Index(key)] = down;
            (down ? m_pressed : m_released)[Index(key)] = true;
            return true;
        }
    }
    return false;
}

// Deltas add up over the frame: from (10, 10) through (13, 10) to (15, 14) gives (3, 0) + (2, 4) =
// (5, 4). Callers that end the track set Ended afterwards.
void InputState::MoveTrack(Touch& track, Vector2 position) {
    track.deltaPosition += position - track.position;
    track.position = position;
    if (track.phase == TouchPhase::Stationary) track.phase = TouchPhase::Moved;
}

// The pointer goes stale once m_touches grows or shrinks, so use it at once.
Touch* InputState::FindTouch(int fingerId) {
    auto it = std::ranges::find(m_touches, fingerId, &Touch::fingerId);
    return it == m_touches.end() ? nullptr : &*it;
}

// ---- Queries ------------------------------------------------------------------------------

std::vector<Touch> InputState::Pointers() const {
    std::vector<Touch> out = m_touches;
    if (m_mousePress) out.push_back(*m_mousePress);
    return out;
}

const Touch* InputState::MouseTrack() const {
    // A real mouse press wins over a finger that is driving the mouse.
    if (m_mousePress) return &*m_mousePress;
    if (!m_mouseFinger) return nullptr;
    auto it = std::ranges::find(m_touches, *m_mouseFinger, &Touch::fingerId);
    return it == m_touches.end() ? nullptr : &*it;
}

// False already in the frame of the release, when MouseButtonUp is true; in the frame of the press
// both this and MouseButtonDown are true.
bool InputState::MouseButton() const {
    const Touch* t = MouseTrack();
    return t && !IsEnd(t->phase);
}

bool InputState::MouseButtonDown() const {
    const Touch* t = MouseTrack();
    return t && t->phase == TouchPhase::Began;
}

bool InputState::MouseButtonUp() const {
    const Touch* t = MouseTrack();
    return t && IsEnd(t->phase);
}

float InputState::Axis(std::string_view axisName) {
    auto direction = [this](KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
        // Two keys for the same direction still count as 1, and opposite directions cancel to 0.
        const float up = Key(plus) || Key(plusAlt) ? 1.0f : 0.0f;
        const float down = Key(minus) || Key(minusAlt) ? 1.0f : 0.0f;
        return up - down;
    };
    if (axisName == "Horizontal") return direction(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
    if (axisName == "Vertical") return direction(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
    if (m_unknownAxes.insert(std::string(axisName)).second)
        Log::Error(fmt::format("Input axis {} is not set up", axisName));
    return 0;
}

// Unknown codes read as false without a warning; the range check must stay ahead of the array
// access.
bool InputState::Key(KeyCode key) const { return IsKey(key) && m_held[Index(key)]; }
bool InputState::KeyPressed(KeyCode key) const { return IsKey(key) && m_pressed[Index(key)]; }
bool InputState::KeyReleased(KeyCode key) const { return IsKey(key) && m_released[Index(key)]; }

}  // namespace kiko
