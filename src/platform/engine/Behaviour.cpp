/*
 * Passes a component's enabling, routines and delayed calls to the current engine, with the
 * component itself as their owner.
 */
#include "platform/engine/Engine.h"

namespace kiko {

Behaviour::~Behaviour() {
    if (m_gameObject && m_type) SetEpitaph(m_type->name.c_str(), m_gameObject->Name());
}

void Behaviour::SetEnabled(bool enabled) {
    // Outside a scene only the flag changes: no callback runs and no current engine is needed.
    if (!m_gameObject || !m_gameObject->m_inScene) {
        m_enabled = enabled;
        return;
    }
    Engine::Current().SetEnabled(*this, enabled);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Current().StopRoutine(*this, handle); }
void Behaviour::StopAllRoutines() { Engine::Current().StopAllRoutines(*this); }

void Behaviour::Invoke(std::string_view method, double delay) { Engine::Current().ScheduleInvoke(*this, method, delay, 0); }
void Behaviour::InvokeRepeating(std::string_view method, double first, double period) {
    // Zero is what Invoke passes for a single call, so a period of 0 left as it is would be
    // scheduled as a one-shot; 0 and -2 both become -1.
    if (period <= 0) period = -1;  // refused with an error line by the scheduler
    Engine::Current().ScheduleInvoke(*this, method, first, period);
}
void Behaviour::CancelInvoke() { Engine::Current().CancelInvoke(*this, {}); }
void Behaviour::CancelInvoke(std::string_view method) { Engine::Current().CancelInvoke(*this, method); }
bool Behaviour::IsInvoking() const { return Engine::Current().IsInvoking(*this, {}); }
bool Behaviour::IsInvoking(std::string_view method) const { return Engine::Current().IsInvoking(*this, method); }

}  // namespace kiko
