/*
 * Turns one campaign quest into a race tile: name, track art and stars, lock state, required
 * racer, best time and featured reward. Populate does the full job and leans on FindFrontierQuest
 * and ShowRequirement, while PopulateAsThumbnail stops after the name, art and stars. Both store
 * the quest in questData, which the tap handlers read later, so a tile must be filled before its
 * taps do anything. The unlock animation runs through the playUnlock flag, which Populate raises
 * and either Populate or OnEnable uses up.
 */
#include "modes/racing/screens/ZUUIRaceSelectTile.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "battle/model/GameStateData.h"
#include "campaign/screens/LootInfoController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "gear/economy/CurrencyDataManager.h"
#include "modes/racing/scoring/RacingBattleStats.h"
#include "modes/racing/screens/PreRaceController.h"
#include "modes/racing/screens/ScreenParts.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/tiles/ItemTileScript.h"
#include "store/StoreMain.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {
using ScreenParts::SetShown;

// Borrowed from the save and possibly null, either because the player holder does not exist yet or
// because its save has no player data. Callers must check it.
QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

// Falls back to 0 without a league or a player, and lifts a negative book difficulty to 0, so the
// progress lookups get a number from 0 up.
int DifficultyFor(const LeagueData* league) {
    QFPlayerData* player = Player();
    return league && player ? std::max(0, player->GetBookDifficulty(league)) : 0;
}

// Where the race meter's racer portraits are.
const std::string kRaceMeterPage = "UI/RaceMeter/";

// An on-demand loose texture into the image, faded in (nothing without a path or a loader).
void LoadTileArt(const Engine::Ref<Engine::Image>& image, const std::string& path) {
    if (!image || path.empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false,
                                                                             true, {}, 0.25f);
}

// Points at a member of the save itself, so it is null only while there is no player holder.
QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData
                                           : nullptr;
}
} // namespace

std::string ZUUIRaceSelectTile::BestTimeValue(float bestTime) {
    // Nothing stored reads as the largest float: that is no time, not a time to show.
    if (!(bestTime > 1.0f) || bestTime >= std::numeric_limits<float>::max()) {
        return "---";
    }
    return Engine::ToString(bestTime, "F2");
}

// The first race still to be completed, walking the main leagues and their quests in list order.
// When the active leagues have nothing left it returns the fallback kept in "first", so a result
// does not prove that the race is uncompleted.
QuestData* ZUUIRaceSelectTile::FindFrontierQuest() {
    QFPVEProgressionData* progress = Progress();
    if (!LeagueDataManager::HasInstance() || !progress) {
        return nullptr;
    }
    QuestData* first = nullptr;
    for (LeagueData* league : LeagueDataManager::Instance().GetLeagues(QuestLineEnum::Main)) {
        if (!league) {
            continue;
        }
        // Taken before the Active() check, so that there is a fallback even when no league is
        // active.
        if (!first && !league->Quests.empty()) {
            first = league->Quests.front();
        }
        if (!league->Active()) {
            continue;
        }
        // Difficulty is looked up per league: a quest completed at one book difficulty can still
        // be open at another.
        const int difficulty = DifficultyFor(league);
        for (QuestData* quest : league->Quests) {
            if (quest && !progress->IsQuestCompleted(difficulty, quest)) {
                return quest;
            }
        }
    }
    return first;
}

// Stores the quest even when it is null, which makes later taps on the tile do nothing. The
// secondary stars are the ones shown on a locked tile, so a thumbnail skips them.
void ZUUIRaceSelectTile::SetNameAndStars(QuestData* quest, bool withSecondary) {
    questData = quest;
    leagueData = quest ? quest->League() : nullptr;
    if (!quest) {
        return;
    }
    gameObject()->name = quest->ID();
    if (raceName) {
        raceName->SetText(OrvCore::OrvLocalization::Get(quest->LevelName()));
    }
    LoadTileArt(raceImage, quest->TrackThumbnail().value_or(""));
    const int difficulty = quest->TrackDifficulty();
    for (std::size_t i = 0; i < difficultyStars.size(); ++i) {
        // With a difficulty of 3 and five star objects, indexes 0 to 2 are shown and 3 and 4
        // hidden, so a refill also clears stars left from a harder track.
        SetShown(difficultyStars[i], int(i) < difficulty);
    }
    if (withSecondary) {
        for (std::size_t i = 0; i < secondaryDifficultyStars.size(); ++i) {
            SetShown(secondaryDifficultyStars[i], int(i) < difficulty);
        }
    }
}

