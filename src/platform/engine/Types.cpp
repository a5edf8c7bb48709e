/*
 * Converts between JSON and C++ objects by walking the field list that describes each type, and
 * keeps the table that maps component names to their descriptions. Text is parsed by ParseJson,
 * ReadFields then hands each known key to that field's codec, and a bad value throws a DataError
 * carrying the path held in the ReadContext. Object references are only queued during reading and
 * resolve when the fixups run. Objects are passed as untyped pointers, so a description must match
 * the object it is used with.
 */
#include "platform/engine/Types.h"

#include "platform/engine/Engine.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

namespace kiko {
namespace {

// KIKO_COMPONENT registers types from static initialisers, whose order across source files is not
// fixed, so the map is created on first call rather than as a global.
std::map<std::string, TypeInfoBase*, std::less<>>& ComponentTypes() {
    static auto* types = new std::map<std::string, TypeInfoBase*, std::less<>>;  // lives with the process
    return *types;
}

// Keeps error messages short: a dump of 61 or more bytes becomes its first 57 plus three dots, 60
// in total.
std::string Shown(const Json& j) {
    std::string text = j.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

}  // namespace

// ---- Read context -------------------------------------------------------------------------

std::string ReadContext::Pointer() const {
    if (m_path.empty()) return "/";
    std::string out;
    for (const std::string& p : m_path) out += "/" + p;
    return out;
}

void ReadContext::Fail(std::string_view expected, const Json& found) const {
    throw DataError(fmt::format("{}: {}: expected {}, found {}", m_file, Pointer(), expected, Shown(found)));
}

void ReadContext::Fail(std::string_view message) const {
    throw DataError(fmt::format("{}: {}: {}", m_file, Pointer(), message));
}

void ReadContext::Defer(std::function<void(ReadContext&)> fixup) {
    // The path is copied because the Scopes that built it have closed by the time the fixup runs.
    // The lambda also holds `this`, so the context must stay alive and in place until its fixups
    // have run.
    fixups.push_back([this, saved = m_path, fixup = std::move(fixup)] {
        std::vector<std::string> here = std::exchange(m_path, saved);
        fixup(*this);
        m_path = std::move(here);
    });
}

// ---- Codecs -------------------------------------------------------------------------------

void detail::ReadFloats(const Json& j, float* out, int n, ReadContext& c, std::string_view expected) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n)) c.Fail(expected, j);
    for (int i = 0; i < n; ++i) {
        const Json& e = j[static_cast<std::size_t>(i)];
        // A wrong element reports the whole array. Elements before it are already in `out` by
        // then; FromJsonValue shields its caller from this by reading into a copy.
        if (!e.is_number()) c.Fail(expected, j);
        out[i] = e.get<float>();
    }
}

void Codec<Quaternion>::Read(const Json& j, Quaternion& v, ReadContext& c) {
    Vector3 euler;
    detail::ReadFloats(j, &euler.x, 3, c, "Euler angles [x, y, z] in degrees");
    v = math::Euler(euler);
}

Json Codec<Quaternion>::Write(const Quaternion& v) { return Codec<Vector3>::Write(math::EulerAngles(v)); }

