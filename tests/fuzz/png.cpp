// Picture files as the window reads a sprite: the header checked, then decoded into RGBA, with a
// picture claiming more than the window takes refused before it is decoded.

#include "FuzzSupport.h"

#include "platform/window/Window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = kiko::fuzz::Write("picture.png", data, size);
    std::string why;
    const std::optional<kiko::window::Image> image = kiko::window::ReadPicture(file, why);
    if (image && (image->width > kiko::window::kMaxPictureSide || image->height > kiko::window::kMaxPictureSide ||
                  image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4))
        __builtin_trap();
    if (!image && why.empty()) __builtin_trap();  // a refusal says why
    return 0;
}
