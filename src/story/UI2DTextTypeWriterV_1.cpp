/*
 * Types a line as soon as its object is enabled, then raises the flag that the story teller's
 * running step polls before it moves on.
 */
#include "story/UI2DTextTypeWriterV_1.h"

#include "platform/engine/Engine.h"
#include "story/UIStoryTeller.h"

namespace kiko {

void UI2DTextTypeWriterV_1::OnEnable() {
    if (!PrepareText()) {
        Log::Error("UI2DTextTypeWriterV_1 needs a Text on " + gameObject().Path());
        return;
    }
    StartRoutine(PlayText());
}

Routine UI2DTextTypeWriterV_1::PlayText() {
    co_await TypeStory();
    co_await WaitForSeconds(2);
    UIStoryTeller::Instance->StatementCompleted = true;
}

KIKO_COMPONENT(UI2DTextTypeWriterV_1);

}  // namespace kiko
