#pragma once
// Reflection for components and plain records: each type describes its serialized fields (in
// declaration order) and its methods callable by name in one static function next to the class:
//
//   static void Describe(TypeInfo<MenuManager>& t) {
//       t.Field("mainMenu", &MenuManager::mainMenu);
//       t.Method("OnPlay", &MenuManager::OnPlay);
//   }
//
// and a component type registers its name once in its source file: KIKO_COMPONENT(MenuManager).
// The same field list reads templates and scenes (strict: unknown keys are errors, object
// references allowed), reads and writes plain JSON records (unknown keys ignored, absent fields
// keep their initial values, enum members by name), and copies components when a tree is cloned.
//
// Sections: errors and the read context; codecs per field type; TypeInfo and the registry.

#include "platform/engine/Enum.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kiko {

using Json = nlohmann::ordered_json;

class Behaviour;
class GameObject;
class Transform;
template <class T>
struct TypeInfo;
template <class T>
const TypeInfo<T>& TypeOf();

// ---- Errors and the read context ----------------------------------------------------------

/// Bad data in a scene, template, asset or record: the message names the file, the JSON path and
/// what was expected.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where a reader is inside a JSON document, and what it may resolve there.
class ReadContext {
public:
    ReadContext(std::string file, bool strict) : m_file(std::move(file)), m_strict(strict) {}

    /// Enters a key or index for the lifetime of the scope, for error paths.
    class Scope {
    public:
        Scope(ReadContext& context, std::string_view key) : m_context(context) { context.m_path.emplace_back(key); }
        Scope(ReadContext& context, std::size_t index) : m_context(context) {
            context.m_path.push_back(std::to_string(index));
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { m_context.m_path.pop_back(); }

    private:
        ReadContext& m_context;
    };

    [[nodiscard]] const std::string& File() const { return m_file; }
    /// Unknown keys are errors (templates, scenes, assets) or ignored (plain records).
    [[nodiscard]] bool Strict() const { return m_strict; }
    /// The JSON pointer of the current position ("/components/0/speed").
    [[nodiscard]] std::string Pointer() const;
    /// Throws a DataError: "<file>: <pointer>: expected <expected>, found <value>".
    [[noreturn]] void Fail(std::string_view expected, const Json& found) const;
    /// Throws a DataError: "<file>: <pointer>: <message>".
    [[noreturn]] void Fail(std::string_view message) const;

    /// Finds an object of the document by path from its top ("." or "" is a template's root).
    /// Unset outside templates and scenes, where object references are an error.
    std::function<GameObject*(std::string_view)> findObject;
    /// Resolutions run once the whole document is built (references may point forward).
    std::vector<std::function<void()>> fixups;

    /// Queues a fixup that reports errors at the current position.
    void Defer(std::function<void(ReadContext&)> fixup);

private:
    std::string m_file;
    bool m_strict;
    std::vector<std::string> m_path;
};

/// Source object → its clone, used to point copied references into the cloned tree.
using CloneMap = std::unordered_map<const Object*, Object*>;

// ---- Codecs per field type --------------------------------------------------------------

/// How a field type is read from JSON, written to JSON and copied into a clone. Specialised below
/// for every type a serialized field may have.
template <class M, class Enable = void>
struct Codec {
    static_assert(sizeof(M) == 0, "no codec for this field type");
};

template <class M>
concept Described = requires(TypeInfo<M>& t) { M::Describe(t); };

/// True for component types (handled by references, never by value).
template <class M>
inline constexpr bool kIsComponent = std::is_base_of_v<Behaviour, M>;

template <>
struct Codec<bool> {
    static void Read(const Json& j, bool& v, ReadContext& c) {
        if (!j.is_boolean()) c.Fail("true or false", j);
        v = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <class M>
struct Codec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void Read(const Json& j, M& v, ReadContext& c) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            v = j.get<M>();
            if (Json(v) != j) c.Fail("an integer in range", j);
            return;
        }
        if (j.is_number_float()) {
            // Range first: converting a double outside M's range is undefined. The bounds are
            // powers of two, exact in a double.
            const double d = j.get<double>();
            const double end = std::ldexp(1.0, std::numeric_limits<M>::digits);
            const double begin = std::is_signed_v<M> ? -end : 0.0;
            if (d == std::trunc(d)) {
                if (!(d >= begin && d < end)) c.Fail("an integer in range", j);
                v = static_cast<M>(d);
                return;
            }
        }
        c.Fail("an integer", j);
    }
    static Json Write(M v) { return v; }
};

