// Templates, scenes and the build list: binding, cloning, loading and bad data.

#include "TestEngine.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kiko {
namespace {

using ::testing::HasSubstr;

// Feeds JSON text through the template reader, Instantiate and the scene loader, then checks the
// object trees that come out and the exact wording of errors. Holder and Point are the types being
// bound: their Describe functions give the reader its keys, and references are written as object
// paths. Files are written through assets before anything loads them, and scene tests call
// StartEngine before LoadSceneNow. A refused template gives a null pointer and an entry in
// DataErrors, while FromJson hands its error back to the caller.
enum class Mood { calm, angry };
// The argument just selects the overload for Mood; its value is not used. The names serve both
// ways, reading "angry" and writing it back in ToJson, and the error "expected one of calm or
// angry" lists them in this order.
constexpr auto EnumNames(Mood) { return std::to_array<EnumEntry<Mood>>({{Mood::calm, "calm"}, {Mood::angry, "angry"}}); }

// A record inside a vector, so that a reference two levels down in a component is bound and moved
// to the clone like a direct one.
struct Point {
    std::string label;
    Ref<Transform> where;
    static void Describe(TypeInfo<Point>& t) {
        t.Field("label", &Point::label);
        t.Field("where", &Point::where);
    }
};

// Holds one field for each kind of value under test. The initial values matter: a key absent from
// the JSON must leave them as they are, as speed shows with 1.5.
class Holder : public Behaviour {
public:
    int count = 7;
    float speed = 1.5f;
    Mood mood = Mood::calm;
    std::vector<std::string> names;
    // Written in JSON as a path. In a template the path starts below the root ("Panel/Play"); in a
    // scene file it starts with the name of a root ("two/child").
    Ref<GameObject> target;
    // The path names an object, but what is bound is the Holder on it, so naming an object without
    // a Holder is an error.
    Ref<Holder> peer;
    std::vector<Point> points;
    Vector3 offset{0, 0, 0};
    // These strings are the JSON keys. A key of a component that is not listed here is refused,
    // unlike in a plain record, where it is ignored.
    static void Describe(TypeInfo<Holder>& t) {
        t.Field("count", &Holder::count);
        t.Field("speed", &Holder::speed);
        t.Field("mood", &Holder::mood);
        t.Field("names", &Holder::names);
        t.Field("target", &Holder::target);
        t.Field("peer", &Holder::peer);
        t.Field("points", &Holder::points);
        t.Field("offset", &Holder::offset);
    }
};
KIKO_COMPONENT(Holder);

// The root has no name, so it has to come from the file. Panel is inactive and its Holder
// disabled, which lets the test tell the two flags apart, and the root's references name objects
// that come later in the text.
constexpr const char* kTemplate = R"({
  "tag": "Menu",
  "components": [ { "type": "Holder", "count": 3, "mood": "angry", "names": ["x", "y"],
                    "target": "Panel/Play", "peer": "Panel", "offset": [1, 2, 3],
                    "points": [ { "label": "start", "where": "Panel/Play" } ] } ],
  "children": [
    { "name": "Panel", "active": false, "position": [0, 1, 0],
      "components": [ { "type": "Holder", "enabled": false } ],
      "children": [ { "name": "Play" } ] }
  ]
})";

class Scenes : public test::EngineTest {};

