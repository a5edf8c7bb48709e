/*
 * Animates a transform's local scale with a component on the same object. ScaleTo finds or adds
 * the runner, gives it a Running record and enables it; Update then advances that record each
 * frame, writes the scale and ends by calling the callback. The m_scale pointer is the whole
 * state: it is set exactly while a tween runs.
 */
#include "platform/sdk/tween/Tween.h"

#include "platform/engine/Engine.h"

// tweeny's headers use the fixed-width integer types without including their header.
#include <cstdint>
#include <tweeny/tweeny.h>

namespace kiko::tween {

struct TweenRunner::Running {
    tweeny::tween<float, float, float> curve;
    double elapsed = 0;
    double duration = 0;
    std::function<void()> onComplete;
};

namespace {

tweeny::tween<float, float, float> Curve(const Vector3& from, const Vector3& to, Ease ease) {
    // The length of 1000 is only nominal: Update seeks by fraction and keeps the real duration
    // itself.
    auto curve = tweeny::from(from.x, from.y, from.z).to(to.x, to.y, to.z).during(1000);
    switch (ease) {
        case Ease::Linear: curve.via(tweeny::easing::linear, tweeny::easing::linear, tweeny::easing::linear); break;
        case Ease::OutElastic:
            curve.via(tweeny::easing::elasticOut, tweeny::easing::elasticOut, tweeny::easing::elasticOut);
            break;
        case Ease::OutBack: curve.via(tweeny::easing::backOut, tweeny::easing::backOut, tweeny::easing::backOut); break;
    }
    return curve;
}

}  // namespace

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

bool ScaleTo(Transform& target, Vector3 to, float seconds, Ease ease, std::function<void()> onComplete) {
    GameObject& object = target.Owner();
    if (!object.ActiveInHierarchy()) return false;
    TweenRunner* runner = object.GetComponent<TweenRunner>();
    if (!runner) runner = &object.AddComponent<TweenRunner>();
    auto running = std::make_unique<TweenRunner::Running>();
    // Starting from the current scale lets a replacement carry on from where the old tween had got
    // to, without a jump.
    running->curve = Curve(target.LocalScale(), to, ease);
    running->duration = seconds;
    running->onComplete = std::move(onComplete);
    runner->m_scale = std::move(running);
    runner->SetEnabled(true);
    return true;
}

bool IsTweening(const Transform& target) {
    const TweenRunner* runner = target.Owner().GetComponent<TweenRunner>();
    return runner && runner->m_scale;
}

void TweenRunner::Update() {
    // A finished tween leaves the runner enabled until this next Update, which leaves time for its
    // callback to start another.
    if (!m_scale) {
        SetEnabled(false);
        return;
    }
    Running& r = *m_scale;
    r.elapsed += Time::deltaTime();
    const bool done = r.elapsed >= r.duration;
    // At 0.5 of 2 seconds this gives 0.25. Overshoot is pinned to 1, so the exact target is
    // written, and a zero duration never reaches the division.
    const float progress = done || r.duration <= 0 ? 1.0f : static_cast<float>(r.elapsed / r.duration);
    const auto values = r.curve.seek(progress, true);
    transform().SetLocalScale(Vector3{values[0], values[1], values[2]});
    if (!done) return;
    // The callback may start the next tween here, or destroy the object: take it out first.
    std::function<void()> onComplete = std::move(r.onComplete);
    m_scale.reset();
    if (onComplete) onComplete();
}

void TweenRunner::OnDisable() { m_scale.reset(); }

}  // namespace kiko::tween
