/*
 * Runs the two follow-ups in sequence after typing, so the panel's 3 s wait comes before the
 * button's 1 s wait, and Finished() guards each of them.
 */
#include "story/UI2DTextTypeWriter.h"

#include "platform/engine/Engine.h"
#include "shared/GameConstants.h"

namespace kiko {

void UI2DTextTypeWriter::Describe(TypeInfo<UI2DTextTypeWriter>& t) {
    t.Field("MapTutorial", &UI2DTextTypeWriter::MapTutorial);
    t.Field("ConitnueButton", &UI2DTextTypeWriter::ConitnueButton);
}

void UI2DTextTypeWriter::OnEnable() {
    const bool labelled = PrepareText();
    // Also hides a button left visible by an earlier run until PlayText() reaches it again.
    if (ConitnueButton) ConitnueButton->SetActive(!labelled);
    if (labelled) StartRoutine(PlayText());
}

Routine UI2DTextTypeWriter::PlayText() {
    co_await TypeStory();
    if (MapTutorial && GameConstants::GetLevel() != 0 && Finished()) {
        co_await WaitForSecondsRealtime(3);
        if (Transform* panel = transform().Parent()) panel->Owner().SetActive(false);
    }
    // Tested after the branch above, so it judges the label as it stands then.
    if (ConitnueButton && Finished()) {
        co_await WaitForSecondsRealtime(1);
        ConitnueButton->SetActive(true);
    }
}

KIKO_COMPONENT(UI2DTextTypeWriter);

}  // namespace kiko