TEST_F(Scenes, TemplateFieldsBindAndClonesPointIntoTheirOwnTree) {
    // Load takes the path below Resources without the extension, so this file answers to
    // "Menus/Main".
    assets.Write("Resources/Menus/Main.json", kTemplate);
    const GameObject* prototype = Resources::Load("Menus/Main");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->Name(), "Main");
    EXPECT_EQ(GameObject::Find("Main"), nullptr);  // prototypes are not in the scene

    GameObject& clone = Instantiate(*prototype);
    EXPECT_EQ(clone.Name(), "Main(Clone)");
    EXPECT_EQ(clone.Tag(), "Menu");
    auto* h = clone.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);  // absent: keeps its initial value
    EXPECT_EQ(h->mood, Mood::angry);
    EXPECT_EQ(h->names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(h->offset, Vector3(1, 2, 3));
    // Looked up from the clone, so the comparisons below fail if a reference still points into the
    // prototype.
    GameObject& play = clone.transform.Find("Panel/Play")->Owner();
    EXPECT_EQ(h->target, &play);
    ASSERT_EQ(h->points.size(), 1u);
    EXPECT_EQ(h->points[0].where, &play.transform);
    Holder* panelHolder = clone.transform.Find("Panel")->Owner().GetComponent<Holder>();
    EXPECT_EQ(h->peer, panelHolder);
    EXPECT_FALSE(panelHolder->Enabled());
    // Play has no flag of its own in the template; it is inactive because its parent Panel is.
    EXPECT_FALSE(play.ActiveInHierarchy());
    // Play gives no position, so its world position is that of Panel, (0, 1, 0).
    EXPECT_EQ(play.transform.Position(), Vector3(0, 1, 0));

    GameObject& second = Instantiate(*prototype);
    // Two clones of one prototype must not share targets.
    EXPECT_NE(second.GetComponent<Holder>()->target, h->target);
}

TEST_F(Scenes, SceneLoadsAtTheFrameEndKeepingPersistentRoots) {
    // The order of the list gives the indices: First is 0 and Second is 1.
    assets.Write("Scenes/BuildList.json", R"({ "scenes": ["First", "Second"] })");
    assets.Write("Scenes/First.json", R"({ "objects": [ { "name": "keeper" }, { "name": "one" } ] })");
    assets.Write("Scenes/Second.json", R"({ "objects": [ { "name": "two", "components": [
        { "type": "Holder", "target": "two/child" } ], "children": [ { "name": "child" } ] } ] })");
    StartEngine();
    // Takes effect at once, with no frame in between, unlike LoadScene below.
    engine->LoadSceneNow(0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    DontDestroyOnLoad(*GameObject::Find("keeper"));
    // True means the request was accepted; the scenes are swapped later, in Frames(1).
    EXPECT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_NE(GameObject::Find("one"), nullptr);  // still there until the frame ends
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("one"), nullptr);
    GameObject* two = GameObject::Find("two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetComponent<Holder>()->target, GameObject::Find("two/child"));
    // The list has two entries, so index 5 is out of range. Both this and an unknown name are
    // refused through the return value.
    EXPECT_FALSE(SceneManager::LoadScene(5));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(Scenes, EachLoadIsAFreshCopyWithReferencesBetweenItsRoots) {
    assets.Write("Scenes/BuildList.json", R"({ "scenes": ["Only"] })");
    // Root a refers to root b, which comes after it, so references can be resolved only once both
    // roots exist.
    assets.Write("Scenes/Only.json", R"({ "objects": [
        { "name": "a", "components": [ { "type": "Holder", "count": 1, "target": "b/child", "peer": "b" } ] },
        { "name": "b", "components": [ { "type": "Holder" } ], "children": [ { "name": "child" } ] } ] })");
    StartEngine();
    engine->LoadSceneNow(0);
    Holder* first = GameObject::Find("a")->GetComponent<Holder>();
    first->count = 2;  // a change made while playing is not carried into the next load
    EXPECT_TRUE(SceneManager::LoadScene(0));
    Frames(1);
    // Loading the scene that is already active must replace its roots; if the old pair stayed,
    // there would be four.
    ASSERT_EQ(engine->Roots().size(), 2u);
    Holder* again = GameObject::Find("a")->GetComponent<Holder>();
    EXPECT_EQ(again->count, 1);
    EXPECT_EQ(again->target, GameObject::Find("b/child"));
    EXPECT_EQ(again->peer, GameObject::Find("b")->GetComponent<Holder>());
    EXPECT_EQ(engine->LoadScenePrototype(0).transform.ChildCount(), 2);  // kept outside the scene
}