template <class M>
struct Codec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static void Read(const Json& j, M& v, ReadContext& c) {
        if (!j.is_number()) c.Fail("a number", j);
        v = j.get<M>();
    }
    static Json Write(M v) { return v; }
};

template <>
struct Codec<std::string> {
    static void Read(const Json& j, std::string& v, ReadContext& c) {
        if (!j.is_string()) c.Fail("a string", j);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

template <class E>
struct Codec<E, std::enable_if_t<NamedEnum<E>>> {
    static void Read(const Json& j, E& v, ReadContext& c) {
        std::optional<E> parsed;
        if (j.is_string()) parsed = ParseEnum<E>(j.get<std::string>());
        if (!parsed) c.Fail("one of " + EnumMemberList<E>(), j);
        v = *parsed;
    }
    static Json Write(E v) { return std::string(EnumName(v)); }
};

namespace detail {
/// Reads an array of exactly `n` numbers into `out`.
void ReadFloats(const Json& j, float* out, int n, ReadContext& c, std::string_view expected);
}  // namespace detail

template <>
struct Codec<Vector2> {
    static void Read(const Json& j, Vector2& v, ReadContext& c) { detail::ReadFloats(j, &v.x, 2, c, "[x, y]"); }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vector3> {
    static void Read(const Json& j, Vector3& v, ReadContext& c) { detail::ReadFloats(j, &v.x, 3, c, "[x, y, z]"); }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vector4> {
    static void Read(const Json& j, Vector4& v, ReadContext& c) { detail::ReadFloats(j, &v.x, 4, c, "[x, y, z, w]"); }
    static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
/// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quaternion> {
    static void Read(const Json& j, Quaternion& v, ReadContext& c);
    static Json Write(const Quaternion& v);
};
/// Colours are [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct Codec<Color> {
    static void Read(const Json& j, Color& v, ReadContext& c);
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class M>
struct Codec<std::vector<M>> {
    static void Read(const Json& j, std::vector<M>& v, ReadContext& c) {
        if (!j.is_array()) c.Fail("an array", j);
        v.assign(j.size(), M{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(c, i);
            Codec<M>::Read(j[i], v[i], c);
        }
    }
    static Json Write(const std::vector<M>& v) {
        Json out = Json::array();
        for (const M& m : v) out.push_back(Codec<M>::Write(m));
        return out;
    }
    static void Copy(std::vector<M>& dst, const std::vector<M>& src, const CloneMap& map);
};

/// Tables by name: a JSON object whose every value is an M.
template <class M>
struct Codec<std::map<std::string, M>> {
    static void Read(const Json& j, std::map<std::string, M>& v, ReadContext& c) {
        if (!j.is_object()) c.Fail("an object", j);
        v.clear();
        for (const auto& [key, value] : j.items()) {
            ReadContext::Scope scope(c, key);
            Codec<M>::Read(value, v[key], c);
        }
    }
    static Json Write(const std::map<std::string, M>& v) {
        Json out = Json::object();
        for (const auto& [key, value] : v) out[key] = Codec<M>::Write(value);
        return out;
    }
};

/// Plain records: a JSON object with the record's described fields.
template <class M>
struct Codec<M, std::enable_if_t<Described<M> && !kIsComponent<M>>> {
    static void Read(const Json& j, M& v, ReadContext& c);
    static Json Write(const M& v);
    static void Copy(M& dst, const M& src, const CloneMap& map);
};

/// Copies a field into a clone; references into the cloned tree are pointed at the clones.
template <class M>
void CopyField(M& dst, const M& src, const CloneMap& map) {
    if constexpr (requires { Codec<M>::Copy(dst, src, map); })
        Codec<M>::Copy(dst, src, map);
    else
        dst = src;
}

template <class M>
void Codec<std::vector<M>>::Copy(std::vector<M>& dst, const std::vector<M>& src, const CloneMap& map) {
    dst.assign(src.size(), M{});
    for (std::size_t i = 0; i < src.size(); ++i) CopyField(dst[i], src[i], map);
}

// Object references: a slash path from the top of the same document, or null.
namespace detail {
GameObject* ResolveObjectPath(const Json& j, ReadContext& c);
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, ReadContext& c) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("a path to an object of this file, or null", j);
        if (!c.findObject) c.Fail("no object references outside templates and scenes");
        Ref<T>* slot = &v;
        c.Defer([slot, j](ReadContext& context) {
            GameObject* target = detail::ResolveObjectPath(j, context);
            T* found = Pick(*target);
            if (!found) context.Fail("an object with a " + TypeOf<T>().name, j);
            *slot = found;
        });
    }
    static Json Write(const Ref<T>&) { return nullptr; }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
        T* target = src.Get();
        auto it = target ? map.find(target) : map.end();
        dst = it == map.end() ? target : static_cast<T*>(it->second);
    }
    static T* Pick(GameObject& target);
};

// ---- TypeInfo and the registry ----------------------------------------------------------

/// The argument a method callable by name takes, if any.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };

/// Reads a method argument of `kind` from text ("3", "true", "hello"); nothing when it doesn't fit.
[[nodiscard]] std::optional<MethodArg> ParseMethodArg(ArgKind kind, std::string_view text);

struct FieldInfo {
    std::string name;
    std::function<void(void*, const Json&, ReadContext&)> read;
    std::function<Json(const void*)> write;
    std::function<void(void*, const void*, const CloneMap&)> copy;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Behaviour&, const MethodArg&)> call;
};

/// What the engine knows of a component or record type.
struct TypeInfoBase {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Makes a new unattached component; null for records.
    std::unique_ptr<Behaviour> (*factory)() = nullptr;
    /// The address of the described object inside a component of this type (components only).
    void* (*fromBehaviour)(Behaviour*) = nullptr;
    /// Checks a component's values once its document is read (references resolved); reports bad
    /// data through the context, which points at the component. Null when the type has no rules.
    std::function<void(const void*, ReadContext&)> validate;

