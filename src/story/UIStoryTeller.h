#pragma once
// The story teller: the story's pages, each a few pictures (with a small animation each) and
// lines typed out one after another by the line typewriter. It runs as the StoryTeller menu
// opened from the main menu (which offers a skip and comes back at the end) and inside a level,
// before its opening cutscene, to which it hands over at the end. Advance is automatic (default)
// or manual (Next); the mode and the typing sound persist.
//
// One step shows one picture together with the page's next line, or one line alone; a picture
// without a line stays 3 s; a line stays until the first 3-second check after the typewriter's
// flag, plus 2 s (a 40-character line: 8 s); a page with nothing left closes at once. All waits
// are in game time. Only one step runs at a time: a step started while another runs replaces it.

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace kiko {

/// One picture of a page: its image and the animation that moves it.
struct renderers {
    Asset<Sprite> Renderers;
    Asset<AnimatorController> Anim;

    static void Describe(TypeInfo<renderers>& t) {
        t.Field("Renderers", &renderers::Renderers);
        t.Field("Anim", &renderers::Anim);
    }
};

/// One line of a page.
struct Story {
    std::string Render_Line;

    static void Describe(TypeInfo<Story>& t) { t.Field("Render_Line", &Story::Render_Line); }
};

/// One page of the story.
struct Indexer {
    std::vector<renderers> Images;
    std::vector<kiko::Story> RenderesText;

    static void Describe(TypeInfo<Indexer>& t) {
        t.Field("Images", &Indexer::Images);
        t.Field("RenderesText", &Indexer::RenderesText);
    }
};

class UIStoryTeller : public Behaviour {
public:
    /// The pages, in order.
    std::vector<Indexer> Story;
    /// Inactive templates cloned for each picture and each line (the line's carries the typewriter).
    Ref<Image> ImageToBeInstantiated;
    Ref<Text> TextToBeInshatntiated;
    Ref<Transform> ImagePrent;
    Ref<Transform> TextPrent;
    /// The typing-sound toggle's picture, and its two pictures.
    Ref<Image> TypingImg;
    Asset<Sprite> ON;
    Asset<Sprite> OFF;
    /// Shows the advance mode.
    Ref<Text> AutoText;
    /// The skip button (shown when opened from the main menu).
    Ref<GameObject> Skip;
    /// The current line and picture.
    Ref<GameObject> InstantiatedText;
    Ref<GameObject> InstantiatedImage;
    /// Position: page, next picture of the page, next line of the page.
    int StoryIndex = 0;
    int ImageIndex = 0;
    int TextIndex = 0;
    /// A step is running.
    bool CR_Running = false;
    /// Set by the line typewriter 2 s after a line was typed.
    bool StatementCompleted = false;
    /// The story teller of the scene (the latest created).
    static inline Ref<UIStoryTeller> Instance;
    /// The level's opening cutscene, activated at the end inside a level.
    Ref<GameObject> LevelStartCutscene;

    static void Describe(TypeInfo<UIStoryTeller>& t);

    /// "IS_Auto_Story_Teller": nonzero is automatic advance; default 1.
    [[nodiscard]] int Get_Auto() const;
    void Set_Auto(int i);
    /// "TYPINGSOUNDS": 1 plays a keystroke per typed character; default 0.
    static int GetTyping();
    static void SetTyping(int i);

    /// Shows the skip button when opened from the main menu, registers, shows the typing switch.
    void Awake() override;
    /// Starts a step and shows the advance mode.
    void OnEnable() override;
    /// The typing switch's picture at its native size.
    void SetUI();

    /// Switches the typing sound.
    void Typing();
    /// Switches the advance mode; to automatic, a step starts unless one runs.
    void IsAuto();
    /// In manual mode, starts the next step at once.
    void NextStory();
    /// Leaves to the main menu.
    void SkipListener();
    /// Steps of the story, repeated while advance is automatic.
    Routine ShowRenderers();

private:
    void StartStep();
    /// One step; sets m_again when the next step may follow.
    Routine Step();
    void ShowNextLine(const Indexer& page);
    void EndOfStory();

    RoutineHandle m_steps;
    bool m_again = false;
};

}  // namespace kiko
