// The start-up data check: every scene of the build list, every template and every registered
// data file, in the assets folder and its overlays; the first fault names file, path and want.

#include "TestEngine.h"

#include "platform/engine/DataCheck.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Builds a small set of sound game data in a temporary assets folder and runs the start-up check
// over it. The faulty cases put one broken file at a time into the overlay, where it shadows the
// sound copy, and compare the message of the error thrown. The record and the component are
// registered by macro, which gives the check a data file and a component type to validate.
struct CheckedSettings {
    int level = 0;
    static void Describe(TypeInfo<CheckedSettings>& t) { t.Field("level", &CheckedSettings::level); }
};
// The path has no extension: it stands for the Resources/CheckedSettings.json that SetUp writes,
// and it marks that file as a record instead of a template.
KIKO_DATA_FILE("Resources/CheckedSettings", CheckRecordFile<CheckedSettings>);

class Marker : public Behaviour {
public:
    int size = 0;
    static void Describe(TypeInfo<Marker>& t) { t.Field("size", &Marker::size); }
};
KIKO_COMPONENT(Marker);

class DataCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("Scenes/BuildList.json", R"({ "scenes": ["Menu"] })");
        assets.Write("Scenes/Menu.json", R"({ "objects": [ { "template": "Menus/Main" } ] })");
        assets.Write("Resources/Menus/Main.json", R"({ "components": [ { "type": "Marker", "size": 2 } ] })");
        // Neither the scene nor the other template names this one, so it is found only if the
        // check goes through the folder.
        assets.Write("Resources/Levels/Level1.json", R"({ "children": [ { "name": "Goal" } ] })");
        assets.Write("Resources/CheckedSettings.json", R"({ "level": 3 })");
    }
    // The message of the first fault, or "" when the data is sound.
    std::string Check() {
        // A new engine for each check, so nothing loaded by an earlier case can hide a file that
        // has changed since.
        Engine engine(EngineConfig{assets.Path(), {overlay.Path()}, {}, {}, {}});
        try {
            // Assigned only when the check passes; after a fault the report keeps its former
            // contents.
            report = CheckGameData(engine);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
    test::TempDir assets;
    test::TempDir overlay;
    DataCheckReport report;
};

TEST_F(DataCheckTest, SoundDataPassesAndTheRecordFileIsNoTemplate) {
    EXPECT_EQ(Check(), "");
    EXPECT_EQ(report.scenes, 1u);
    // Menus/Main and Levels/Level1. CheckedSettings.json lies under Resources as well but is
    // counted as a data file.
    EXPECT_EQ(report.templates, 2u);
    EXPECT_EQ(report.dataFiles, 1u);
}

TEST_F(DataCheckTest, TheFirstFaultNamesFilePathAndWhatWasExpected) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Scenes/BuildList.json", R"({ "scenes": ["Menu", "Nowhere"] })",
         "BuildList.json: /scenes/1: expected the name of a scene with a file Scenes/Nowhere.json, found \"Nowhere\""},
        {"Scenes/Menu.json", R"({ "objects": [ { "name": 4 } ] })", "Menu.json: /objects/0/name: expected a string"},
        // A template no scene names is checked too, and an overlay's copy shadows the shipped one.
        {"Resources/Levels/Level1.json", R"({ "children": [ { "nmae": "Goal" } ] })",
         "Level1.json: /children/0/nmae: unknown key 'nmae'"},
        {"Resources/Menus/Main.json", R"({ "components": [ { "type": "Marker", "size": "big" } ] })",
         "Main.json: /components/0/size: expected an integer, found \"big\""},
        {"Resources/CheckedSettings.json", R"({ "level": 3, "extra": 1 })",
         "CheckedSettings.json: /extra: CheckedSettings has no field 'extra'"},
        {"Resources/Menus/Main.json", R"({ "components": [ )", "Main.json: not valid JSON: parse error at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = overlay.Write(c.file, c.text);
        const std::string message = Check();
        EXPECT_THAT(message, HasSubstr(c.message));
        // Shows that the overlay's copy was the one read, not the sound file of the same name in
        // the assets folder.
        EXPECT_THAT(message, HasSubstr(overlay.Path().string()));
        EXPECT_THAT(message, Not(HasSubstr("json.exception")));
        // Leaves the sound data for the next case; otherwise this fault could be the first one
        // found again.
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace kiko