    [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view method) const;
};

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else static_assert(sizeof(A) == 0, "methods callable by name take no argument or a bool, int, float or string");
}
std::string DemangledName(const std::type_info& type);
}  // namespace detail

template <class T>
struct TypeInfo : TypeInfoBase {
    /// Declares a serialized field; call in declaration order.
    template <class C, class M>
        requires std::is_base_of_v<C, T>
    TypeInfo& Field(std::string fieldName, M C::*member) {
        fields.push_back(FieldInfo{
            std::move(fieldName),
            [member](void* o, const Json& j, ReadContext& c) { Codec<M>::Read(j, Self(o).*member, c); },
            [member](const void* o) { return Json(Codec<M>::Write(Self(o).*member)); },
            [member](void* d, const void* s, const CloneMap& map) { CopyField(Self(d).*member, Self(s).*member, map); },
        });
        return *this;
    }

    /// Declares a method callable by name (delayed calls, button bindings, animation events).
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeInfo& Method(std::string methodName, void (C::*method)()) {
        methods.push_back(MethodInfo{std::move(methodName), ArgKind::None,
                                     [method](Behaviour& b, const MethodArg&) { (Downcast<C>(b).*method)(); }});
        return *this;
    }
    template <class C, class A>
        requires std::is_base_of_v<C, T>
    TypeInfo& Method(std::string methodName, void (C::*method)(A)) {
        using D = std::remove_cvref_t<A>;
        methods.push_back(MethodInfo{std::move(methodName), detail::ArgKindOf<A>(),
                                     [method](Behaviour& b, const MethodArg& arg) {
                                         (Downcast<C>(b).*method)(std::get<D>(arg));
                                     }});
        return *this;
    }

    /// Declares the rules a component's values must keep, checked after its template or scene is
    /// read: `check` calls `ReadContext::Fail` (under a Scope for the offending field) to reject it.
    TypeInfo& Validate(void (*check)(const T&, ReadContext&)) {
        validate = [check](const void* o, ReadContext& c) { check(Self(o), c); };
        return *this;
    }

    /// Takes over the fields and methods of a described base type.
    template <class B>
        requires std::is_base_of_v<B, T>
    TypeInfo& Inherit() {
        for (const FieldInfo& f : TypeOf<B>().fields) {
            fields.push_back(FieldInfo{
                f.name,
                [r = f.read](void* o, const Json& j, ReadContext& c) { r(Base<B>(o), j, c); },
                [w = f.write](const void* o) { return w(Base<B>(const_cast<void*>(o))); },
                [cp = f.copy](void* d, const void* s, const CloneMap& map) {
                    cp(Base<B>(d), Base<B>(const_cast<void*>(s)), map);
                },
            });
        }
        for (const MethodInfo& m : TypeOf<B>().methods) methods.push_back(m);
        return *this;
    }

private:
    static T& Self(void* o) { return *static_cast<T*>(o); }
    static const T& Self(const void* o) { return *static_cast<const T*>(o); }
    template <class B>
    static void* Base(void* o) {
        return static_cast<B*>(static_cast<T*>(o));
    }
    template <class C>
    static C& Downcast(Behaviour& b) {
        if constexpr (std::is_base_of_v<Behaviour, C>)
            return static_cast<C&>(b);
        else
            return static_cast<C&>(static_cast<T&>(b));
    }
};

