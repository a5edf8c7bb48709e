#pragma once
// Position, rotation and scale of a game object relative to its parent, and the ordered list of
// its children, which the transform owns.
//
// World values are cached: a change of local values (or of the parent) marks the transform and
// every transform below it stale, and the next read recomputes the stale ones from the nearest
// fresh ancestor down. A transform that is stale has only stale transforms below it, so marking
// stops where the marks already are and a steady frame pays for what moved.
//
// A transform may have one watcher (the physics world's record of its object), told when its world
// values go stale: the watcher hears of a change once, and again only after it has read them.

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kiko {

class GameObject;

/// Told when a watched transform's world values go stale (its own values or an ancestor's changed).
class TransformWatcher {
public:
    /// Called while the change is made; must not change transforms.
    virtual void TransformChanged() = 0;

protected:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = default;
    TransformWatcher& operator=(const TransformWatcher&) = default;
    ~TransformWatcher() = default;
};

/// An Object of its own, so that fields can hold a `Ref<Transform>`.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The game object this transform belongs to.
    [[nodiscard]] GameObject& Owner() const { return m_owner; }
    /// The parent transform, or nullptr for a root.
    [[nodiscard]] Transform* Parent() const { return m_parent; }
    /// The topmost ancestor (this transform when it is a root).
    [[nodiscard]] Transform& Root();
    /// Moves this object under `parent` (nullptr: to the scene's roots), last among its siblings.
    /// With `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    [[nodiscard]] int ChildCount() const { return static_cast<int>(m_children.size()); }
    /// The child at `index` (0-based, in order); throws `MissingReference` when out of range.
    [[nodiscard]] Transform& GetChild(int index) const;
    /// A descendant by slash path relative to this transform ("Panel/Play"), active or not.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// True when `ancestor` is this transform or one of its ancestors.
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    [[nodiscard]] Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p) {
        m_localPosition = p;
        Changed();
    }
    [[nodiscard]] Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& r) {
        m_localRotation = glm::normalize(r);
        Changed();
    }
    [[nodiscard]] Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s) {
        m_localScale = s;
        Changed();
    }
    [[nodiscard]] Vector3 LocalEulerAngles() const { return math::EulerAngles(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        m_localRotation = math::Euler(degrees);
        Changed();
    }

    /// World-space values, derived through the parents (cached until something above changes).
    [[nodiscard]] Vector3 Position() const {
        Refresh();
        return m_worldPosition;
    }
    void SetPosition(const Vector3& world);
    [[nodiscard]] Quaternion Rotation() const {
        Refresh();
        return m_worldRotation;
    }
    void SetRotation(const Quaternion& world);
    [[nodiscard]] Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    /// The world scale, ignoring any shear from rotated non-uniform parents.
    [[nodiscard]] Vector3 LossyScale() const {
        Refresh();
        return m_lossyScale;
    }

    [[nodiscard]] Vector3 Forward() const { return Rotation() * math::forward; }
    [[nodiscard]] Vector3 Right() const { return Rotation() * math::right; }
    [[nodiscard]] Vector3 Up() const { return Rotation() * math::up; }
    /// Turns the transform so that its forward axis points at `worldTarget`.
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = math::up);
    /// Moves by `offset`, in local axes when `selfSpace` (the default) or world axes otherwise.
    void Translate(const Vector3& offset, bool selfSpace = true);
    /// Rotates by Euler angles in degrees, about local axes when `selfSpace` or world axes otherwise.
    void Rotate(const Vector3& degrees, bool selfSpace = true);
    /// Turns the transform by `degrees` about the world axis `axis` through the world point
    /// `point`, moving its position and turning its rotation alike.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    /// The map from local to world space as a matrix (cached with the world values).
    [[nodiscard]] glm::mat4 LocalToWorldMatrix() const {
        Refresh();
        glm::mat4 m(m_linear);
        m[3] = glm::vec4(m_worldPosition, 1);
        return m;
    }

    /// Maps a point or direction between this transform's local space and world space.
    [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const {
        Refresh();
        return m_worldPosition + m_linear * local;
    }
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& world) const {
        return glm::inverse(Rotation()) * world;
    }

    /// Sets the one watcher of this transform (nullptr: none). It hears of the next change only
    /// once the world values are fresh, so it reads them after being told.
    void SetWatcher(TransformWatcher* watcher) { m_watcher = watcher; }

    /// The children in order (owned); for the engine and for iteration.
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectStore;

    /// Marks the world values of this transform and of everything below it stale.
    void Changed() {
        if (!m_stale) MarkStale();
    }
    void MarkStale();
    /// Recomputes the world values when they are stale.
    void Refresh() const {
        if (m_stale) Recompute();
    }
    void Recompute() const;

    GameObject& m_owner;
    Transform* m_parent = nullptr;
    TransformWatcher* m_watcher = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1, 1, 1};
    // The cached world values: position, rotation, the 3×3 map of local directions (rotations and
    // scales of the chain, shear included) and the lossy scale.
    mutable Vector3 m_worldPosition{0, 0, 0};
    mutable Quaternion m_worldRotation{1, 0, 0, 0};
    mutable glm::mat3 m_linear{1};
    mutable Vector3 m_lossyScale{1, 1, 1};
    mutable bool m_stale = true;
};

}  // namespace kiko
