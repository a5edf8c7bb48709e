/*
 * Swaps the shader at once, then has ChangeMaterial called by its registered name to swap it back.
 */
#include "motion/textScript.h"

#include "platform/engine/Engine.h"

namespace kiko {

void textScript::change() {
    Log::Error("rend");
    Material::Edit(rend->material).shader = "Diffuse";
    Invoke("ChangeMaterial", 2);
}

void textScript::ChangeMaterial() { Material::Edit(rend->material).shader = "Standard"; }

KIKO_COMPONENT(textScript);

}  // namespace kiko
