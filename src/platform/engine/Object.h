#pragma once
// Base of everything that lives in the object tree (game objects and their components) and the
// handle type `Ref<T>` that reads as empty once its target is destroyed.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace kiko {

/// Thrown when game code reaches through an empty or destroyed handle; the engine catches it
/// around every callback, logs it and goes on, so only that one operation stops.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Something a `Ref` can point at. Each object holds a slot in a process-wide table of
/// (pointer, generation) pairs; destruction bumps the generation, so stale handles read as empty
/// even after the slot is reused, and even across engine instances in one process.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// The slot index and generation that identify this object while it lives.
    [[nodiscard]] std::uint32_t SlotIndex() const { return m_slot; }
    [[nodiscard]] std::uint32_t SlotGeneration() const { return m_generation; }

    /// Resolves a slot to its object, or nullptr when that object is gone.
    [[nodiscard]] static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
    /// What a handle to a gone object names, for error messages: "the Text of 'Title' was
    /// destroyed" while the slot is not reused, else a general text.
    [[nodiscard]] static std::string DescribeDestroyed(std::uint32_t slot, std::uint32_t generation);

protected:
    /// Records what this object was ("Text", "Title"), kept with its slot after it is gone;
    /// `type` must outlive the process (a registered type's name).
    void SetEpitaph(const char* type, std::string_view name) const;

private:
    std::uint32_t m_slot;
    std::uint32_t m_generation;
};

/// A handle to an object or component. Reads as empty (false, == nullptr) once the target is
/// destroyed; `->` on an empty handle throws `MissingReference`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): handles read like pointers
    Ref(T* target) {        // NOLINT(google-explicit-constructor)
        if (target) {
            m_slot = target->SlotIndex();
            m_generation = target->SlotGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

    /// The target, or nullptr when it is absent or destroyed.
    [[nodiscard]] T* Get() const {
        if (m_generation == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(m_slot, m_generation));
    }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The target; throws `MissingReference` when it is absent.
    T& Require() const {
        T* target = Get();
        if (!target)
            throw MissingReference(m_generation == 0 ? std::string("a reference is not set")
                                                     : Object::DescribeDestroyed(m_slot, m_generation));
        return *target;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;  // 0 = never set
};

}  // namespace kiko
