#include "platform/engine/DataCheck.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <vector>

namespace kiko {
namespace {

struct Registry {
    std::map<std::string, DataFileCheck, std::less<>> files;  // by asset path, so the order is stable
    std::vector<std::function<void(Engine&)>> checks;
};

// The registry is built on the first call, so registration works whatever order the static
// initialisers of different source files run in.
Registry& Checks() {
    static auto* registry = new Registry;  // filled by static initialisers; lives with the process
    return *registry;
}

// The resource paths of every template file under Resources/ of the engine's folders.
std::set<std::string> TemplatePaths(const Engine& engine) {
    std::vector<std::filesystem::path> folders = engine.Config().overlays;
    folders.push_back(engine.Config().assets);
    // Being a set, it lists a template once even when both an overlay and the assets folder hold
    // it.
    std::set<std::string> paths;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path resources = folder / "Resources";
        std::error_code ec;
        if (!std::filesystem::is_directory(resources, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(resources, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            // Resources/UI/Panel.json becomes "UI/Panel", the form LoadTemplate takes.
            std::filesystem::path relative = it->path().lexically_relative(resources);
            relative.replace_extension();
            const std::string path = relative.generic_string();
            if (!Checks().files.contains("Resources/" + path)) paths.insert(path);
        }
    }
    return paths;
}

}  // namespace

bool RegisterDataFile(std::string path, DataFileCheck check) {
    // A second registration for the same path is dropped, as emplace keeps the first.
    Checks().files.emplace(std::move(path), std::move(check));
    return true;
}

bool RegisterDataCheck(std::function<void(Engine&)> check) {
    Checks().checks.push_back(std::move(check));
    return true;
}

DataCheckReport CheckGameData(Engine& engine) {
    DataCheckReport report;
    const std::vector<std::string>& scenes = engine.BuildList();
    if (scenes.empty()) {
        // The game starts in the build list's first scene: without one there is no game.
        const auto list = engine.FindAsset("Scenes/BuildList.json");
        if (!list)
            throw DataError(fmt::format("{}: no such file (the build list of the game's scenes)",
                                        (engine.Config().assets / "Scenes" / "BuildList.json").string()));
        throw DataError(fmt::format("{}: /scenes: the build list names no scene", list->string()));
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto file = engine.FindAsset("Scenes/" + scenes[i] + ".json");
        if (!file) {
            const auto list = engine.FindAsset("Scenes/BuildList.json");
            throw DataError(fmt::format("{}: /scenes/{}: expected the name of a scene with a file Scenes/{}.json, "
                                        "found \"{}\"",
                                        list ? list->string() : "Scenes/BuildList.json", i, scenes[i], scenes[i]));
        }
        // Built outside the scene, where no callback runs, and kept with the templates it names
        // for the loads to clone.
        (void)engine.LoadScenePrototype(static_cast<int>(i));
        ++report.scenes;
    }
    for (const std::string& path : TemplatePaths(engine)) {
        (void)engine.LoadTemplate(path);
        ++report.templates;
    }
    for (const auto& [path, check] : Checks().files) {
        if (const auto file = engine.FindAsset(path + ".json")) {
            check(engine, *file);
            ++report.dataFiles;
        }
    }
    for (const auto& check : Checks().checks) check(engine);
    return report;
}

}  // namespace kiko
