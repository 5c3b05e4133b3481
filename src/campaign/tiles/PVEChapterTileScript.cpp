/*
 * Shows one campaign chapter as a tile and reacts to taps on it. A tile is filled either from a
 * league, which shows only a name and lock state, or from a quest, which also gets its race
 * details through ShowRace. The lock state is not stored but read back from the locked objects,
 * and it decides whether a tap enters the race. The shown... members record what ShowRace
 * displayed, for the journey line. Unlock animations and effects are played on request and do not
 * themselves change the league or quest.
 */
#include "campaign/tiles/PVEChapterTileScript.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "campaign/CampaignFeatureHooks.h"
#include "campaign/screens/LootInfoController.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "gear/economy/RewardEntry.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleController.h"

namespace {

void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (go) {
        go->SetActive(active);
    }
}

// Seconds with two decimals, in the invariant form.
std::string TwoDecimals(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(seconds));
    return text;
}

} // namespace

// Both groups are set together so that exactly one look is asked for; every locked object follows
// the same flag.
void PVEChapterTileScript::ShowLocked(bool unlocked) {
    SetActive(unlockedGroupObj, unlocked);
    for (const auto& locked : lockedGroupObj) {
        SetActive(locked, !unlocked);
    }
}

// Only the first locked object is asked. A tile with none, or with an empty first entry, counts as
// open and can be entered.
bool PVEChapterTileScript::LockedShown() const {
    return !lockedGroupObj.empty() && lockedGroupObj.front() && lockedGroupObj.front()->activeSelf();
}

float PVEChapterTileScript::Height() const {
    const auto* element = GetComponent<Engine::LayoutElement>();
    return element ? element->minHeight() : 0;
}

void PVEChapterTileScript::Populate(LeagueData* chapterLeague, const StarProgress*,
                                    const std::string& unlockingID) {
    // Clearing the quest matters when a tile is reused: QuestToEnter then returns null, loot taps
    // do nothing, and entering takes the league path.
    league = chapterLeague;
    quest = nullptr;
    if (!league) {
        return;
    }
    for (const auto& label : {chapterNameText, chapterNameText2}) {
        if (label) {
            label->SetText(league->Name());
        }
    }
    QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress();
    // Without player progress every chapter is shown as locked.
    const bool unlocked =
        progress && progress->IsLeagueUnlocked(ModeSelectPVEController::BookDifficulty(league), league);
    const bool unlocking = league->ID() == unlockingID;
    // A league about to play its unlock animation keeps its locked look until then.
    ShowLocked(unlocked && !unlocking);
    // Only a chapter that stays locked has its lock group reset; one that is about to play its
    // unlock animation is left alone.
    if (!unlocked && !unlocking && resetLockGroupTween) {
        resetLockGroupTween->Play();
    }
    // A league chapter shows its name and lock state only: no race of its own.
    ShowRace(nullptr, false);
    Engine::Journey::Log("campaign chapter league " + league->ID() + (LockedShown() ? " locked" : " open"));
}

// The league is taken from the quest, and a null quest clears both members and leaves the visuals
// untouched. Unlike a league chapter, a quest that is already unlocked shows its open look at
// once, even if its league is the unlocking one; the id only holds back the reset tween.
void PVEChapterTileScript::PopulateQuest(QuestData* chapterQuest, const StarProgress*,
                                         const std::string& unlockingID) {
    quest = chapterQuest;
    league = quest ? quest->League() : nullptr;
    if (!quest) {
        return;
    }
    const std::string name = OrvCore::OrvLocalizedString(quest->LevelName()).localized();
    gameObject()->name = name;
    for (const auto& label : {chapterNameText, chapterNameText2}) {
        if (label) {
            label->SetText(name);
        }
    }
    QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress();
    const bool unlocked =
        progress && progress->IsQuestUnlocked(ModeSelectPVEController::BookDifficulty(league), quest);
    ShowLocked(unlocked);
    if (!unlocked && (!league || league->ID() != unlockingID) && resetLockGroupTween) {
        resetLockGroupTween->Play();
    }
    ShowRace(quest, unlocked);
}

