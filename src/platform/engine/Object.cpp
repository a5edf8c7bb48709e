#include "platform/engine/Object.h"

#include <vector>

namespace kiko {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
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

}  // namespace kiko
