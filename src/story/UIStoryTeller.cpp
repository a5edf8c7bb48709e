/*
 * Walks the story by three indices: StartStep() launches ShowRenderers(), which repeats Step()
 * while Step() sets m_again and the mode is automatic. Step() clones the next picture, the next
 * line or both, moves the indices on and only then waits, so replacing the routine during a wait
 * neither repeats nor loses content. The typewriter on the cloned line answers through
 * StatementCompleted, which Step() polls. When the pages run out, EndOfStory() hands over and
 * destroys the object.
 */
#include "story/UIStoryTeller.h"

#include "ads/AdController.h"
#include "game/MainMenumanager.h"
#include "game/MenuManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefsStore.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

constexpr double kPictureSeconds = 3;
constexpr double kLineCheckSeconds = 3;
constexpr double kReadSeconds = 2;

// Clones the inactive template `source` under `parent`, shown and drawn beneath its siblings.
GameObject& Show(const GameObject& source, Transform* parent) {
    GameObject& clone = Instantiate(source, parent);
    clone.transform.SetAsFirstSibling();
    clone.SetActive(true);
    return clone;
}

}  // namespace

void UIStoryTeller::Describe(TypeInfo<UIStoryTeller>& t) {
    t.Field("Story", &UIStoryTeller::Story);
    t.Field("ImageToBeInstantiated", &UIStoryTeller::ImageToBeInstantiated);
    t.Field("TextToBeInshatntiated", &UIStoryTeller::TextToBeInshatntiated);
    t.Field("ImagePrent", &UIStoryTeller::ImagePrent);
    t.Field("TextPrent", &UIStoryTeller::TextPrent);
    t.Field("TypingImg", &UIStoryTeller::TypingImg);
    t.Field("ON", &UIStoryTeller::ON);
    t.Field("OFF", &UIStoryTeller::OFF);
    t.Field("AutoText", &UIStoryTeller::AutoText);
    t.Field("Skip", &UIStoryTeller::Skip);
    t.Field("LevelStartCutscene", &UIStoryTeller::LevelStartCutscene);
    t.Method("Typing", &UIStoryTeller::Typing);
    t.Method("IsAuto", &UIStoryTeller::IsAuto);
    t.Method("NextStory", &UIStoryTeller::NextStory);
    t.Method("SkipListener", &UIStoryTeller::SkipListener);
    t.Method("SetUI", &UIStoryTeller::SetUI);
}

int UIStoryTeller::Get_Auto() const { return PlayerPrefs::GetInt("IS_Auto_Story_Teller", 1); }
void UIStoryTeller::Set_Auto(int i) { PlayerPrefs::SetInt("IS_Auto_Story_Teller", i); }
int UIStoryTeller::GetTyping() { return GameConstants::GetTyping(); }
void UIStoryTeller::SetTyping(int i) { GameConstants::SetTyping(i); }

void UIStoryTeller::Awake() {
    Skip->SetActive(MainMenumanager::FromMainMenu);
    Instance = this;
    SetUI();
}

void UIStoryTeller::OnEnable() {
    StartStep();
    AutoText->text = Get_Auto() != 0 ? "Auto" : "MANUAL";
}

void UIStoryTeller::SetUI() {
    // Only a stored 1 counts as on; any other value shows OFF, and Typing() then turns it into 1.
    TypingImg->sprite = GetTyping() == 1 ? ON : OFF;
    TypingImg->SetNativeSize();
}

void UIStoryTeller::Typing() {
    SetTyping(GetTyping() != 1 ? 1 : 0);
    SetUI();
}

void UIStoryTeller::IsAuto() {
    if (Get_Auto() != 0) {
        Set_Auto(0);
        AutoText->text = "MANUAL";
        return;
    }
    Set_Auto(1);
    AutoText->text = "AUTO";
    // A step still waiting from manual mode needs no restart: ShowRenderers() reads the mode after
    // it and carries on by itself, while a restart would cut the current line short.
    if (!CR_Running) StartStep();
}

void UIStoryTeller::NextStory() {
    if (Get_Auto() == 0) StartStep();
}

