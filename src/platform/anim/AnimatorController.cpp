#include "platform/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>

namespace kiko {
namespace {

template <class Record>
int IndexByName(const std::vector<Record>& records, std::string_view name) {
    auto it = std::find_if(records.begin(), records.end(), [name](const Record& r) { return r.name == name; });
    return it == records.end() ? -1 : static_cast<int>(it - records.begin());
}

// Fails at "/<list>/<i>/name" on the first name that an earlier record already has.
template <class Record>
void RequireUniqueNames(const std::vector<Record>& records, std::string_view list, std::string_view what,
                        ReadContext& c) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (IndexByName(records, records[i].name) == static_cast<int>(i)) continue;
        ReadContext::Scope inList(c, list);
        ReadContext::Scope atIndex(c, i);
        ReadContext::Scope atName(c, "name");
        c.Fail(fmt::format("a second {} named '{}'", what, records[i].name));
    }
}

}  // namespace

int AnimatorController::ParameterIndex(std::string_view name) const { return IndexByName(parameters, name); }

int AnimatorController::StateIndex(std::string_view name) const { return IndexByName(states, name); }

void Codec<AnimatorController>::Read(const Json& j, AnimatorController& v, ReadContext& c) {
    detail::ReadFields(TypeOf<AnimatorController>(), &v, j, c);
    RequireUniqueNames(v.parameters, "parameters", "parameter", c);
    RequireUniqueNames(v.states, "states", "state", c);
    // Normalised time divides by the length.
    for (std::size_t i = 0; i < v.states.size(); ++i) {
        if (v.states[i].length > 0) continue;
        ReadContext::Scope inList(c, "states");
        ReadContext::Scope atIndex(c, i);
        ReadContext::Scope atLength(c, "length");
        c.Fail("a length above 0 seconds", v.states[i].length);
    }
}

}  // namespace kiko
