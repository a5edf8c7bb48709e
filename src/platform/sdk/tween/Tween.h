#pragma once
// Scale tweens of a transform, the stand-in for the tweening package: a tween eases the local
// scale to a target over a number of seconds of game time (so it stops at time scale 0) and then
// calls its completion callback. A tween belongs to its object: deactivating or destroying the
// object cancels it without the callback, and a new scale tween of a transform replaces the one
// running on it. The easing curves are tweeny's.
//
//   tween::ScaleTo(transform(), Vector3{1.1f, 1.1f, 1.1f}, 1, tween::Ease::OutElastic, [this] { ... });

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace kiko::tween {

/// The easing curves offered, each mapped onto tweeny's curve of the same name.
enum class Ease { Linear, OutElastic, OutBack };

/// Starts a scale tween of `target` to `to` over `seconds` of game time. `onComplete` runs once,
/// in the frame the tween reaches its end, unless the tween was cancelled first. Refused (false,
/// nothing runs) when the object is not active in the hierarchy.
bool ScaleTo(Transform& target, Vector3 to, float seconds, Ease ease, std::function<void()> onComplete = {});
/// A scale tween is running on `target`.
[[nodiscard]] bool IsTweening(const Transform& target);

/// The component that runs an object's tweens, added by ScaleTo on first use. It is enabled only
/// while a tween runs, so an object at rest costs no frame work.
class TweenRunner : public Behaviour {
public:
    TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    ~TweenRunner() override;

    void Update() override;
    void OnDisable() override;

private:
    friend bool ScaleTo(Transform&, Vector3, float, Ease, std::function<void()>);
    friend bool IsTweening(const Transform&);
    struct Running;
    std::unique_ptr<Running> m_scale;
};

}  // namespace kiko::tween
