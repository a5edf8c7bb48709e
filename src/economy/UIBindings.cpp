/*
 * Moves the panel's values between its widgets and the cloud store, and keeps the level buttons in
 * step with the chosen level. Start wires the buttons to handlers, which change `levelPressed` and
 * `isPurchased500Coins`, while name and volume are read straight from their widgets when saving.
 * Loading writes back to the widgets and goes through PressLevel for the level. `saveViaJson`
 * picks the storage format in both directions, so a load looks for what was saved under the same
 * setting.
 */
#include "economy/UIBindings.h"

#include "economy/ICloudPrefs.h"
#include "platform/engine/Log.h"

namespace kiko {

void UIBindings::Describe(TypeInfo<UIBindings>& t) {
    t.Field("saveViaJson", &UIBindings::saveViaJson);
    t.Field("iCloudLoadButton", &UIBindings::iCloudLoadButton);
    t.Field("iCloudSaveButton", &UIBindings::iCloudSaveButton);
    t.Field("nameField", &UIBindings::nameField);
    t.Field("buy500CoinsButton", &UIBindings::buy500CoinsButton);
    t.Field("lvl1Button", &UIBindings::lvl1Button);
    t.Field("lvl2Button", &UIBindings::lvl2Button);
    t.Field("lvl3Button", &UIBindings::lvl3Button);
    t.Field("volumeSlider", &UIBindings::volumeSlider);
    t.Method("level1Pressed", &UIBindings::level1Pressed);
    t.Method("level2Pressed", &UIBindings::level2Pressed);
    t.Method("level3Pressed", &UIBindings::level3Pressed);
    t.Method("Buy500Coins", &UIBindings::Buy500Coins);
    t.Method("iCloudSave", &UIBindings::iCloudSave);
    t.Method("iCloudLoad", &UIBindings::iCloudLoad);
}

void UIBindings::Start() {
    // The buttons outlive no panel they call: a handle reads empty once the panel is gone.
    auto bind = [self = Ref<UIBindings>(this)](Button& button, void (UIBindings::*handler)()) {
        // The listener holds its own copies of the handle and the member pointer, since `bind` and
        // its arguments are gone by the time a click arrives.
        button.onClick.AddListener([self, handler] {
            if (UIBindings* panel = self.Get()) (panel->*handler)();
        });
    };
    // All six buttons are dereferenced here, so they must be assigned before Start runs.
    bind(*buy500CoinsButton, &UIBindings::Buy500Coins);
    bind(*lvl1Button, &UIBindings::level1Pressed);
    bind(*lvl2Button, &UIBindings::level2Pressed);
    bind(*lvl3Button, &UIBindings::level3Pressed);
    bind(*iCloudLoadButton, &UIBindings::iCloudLoad);
    bind(*iCloudSaveButton, &UIBindings::iCloudSave);
}

// Disables the chosen level's button and enables the other two: level 2 leaves `lvl1Button` and
// `lvl3Button` clickable.
void UIBindings::PressLevel(int level) {
    levelPressed = level;
    lvl1Button->interactable = level != 1;
    lvl2Button->interactable = level != 2;
    lvl3Button->interactable = level != 3;
}

void UIBindings::level1Pressed() { PressLevel(1); }
void UIBindings::level2Pressed() { PressLevel(2); }
void UIBindings::level3Pressed() { PressLevel(3); }

void UIBindings::Buy500Coins() {
    isPurchased500Coins = true;
    buy500CoinsButton->interactable = false;
}

void UIBindings::iCloudSave() {
    if (saveViaJson) {
        // The values are positional and must follow the field order of `UserData`.
        const UserData data{nameField->text(), isPurchased500Coins, levelPressed, volumeSlider->value()};
        ICloudPrefs::SetString(ICLOUD_KEY, ToJson(data));
        return;
    }
    ICloudPrefs::SetString("USER_NAME", nameField->text());
    ICloudPrefs::SetInt("LEVEL_PLAYED", levelPressed);
    ICloudPrefs::SetFloat("VOLUME", volumeSlider->value());
}

void UIBindings::iCloudLoad() {
    if (!saveViaJson) {
        nameField->SetText(ICloudPrefs::GetString("USER_NAME"));
        // A level outside 1 to 3 is skipped, because PressLevel(0) or PressLevel(4) would enable
        // all three buttons and show no choice.
        if (const int level = ICloudPrefs::GetInt("LEVEL_PLAYED"); level >= 1 && level <= 3) PressLevel(level);
        volumeSlider->SetValue(ICloudPrefs::GetFloat("VOLUME"));
        return;
    }
    const std::string json = ICloudPrefs::GetString(ICLOUD_KEY);
    // An empty record leaves the panel as it is.
    if (json.empty()) {
        Log::Info("Nothing Saved with this Key");
        return;
    }
    UserData data;
    if (FromJson(json, data, ICLOUD_KEY)) {
        Log::Info("Data Failed to Load");
        return;
    }
    Log::Info("Data Loaded");
    nameField->SetText(data.name);
    buy500CoinsButton->interactable = false;
    if (data.LevelPlayed >= 1 && data.LevelPlayed <= 3) PressLevel(data.LevelPlayed);
    volumeSlider->SetValue(data.volume);
}

KIKO_COMPONENT(UIBindings);

}  // namespace kiko
