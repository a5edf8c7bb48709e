// Character customization: the free first character, buying with coins, earning with ads, the
// outfit on the heroine model, a stored selection that is no card, and bad card data.

#include "MenuTest.h"

#include "game/CharactercutsomizationManager.h"
#include "game/MainMenumanager.h"
#include "platform/engine/SceneReader.h"
#include "platform/render/Material.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

using Manager = CharactercutsomizationManager;

// Covers the customization menu together with the coin balance, the store and the heroine model,
// starting from the main menu as a player would.
class Customization : public test::MenuTest {
protected:
    /// The menu scene with customization opened from the main menu's button.
    Manager& OpenCustomization() {
        ToMainMenu();
        // The main menu is removed first, so customization takes its place and does not open on
        // top of it.
        Destroy(At("MainMenu(Clone)"));
        Open(MenuManager::Instance->CharacterCustomization);
        return *Manager::Instance;
    }
    // Reads the loaded material asset and not a renderer, so it sees a texture change only if the
    // model writes to that shared asset.
    static std::string Texture(const char* material) {
        return Asset<Material>::Load(material)->mainTexture.Path();
    }
};

TEST_F(Customization, AFreshInstallGetsCharacterZeroWithoutSpendingCoins) {
    // A balance above zero makes a wrongful charge for character 0 visible.
    GameConstants::SetCoins(40);
    Manager& menu = OpenCustomization();
    EXPECT_EQ(Manager::IsPlayerUnlock(0), 1);
    EXPECT_EQ(Manager::GetSelectedPlayer(), 0);
    EXPECT_EQ(GameConstants::GetCoins(), 40);
    EXPECT_TRUE(menu.PlayerData[0].Selected->ActiveSelf());
    EXPECT_TRUE(menu.PlayerData[0].Renderer->gameObject().ActiveSelf());
    EXPECT_TRUE(menu.PlayerData[3].Lock->ActiveSelf());
    // Card 3 is a coin card, so it shows its price of 300 and hides the ad counter.
    EXPECT_EQ(menu.PlayerData[3].CoinsText->text, "300");
    EXPECT_FALSE(menu.PlayerData[3].AdsText->gameObject().ActiveSelf());
}

TEST_F(Customization, TooFewCoinsOpenTheStoreAndEnoughBuyAndSelect) {
    // One coin below card 3's price of 300.
    GameConstants::SetCoins(299);
    Manager& menu = OpenCustomization();
    menu.BuyClickListener(3);
    Frames(1);
    // This flag is what makes the store's Close lead back to customization instead of the main
    // menu.
    EXPECT_TRUE(Manager::FromCustomization);
    EXPECT_TRUE(Shown("Store(Clone)"));
    EXPECT_FALSE(Shown("CharacterCustomization(Clone)"));
    EXPECT_EQ(Manager::IsPlayerUnlock(3), 0);
    EXPECT_EQ(GameConstants::GetCoins(), 299);

    // SetCoins adds to the balance: 299 + 1 = 300, exactly the price, so the purchase succeeds and
    // leaves 0.
    GameConstants::SetCoins(1);
    Open(MenuManager::Instance->CharacterCustomization);
    // The first menu gave way to the store, so the instance must be fetched again; the old
    // reference is no longer usable.
    Manager& again = *Manager::Instance;
    again.BuyClickListener(3);
    EXPECT_EQ(GameConstants::GetCoins(), 0);
    EXPECT_EQ(Manager::IsPlayerUnlock(3), 1);
    EXPECT_EQ(Manager::GetSelectedPlayer(), 3);
    EXPECT_EQ(At("Header(Clone)/Coins").GetComponent<Text>()->text, "0");
    EXPECT_TRUE(again.PlayerData[3].Selected->ActiveSelf());
    // The card that was selected before falls back to unlocked, which keeps a single card marked
    // as selected.
    EXPECT_TRUE(again.PlayerData[0].Unlocked->ActiveSelf());
    Animator& model = *again.Listener->Anim;
    EXPECT_TRUE(model.GetBool("Play"));  // she jumps for joy
    Seconds(1.1);
    EXPECT_FALSE(model.GetBool("Play"));
}

TEST_F(Customization, AnAdCardCountsWatchedAdsShowsASilhouetteAndUnlocksOnTheLast) {
    Manager& menu = OpenCustomization();
    const Manager::PlayerCustomization& card = menu.PlayerData[4];
    // The labels below depend on the shipped data, so stop here if card 4 is no longer an ad card
    // asking for 3 ads.
    ASSERT_EQ(card.CurrentState, Manager::State::ADS);
    ASSERT_EQ(card.NumberOfAds, 3);
    EXPECT_EQ(card.AdsText->text, "0/3");
    menu.BuyClickListener(4);
    EXPECT_TRUE(menu.CustomizationRewardedAds);
    // The reward callback takes no argument, so this id is what ties a finished ad to its card.
    EXPECT_EQ(menu.RewardedId, 4);
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnRewarded);
    for (const char* label : {"1/3", "2/3"}) {
        // Called directly in place of a finished ad. The click's RewardedId still applies, so
        // repeated calls all count for card 4.
        menu.RewardedCallBack();
        EXPECT_EQ(card.AdsText->text, label);
        EXPECT_EQ(Manager::IsPlayerUnlock(4), 0);
        EXPECT_TRUE(card.Renderer->gameObject().ActiveSelf());
        EXPECT_FALSE(menu.PlayerData[0].Renderer->gameObject().ActiveSelf());
        // Opaque black hides the outfit but keeps the outline. The locked character is previewed
        // in place of character 0.
        EXPECT_EQ(card.Renderer->color, (Color{0, 0, 0, 1}));
    }
    // The third ad unlocks and selects in one step, with no further click, and white brings back
    // the texture's own colours.
    menu.RewardedCallBack();
    EXPECT_EQ(Manager::IsPlayerUnlock(4), 1);
    EXPECT_EQ(Manager::GetSelectedPlayer(), 4);
    EXPECT_EQ(card.Renderer->color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(card.AdsText->gameObject().ActiveSelf());
    EXPECT_TRUE(menu.Listener->Anim->GetBool("Play"));
}

