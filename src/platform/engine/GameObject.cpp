/*
 * Finds game objects by name, path or tag, and hands changes to them to the running engine.
 * Creating objects, attaching components and switching objects in the scene go through
 * Engine::Current(), so an engine must be running. The searches walk the scene in hierarchy order
 * and pass over objects that are inactive themselves or through an ancestor.
 */
#include "platform/engine/Engine.h"

namespace kiko {
namespace {

// Descends `path` from `from` through active children only.
GameObject* DescendActive(GameObject& from, std::string_view path) {
    GameObject* current = &from;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        // The first active child of that name is taken for good: if the rest of the path is
        // missing below it, a sibling of the same name is not tried.
        for (const auto& child : current->transform.Children())
            if (child->Name() == part && child->ActiveInHierarchy()) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        // For "Panel/Play" the first pass leaves "Play" and the second leaves nothing, which ends
        // the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

}  // namespace

GameObject::GameObject(Token, std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
    SetEpitaph("GameObject", m_name);
    // Children go first, so that a child never outlives its parent's transform.
    transform.m_children.clear();
    // Cleared here, while the name and transform members still exist.
    m_components.clear();
}

GameObject& GameObject::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name), nullptr, true);
}

bool GameObject::ActiveInHierarchy() const {
    // Objects outside the scene, such as template prototypes, count as inactive whatever their own
    // flag says.
    if (!m_inScene) return false;
    for (const Transform* t = &transform; t; t = t->Parent())
        if (!t->Owner().m_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    // Outside the scene only the flag is stored.
    if (!m_inScene) {
        m_activeSelf = active;
        return;
    }
    Engine::Current().SetActive(*this, active);
}

Behaviour& GameObject::Attach(std::unique_ptr<Behaviour> component) {
    return Engine::Current().Attach(*this, std::move(component));
}

Behaviour* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfoBase* type = FindComponentType(typeName);
    if (!type) return nullptr;
    return &Attach(type->factory());
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    const Engine& engine = Engine::Current();
    const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (anchored) nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    // "/Canvas/Panel" gives "Canvas" and "Panel"; a plain name leaves this empty, and the descent
    // then returns the starting object itself.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    GameObject* found = nullptr;
    engine.ForEachObject([&](GameObject& o) {
        // An anchored path starts at a root; any other at any object of that name.
        if (o.Name() == first && o.ActiveInHierarchy() && (!anchored || !o.transform.Parent()))
            found = DescendActive(o, rest);
        // A failed descent keeps the walk going, so a later object of the same name can still
        // match.
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag) && o.ActiveInHierarchy()) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Current().ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag) && o.ActiveInHierarchy()) out.push_back(&o);
        return true;
    });
    return out;
}

std::string GameObject::Path() const {
    std::string path = m_name;
    // Prepends each ancestor's name up to the root, without a leading slash.
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
    return path;
}

}  // namespace kiko
