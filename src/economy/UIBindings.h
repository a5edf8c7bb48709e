#pragma once
// A small save/load panel over the cloud face (ICloudPrefs): a name field, a flag button for a
// 500-coin purchase, three level buttons of which one is chosen, and a volume slider, saved as one
// JSON record or as separate keys. It keeps to its own keys and touches no progress of the game.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

#include <string>

namespace kiko {

class UIBindings : public Behaviour {
public:
    /// The panel's values as one JSON record; the field names are the JSON keys.
    struct UserData {
        std::string name;
        bool isPurchased_500Coins = false;
        int LevelPlayed = 0;
        float volume = 0;
        static void Describe(TypeInfo<UserData>& t) {
            t.Field("name", &UserData::name);
            t.Field("isPurchased_500Coins", &UserData::isPurchased_500Coins);
            t.Field("LevelPlayed", &UserData::LevelPlayed);
            t.Field("volume", &UserData::volume);
        }
    };

    static constexpr const char* ICLOUD_KEY = "myAppKey";
    /// One JSON record under ICLOUD_KEY instead of separate keys.
    bool saveViaJson = false;
    Ref<Button> iCloudLoadButton;
    Ref<Button> iCloudSaveButton;
    Ref<InputField> nameField;
    Ref<Button> buy500CoinsButton;
    Ref<Button> lvl1Button;
    Ref<Button> lvl2Button;
    Ref<Button> lvl3Button;
    Ref<Slider> volumeSlider;
    bool isPurchased500Coins = false;
    int levelPressed = 1;

    static void Describe(TypeInfo<UIBindings>& t);

    /// Binds the buttons to the handlers below.
    void Start() override;
    void level1Pressed();
    void level2Pressed();
    void level3Pressed();
    /// Marks the purchase (no coins are granted) and disables its button.
    void Buy500Coins();
    void iCloudSave();
    void iCloudLoad();

private:
    void PressLevel(int level);
};

}  // namespace kiko