// Rebuilds the race part of the tile from scratch. The recorded values are cleared first, so
// nothing from an earlier race can end up in the journey line. A null race hides the active mark,
// best time and stars and removes the reward tile.
void PVEChapterTileScript::ShowRace(QuestData* race, bool unlocked) {
    shownBestTime_.clear();
    shownStars_ = 0;
    shownReward_.clear();
    shownRival_.clear();
    if (!race) {
        SetActive(activeGroup, false);
        if (bestTimeText) {
            bestTimeText->gameObject()->SetActive(false);
        }
        SetActive(ratingStarsParent, false);
        if (rewardTile_) {
            Engine::Object::Destroy(rewardTile_->gameObject());
            rewardTile_.Reset();
        }
        return;
    }
    const QuestData* current = CurrentCampaignQuest();
    // Matched by id, so two separate objects for the same quest still count as the same race.
    const bool isCurrent = current && current->ID() == race->ID();
    SetActive(activeGroup, isCurrent);

    bool showScore = false;
    if (isCurrent) {
        // The current race points at its prize until the player has looked at any loot once.
        if (rewardsStackBubble) {
            // The bubble gets -1 while the stored setting is 0, and 0 once OnClickLoot has set it.
            rewardsStackBubble->SetStackCount(Engine::SettingsStore::GetInt(kCheckedRewardsKey) != 0 ? 0 : -1,
                                              false);
        }
    } else {
        if (rewardsStackBubble) {
            rewardsStackBubble->SetStackCount(0, false);
        }
        // Best time and stars therefore appear only on an unlocked race that is not the current
        // one.
        showScore = unlocked;
    }
    if (showScore) {
        CampaignFeatureHooks::EnsureInstalled();
        // With no hook set, a default record is used. A record without a best time shows "---",
        // which the journey line later turns into "-".
        const auto [playerScore, bestTime] = CampaignFeatureHooks::raceRecord ? CampaignFeatureHooks::raceRecord(race)
                                                                              : CampaignFeatureHooks::RaceRecord();
        shownBestTime_ = bestTime ? TwoDecimals(*bestTime) : "---";
        if (bestTimeText) {
            std::string text = OrvCore::OrvLocalization::Get("!!BEST", "Best: {0}");
            const std::string value = "<color=#fba31e>" + shownBestTime_;
            // The value takes the place of the three characters "{0}", so a best time of 65.5
            // seconds appears as 65.50. A translation without the placeholder is shown unchanged.
            if (const auto at = text.find("{0}"); at != std::string::npos) {
                text.replace(at, 3, value);
            }
            bestTimeText->SetText(text);
            bestTimeText->gameObject()->SetActive(true);
        }
        SetActive(ratingStarsParent, true);
        for (std::size_t i = 0; i < ratingStars.size(); ++i) {
            // A score of 2 with three stars lights indexes 0 and 1 and turns index 2 off. A
            // negative score lights none and is recorded as 0.
            SetActive(ratingStars[i], int(i) < playerScore);
        }
        shownStars_ = playerScore > 0 ? playerScore : 0;
    } else {
        if (bestTimeText) {
            bestTimeText->gameObject()->SetActive(false);
        }
        SetActive(ratingStarsParent, false);
    }

    // The old tile goes before a new one is made, otherwise each refill would add another under
    // the same parent. This also covers a race that has no featured reward.
    if (rewardTile_) {
        Engine::Object::Destroy(rewardTile_->gameObject());
        rewardTile_.Reset();
    }
    if (auto reward = race->FeaturedReward(); reward && rewardTileParent) {
        // The tile's own template is preferred; without one the shared factory makes the tile.
        ItemTileScript* tile = rewardTileTemplate
                                   ? Engine::Instantiate(rewardTileTemplate.Get(), rewardTileParent.Get())
                                   : ItemTileScript::CreateItemTile(rewardTileParent.Get());
        if (tile) {
            tile->gameObject()->SetActive(true);
            // Drawn at the size of its place in the row, not its own.
            tile->FitToParent();
            // The tap handler is kept by the reward tile and runs later, so it holds a Ref to this
            // chapter and tests it first.
            Engine::Ref<PVEChapterTileScript> self(this);
            tile->Populate(reward, ItemNumberOrientation::None, -1, [self](Engine::GameObject* tapped) {
                if (self) {
                    self->OnClickLoot(tapped);
                }
            });
            rewardTile_.Reset(tile);
        }
        // Recorded whenever there is a reward and a place for it, even if no tile could be made.
        shownReward_ = reward->GetItemID();
    }

    shownRival_ = race->LevelThumbnail();
    // A race without a thumbnail keeps the portrait the tile already had.
    if (oppPortrait && !shownRival_.empty() && OrvCore::OrvResourceManager::Instance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            shownRival_, oppPortrait.Get(), {}, {}, false, true, {}, 0.25f);
    }
    if (classIcon) {
        classIcon->gameObject()->SetActive(unlocked);
        const QuestLoadoutData* loadout = race->SetLoadout();
        // A missing loadout or character data table gives a null character, which skips the icon
        // lookup below. The icon object's visibility has by then been set from the lock state.
        const CharacterData* character =
            loadout && CharacterDataManager::HasInstance()
                ? CharacterDataManager::Instance().GetData(loadout->CharacterID(), true)
                : nullptr;
        // Without a class icon the picture stays as it was.
        if (auto icon = character && RPSDataManager::HasInstance()
                            ? RPSDataManager::Instance().GetIconForClass(character)
                            : nullptr) {
            UIUtils::ShowIcon(classIcon, icon);
        }
    }
    Engine::Journey::Log(
        "campaign chapter " + race->ID() + " best " +
        (shownBestTime_.empty() || shownBestTime_ == "---" ? std::string("-") : shownBestTime_) + " stars " +
        std::to_string(shownStars_) + " reward " + (shownReward_.empty() ? std::string("-") : shownReward_) +
        " rival " + (shownRival_.empty() ? std::string("-") : shownRival_));
}

