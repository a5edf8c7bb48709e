// Scenes and templates: the input read as a scene file and as a template file through the
// component registry, with every component type the game registers and the shipped templates
// to copy from. Bad data must end in a DataError and leave nothing behind.

#include "FuzzSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kiko::Engine& engine = kiko::fuzz::ShippedEngine();
    const std::filesystem::path file = kiko::fuzz::Write("Input.json", data, size);
    try {
        (void)kiko::ReadScene(engine, file);
    } catch (const kiko::DataError&) {
    }
    try {
        (void)kiko::ReadTemplate(engine, file, "Fuzz/Input");
    } catch (const kiko::DataError&) {
    }
    kiko::Log::ClearCapture();
    return 0;
}
