/*
 * Derives world position, rotation and scale from local values along the parent chain, and edits
 * the tree's sibling order. Setters that take world values convert them into the parent's space,
 * store them as local values and mark the subtree stale; a later read recomputes through
 * Recompute, parents first. The moving and turning helpers build on those setters. Changes of
 * parent, and the list of roots, go through the current Engine.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

namespace kiko {
Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Engine::Current().SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw MissingReference("child index " + std::to_string(index) + " is out of range");
    return m_children[static_cast<std::size_t>(index)]->transform;
}

// Each part takes the first child of that name and never goes back to try a namesake: with two
// children "A", "A/B" fails if only the second has a "B". An empty path gives this transform
// itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->m_children)
            if (child->Name() == part) {
                next = &child->transform;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) {
        const auto& roots = Engine::Current().Roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == &m_owner) return static_cast<int>(i);
        // Reached when the engine's roots do not contain this object.
        return 0;
    }
    const auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &m_owner) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;  // the order of roots is the order of creation
    auto& siblings = m_parent->m_children;
    const int from = GetSiblingIndex();
    // The index is the final place, counted after removal: moving A to 2 in [A, B, C] gives [B, C,
    // A].
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    // Ownership is taken out first, so that erase destroys an empty pointer and not the child.
    auto owned = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(m_parent ? m_parent->ChildCount() - 1 : 0); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetPosition(const Vector3& world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Changed();
}

void Transform::SetRotation(const Quaternion& world) {
    // Recompute multiplies parent by local, so the parent's inverse goes on the left.
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->Rotation()) * world : world);
    Changed();
}

void Transform::MarkStale() {
    m_stale = true;
    if (m_watcher) m_watcher->TransformChanged();
    // Goes through Changed, which skips a child that is already stale together with all below it.
    for (const auto& child : m_children) child->transform.Changed();
}

void Transform::Recompute() const {
    const glm::mat3 local = glm::mat3_cast(m_localRotation) *
                            glm::mat3(m_localScale.x, 0, 0, 0, m_localScale.y, 0, 0, 0, m_localScale.z);
    if (m_parent) {
        // The parent must be fresh first; this also keeps the rule that a fresh transform has no
        // stale ancestor.
        m_parent->Refresh();
        // With a parent at x = 10 scaled by 2 and unrotated, local x = 1 lands at 12.
        m_worldPosition = m_parent->m_worldPosition + m_parent->m_linear * m_localPosition;
        m_worldRotation = m_parent->m_worldRotation * m_localRotation;
        m_linear = m_parent->m_linear * local;
        m_lossyScale = m_parent->m_lossyScale * m_localScale;
    } else {
        m_worldPosition = m_localPosition;
        m_worldRotation = m_localRotation;
        m_linear = local;
        m_lossyScale = m_localScale;
    }
    m_stale = false;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 direction = worldTarget - Position();
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::Translate(const Vector3& offset, bool selfSpace) {
    // Only the rotation is applied to a local offset, so its length is in world units whatever the
    // scale.
    SetPosition(Position() + (selfSpace ? Rotation() * offset : offset));
}

void Transform::Rotate(const Vector3& degrees, bool selfSpace) {
    const Quaternion turn = math::Euler(degrees);
    if (selfSpace) {
        // Multiplying on the right turns about local axes, on the left, as below, about world
        // axes.
        m_localRotation = glm::normalize(m_localRotation * turn);
        Changed();
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    // An axis of almost no length cannot be normalized.
    if (glm::length(axis) < 1e-6f) return;
    const Quaternion turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

// Undoes Recompute step by step from the root down: offset, rotation, then scale. It works from
// local values, so it neither needs nor refreshes the cache.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return math::SafeDivide(glm::inverse(m_localRotation) * (inParent - m_localPosition), m_localScale);
}

}  // namespace kiko
