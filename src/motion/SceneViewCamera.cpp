/*
 * Sets the depth texture mode of the camera on its own object when enabled, and sets it to None
 * when disabled, whatever it was before.
 */
#include "motion/SceneViewCamera.h"

#include "platform/render/Camera.h"

namespace kiko {
namespace {

void SetDepthTexture(const GameObject& object, Camera::DepthTextureMode mode) {
    Ref<Camera>(object.GetComponent<Camera>())->depthTextureMode = mode;
}

}  // namespace

void SceneViewCamera::OnEnable() { SetDepthTexture(gameObject(), Camera::DepthTextureMode::Depth); }

void SceneViewCamera::OnDisable() { SetDepthTexture(gameObject(), Camera::DepthTextureMode::None); }

KIKO_COMPONENT(SceneViewCamera);

}  // namespace kiko
