#pragma once
// The rate dialog ("NativeAndroidRateDialogMenu"), opened by the reward router when the ad
// controller prompts for a rating from the main menu. Five stars named "0" to "4"; the top one
// shows the final panel. Rating sends the player to the in-app review and never asks again;
// Later only closes. Either way the main menu comes back. It holds a stop of game time while it
// is open (GameTimeStop.h).

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameTimeStop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace kiko {

class NativeAndroidRateDialogListener : public Behaviour {
public:
    Asset<Sprite> passiveStar;
    Asset<Sprite> activeStar;
    Ref<Text> title;
    /// The stars in order; star i's object is named i.
    std::vector<Ref<Image>> stars;
    Ref<GameObject> finalPanel;
    Ref<Button> rateButton;
    Ref<Button> exitButton;
    /// The last star pressed.
    int index = 0;

    static void Describe(TypeInfo<NativeAndroidRateDialogListener>& t);
    /// Stars must be named "0", "1", ... in order.
    static void Validate(const NativeAndroidRateDialogListener& dialog, ReadContext& c);

    /// Stops game time, locks the rate button and writes the title.
    void Start() override;

    /// A star's button: `star` is the pressed star's object name.
    void starsClicked(std::string star);
    void rateInStoreClicked();
    void laterBtnClicked();

private:
    GameTimeStop m_timeStop;
};

}  // namespace kiko