TEST_F(Scenes, TemplateNodesCopyATemplateWithOverrides) {
    assets.Write("Resources/Menus/Main.json", kTemplate);
    assets.Write("Scenes/BuildList.json", R"({ "scenes": ["Only"] })");
    // The node's own name and position replace those of the template, and the name gets no
    // "(Clone)" suffix.
    assets.Write("Scenes/Only.json", R"({ "objects": [ { "template": "Menus/Main", "name": "Menu", "position": [5, 0, 0] } ] })");
    StartEngine();
    engine->LoadSceneNow(0);
    GameObject* menu = GameObject::Find("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->transform.Position(), Vector3(5, 0, 0));
    // The overrides must not disturb the binding: the target is the Play inside this copy.
    EXPECT_EQ(menu->GetComponent<Holder>()->target, &menu->transform.Find("Panel/Play")->Owner());
}

// The message is what follows the file path and ": " in the error line.
struct BadCase {
    const char* text;
    const char* message;
};

class BadTemplates : public Scenes, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplates, NameTheFilePathAndWhatWasExpected) {
    const auto file = assets.Write("Resources/Bad.json", GetParam().text);
    EXPECT_EQ(Resources::Load("Bad"), nullptr);
    // One bad value gives one error, with no follow-up errors from the rest of the file.
    ASSERT_EQ(engine->DataErrors().size(), 1u);
    EXPECT_THAT(engine->DataErrors()[0], HasSubstr(file.string() + ": " + GetParam().message));
    // A refused template must not leave a half-built object behind in the scene.
    EXPECT_EQ(GameObject::Find("GameObject"), nullptr);
}

// Paths in the messages count from zero, so /children/0/components/0/target is the target of the
// first component of the first child. The last case breaks off in the middle of the text; nothing
// could be parsed, so its message has no path.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplates,
    ::testing::Values(
        BadCase{R"({ "components": [ { "type": "Nope" } ] })",
                R"(/components/0/type: expected a registered component type, found "Nope")"},
        BadCase{R"({ "components": [ { "type": "Holder", "colour": 1 } ] })",
                "/components/0/colour: Holder has no field 'colour'"},
        BadCase{R"({ "components": [ { "type": "Holder", "count": "many" } ] })",
                R"(/components/0/count: expected an integer, found "many")"},
        BadCase{R"({ "components": [ { "type": "Holder", "mood": "sad" } ] })",
                R"(/components/0/mood: expected one of calm or angry, found "sad")"},
        BadCase{R"({ "children": [ { "components": [ { "type": "Holder", "target": "Nowhere" } ] } ] })",
                R"(/children/0/components/0/target: expected a path to an object of this file, found "Nowhere")"},
        BadCase{R"({ "components": [ { "type": "Holder", "peer": "Kid" } ], "children": [ { "name": "Kid" } ] })",
                R"(/components/0/peer: expected an object with a Holder, found "Kid")"},
        BadCase{R"({ "components": [ { "type": "Holder", "offset": [1, 2] } ] })",
                "/components/0/offset: expected [x, y, z], found [1,2]"},
        BadCase{R"({ "colour": 1 })", "/colour: unknown key 'colour' of an object"},
        BadCase{R"({ "children": [ { "template": "Missing" } ] })",
                R"(/children/0/template: expected a template resource path, found "Missing")"},
        BadCase{R"({ "name": )", "not valid JSON"}));

TEST_F(Scenes, PlainRecordsIgnoreUnknownKeysAndKeepAbsentFields) {
    struct Settings {
        int level = 4;
        Mood mood = Mood::calm;
        std::vector<int> scores{1};
        static void Describe(TypeInfo<Settings>& t) {
            t.Field("level", &Settings::level);
            t.Field("mood", &Settings::mood);
            t.Field("scores", &Settings::scores);
        }
    };
    Settings s;
    // An empty optional means success. Code that tests the result as a bool must remember that
    // true is the failure, the reverse of ParseJson.
    EXPECT_EQ(FromJson(R"({ "mood": "angry", "extra": true })", s), std::nullopt);
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.mood, Mood::angry);
    // Fields come out in the order of Describe, including those the input never mentioned.
    EXPECT_EQ(ToJson(s), R"({"level":4,"mood":"angry","scores":[1]})");

    auto error = FromJson(R"({ "level": 9, "scores": [1, "two"] })", s, "settings");
    // The 9 for level is valid and stands before the bad score, so it would show in s if fields
    // were stored as they were read.
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, R"(settings: /scores/1: expected an integer, found "two")");
    EXPECT_EQ(s.level, 4);  // nothing half applied
    EXPECT_TRUE(FromJson("[1", s));
}

