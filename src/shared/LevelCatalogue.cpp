/*
 * Answers questions about levels from one loaded catalogue, and registers a check of its data
 * file. The lookups all go through Current, and a level's stored index is its position in the
 * record list, so reordering records changes which level a saved index means.
 */
#include "shared/LevelCatalogue.h"

#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"
#include "platform/engine/GameObject.h"

#include <fmt/format.h>

namespace kiko {
namespace {

// Every record must name a level template and a start point of the gameplay scene, or the
// gameplay scene could not play it.
void CheckCatalogue(Engine& engine, const std::filesystem::path& file) {
    const Json j = ReadJsonFile(file);
    ReadContext context(file.string(), true);
    LevelCatalogue catalogue;
    Codec<LevelCatalogue>::Read(j, catalogue, context);
    // This may be null; the loop tests for it, so each record then fails on its start point.
    const GameObject* startPoints = engine.LoadTemplate(LevelCatalogue::kStartPointsTemplate);
    // Scopes nest while they are alive, so a bad template in the third record is reported under
    // levels, 2, template.
    ReadContext::Scope levels(context, "levels");
    if (catalogue.levels.empty()) context.Fail("at least one level", j.value("levels", Json::array()));
    for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
        const LevelRecord& record = catalogue.levels[i];
        ReadContext::Scope at(context, i);
        if (!engine.FindAsset("Resources/Levels/" + record.levelTemplate + ".json")) {
            ReadContext::Scope field(context, "template");
            context.Fail("the name of a level template Resources/Levels/<name>.json", Json(record.levelTemplate));
        }
        if (!startPoints || !startPoints->transform.Find(record.startPoint)) {
            ReadContext::Scope field(context, "startPoint");
            context.Fail(fmt::format("the name of a start point in Resources/{}.json", LevelCatalogue::kStartPointsTemplate),
                         Json(record.startPoint));
        }
    }
}

}  // namespace

const LevelCatalogue& LevelCatalogue::Current() {
    // Gives a reference something lasting to refer to when loading fails; the count is then 0 and
    // At finds no record.
    static const LevelCatalogue empty;
    const Asset<LevelCatalogue> catalogue = Asset<LevelCatalogue>::Load(kPath);
    // The engine's cache keeps the record while a handle holds it (the menu spawner's, for the
    // process); callers use the reference at once.
    return catalogue ? *catalogue : empty;
}

int LevelCatalogue::Count() { return static_cast<int>(Current().levels.size()); }

// Valid indexes run from 0 to the count less one: with 10 records, 9 is found while 10 and -1 give
// nullptr, which callers must test.
const LevelRecord* LevelCatalogue::At(int index) {
    const std::vector<LevelRecord>& levels = Current().levels;
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) return nullptr;
    return &levels[static_cast<std::size_t>(index)];
}

bool LevelCatalogue::IsLast(int index) { return index == Count() - 1; }

// An index outside the catalogue counts as no fight.
bool LevelCatalogue::IsFight(int index) {
    const LevelRecord* record = At(index);
    return record && record->IsFight();
}

// Copies the names in record order, so entry i belongs to level i and the result does not depend
// on the catalogue staying loaded.
std::vector<std::string> LevelCatalogue::Templates() {
    std::vector<std::string> names;
    for (const LevelRecord& record : Current().levels) names.push_back(record.levelTemplate);
    return names;
}

std::vector<std::string> LevelCatalogue::Objectives() {
    std::vector<std::string> objectives;
    for (const LevelRecord& record : Current().levels) objectives.push_back(record.objective);
    return objectives;
}

KIKO_DATA_FILE(LevelCatalogue::kPath, CheckCatalogue);

}  // namespace kiko