// Returns whether the player owns a racer of the group, which Populate needs before it lets the
// race be tapped. An owned racer is kept in requiredCharacter for OnClick. Otherwise the shard
// count and the store button are shown. A group that can't be found counts as not owned.
bool ZUUIRaceSelectTile::ShowRequirement(const std::string& groupId) {
    if (!SSGroupDataManager::HasInstance()) {
        return false;
    }
    SSGroupData* group = SSGroupDataManager::Instance().GetData(groupId, true);
    if (!group) {
        return false;
    }
    CharacterData* row = group->BaseCharacter();
    if (row) {
        // The portrait is of the racer as it would come: its base row, out of the box.
        std::shared_ptr<CharacterItem> shown = CharacterItem::Create();
        shown->Populate(row->ID(), 0);
        const SkinVisualData* look = shown->EquipedSkinVisual;
        if (look && look->PortraitIcon() && !look->PortraitIcon()->empty()) {
            LoadTileArt(requiredKartImage, kRaceMeterPage + *look->PortraitIcon());
        }
        if (requiredKartName) {
            requiredKartName->SetText(OrvCore::OrvLocalization::Get(row->Name()));
        }
    }
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    std::shared_ptr<CharacterItem> owned =
        holder ? holder->SaveData.ResourceData.GetCharacterBySSGroupID(groupId) : nullptr;
    if (owned) {
        requiredCharacter = owned;
        SetShown(shardBar, false);
        SetShown(storeButton, false);
        return true;
    }
    // Without a base row, shard type or player the count is 0. A group with no base row therefore
    // reads "0 / 0".
    const int have = row && row->ShardType && holder
                         ? holder->SaveData.ResourceData.GetCurrencyAmount(row->ShardType->ID())
                         : 0;
    const int cost = row ? row->UnlockShardCost : 0;
    if (shardText) {
        shardText->SetText(Engine::Format("{0} / {1}", have, cost));
    }
    if (shardBarFill) {
        // A cost of 0 gives a full bar and avoids dividing by zero. 30 shards of 40 scale the bar
        // to 0.75, and 50 of 40 are held at 1.
        const float fill = cost > 0 ? std::clamp(float(have) / float(cost), 0.0f, 1.0f) : 1.0f;
        shardBarFill->transform()->SetLocalScale(Engine::Vector3(fill, 1, 1));
    }
    SetShown(storeButton, true);
    return false;
}

void ZUUIRaceSelectTile::Populate(QuestData* quest, bool leagueLocked) {
    SetNameAndStars(quest, true);
    if (!quest) {
        return;
    }
    QFPVEProgressionData* progress = Progress();
    const int difficulty = DifficultyFor(leagueData);
    // A locked league overrides the quest's own progress, so its races stay shut even when the
    // save lists them as unlocked.
    const bool unlocked = progress && progress->IsQuestUnlocked(difficulty, quest) && !leagueLocked;
    const bool completed = progress && progress->IsQuestCompleted(difficulty, quest);

    std::string requirement;
    // Only the first requirement is read, and an empty entry there counts as no requirement.
    if (const auto* requirements = quest->QuestRequirements(); requirements && !requirements->empty()) {
        requirement = requirements->front().value_or("");
    }
    bool requirementMet = true;
    if (requirement.empty()) {
        SetShown(requirementOverlay, false);
    } else {
        requiresCharacter = true;
        SetShown(lockedOverlayLockImage, false);
        SetShown(lockedOverlay, false);
        SetShown(requirementOverlay, true);
        requirementMet = ShowRequirement(requirement);
        // Owning the racer is not enough: the tint and lock go only when the race itself is
        // unlocked too.
        const bool open = requirementMet && unlocked;
        SetShown(requirementOverlayTint, !open);
        SetShown(requirementOverlayLockImage, !open);
    }

    if (questButton) {
        questButton->SetInteractable(unlocked && requirementMet);
    }
    // These four follow the race's own lock state and ignore the racer. An unlocked race whose
    // racer is missing shows its bottom part and stars, yet its button stays off.
    SetShown(lockedOverlay, !unlocked);
    SetShown(secondaryDifficultyStarsHolder, !unlocked);
    SetShown(bottomHolder, unlocked);
    SetShown(difficultyStarsHolder, unlocked);

    if (unlocked && completed) {
        const RacingBattle::QuestScore score =
            RacingBattle::RacingBattleStatsExtensions::GetQuestScore(quest);
        // The first element of the score is the number of flags earned and the third the best
        // time. A score of 2 shows flags 0 and 1.
        const int playerScore = std::get<0>(score);
        const float bestTime = std::get<2>(score);
        if (bestTimeText) {
            const std::string value = "<color=#fba31e>" + BestTimeValue(bestTime);
            bestTimeText->SetText(
                Engine::Format(OrvCore::OrvLocalization::Get("!!BEST", "Best: {0}"), value));
            bestTimeText->gameObject()->SetActive(true);
        }
        for (std::size_t k = 0; k < progressFlags.size(); ++k) {
            SetShown(progressFlags[k], int(k) < playerScore);
        }
    } else {
        SetShown(progressFlags, false);
    }

    if (const auto reward = quest->FeaturedReward(); reward && rewardTileParent) {
        ItemTileScript* tile = rewardPrefab ? Engine::Instantiate(rewardPrefab.Get(), rewardTileParent.Get())
                                            : ItemTileScript::CreateItemTile(rewardTileParent.Get());
        if (tile) {
            tile->Populate(reward, ItemNumberOrientation::None, 0);
        }
    }

    // Leaves before the frontier check, so a tile in a locked league neither writes the stored key
    // nor plays the unlock.
    if (leagueLocked) {
        return;
    }
    if (FindFrontierQuest() == quest) {
        // The stored ID remembers which frontier race was last announced, so filling the tiles
        // again for the same race does not replay the unlock.
        if (Engine::SettingsStore::GetString(kFurthestQuestKey) != quest->ID()) {
            Engine::SettingsStore::SetString(kFurthestQuestKey, quest->ID());
            playUnlock = true;
        }
        SetShown(nextRaceObjs, true);
    }
    // A tile already awake has had its wake-up: the key is written now, so the unlock plays now
    // or never.
    if (playUnlock && isActiveAndEnabled()) {
        // Cleared before the routine starts, or the next OnEnable would play the unlock a second
        // time.
        playUnlock = false;
        StartRoutine(UnlockRoutine());
    }
}

