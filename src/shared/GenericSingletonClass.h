#pragma once
// A single-instance component base: the first T created registers itself and survives scene
// loads; a later one destroys its own object.

#include "platform/engine/Engine.h"

namespace kiko {

template <class T>
class GenericSingletonClass : public Behaviour {
public:
    /// The registered T, else the scene's first T, else a new object named after T.
    static T& Instance();

    /// A T that overrides Awake must call this first.
    void Awake() override;

protected:
    static inline Ref<T> instance;
};

template <class T>
T& GenericSingletonClass<T>::Instance() {
    if (!instance) instance = FindObjectOfType<T>();
    if (!instance) {
        GameObject& object = GameObject::Create(TypeOf<T>().name);
        instance = &object.AddComponent<T>();
    }
    return *instance;
}

template <class T>
void GenericSingletonClass<T>::Awake() {
    DontDestroyOnLoad(gameObject());
    if (instance) {
        Destroy(&gameObject());
        return;
    }
    instance = static_cast<T*>(this);
}

}  // namespace kiko
