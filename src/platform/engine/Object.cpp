#include "platform/engine/Object.h"

#include <fmt/format.h>

#include <vector>

namespace kiko {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
    const char* deadType = nullptr;  // what the last occupant was, while the slot is free
    std::string deadName;
};

// Process-wide on purpose: static `Instance` handles outlive an engine, and generations that
// keep counting across engines keep such handles from ever naming a newer object.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

SlotTable& Table() {
    // Never destroyed, so objects released during static destruction still find it.
    static auto* table = new SlotTable;
    return *table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (t.free.empty()) {
        m_slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    } else {
        m_slot = t.free.back();
        t.free.pop_back();
    }
    Slot& s = t.slots[m_slot];
    s.object = this;
    s.deadType = nullptr;
    m_generation = ++s.generation;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[m_slot];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(m_slot);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

std::string Object::DescribeDestroyed(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Table();
    if (slot < t.slots.size()) {
        const Slot& s = t.slots[slot];
        // Destruction bumps the generation once; a reuse bumps it again.
        if (s.generation == generation + 1 && !s.object && s.deadType) {
            if (std::string_view(s.deadType) == "GameObject") return fmt::format("the GameObject '{}' was destroyed", s.deadName);
            return fmt::format("the {} of '{}' was destroyed", s.deadType, s.deadName);
        }
    }
    return "the referenced object was destroyed";
}

void Object::SetEpitaph(const char* type, std::string_view name) const {
    Slot& s = Table().slots[m_slot];
    s.deadType = type;
    s.deadName.assign(name);
}

}  // namespace kiko