namespace detail {
void RegisterComponentType(TypeInfoBase& type);
template <class T>
std::unique_ptr<Behaviour> MakeComponent();
}  // namespace detail

/// The description of T, built on first use from T::Describe (empty when T has none).
template <class T>
const TypeInfo<T>& TypeOf() {
    static TypeInfo<T>* info = [] {
        auto* t = new TypeInfo<T>();  // never freed: descriptions live as long as the process
        t->name = detail::DemangledName(typeid(T));
        if constexpr (Described<T>) T::Describe(*t);
        if constexpr (kIsComponent<T>) {
            t->factory = &detail::MakeComponent<T>;
            t->fromBehaviour = [](Behaviour* b) -> void* { return static_cast<T*>(b); };
        }
        return t;
    }();
    return *info;
}

/// Registers a component type under `name` so that scenes and templates can name it.
template <class T>
bool RegisterComponent(std::string_view name) {
    auto& info = const_cast<TypeInfo<T>&>(TypeOf<T>());
    info.name = std::string(name);
    detail::RegisterComponentType(info);
    return true;
}

/// The registered component type called `name`, or nullptr.
[[nodiscard]] const TypeInfoBase* FindComponentType(std::string_view name);

// ---- Plain records ------------------------------------------------------------------------

/// Reads a JSON text into `record`: unknown keys are ignored, absent fields keep their values,
/// enums by member name. On error `record` is left as it was and the message is returned.
template <class T>
[[nodiscard]] std::optional<std::string> FromJson(std::string_view text, T& record, std::string_view source = "json");
/// As FromJson, for a value already parsed (one element of a larger document, say).
template <class T>
[[nodiscard]] std::optional<std::string> FromJsonValue(const Json& j, T& record, std::string_view source = "json");
/// Writes a record's described fields, in declaration order.
template <class T>
[[nodiscard]] std::string ToJson(const T& record, bool pretty = false);

namespace detail {
/// Reads fields of `type` from a JSON object into `object`.
void ReadFields(const TypeInfoBase& type, void* object, const Json& j, ReadContext& c);
Json WriteFields(const TypeInfoBase& type, const void* object);
void CopyFields(const TypeInfoBase& type, void* dst, const void* src, const CloneMap& map);
}  // namespace detail

/// Parses a JSON text; on failure nothing, with the reason in `error` when given.
[[nodiscard]] std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

template <class M>
void Codec<M, std::enable_if_t<Described<M> && !kIsComponent<M>>>::Read(const Json& j, M& v, ReadContext& c) {
    detail::ReadFields(TypeOf<M>(), &v, j, c);
}
template <class M>
Json Codec<M, std::enable_if_t<Described<M> && !kIsComponent<M>>>::Write(const M& v) {
    return detail::WriteFields(TypeOf<M>(), &v);
}
template <class M>
void Codec<M, std::enable_if_t<Described<M> && !kIsComponent<M>>>::Copy(M& dst, const M& src, const CloneMap& map) {
    detail::CopyFields(TypeOf<M>(), &dst, &src, map);
}

template <class T>
std::optional<std::string> FromJson(std::string_view text, T& record, std::string_view source) {
    std::string error;
    std::optional<Json> j = ParseJson(text, &error);
    if (!j) return std::string(source) + ": " + error;
    return FromJsonValue(*j, record, source);
}

template <class T>
std::optional<std::string> FromJsonValue(const Json& j, T& record, std::string_view source) {
    ReadContext context(std::string(source), false);
    T copy = record;
    try {
        Codec<T>::Read(j, copy, context);
    } catch (const DataError& e) {
        return std::string(e.what());
    }
    record = std::move(copy);
    return std::nullopt;
}

template <class T>
std::string ToJson(const T& record, bool pretty) {
    return Codec<T>::Write(record).dump(pretty ? 4 : -1);
}

}  // namespace kiko

/// Registers a component type under its own name; put it in the type's source file.
#define KIKO_COMPONENT(Type) \
    static const bool kikoRegistered_##Type [[maybe_unused]] = ::kiko::RegisterComponent<Type>(#Type)