TEST_F(Customization, CharactersZeroToTwoWearTheHoodieAndTheOthersShowTheTorso) {
    Manager& menu = OpenCustomization();
    CharacterCustiomizationListener& model = *menu.Listener;
    struct Case {
        int id;
        bool hoodie;
    };
    // Ids 2 and 3 lie on either side of the hoodie limit, and 10 is the last of the 11 cards.
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{10, false}}) {
        SCOPED_TRACE(c.id);
        // Selecting only stores the id; UpdatePlayer is what dresses the model.
        Manager::SetSelectedPlayer(c.id);
        model.UpdatePlayer();
        EXPECT_EQ(model.Jacket->ActiveSelf(), c.hoodie);
        EXPECT_EQ(model.torso->Enabled(), !c.hoodie);
        EXPECT_EQ(Texture("Materials/Heroine"), "Textures/Outfit" + std::to_string(c.id));
        // The hoodie texture is checked only where the jacket is shown.
        if (c.hoodie) {
            EXPECT_EQ(Texture("Materials/HeroineHoodie"), "Textures/Hoodie" + std::to_string(c.id));
        }
    }
    // Every renderer naming the skin material shows the outfit.
    EXPECT_EQ(model.torso->material->mainTexture.Path(), "Textures/Outfit10");
}

TEST_F(Customization, AStoredSelectionThatIsNoCardFallsBackToCharacterZeroKeepingTheUnlocks) {
    Manager::UnlockPlayer(0);
    Manager::UnlockPlayer(5);
    // Ids run from 0 to 10, so 14 names no card. The two unlocks are stored first to show that the
    // fallback leaves them alone.
    Manager::SetSelectedPlayer(14);
    Manager& menu = OpenCustomization();
    EXPECT_TRUE(Log::Contains("Selected character 14 is not one of the 11 characters"));
    EXPECT_EQ(Manager::GetSelectedPlayer(), 0);
    EXPECT_EQ(Manager::IsPlayerUnlock(5), 1);
    EXPECT_TRUE(menu.PlayerData[0].Selected->ActiveSelf());
    EXPECT_TRUE(menu.PlayerData[5].Unlocked->ActiveSelf());
}

// One wrong value in otherwise good card data: the card's index, the field to overwrite, and the
// text the error must contain. The name becomes part of the test's name.
struct BadCard {
    const char* name;
    int card;
    const char* field;
    Json value;
    const char* message;
};

class BadCards : public test::AdTest, public ::testing::WithParamInterface<BadCard> {};

TEST_P(BadCards, AreBadGameDataNamingTheFileAndPath) {
    const BadCard c = GetParam();
    // Starting from the shipped menu and changing one field means that the error can only come
    // from that field.
    Json menu = ReadJsonFile(std::filesystem::path(KIKO_ASSETS_DIR) / "Resources/Menus/CharacterCustomization.json");
    menu["components"][1]["PlayerData"][static_cast<std::size_t>(c.card)][c.field] = c.value;
    const auto file = overlay.Write("Resources/Menus/CharacterCustomization.json", menu.dump(2));
    // The engine starts after the overlay file is written, so that the altered menu is the one it
    // loads.
    StartEngine();
    try {
        (void)engine->LoadTemplate("Menus/CharacterCustomization");
        FAIL() << "the template was accepted";
    } catch (const DataError& e) {
        // For card 2 this ends in /components/1/PlayerData/2, and the message then goes on with
        // the field, as in /Id.
        const std::string expected = file.string() + ": /components/1/PlayerData/" + std::to_string(c.card);
        EXPECT_THAT(e.what(), ::testing::StartsWith(expected));
        EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    }
}

// The last case names no field in its message, since its rule covers the card's kind and price
// together.
INSTANTIATE_TEST_SUITE_P(
    Customization, BadCards,
    ::testing::Values(BadCard{"IdOutOfOrder", 2, "Id", 5, "/Id: card ids 0, 1, 2, ... in order: expected 2, found 5"},
                      BadCard{"NegativePrice", 3, "Coins", -1, "/Coins: a price of 0 coins or more"},
                      BadCard{"AdCardWithoutAds", 4, "NumberOfAds", 0, "/NumberOfAds: an ad card needs 1 ad or more"},
                      BadCard{"PaidFirstCharacter", 0, "Coins", 50, "character 0 must be a coin card with price 0"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kiko