// Finds a league row on the PVESimple quest line and asks the progress data for the furthest quest
// along it. Without progress there is no current quest, so ShowRace marks no race as current.
QuestData* PVEChapterTileScript::CurrentCampaignQuest() {
    QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress();
    if (!progress) {
        return nullptr;
    }
    const LeagueData* line = LeagueDataManager::HasInstance()
                                 ? LeagueDataManager::Instance().Find([](const LeagueData& row) {
                                       return row.QuestLine == QuestLineEnum::PVESimple;
                                   })
                                 : nullptr;
    return progress->FindFurthestQuest(line);
}

// Null for a league chapter, which is how OnClickLoot knows there is no race whose loot it could
// show.
QuestData* PVEChapterTileScript::QuestToEnter() const {
    return quest;
}

// Returns false only when the tile shows its locked look. True means the tap was accepted, even
// when a league chapter finds no pre-race hook to call.
bool PVEChapterTileScript::EnterMapIfUnlocked() {
    if (LockedShown()) {
        return false;
    }
    if (quest) {
        ModeSelectPVEController::OpenPreRace(quest);
        return true;
    }
    // A league chapter has no quest: no active quest is set, and the pre-race screen races the
    // player's current campaign quest.
    CampaignFeatureHooks::EnsureInstalled();
    // The null argument stands for no particular quest.
    if (CampaignFeatureHooks::openPreRace) {
        CampaignFeatureHooks::openPreRace(nullptr);
    }
    return true;
}

void PVEChapterTileScript::OnClickTile() {
    // The result is ignored, so the click sound plays for a locked tile too.
    EnterMapIfUnlocked();
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void PVEChapterTileScript::OnClickLoot(Engine::GameObject*) {
    QuestData* race = QuestToEnter();
    if (!race) {
        return;
    }
    // Saved at once, before the popup opens, so the hint is also gone in later sessions. The
    // bubble itself changes the next time ShowRace runs for the current race.
    Engine::SettingsStore::SetInt(kCheckedRewardsKey, 1);
    Engine::SettingsStore::Save();
    LootInfoController::CreateLootInfoPopup(race, LootInfoMode::LOOT, race->Difficulty(), std::nullopt);
}

// Makes sure the callback is not lost when a tile has no such tween: it then runs at once, before
// this call returns. With a tween, an empty callback is replaced by one that does nothing, so the
// tween always receives something it can call.
void PVEChapterTileScript::PlayOrCall(const Engine::Ref<UITweenController>& tween,
                                      std::function<void()> callback) {
    if (tween) {
        tween->PlayWithCallback(callback ? std::move(callback) : std::function<void()>([] {}), true);
    } else if (callback) {
        callback();
    }
}

// Callers should expect the callback to run either later or immediately, depending on whether the
// tween is set.
void PVEChapterTileScript::PlayUnlockTween(std::function<void()> callback) {
    PlayOrCall(unlockTween, std::move(callback));
}

void PVEChapterTileScript::PlayUnlockHardTween(std::function<void()> callback) {
    PlayOrCall(unlockHardTween, std::move(callback));
}

void PVEChapterTileScript::FireUnlockVFX() {
    // The effect is optional: without a particle canvas or a template nothing is spawned.
    if (ParticleCanvasController::HasInstance() && unlockVFXTemplate) {
        ParticleCanvasController::Instance()->SpawnVFX(unlockVFXTemplate.Get(), unlockVFXTarget.Get());
    }
}
