#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"

#include <fmt/format.h>

namespace kiko {

Animator::Runtime& Animator::Bound() const {
    if (m_runtime.controller == runtimeAnimatorController) return m_runtime;
    m_runtime = Runtime{runtimeAnimatorController, {}, -1, 0};
    if (const AnimatorController* controller = runtimeAnimatorController.Get()) {
        for (const AnimatorControllerParameter& p : controller->parameters)
            m_runtime.values.push_back(ParameterValue{p.defaultFloat, p.defaultInt, p.defaultBool});
        if (!controller->states.empty()) m_runtime.state = 0;
    }
    return m_runtime;
}

Animator::ParameterValue* Animator::Parameter(std::string_view name, AnimatorControllerParameterType type) const {
    Runtime& runtime = Bound();
    const AnimatorController* controller = runtime.controller.Get();
    const int index = controller ? controller->ParameterIndex(name) : -1;
    if (index < 0) {
        Log::Warning(fmt::format("Parameter '{}' does not exist.", name));
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(index);
    const AnimatorControllerParameterType actual = controller->parameters[i].type;
    if (actual != type) {
        Log::Warning(fmt::format("Parameter '{}' has type {}, not {}.", name, EnumName(actual), EnumName(type)));
        return nullptr;
    }
    return &runtime.values[i];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Bool);
    return p && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Float)) p->floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Float);
    return p ? p->floatValue : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Int)) p->intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Trigger)) p->boolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Trigger);
    return p && p->boolValue;
}

void Animator::Play(std::string_view stateName) {
    Runtime& runtime = Bound();
    const int index = runtime.controller ? runtime.controller->StateIndex(stateName) : -1;
    if (index < 0) {
        Log::Warning(fmt::format("State '{}' does not exist.", stateName));
        return;
    }
    runtime.state = index;
    runtime.time = 0;
}

bool Animator::HasState(std::string_view stateName) const {
    const Runtime& runtime = Bound();
    return runtime.controller && runtime.controller->StateIndex(stateName) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0) {
        Log::Warning(fmt::format("Layer {} does not exist.", layer));
        return info;
    }
    const Runtime& runtime = Bound();
    if (runtime.state < 0) return info;
    const AnimatorState& state = runtime.controller->states[static_cast<std::size_t>(runtime.state)];
    info.normalizedTime = static_cast<float>(runtime.time / state.length);
    info.length = state.length;
    info.loop = state.loop;
    info.m_name = state.name;
    return info;
}

void Animator::Evaluate(float deltaTime) {
    Runtime& runtime = Bound();
    if (runtime.state < 0) return;
    const AnimatorState& state = runtime.controller->states[static_cast<std::size_t>(runtime.state)];
    runtime.time += static_cast<double>(deltaTime) * speed * state.speed;
}

void Animator::OnEnable() { Engine::Current().Service<AnimationSystem>().m_animators.Join(*this); }

void Animator::OnDisable() { Engine::Current().Service<AnimationSystem>().m_animators.Leave(*this); }

KIKO_COMPONENT(Animator);

}  // namespace kiko
