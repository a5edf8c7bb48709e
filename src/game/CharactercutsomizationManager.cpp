/*
 * Runs a menu of character cards whose unlocks, selection and ad counts are kept in PlayerPrefs,
 * so they outlast the menu. A click on a card enters BuyClickListener, which selects, asks for an
 * ad, opens the store or buys; an ad request is completed later by RewardedCallBack, reached
 * through the feature registered at the end. Changes are stored first and SetUI then redraws the
 * cards from the stored values. A card's id doubles as its position in `PlayerData`, which
 * Validate enforces.
 */
#include "game/CharactercutsomizationManager.h"

#include "ads/AdController.h"
#include "game/AudioManager.h"
#include "game/HeaderListener.h"
#include "game/MainMenumanager.h"
#include "game/MenuManager.h"
#include "game/PluginCallBackTest.h"
#include "platform/engine/PrefsStore.h"
#include "shared/GameConstants.h"

#include <fmt/format.h>

namespace kiko {

using Card = CharactercutsomizationManager::PlayerCustomization;

void Card::Describe(TypeInfo<Card>& t) {
    t.Field("Id", &Card::Id);
    t.Field("Lock", &Card::Lock);
    t.Field("Selected", &Card::Selected);
    t.Field("Renderer", &Card::Renderer);
    t.Field("Unlocked", &Card::Unlocked);
    t.Field("CoinsText", &Card::CoinsText);
    t.Field("AdsText", &Card::AdsText);
    t.Field("CurrentState", &Card::CurrentState);
    t.Field("Coins", &Card::Coins);
    t.Field("NumberOfAds", &Card::NumberOfAds);
    t.Field("Picture", &Card::Picture);
}

void CharactercutsomizationManager::Describe(TypeInfo<CharactercutsomizationManager>& t) {
    t.Field("PlayerData", &CharactercutsomizationManager::PlayerData);
    t.Field("CustomizationRewardedAds", &CharactercutsomizationManager::CustomizationRewardedAds);
    t.Field("RewardedId", &CharactercutsomizationManager::RewardedId);
    t.Field("Listener", &CharactercutsomizationManager::Listener);
    t.Field("NextButton", &CharactercutsomizationManager::NextButton);
    t.Method("BuyClickListener", &CharactercutsomizationManager::BuyClickListener);
    t.Method("RewardedCallBack", &CharactercutsomizationManager::RewardedCallBack);
    t.Method("Next", &CharactercutsomizationManager::Next);
    t.Method("SwitchScene", &CharactercutsomizationManager::SwitchScene);
    t.Method("BackButton", &CharactercutsomizationManager::BackButton);
    t.Method("SetUI", &CharactercutsomizationManager::SetUI);
    t.Validate(&CharactercutsomizationManager::Validate);
}

void CharactercutsomizationManager::Validate(const CharactercutsomizationManager& menu, ReadContext& c) {
    ReadContext::Scope cards(c, "PlayerData");
    if (menu.PlayerData.empty()) c.Fail("a list of at least one character card");
    for (std::size_t i = 0; i < menu.PlayerData.size(); ++i) {
        const Card& card = menu.PlayerData[i];
        ReadContext::Scope at(c, i);
        // Other methods use an id directly as an index into `PlayerData`. A list with ids 0, 2
        // fails at position 1 with "expected 1, found 2".
        if (card.Id != static_cast<int>(i)) {
            ReadContext::Scope field(c, "Id");
            c.Fail(fmt::format("card ids 0, 1, 2, ... in order: expected {}, found {}", i, card.Id));
        }
        // A purchase passes the negated price to SetCoins, so a negative price would arrive there
        // as a positive amount.
        if (card.Coins < 0) {
            ReadContext::Scope field(c, "Coins");
            c.Fail(fmt::format("a price of 0 coins or more, found {}", card.Coins));
        }
        // RewardedCallBack raises the count before comparing it for equality, so the lowest count
        // it can match from a fresh start is 1; a card asking for 0 ads would never unlock.
        if (card.CurrentState == State::ADS && card.NumberOfAds < 1) {
            ReadContext::Scope field(c, "NumberOfAds");
            c.Fail(fmt::format("an ad card needs 1 ad or more, found {}", card.NumberOfAds));
        }
        if (i == 0 && (card.CurrentState != State::COINS || card.Coins != 0)) {
            // A fresh install buys character 0 through the purchase path on the first visit.
            c.Fail("character 0 must be a coin card with price 0");
        }
    }
}

int CharactercutsomizationManager::IsPlayerUnlock(int ID) {
    // A key that was never written reads as 0, which means locked. Character 3 uses the key
    // "UnlockPlayer3".
    return PlayerPrefs::GetInt("UnlockPlayer" + std::to_string(ID), 0);
}
void CharactercutsomizationManager::UnlockPlayer(int ID) { PlayerPrefs::SetInt("UnlockPlayer" + std::to_string(ID), 1); }
void CharactercutsomizationManager::SetSelectedPlayer(int ID) { PlayerPrefs::SetInt("SelectedPlayer", ID); }
int CharactercutsomizationManager::GetSelectedPlayer() { return PlayerPrefs::GetInt("SelectedPlayer", 0); }

int CharactercutsomizationManager::SelectedPlayerWithin(std::size_t count) {
    const int selected = GetSelectedPlayer();
    // The sign is tested before the cast, which would turn a negative number into a huge one. With
    // a count of 6, a stored 5 is returned, while 6 and -1 are replaced by 0. A count of 0 also
    // returns 0, so callers that index with the result need a list that is not empty.
    if (selected >= 0 && static_cast<std::size_t>(selected) < count) return selected;
    Log::Warning(fmt::format("Selected character {} is not one of the {} characters; character 0 is selected instead",
                             selected, count));
    // Storing the replacement matters because SetUI reads GetSelectedPlayer directly, without a
    // range check.
    SetSelectedPlayer(0);
    return 0;
}

int CharactercutsomizationManager::GetAdstoUnlockPlayer(int ID) const {
    return PlayerPrefs::GetInt("ADsToUnlockPlayer" + std::to_string(ID), 0);
}

void CharactercutsomizationManager::UpdateAdsToUnlockPlayer(int ID) {
    // Adds one to the stored count, so a character at 1 goes to 2 and a missing key starts at 1.
    PlayerPrefs::SetInt("ADsToUnlockPlayer" + std::to_string(ID), GetAdstoUnlockPlayer(ID) + 1);
}

void CharactercutsomizationManager::Awake() {
    Instance = this;
    // The stored selection is repaired before SetUI reads it. While character 0 is still locked
    // the click path runs instead, and it ends in SetUI itself when it selects or buys. That path
    // also uses the AudioManager and HeaderListener instances, so both must exist by now.
    const int selected = SelectedPlayerWithin(PlayerData.size());
    if (IsPlayerUnlock(0) != 0) SetUI();
    else BuyClickListener(selected);
}

void CharactercutsomizationManager::OnEnable() { NextButton->SetActive(MainMenumanager::ShowNextButton); }

void CharactercutsomizationManager::SetUI() {
    const int selected = GetSelectedPlayer();
    for (const Card& card : PlayerData) {
        const bool unlocked = IsPlayerUnlock(card.Id) != 0;
        if (card.Picture) {
            Listener->Dress(*card.Picture, card.Id);
            card.Picture->SetSilhouette(!unlocked);
        }
        if (unlocked) {
            card.Lock->SetActive(false);
            card.CoinsText->gameObject().SetActive(false);
            card.AdsText->gameObject().SetActive(false);
            // The large preview and the heroine model are updated only for an unlocked, selected
            // card; if the selected character is locked, both stay as they were.
            if (card.Id == selected) {
                card.Unlocked->SetActive(false);
                card.Selected->SetActive(true);
                ShowOnlyPreview(card.Id, Color{1, 1, 1, 1});
                Listener->UpdatePlayer();
            } else {
                card.Unlocked->SetActive(true);
                card.Selected->SetActive(false);
            }
            continue;
        }
        if (card.CurrentState == State::ADS) {
            card.AdsText->gameObject().SetActive(true);
            // Shows progress as watched over needed: one ad watched out of three reads "1/3".
            card.AdsText->text = std::to_string(GetAdstoUnlockPlayer(card.Id)) + "/" + std::to_string(card.NumberOfAds);
            card.CoinsText->gameObject().SetActive(false);
        } else {
            card.CoinsText->gameObject().SetActive(true);
            card.CoinsText->text = std::to_string(card.Coins);
            card.AdsText->gameObject().SetActive(false);
        }
        card.Selected->SetActive(false);
        card.Lock->SetActive(true);
        card.Unlocked->SetActive(false);
    }
}

void CharactercutsomizationManager::ShowOnlyPreview(int ID, const Color& tint) {
    // Switching off each preview first means the previous one needs no tracking. The tint is set
    // on each call, so white also undoes the black left by a silhouette.
    for (const Card& card : PlayerData) card.Renderer->gameObject().SetActive(false);
    Image& preview = *PlayerData.at(static_cast<std::size_t>(ID)).Renderer;
    preview.gameObject().SetActive(true);
    preview.color = tint;
}

void CharactercutsomizationManager::BuyClickListener(int ID) {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    // Ownership is tested before the price or ad branch, so clicking an owned character again just
    // selects it and costs nothing.
    if (IsPlayerUnlock(ID) != 0) {
        SetSelectedPlayer(ID);
        SetUI();
        return;
    }
    const Card& card = PlayerData.at(static_cast<std::size_t>(ID));
    if (card.CurrentState == State::ADS) {
        // The flag and the id are set before ChangeState, since the reward functions read them to
        // decide whether to count the ad and for which character.
        CustomizationRewardedAds = true;
        RewardedId = ID;
        AdConstants::currentState = AdConstants::States::OnRewarded;
        AdController::instance->ChangeState();
        return;
    }
    // Having exactly the price is enough: 100 coins buy a 100-coin card, 99 lead to the store.
    // This menu is destroyed on the way, so the flag that brings the player back is kept in the
    // process state and not in the object.
    if (GameConstants::GetCoins() < card.Coins) {
        FromCustomization = true;
        Destroy(gameObject());
        MenuManager::Instance->InstantiateMenu(MenuManager::Instance->Store);
        return;
    }
    // The unlock and the selection are stored before SetUI, which reads both back. The price is
    // passed negated: a 100-coin card passes -100.
    UnlockPlayer(ID);
    SetSelectedPlayer(ID);
    GameConstants::SetCoins(-card.Coins);
    HeaderListener::Instance->UpdateHeader();
    SetUI();
    Listener->Jump();
}

void CharactercutsomizationManager::RewardedCallBack() {
    // The count is raised before the comparison. With 3 ads needed and 2 stored, this ad makes it
    // 3 and unlocks the character; with 1 stored it becomes 2 and only the progress changes.
    UpdateAdsToUnlockPlayer(RewardedId);
    const Card& card = PlayerData.at(static_cast<std::size_t>(RewardedId));
    if (GetAdstoUnlockPlayer(RewardedId) == card.NumberOfAds) {
        UnlockPlayer(RewardedId);
        SetSelectedPlayer(RewardedId);
        SetUI();
        Listener->Jump();
        return;
    }
    // SetUI can show the selected character's preview, so it must run before the silhouette is
    // shown; the other way round it would replace the silhouette.
    SetUI();
    // A silhouette of the character still to be earned.
    ShowOnlyPreview(RewardedId, Color{0, 0, 0, 1});
}

void CharactercutsomizationManager::Next() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->Yippie);
    SwitchScene();
}

void CharactercutsomizationManager::SwitchScene() {
    // PlayFurthestLevel is static and needs nothing from the menu being destroyed.
    Destroy(gameObject());
    MainMenumanager::PlayFurthestLevel();
}

void CharactercutsomizationManager::BackButton() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->MainMenu);
    Destroy(gameObject());
}

KIKO_COMPONENT(CharactercutsomizationManager);

// The open menu takes every reward; it counts one only for the character whose button asked.
KIKO_REWARDED_FEATURE(Customization, {[] { return static_cast<bool>(CharactercutsomizationManager::Instance); },
                                      [] {
                                          // The dereference relies on the first function of this
                                          // registration having reported an open menu.
                                          CharactercutsomizationManager& menu = *CharactercutsomizationManager::Instance;
                                          if (menu.CustomizationRewardedAds) menu.RewardedCallBack();
                                      },
                                      [] {
                                          // RewardedCallBack leaves the flag set; it is cleared
                                          // here. The menu may already be gone at this point,
                                          // hence the null check.
                                          if (CharactercutsomizationManager* menu =
                                                  CharactercutsomizationManager::Instance.Get())
                                              menu->CustomizationRewardedAds = false;
                                      }});

}  // namespace kiko
