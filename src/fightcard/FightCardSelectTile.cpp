/*
 * Builds one list tile in code, fills it from a fight card and follows the card's clock until its
 * time is up. Create makes the widgets once, and Populate may then run repeatedly with different
 * cards, resetting the end state each time. Update asks UpdateTimerDisplay, which passes the end
 * once per card thanks to mIsEnded, plays endTween and lets OnEnded tell the owner. Clicks come in
 * by method name through the engine's registry, and one unlock check decides both the locked cover
 * and what a tap does.
 */
#include "fightcard/FightCardSelectTile.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardTables.h"
#include "navigation/BottomMenuController.h"
#include "session/PlayerInfoScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Runs during static initialisation, so the name is known before a tile is made. The string must
// stay equal to the one Create gives to AddPersistentListener.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<FightCardSelectTile>("OnClick", &FightCardSelectTile::OnClick);
    return true;
}();

// The lock belongs to the missions menu, not to a card, so it holds for all tiles alike.
bool MissionsUnlocked() { return BottomMenuController::IsMenuUnlocked(MenuType::PVECircuitSelect_Missions); }

} // namespace

FightCardSelectTile* FightCardSelectTile::Create(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("FightCardTile", parent, {0, 0}, {1000, 260});
    auto* tile = go->AddComponent<FightCardSelectTile>();
    Engine::TextLabel* name = nullptr;
    Engine::Button* button = MakeButton("TileButton", go->transform(), {0, 0}, {1000, 260}, "", &name);
    button->onClick.AddPersistentListener(tile, "OnClick");
    // The name is the button's own label, handed back by MakeButton through its last argument.
    tile->val_Name.Reset(name);
    tile->val_Timer.Reset(BlankText("Timer", go->transform(), {300, -90}, {380, 60}, 30));
    tile->val_Desc.Reset(BlankText("Desc", go->transform(), {-200, -90}, {560, 60}, 28));
    tile->val_NextMatch.Reset(BlankText("NextMatch", go->transform(), {-200, 70}, {560, 50}, 26));
    tile->val_NextOpponent.Reset(BlankText("NextOpponent", go->transform(), {200, 70}, {360, 50}, 26));
    Engine::GameObject* icon = Box("TierIcon", go->transform(), {-440, 90}, {80, 80});
    tile->img_TierIcon.Reset(icon->AddComponent<Engine::Image>());
    tile->joinedObject.Reset(Box("Joined", go->transform(), {440, 90}, {80, 60}));
    tile->completeCheck.Reset(Box("CompleteCheck", go->transform(), {440, -90}, {60, 60}));
    tile->newStackObject.Reset(Box("New", go->transform(), {-440, -90}, {80, 60}));
    Engine::GameObject* locked = Fill("Locked", go->transform());
    Paint(locked, Engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    tile->lockedGroup.Reset(locked);
    // A child of the cover, so the requirement text comes and goes with lockedGroup.
    tile->val_LockedReq.Reset(BlankText("LockedReq", locked->transform(), {0, 0}, {900, 80}, 34));
    // The end look fades the tile down; it is played once when the card's time runs out.
    auto* tween = go->AddComponent<UITweenController>();
    tween->DisableInput = false;
    tile->endTween.Reset(tween);
    return tile;
}

// A null card only clears the pointer: the widgets keep their last content, while Update and
// OnClick do nothing until a card is set.
void FightCardSelectTile::Populate(const std::shared_ptr<FightCard>& card) {
    currentFightCard = card;
    if (!card) {
        return;
    }
    UIUtils::SetText(val_Name, card->League ? card->League->Name() : std::string());
    const bool joined = card->Joined();
    UIUtils::SetShown(joinedObject, joined);
    // The quest list must not be empty here: last would be -1 and the clamp below would get a
    // range with its ends reversed.
    if (joined && card->League && !card->League->Quests.empty()) {
        const int last = int(card->League->Quests.size()) - 1;
        // The clamp keeps a card with no further quest on its last one: with 12 quests, index 12
        // becomes 11, and -1 becomes 0.
        QuestData* quest = card->League->Quests[std::size_t(std::clamp(card->GetNextUnlockedQuestIndex(), 0, last))];
        UIUtils::SetText(val_NextMatch, quest ? OrvCore::OrvLocalization::Get(quest->LevelName()) : std::string());
        // The hooks are installed before opponentTeam is tested. With no hook, quest or team the
        // opponent's text is blank.
        FightCardFeatureHooks::EnsureInstalled();
        const CharacterCategoryData* team = quest && FightCardFeatureHooks::opponentTeam
                                                ? FightCardFeatureHooks::opponentTeam(quest).team
                                                : nullptr;
        UIUtils::SetText(val_NextOpponent, team ? team->Name() : std::string());
        if (img_TierIcon) {
            img_TierIcon->gameObject()->SetActive(true);
            const FightCardTierData* tier = card->TierData();
            if (tier && !tier->IconOTAArt.empty() && OrvCore::OrvResourceManager::HasInstance()) {
                OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(tier->IconOTAArt,
                                                                                        img_TierIcon.Get());
            } else {
                // The list reuses its tiles: a tier without art must not keep another card's icon.
                img_TierIcon->SetSprite(nullptr);
            }
        }
        UIUtils::SetShown(completeCheck, false);
    } else {
        UIUtils::SetText(val_NextMatch, "");
        UIUtils::SetText(val_NextOpponent, "");
        // Hides the whole icon object, which is why the joined branch has to switch it on again.
        if (img_TierIcon) {
            img_TierIcon->gameObject()->SetActive(false);
        }
    }
    const std::string desc = card->League ? card->League->BookDescription : std::string();
    UIUtils::SetText(val_Desc, desc.empty() ? std::string() : OrvCore::OrvLocalization::Get(desc));
    const bool locked = !MissionsUnlocked();
    UIUtils::SetShown(lockedGroup, locked);
    // The lock is already decided; this call is made for the requirement text it writes into its
    // second argument.
    if (locked && PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        std::string requirement;
        PlayerInfoScript::Instance()->SaveData.PlayerData->IsFeatureUnlocked(MenuType::PVECircuitSelect_Missions,
                                                                             requirement);
        UIUtils::SetText(val_LockedReq, requirement);
    }
    // A joined card does not show the new mark, even while it still counts as new.
    UIUtils::SetShown(newStackObject, card->IsNew() && !joined);
    // Clears the end look a previous card may have left. This has to come before
    // UpdateTimerDisplay(true), which puts that look back at once for a card already over.
    if (endTween) {
        endTween->ResetToBeginning();
    }
    mIsEnded = false;
    UpdateTimerDisplay(true);
}

// Follows the mark on screen rather than the card, so a tile under an inactive parent has no
// badge.
bool FightCardSelectTile::IsBadged() const { return newStackObject && newStackObject->activeInHierarchy(); }

void FightCardSelectTile::Update() { UpdateTimerDisplay(); }

// While time remains, each call rewrites the countdown. A card found over during Populate gets its
// final look silently; one that runs out later plays the tween and is then reported.
void FightCardSelectTile::UpdateTimerDisplay(bool initialising) {
    // The end is told whether or not the layout has a timer text.
    if (!currentFightCard || (mIsEnded && !initialising)) {
        return;
    }
    const auto remaining = currentFightCard->GetTimeRemaining();
    // Zero already counts as over: 1 still shows the countdown, 0 goes on to the end.
    if (remaining > 0) {
        if (val_Timer) {
            val_Timer->SetText(PlayerInfoScript::BuildSeasonDaysString(int(remaining)));
        }
        return;
    }
    // Set before the tween starts, so the next Update returns at the top instead of starting it
    // again.
    mIsEnded = true;
    if (val_Timer) {
        val_Timer->SetText(OrvCore::OrvLocalization::Get("!!ENDED"));
    }
    if (initialising) {
        // Already over when shown: the end look at once, and no one is told.
        if (endTween) {
            endTween->Play(false);
            endTween->ForceEnd();
        }
        return;
    }
    if (endTween) {
        // The callback runs when the tween is done, so it holds a Ref and tests it: a tile gone by
        // then reports nothing.
        Engine::Ref<FightCardSelectTile> self(this);
        endTween->PlayWithCallback(
            [self] {
                if (self) {
                    self->OnEnded();
                }
            },
            false);
    } else {
        // With no tween to wait for, the owner is told at once.
        OnEnded();
    }
}

void FightCardSelectTile::OnEnded() {
    Engine::Journey::Log("fightcard tile ended " +
                         (currentFightCard && currentFightCard->League ? currentFightCard->League->ID() : std::string()));
    if (endCallback) {
        endCallback(*this);
    }
}

// A tile without a card ignores the tap, and a locked one leaves the answer to the bottom menu.
// Neither reaches OnClicked or the click sound.
void FightCardSelectTile::OnClick() {
    if (!currentFightCard) {
        return;
    }
    if (!MissionsUnlocked()) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::PVECircuitSelect_Missions);
        }
        return;
    }
    OnClicked();
    if (!currentFightCard->Joined()) {
        FightCardHubScreen::RaiseFightCardHub(currentFightCard);
    } else {
        Engine::Journey::Log("fightcard open " + (currentFightCard->League ? currentFightCard->League->ID() : std::string()));
        FightCardFeatureHooks::EnsureInstalled();
        // The play hub is reached through a hook, so this class needs no knowledge of that screen;
        // an unset hook opens nothing.
        if (FightCardFeatureHooks::pushPlayHub) {
            FightCardFeatureHooks::pushPlayHub(MatchMode::FC, currentFightCard);
        }
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

// Null stands both for a tile without a card and for a card without a league.
LeagueData* FightCardSelectTile::TileLeague() const { return currentFightCard ? currentFightCard->League : nullptr; }
