#pragma once
// Reads scenes, templates and the build list from their JSON files.
//
// An object node:
//   { "name": "Play", "tag": "Untagged", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   (local; Euler degrees)
//     "components": [ { "type": "Button", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <object node>, ... ] }
// or a copy of a template with the same keys as overrides: { "template": "Menus/MainMenu", ... }.
// Every key is optional; a template's root is named after the file unless it says otherwise.
// A scene file is { "objects": [ <object node>, ... ] }; the build list is
// { "scenes": [ "<scene name>", ... ] } with each scene in Scenes/<name>.json.
// References to objects are slash paths from the top of the file: in a template "." is the root
// and "Panel/Play" a descendant of it; in a scene the first name is one of the scene's roots.

#include "platform/engine/Types.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kiko {

class Engine;
class GameObject;

/// The scene names of a build list file; throws DataError.
[[nodiscard]] std::vector<std::string> ReadBuildList(const std::filesystem::path& file);
/// The root objects of a scene file, built outside the scene (no callbacks); throws DataError.
[[nodiscard]] std::vector<std::unique_ptr<GameObject>> ReadScene(Engine& engine, const std::filesystem::path& file);
/// The prototype tree of a template file; throws DataError.
[[nodiscard]] std::unique_ptr<GameObject> ReadTemplate(Engine& engine, const std::filesystem::path& file,
                                                       const std::string& resourcePath);
/// Parses a JSON file; throws DataError naming the file when it cannot be read or parsed.
[[nodiscard]] Json ReadJsonFile(const std::filesystem::path& file);

}  // namespace kiko