void ZUUIRaceSelectTile::PopulateAsThumbnail(QuestData* quest) {
    SetNameAndStars(quest, false);
    SetShown(lockedOverlay, false);
    SetShown(progressFlags, false);
}

// A tile filled while inactive keeps playUnlock raised, and its unlock starts here once it is
// enabled.
void ZUUIRaceSelectTile::OnEnable() {
    if (playUnlock) {
        playUnlock = false;
        StartRoutine(UnlockRoutine());
    }
}

// Puts the tile back into its locked look, holds it for 1 second, fires particles, tween and
// sound, and shows the open look 0.5 seconds later. Only the visible parts change: the button
// keeps the state Populate gave it during those 1.5 seconds.
Engine::Routine ZUUIRaceSelectTile::UnlockRoutine() {
    SetShown(lockedOverlay, true);
    SetShown(nextRaceObjs, false);
    SetShown(bottomHolder, false);
    SetShown(difficultyStarsHolder, false);
    co_await Engine::WaitForSeconds{1.0f};
    SetShown(unlockParticles, true);
    if (auto* burst = unlockParticles ? unlockParticles->GetComponent<Engine::ParticleEffect>() : nullptr) {
        burst->Play();
    }
    if (unlockTween) {
        unlockTween->Play();
    }
    if (unlockSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(unlockSound);
    }
    co_await Engine::WaitForSeconds{0.5f};
    SetShown(lockedOverlay, false);
    SetShown(difficultyStarsHolder, true);
    SetShown(bottomHolder, true);
    SetShown(nextRaceObjs, true);
}

// Passes the quest's Difficulty(), which is a different value from the TrackDifficulty() behind
// the stars.
void ZUUIRaceSelectTile::OnClickLoot() {
    if (!questData) {
        return;
    }
    // The race's loot at its difficulty; simulating a race is reached from the where-to-get links.
    LootInfoController::CreateLootInfoPopup(questData, LootInfoMode::LOOT, questData->Difficulty(),
                                            std::nullopt);
}

void ZUUIRaceSelectTile::OnClickStore() {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(StoreMain::kTabKey, StoreMain::TabType::Gold);
    PreRaceController::OpenStore(std::move(info));
}

// The active quest and the racer are set before the pre-race screen is queued, so that both are in
// place when it opens.
void ZUUIRaceSelectTile::OnClick() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    if (!questData) {
        return;
    }
    // The race that the pre-race screen starts is the match context's active quest.
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->StateData.SetActiveQuest(questData, questData->League());
    }
    // requiredCharacter is set only for an owned racer, so a race with a requirement switches the
    // player to that racer, and other races leave the current choice alone.
    if (requiresCharacter && requiredCharacter && PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.ResourceData.SetCurrentCharacter(requiredCharacter, 0);
    }
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PreRaceController::kGameModeKey, MatchMode::PVE);
        info->Add(PreRaceController::kQuestDataKey, questData);
        UIManager::Instance()->QueuePush(PreRaceController::kShortName, info);
    }
}