void UIStoryTeller::SkipListener() {
    // The flag is static and outlives this object, so it is cleared for the next Awake() and
    // EndOfStory() that read it.
    MainMenumanager::FromMainMenu = false;
    Destroy(gameObject());
    MenuManager& menus = *MenuManager::Instance;
    menus.InstantiateMenu(menus.Header);
    menus.InstantiateMenu(menus.MainMenu);
}

void UIStoryTeller::StartStep() {
    // Two steps at once would both advance the story and race for the line's flag.
    StopRoutine(m_steps);
    m_steps = StartRoutine(ShowRenderers());
}

Routine UIStoryTeller::ShowRenderers() {
    // A routine stopped during a wait never reaches the line that clears this flag; its
    // replacement sets it again, so the flag stays true across the change.
    CR_Running = true;
    do {
        m_again = false;
        co_await Step();
    } while (m_again && Get_Auto() != 0);
    CR_Running = false;
}

// In automatic mode a page with 2 pictures and 3 lines takes picture and line, picture and line,
// line alone, and then a fourth step that only turns the page without waiting.
Routine UIStoryTeller::Step() {
    if (StoryIndex < 0 || static_cast<std::size_t>(StoryIndex) >= Story.size()) {
        EndOfStory();
        co_return;
    }
    const Indexer& page = Story[static_cast<std::size_t>(StoryIndex)];
    const bool lineLeft = static_cast<std::size_t>(TextIndex) < page.RenderesText.size();
    if (static_cast<std::size_t>(ImageIndex) < page.Images.size()) {
        if (InstantiatedImage) Destroy(InstantiatedImage.Get());
        const renderers& picture = page.Images[static_cast<std::size_t>(ImageIndex)];
        Image& source = *ImageToBeInstantiated;
        source.sprite = picture.Renderers;
        Animator* animator = source.gameObject().GetComponent<Animator>();
        // The animator is added to the template, so later pictures find it there.
        if (!animator) animator = &source.gameObject().AddComponent<Animator>();
        animator->runtimeAnimatorController = picture.Anim;
        // Sized before the clone is made, so that each picture shows at its own size.
        source.SetNativeSize();
        InstantiatedImage = &Show(source.gameObject(), ImagePrent.Get());
        ++ImageIndex;
        if (!lineLeft) {
            co_await WaitForSeconds(kPictureSeconds);
            m_again = true;
            co_return;
        }
    } else if (!lineLeft) {
        ++StoryIndex;
        ImageIndex = 0;
        TextIndex = 0;
        m_again = true;
        co_return;
    }
    ShowNextLine(page);
    for (;;) {
        // A 100-character line types for 6.25 s and is flagged at about 8.25 s; the checks at 3 s
        // and 6 s miss it, the one at 9 s sees it, and the step ends near 11 s.
        if (StatementCompleted) {
            StatementCompleted = false;
            co_await WaitForSeconds(kReadSeconds);
            break;
        }
        co_await WaitForSeconds(kLineCheckSeconds);
    }
    m_again = true;
}

void UIStoryTeller::ShowNextLine(const Indexer& page) {
    if (InstantiatedText) Destroy(InstantiatedText.Get());
    Text& source = *TextToBeInshatntiated;
    // Written before cloning, because activating the clone makes its typewriter take the label's
    // text.
    source.text = page.RenderesText[static_cast<std::size_t>(TextIndex)].Render_Line;
    // A flag left by a line that was replaced belongs to that line.
    StatementCompleted = false;
    InstantiatedText = &Show(source.gameObject(), TextPrent.Get());
    ++TextIndex;
}

void UIStoryTeller::EndOfStory() {
    if (MainMenumanager::FromMainMenu) {
        SkipListener();
        return;
    }
    // ChangeState() takes no argument and acts on this static, so it must be assigned first.
    AdConstants::currentState = AdConstants::States::OnPlaying;
    if (AdController* ads = AdController::instance.Get()) ads->ChangeState();
    if (LevelStartCutscene) LevelStartCutscene->SetActive(true);
    Destroy(gameObject());
}

KIKO_COMPONENT(UIStoryTeller);

}  // namespace kiko