TEST_F(Scenes, DocumentsNestedTooDeepAreRefusedBeforeParsing) {
    // nested(2) gives "[[]]", so the argument is the exact depth.
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    std::string error;
    // The limit is inclusive: 512 levels parse and 513 do not.
    EXPECT_TRUE(ParseJson(nested(512)));
    EXPECT_FALSE(ParseJson(nested(513), &error));
    EXPECT_EQ(error, "not valid JSON: arrays and objects nested deeper than 512 levels");
    // Brackets inside strings are text.
    EXPECT_TRUE(ParseJson(R"([")" + std::string(1000, '[') + R"(\"{{", {"a": "}}"}])"));

    // Found by fuzzing: 50,000 nested children overflowed the stack of the template reader, and
    // a deep array in a value overflowed it while the error line printed the value.
    std::string children;
    // Each round opens an object and an array, so 50,000 rounds make 100,000 levels, far past the
    // limit of 512.
    for (int i = 0; i < 50'000; ++i) children += R"({"children": [)";
    // The innermost child; the loop below then closes the array and the object of each round.
    children += "{}";
    for (int i = 0; i < 50'000; ++i) children += "]}";
    assets.Write("Resources/Deep.json", children);
    assets.Write("Resources/DeepValue.json", R"({"components": )" + nested(200'000) + "}");
    EXPECT_EQ(Resources::Load("Deep"), nullptr);
    EXPECT_EQ(Resources::Load("DeepValue"), nullptr);
    // One entry for each refused file, in the order of the Load calls.
    ASSERT_EQ(engine->DataErrors().size(), 2u);
    EXPECT_THAT(engine->DataErrors()[0], HasSubstr("Deep.json: not valid JSON: arrays and objects nested deeper"));
}

// A float with a whole value is accepted for an integer field if it fits. The limits are not
// symmetric: -2147483648.0 fits an int while 2147483648.0 is one too many, and likewise
// -9223372036854775808.0 fits 64 bits but its positive twin does not. A fraction such as 2.5 is
// refused as no integer, not as out of range.
TEST_F(Scenes, IntegersWrittenAsFloatsMustFitTheirField) {
    struct Counts {
        int small = 0;
        std::int64_t large = 0;
        static void Describe(TypeInfo<Counts>& t) {
            t.Field("small", &Counts::small);
            t.Field("large", &Counts::large);
        }
    };
    // An empty error means that the text must be accepted.
    struct Case {
        std::string json;
        std::optional<std::string> error;
    };
    // Found by fuzzing: 1e300 used to be converted before its range was checked.
    for (const Case& c : std::vector<Case>{
             {R"({"small": 1e300})", "c: /small: expected an integer in range, found 1e+300"},
             {R"({"large": -1e300})", "c: /large: expected an integer in range, found -1e+300"},
             {R"({"small": 2147483648.0})", "c: /small: expected an integer in range, found 2147483648.0"},
             {R"({"large": 9223372036854775808.0})", "c: /large: expected an integer in range, found 9.223372036854776e+18"},
             {R"({"small": 2.5})", "c: /small: expected an integer, found 2.5"},
             // Found by fuzzing: a number past a double's range escaped as another exception.
             {R"({"small": 1e999})", "c: not valid JSON: number overflow parsing '1e999'"},
             {R"({"small": -2147483648.0, "large": -9223372036854775808.0})", std::nullopt},
             {R"({"small": 2147483647.0, "large": 4.0e18})", std::nullopt}}) {
        // A new object for each case, so no case depends on values read by the one before.
        Counts counts;
        EXPECT_EQ(FromJson(c.json, counts, "c"), c.error) << c.json;
    }
}

}  // namespace
}  // namespace kiko
