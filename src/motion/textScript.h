#pragma once
// Flashes a character: `change` swaps the shader of its renderer's material to "Diffuse" and,
// 2 s of game time later, back to "Standard". Bound to an animation event or a button.

#include "platform/engine/Behaviour.h"
#include "platform/render/MeshRenderer.h"

namespace kiko {

class textScript : public Behaviour {
public:
    /// The renderer whose material flashes.
    Ref<MeshRenderer> rend;

    static void Describe(TypeInfo<textScript>& t) {
        t.Field("rend", &textScript::rend);
        t.Method("change", &textScript::change);
        t.Method("ChangeMaterial", &textScript::ChangeMaterial);
    }

    void change();
    void ChangeMaterial();
};

}  // namespace kiko
