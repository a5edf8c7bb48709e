// Start-up, the menu spawner and its guard, the loading dots and the single-instance bases.

#include "GameTest.h"

#include "game/LoadingAnimation.h"
#include "game/MenuManager.h"
#include "shared/GenericSingletonClass.h"
#include "shared/Singleton.h"

namespace kiko {
namespace {

// Exercises scene start-up, menu spawning and the singleton bases by advancing the engine with
// Frames and Seconds and then reading back the scene, the objects and the captured log. The
// fixture adds nothing to test::GameTest, so the helpers come from there. Spawned menus are
// recognised by their clone names and the spawner's decisions by its exact log lines, so renaming
// a menu or rewording a message breaks these tests. The small types further down give the
// singleton bases something to be instantiated with.
class Navigation : public test::GameTest {};

TEST_F(Navigation, StartUpReachesTheMenuSceneAfterThreeSecondsAndSpawnsOneMainMenu) {
    engine->LoadSceneNow(0);
    Seconds(3);
    // At three seconds the first scene is still active, and one frame later the menu scene is, so
    // these checks hold both sides of the switch.
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_NE(GameObject::Find("MenuManager"), nullptr);  // the spawner survived the load
    EXPECT_EQ(CountLogged("Can't Find Main Menu. Instantiating One."), 1);
    Seconds(1);
    EXPECT_EQ(CountLogged("Found MainMenu(Clone)"), 1);
    EXPECT_EQ(engine->FindObjectsOfType<MenuManager>().size(), 1u);
    int menus = 0;
    // Counts by name over the engine's objects, because Find returns a single object and would
    // hide a duplicate.
    engine->ForEachObject([&](GameObject& o) {
        menus += o.Name() == "MainMenu(Clone)";
        return true;
    });
    EXPECT_EQ(menus, 1);
}

TEST_F(Navigation, TheGuardFindsAMainMenuThatIsAlreadyThere) {
    engine->LoadSceneNow(0);
    MenuManager::Instance->InstantiateMenu("MainMenu");
    // The menu has to outlive the load of scene 1, or there would be nothing for the guard to
    // find.
    DontDestroyOnLoad(*GameObject::Find("MainMenu(Clone)"));
    // Cleared so that the counts below cover only what is logged from entering scene 1 on.
    Log::ClearCapture();
    EnterScene(1);
    Seconds(2);
    EXPECT_EQ(CountLogged("Found MainMenu(Clone)"), 1);
    EXPECT_EQ(CountLogged("Can't Find Main Menu. Instantiating One."), 0);
}

TEST_F(Navigation, AMainMenuLeftBeforeTheGuardsSecondLookIsNotSpawnedAgain) {
    engine->LoadSceneNow(0);
    Seconds(3);
    Frames(1);
    ASSERT_NE(GameObject::Find("MainMenu(Clone)"), nullptr);
    Destroy(GameObject::Find("MainMenu(Clone)"));  // the player opened the story at once
    // Runs past the guard's second look, which the start-up test sees happen within one second of
    // the spawn. The count of one is the original spawn.
    Seconds(1.5);
    EXPECT_EQ(GameObject::Find("MainMenu(Clone)"), nullptr);
    EXPECT_EQ(CountLogged("Can't Find Main Menu. Instantiating One."), 1);
}

TEST_F(Navigation, AMissingMenuTemplateFailsWithAnErrorAndShowsNothing) {
    engine->LoadSceneNow(0);
    engine->Guard([] { MenuManager::Instance->InstantiateMenu("Nope"); });
    EXPECT_TRUE(Log::Contains("Menu Name : Nope"));
    EXPECT_TRUE(Log::Contains("The Object you want to instantiate is null."));
    EXPECT_FALSE(Log::Contains("Menu Loaded"));
}

TEST_F(Navigation, LoadingDotsStepWithGameTimeAndStopWhenPaused) {
    GameObject& label = GameObject::Create("Label");
    auto& text = label.AddComponent<Text>();
    label.AddComponent<LoadingAnimation>().LoadingText = &text;
    // Each step on the frame that reaches its 0.4 s: frames 24, 48, 72 and 96 at 60 Hz.
    std::vector<std::pair<int, std::string>> changes;
    // Comparing the text around each single frame records only the changes, with their frame
    // number, so an early, late or doubled step alters the list. The fourth step wraps from three
    // dots to none.
    for (int frame = 1; frame <= 100; ++frame) {
        const std::string before = text.text;
        Frames(1);
        if (text.text != before) changes.emplace_back(frame, text.text);
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, std::string>>{
                           {1, "Loading"}, {24, "Loading."}, {48, "Loading.."}, {72, "Loading..."}, {96, "Loading"}}));
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(text.text, "Loading");
    Time::SetTimeScale(1);
    // Frames 97 to 100 already count toward the next step. The 24 frames of 0.4 s bring that to
    // 28, past the 24 for one dot and short of the 48 for two.
    Seconds(0.4);
    EXPECT_EQ(text.text, "Loading.");
}

class Registry : public GenericSingletonClass<Registry> {
public:
    static Ref<Registry> Registered() { return instance; }
};

// The first component to register stays, and a later one takes its whole GameObject with it. The
// frame lets that removal happen before the lookup.
TEST_F(Navigation, ASecondGenericSingletonDestroysItsOwnObject) {
    GameObject& first = GameObject::Create("First");
    auto& one = first.AddComponent<Registry>();
    GameObject& second = GameObject::Create("Second");
    second.AddComponent<Registry>();
    Frames(1);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(&Registry::Instance(), &one);
    EXPECT_TRUE(first.IsPersistent());
}

TEST_F(Navigation, AGenericSingletonIsCreatedWhenMissing) {
    Registry& made = Registry::Instance();
    EXPECT_EQ(made.gameObject().Name(), "Registry");
    EXPECT_EQ(&Registry::Instance(), &made);
}

// One type per test, so Launcher's refusal to be created again cannot reach the test that uses
// Duplicate.
class Launcher : public Singleton<Launcher> {};
class Duplicate : public Singleton<Duplicate> {};

TEST_F(Navigation, SingletonCreatesOnceAndRefusesAfterADestruction) {
    Launcher* made = Launcher::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().Name(), "~Launcher");
    EXPECT_TRUE(made->gameObject().IsPersistent());
    EXPECT_TRUE(Log::Contains("[Singleton] An instance of Launcher is needed in the scene, so '~Launcher (GameObject)' "
                              "was created with DontDestroyOnLoad."));
    EXPECT_EQ(Launcher::Instance(), made);
    // Gone within the call, so the very next Instance() must already refuse instead of creating a
    // replacement.
    DestroyImmediate(&made->gameObject());
    EXPECT_EQ(Launcher::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains(
        "[Singleton] Instance 'Launcher' already destroyed on application quit. Won't create again - returning null."));
}

TEST_F(Navigation, SingletonWithTwoInTheSceneReportsAndKeepsTheFirst) {
    auto& first = GameObject::Create("A").AddComponent<Duplicate>();
    GameObject::Create("B").AddComponent<Duplicate>();
    EXPECT_EQ(Duplicate::Instance(), &first);
    EXPECT_TRUE(Log::Contains("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                              "Reopenning the scene might fix it."));
}

}  // namespace
}  // namespace kiko
