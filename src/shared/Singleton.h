#pragma once
// A single-instance component base that finds or creates its instance on first use and refuses
// to create one again once any instance of T was destroyed (the app is shutting down).
// A T that overrides OnDestroy must call Singleton<T>::OnDestroy.

#include "platform/engine/AppStatics.h"
#include "platform/engine/Engine.h"

#include <mutex>

namespace kiko {

template <class T>
class Singleton : public Behaviour {
public:
    /// The instance: the scene's T, or a new persistent object "~T"; null after a T was destroyed.
    static T* Instance();

    void OnDestroy() override { applicationIsQuitting = true; }

protected:
    static inline Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;

private:
    // A new run of the app may create the instance again.
    static inline const bool kAppStatics = AppStatics::Keep(applicationIsQuitting);
};

template <class T>
T* Singleton<T>::Instance() {
    (void)kAppStatics;
    const std::string& typeName = TypeOf<T>().name;
    if (applicationIsQuitting) {
        Log::Warning("[Singleton] Instance '" + typeName +
                     "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) {
        _instance = FindObjectOfType<T>();
        if (FindObjectsOfType<T>().size() > 1) {
            Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                       "Reopenning the scene might fix it.");
            return _instance.Get();
        }
        if (!_instance) {
            GameObject& singleton = GameObject::Create("~" + typeName);
            _instance = &singleton.AddComponent<T>();
            DontDestroyOnLoad(singleton);
            Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" + singleton.ToString() +
                      "' was created with DontDestroyOnLoad.");
        } else {
            Log::Info("[Singleton] Using instance already created: " + _instance->gameObject().Name());
        }
    }
    return _instance.Get();
}

}  // namespace kiko
