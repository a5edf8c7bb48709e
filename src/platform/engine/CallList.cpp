/*
 * Runs a list of calls set in data and turns that list to and from JSON. Reading goes in two
 * steps: Read checks each entry's shape at once and defers the search for target, component and
 * method until objects can be resolved; the deferred step then fills the entry whole. Invoke works
 * from those resolved pointers, with no lookup by name.
 */
#include "platform/engine/CallList.h"

#include <fmt/format.h>

namespace kiko {
namespace {

Json ArgToJson(const MethodArg& arg) {
    return std::visit(
        [](const auto& v) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return nullptr;
            else
                return v;
        },
        arg);
}

// Nothing is converted between kinds: 3 is accepted for Int and for Float, while 3.0 fits Float
// alone and 1 is no Bool.
std::optional<MethodArg> ArgFromJson(ArgKind kind, const Json& j) {
    switch (kind) {
        case ArgKind::None: return j.is_null() ? std::optional<MethodArg>(MethodArg{}) : std::nullopt;
        case ArgKind::Bool: return j.is_boolean() ? std::optional<MethodArg>(j.get<bool>()) : std::nullopt;
        case ArgKind::Int: return j.is_number_integer() ? std::optional<MethodArg>(j.get<int>()) : std::nullopt;
        case ArgKind::Float: return j.is_number() ? std::optional<MethodArg>(j.get<float>()) : std::nullopt;
        case ArgKind::String: return j.is_string() ? std::optional<MethodArg>(j.get<std::string>()) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void CallList::Invoke() const {
    // A call whose target is alive must also have a method; Read keeps this rule by storing both
    // in one assignment.
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (Behaviour* target = calls[i].target.Get()) calls[i].method->call(*target, calls[i].arg);
    for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]();
}

void Codec<CallList>::Read(const Json& j, CallList& v, ReadContext& c) {
    if (!j.is_array()) c.Fail("an array of calls", j);
    if (!c.findObject) c.Fail("no calls outside templates and scenes");
    // The list gets its full size first because each deferred step keeps a pointer to its element;
    // growing the list later would leave those pointers dangling.
    v.calls.assign(j.size(), CallList::Call{});
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope item(c, i);
        const Json& call = j[i];
        constexpr const char* kShape = R"({"target": path, "component": type, "method": name, "arg": value})";
        if (!call.is_object() || !call.contains("target") || !call.contains("component") || !call.contains("method") ||
            !call["target"].is_string() || !call["component"].is_string() || !call["method"].is_string())
            c.Fail(kShape, call);
        // A misspelt key such as "args" stops the read instead of being silently ignored.
        for (const auto& [key, value] : call.items())
            if (key != "target" && key != "component" && key != "method" && key != "arg") c.Fail(kShape, call);
        CallList::Call* slot = &v.calls[i];
        // The entry's JSON is captured by value, so the step does not need the document to exist
        // when it runs.
        c.Defer([slot, call](ReadContext& context) {
            GameObject* target = detail::ResolveObjectPath(call["target"], context);
            const std::string type = call["component"].get<std::string>();
            Behaviour* component = nullptr;
            for (const auto& comp : target->Components())
                if (comp->Type().name == type) component = comp.get();
            if (!component) context.Fail(fmt::format("a {} on the call's target", type), call["target"]);
            const std::string method = call["method"].get<std::string>();
            const MethodInfo* info = component->Type().FindMethod(method);
            if (!info) context.Fail(fmt::format("a method of {} callable by name", type), call["method"]);
            // A missing argument counts as null, which only a method of kind None accepts.
            const Json arg = call.contains("arg") ? call["arg"] : Json(nullptr);
            std::optional<MethodArg> value = ArgFromJson(info->arg, arg);
            if (!value) context.Fail(fmt::format("the argument type of {}.{}", type, method), arg);
            *slot = CallList::Call{component, info, std::move(*value)};
        });
    }
}

Json Codec<CallList>::Write(const CallList& v) {
    Json out = Json::array();
    for (const CallList::Call& call : v.calls) {
        Behaviour* target = call.target.Get();
        out.push_back(Json{{"target", target ? target->gameObject().Path() : ""},
                           {"component", target ? target->Type().name : ""},
                           {"method", call.method ? call.method->name : ""},
                           {"arg", ArgToJson(call.arg)}});
    }
    return out;
}

// The plain copy leaves the targets as the source has them; the loop then remaps each one in
// place. Listeners that dst already had are dropped too.
void Codec<CallList>::Copy(CallList& dst, const CallList& src, const CloneMap& map) {
    dst.calls = src.calls;
    for (CallList::Call& call : dst.calls) CopyField(call.target, call.target, map);
    dst.m_listeners.clear();
}

}  // namespace kiko
