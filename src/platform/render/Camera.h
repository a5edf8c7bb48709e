#pragma once
// A camera that the window renders the world through, from its object's position and rotation.
// Headless it draws nothing; what the game sets on it is kept for the window.

#include "platform/engine/Behaviour.h"

#include <array>

namespace kiko {

class Camera : public Behaviour {
public:
    /// Which extra textures the camera renders for effects that read them.
    enum class DepthTextureMode { None, Depth, DepthNormals, MotionVectors };
    friend constexpr auto EnumNames(DepthTextureMode) {
        using M = DepthTextureMode;
        return std::to_array<EnumEntry<M>>(
            {{M::None, "None"}, {M::Depth, "Depth"}, {M::DepthNormals, "DepthNormals"}, {M::MotionVectors, "MotionVectors"}});
    }

    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    static void Describe(TypeInfo<Camera>& t) {
        t.Field("depthTextureMode", &Camera::depthTextureMode);
    }
};

}  // namespace kiko
