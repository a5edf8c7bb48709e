#pragma once
// Has the camera on its object render a depth texture while this component is enabled.

#include "platform/engine/Behaviour.h"

namespace kiko {

class SceneViewCamera : public Behaviour {
public:
    /// For authoring tools only.
    bool EnableInEditor = true;

    static void Describe(TypeInfo<SceneViewCamera>& t) { t.Field("EnableInEditor", &SceneViewCamera::EnableInEditor); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kiko