void Codec<Color>::Read(const Json& j, Color& v, ReadContext& c) {
    // Alpha starts at 1, so [0.2, 0.4, 0.6] reads as an opaque colour.
    float rgba[4] = {1, 1, 1, 1};
    // The length is checked here because ReadFloats is given the array's own size, which would
    // match for any length and overrun the four floats.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) c.Fail("[r, g, b] or [r, g, b, a]", j);
    detail::ReadFloats(j, rgba, static_cast<int>(j.size()), c, "[r, g, b] or [r, g, b, a]");
    v = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

GameObject* detail::ResolveObjectPath(const Json& j, ReadContext& c) {
    // Needs `j` to be a string and `findObject` to be set; the Ref codec checks both before it
    // queues the fixup that calls this.
    GameObject* target = c.findObject(j.get<std::string>());
    if (!target) c.Fail("a path to an object of this file", j);
    return target;
}

// ---- Type information and the registry ----------------------------------------------------

const FieldInfo* TypeInfoBase::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfoBase::FindMethod(std::string_view method) const {
    for (const MethodInfo& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

std::string detail::DemangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used. Otherwise the qualifiers are cut below, so
    // "kiko::MenuManager" gives "MenuManager".
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);  // NOLINT(cppcoreguidelines-no-malloc): allocated by the demangler
    if (const std::size_t colon = out.rfind("::"); colon != std::string::npos) out = out.substr(colon + 2);
    return out;
}

// The key is copied from `type.name`, so the name must be set first, as RegisterComponent does. A
// second type with the same name replaces the first.
void detail::RegisterComponentType(TypeInfoBase& type) { ComponentTypes()[type.name] = &type; }

const TypeInfoBase* FindComponentType(std::string_view name) {
    const auto& types = ComponentTypes();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

std::optional<MethodArg> ParseMethodArg(ArgKind kind, std::string_view text) {
    switch (kind) {
        case ArgKind::None: return text.empty() ? std::optional<MethodArg>(MethodArg{}) : std::nullopt;
        case ArgKind::String: return MethodArg{std::string(text)};
        case ArgKind::Bool:
            if (text == "true") return MethodArg{true};
            if (text == "false") return MethodArg{false};
            return std::nullopt;
        case ArgKind::Int: {
            int value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be used up: "3" gives 3, while "3x", an empty text and a number
            // too large for int give nothing.
            if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
            return MethodArg{value};
        }
        case ArgKind::Float: {
            float value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
            return MethodArg{value};
        }
    }
    return std::nullopt;
}

// ---- Records ------------------------------------------------------------------------------

void detail::ReadFields(const TypeInfoBase& type, void* object, const Json& j, ReadContext& c) {
    if (!j.is_object()) c.Fail("an object with the fields of " + type.name, j);
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* field = type.FindField(key);
        // Opened before the unknown-key check so that the error path ends in the offending key.
        ReadContext::Scope scope(c, key);
        if (!field) {
            if (c.Strict()) c.Fail(fmt::format("{} has no field '{}'", type.name, key));
            continue;
        }
        field->read(object, value, c);
    }
}

Json detail::WriteFields(const TypeInfoBase& type, const void* object) {
    Json out = Json::object();
    for (const FieldInfo& f : type.fields) out[f.name] = f.write(object);
    return out;
}

void detail::CopyFields(const TypeInfoBase& type, void* dst, const void* src, const CloneMap& map) {
    for (const FieldInfo& f : type.fields) f.copy(dst, src, map);
}

namespace {

// Readers, printers and the trees built from a document recurse once per level, so a document
// nested deeper than any real one is refused before it is parsed.
constexpr std::size_t kMaxJsonDepth = 512;

// True when arrays and objects in `text` nest deeper than kMaxJsonDepth (brackets inside strings
// do not count).
bool NestedTooDeep(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 512th open level passes and the 513th is refused.
            if (++depth > kMaxJsonDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // `depth` is unsigned, so a stray closing bracket must not take it below zero, where
            // it would wrap to a huge value. Unbalanced brackets are left for the parser to
            // report.
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (NestedTooDeep(text)) {
        if (error) *error = "not valid JSON: arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {  // a syntax error, or a number too large for a double
        // The library's own id ("[json.exception.parse_error.101] ") means nothing to a reader.
        std::string_view what = e.what();
        // `what` only views the exception's text, so the message is copied into `error` before the
        // handler ends.
        if (const std::size_t close = what.find("] "); what.starts_with('[') && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        if (error) *error = "not valid JSON: " + std::string(what);
        return std::nullopt;
    }
}

}  // namespace kiko
