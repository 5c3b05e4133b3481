/*
 * Chooses which campaign league to show, draws it with its race tiles and award tokens, and leads
 * from a quest to its pre-race step. On a push the focus league is read from the screen info,
 * ChooseCarouselLeague turns it into an index, and CycleLeague clamps that index and calls
 * PopulateLeagueUI, which rebuilds the view from the saved progress. Arrow presses and regained
 * focus go through the same fill. Some state outlives one fill: the award tiers already shown, the
 * stored furthest league id and the won quest waiting in the progress. Singletons are mostly
 * tested before use, so absent ones leave parts empty.
 */
#include "campaign/screens/ModeSelectPVEController.h"

#include <any>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "campaign/CampaignFeatureHooks.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueRewardDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/boosts/MatchMode.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Gives an empty list for a null league or a difficulty outside its rows, so callers can loop
// without checks. The empty list is static because the result is a reference that must outlive the
// call.
const std::vector<QuestData*>& QuestsOf(const LeagueData* league, int difficulty) {
    static const std::vector<QuestData*> none;
    if (!league || difficulty < 0 || difficulty >= int(league->QuestsWithDifficulty.size())) {
        return none;
    }
    return league->QuestsWithDifficulty[std::size_t(difficulty)];
}

// Judged at the difficulty chosen for the quest's own league, so the same quest can be complete at
// one difficulty and open at another. Without player progress no quest counts as completed. The
// quest must not be null.
bool QuestCompleted(const QuestData* quest) {
    QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress();
    return progress &&
           progress->IsQuestCompleted(ModeSelectPVEController::BookDifficulty(quest->League()), quest);
}

// The superstar groups of which the player owns a character.
int OwnedGroupCount() {
    // Counts groups, not characters: two owned characters of one group add one. With no player or
    // group table the count is 0, which locks each league that asks for a roster.
    if (!PlayerInfoScript::HasInstance() || !SSGroupDataManager::HasInstance()) {
        return 0;
    }
    const QFResourceData& resources = PlayerInfoScript::Instance()->SaveData.ResourceData;
    int owned = 0;
    for (const SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
        if (resources.GetCharacterBySSGroupID(group->ID())) {
            ++owned;
        }
    }
    return owned;
}

void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (go) {
        go->SetActive(active);
    }
}

void ShowPveBarOnly() {
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->SetCurrencyBars(false, false, false, true, false, false, false, false,
                                                       false, "", false);
    }
}

// "focusLeague" comes as a league row, or as a league id from a redirect; absent is allowed.
LeagueData* FocusLeagueOf(const UIScreen::ScreenInfo* info) {
    if (!info) {
        return nullptr;
    }
    // The stored value must match the requested type exactly, otherwise the cast throws. A failure
    // here is expected for a redirect, which carries an id, so it is swallowed and the string form
    // is tried next; only when both fail is it logged.
    try {
        return info->TryGet<LeagueData*>("focusLeague");
    } catch (const std::bad_any_cast&) {
    }
    try {
        const std::string id = info->TryGet<std::string>("focusLeague");
        return LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(id, true) : nullptr;
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogError("focusLeague is neither a league nor a league id");
    }
    return nullptr;
}

void DefaultBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
}

} // namespace

void ModeSelectPVEController::Setup() {
    // The list's tile template gets the post-load fix-ups of a loaded template; the fight-card and
    // feud tiles are made by their features.
    if (leagueTileTemplate) {
        OrvCore::OrvPrefabManager::FixPrefab(leagueTileTemplate->gameObject());
    }
}

// The pointer leads into the save data held by the player singleton, so callers neither own nor
// free it.
QFPVEProgressionData* ModeSelectPVEController::PlayerProgress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData
                                           : nullptr;
}

// Also 0 when the player data has not been filled in yet, so callers can use the result as a row
// index, though QuestsOf and PopulateAwardTokens still check it against the league's rows.
int ModeSelectPVEController::BookDifficulty(const LeagueData* league) {
    PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!league || !info || !info->SaveData.PlayerData) {
        return 0;
    }
    return info->SaveData.PlayerData->GetBookDifficulty(league);
}

// The range check also covers an empty carousel, where the index rests at 0 but the list has no
// entry 0.
LeagueData* ModeSelectPVEController::CurrentLeague() const {
    if (currentLeagueIndex < 0 || currentLeagueIndex >= int(leagueList.size())) {
        return nullptr;
    }
    return leagueList[std::size_t(currentLeagueIndex)];
}

// ---- the screen's steps ------------------------------------------------------------------------

Engine::Routine ModeSelectPVEController::PushRoutine(InfoPtr info) {
    DefaultBackground();
    // The focus league has to be set before ChooseCarouselLeague, which reads it to pick the
    // index. The steps up to Populate borrow the info by raw pointer, so it is moved into the base
    // routine only at the end.
    SetFocusLeague(FocusLeagueOf(info.get()));
    ChooseCarouselLeague();
    Populate(info.get());
    SetTitle();
    PlayRaceRewards();
    co_await UIScreen::PushRoutine(std::move(info));
}

void ModeSelectPVEController::PostPush() {
    UIScreen::PostPush();
    ShowPveBarOnly();
}

void ModeSelectPVEController::OnFocus() {
    DefaultBackground();
    SetTitle();
    UIScreen::OnFocus();
    ShowPveBarOnly();
    // Quest results and roster changes show after a race.
    PopulateLeagueUI();
    PlayRaceRewards();
}

// Runs on push and on each focus. The first call that finds a won quest empties the record, so
// later calls return early. The record is used up even when the quest is unknown, gives no faction
// XP or there is no bottom bar to show it.
void ModeSelectPVEController::PlayRaceRewards() {
    QFPVEProgressionData* progress = PlayerProgress();
    if (!progress || progress->WonQuestInLastPVEBattle.empty()) {
        return;
    }
    // Each won race flies its faction XP once.
    const std::string won = std::exchange(progress->WonQuestInLastPVEBattle, std::string());
    const QuestData* quest = QuestDataManager::HasInstance() ? QuestDataManager::Instance().GetData(won, true) : nullptr;
    if (quest && quest->FactionXP() > 0 && BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->CreateMapExpPresentation(quest->FactionXP());
    }
}

namespace {
// Per league, how many award tiers were shown collected, for the run: a tier reached since then
// plays its collect animation.
std::map<std::string, int>& ShownCollected() {
    static std::map<std::string, int> shown;
    return shown;
}
} // namespace

// Old tokens go first, so an early return for a missing league, parent or reward row leaves none
// of the previous league's tokens behind.
void ModeSelectPVEController::PopulateAwardTokens(LeagueData* league, int difficulty) {
    for (const auto& token : awardTokens) {
        if (token) {
            Engine::Object::Destroy(token->gameObject());
        }
    }
    awardTokens.clear();
    if (!league || !awardTokenParent || difficulty < 0 || difficulty >= int(league->RewardsByDifficulty.size()) ||
        !LeagueRewardDataManager::HasInstance()) {
        return;
    }
    const LeagueRewardData* row =
        LeagueRewardDataManager::Instance().GetData(league->RewardsByDifficulty[std::size_t(difficulty)], true);
    QFPVEProgressionData* progress = PlayerProgress();
    if (!row) {
        return;
    }
    int total = 0;
    int stars = 0;
    bool neverPlayed = false;
    bool bossDefeated = false;
    if (progress) {
        progress->GetLeagueQuestStarsEarnedRate(difficulty, league, total, stars, neverPlayed, bossDefeated, false);
    }
    // League and difficulty together form the key, so changing the difficulty compares against
    // that difficulty's own count.
    const std::string key = league->ID() + "/" + std::to_string(difficulty);
    auto& shown = ShownCollected();
    // Tells a first look from a stored count of 0. On a first look the reached tiers appear
    // collected without animation; after a stored 0, a newly reached tier does animate.
    const bool seen = shown.count(key) > 0;
    int collected = 0;
    for (const LeagueRewardData::Tier& tier : row->r) {
        std::shared_ptr<RewardEntry> reward;
        // A tier whose item cannot be made into a reward is logged and skipped. It adds nothing to
        // the collected count either, so the count covers only tiers that got a token.
        try {
            reward = std::make_shared<RewardEntry>(tier.o);
        } catch (const std::exception&) {
            Engine::Debug::LogError("DATA ERROR: league reward " + row->ID() + " names no item: " + tier.o);
            continue;
        }
        AwardTokenTile* token = awardTokenTemplate ? Engine::Instantiate(awardTokenTemplate.Get(), awardTokenParent.Get())
                                                   : nullptr;
        if (!token) {
            break;
        }
        token->gameObject()->SetActive(true);
        token->leagueID = league->ID();
        token->Populate(reward);
        const bool reached = stars >= tier.w;
        // Compares this tier's place among the reached ones with the count of the last look. Say
        // tiers ask 3, 6 and 9 stars, one was shown collected and the player now has 7: the first
        // is set collected (0 is below 1), the second plays its animation (1 is not below 1), the
        // third stays uncollected, and 2 is stored.
        if (reached && seen && collected >= shown[key]) {
            token->Collect();
        } else {
            token->SetCollected(reached);
        }
        collected += reached ? 1 : 0;
        awardTokens.emplace_back(token);
    }
    // Written only after the loop, because each tier has to be compared with the count of the
    // previous look.
    shown[key] = collected;
}

void ModeSelectPVEController::OnLostFocus() {
    tracker_.Stop(*this);
    UIScreen::OnLostFocus();
}

Engine::Routine ModeSelectPVEController::PopRoutine() {
    tracker_.Stop(*this);
    co_await UIScreen::PopRoutine();
}

void ModeSelectPVEController::SetTitle() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle("!!MODE_PVE", false, true, false, false);
    }
}

void ModeSelectPVEController::OnPressMenu() {
    if (TopMenuTitleBarController::HasInstance()) {
        TopMenuTitleBarController::Instance()->OnClickBack();
    }
}

// ---- the carousel --------------------------------------------------------------------------------

void ModeSelectPVEController::ChooseCarouselLeague() {
    leagueList.clear();
    if (LeagueDataManager::HasInstance()) {
        for (LeagueData* league : LeagueDataManager::Instance().GetLeagues(QuestLineEnum::Main)) {
            if (league->Active()) {
                leagueList.push_back(league);
            }
        }
    }
    // A focus league missing from the active list leaves the index as it was. This branch also
    // leaves furthestLeagueID alone; only the search below sets it, and the unlock animation
    // depends on it.
    if (FocusLeague) {
        for (int i = 0; i < int(leagueList.size()); ++i) {
            if (leagueList[std::size_t(i)] == FocusLeague) {
                currentLeagueIndex = i;
            }
        }
    } else {
        // Stops at the first league holding an unfinished quest at its chosen difficulty. If every
        // quest is completed, the index and furthestLeagueID keep their earlier values.
        bool found = false;
        for (int i = 0; i < int(leagueList.size()) && !found; ++i) {
            LeagueData* league = leagueList[std::size_t(i)];
            for (const QuestData* quest : QuestsOf(league, ModeSelectPVEController::BookDifficulty(league))) {
                if (!QuestCompleted(quest)) {
                    currentLeagueIndex = i;
                    furthestLeagueID = league->ID();
                    found = true;
                    break;
                }
            }
        }
    }
    // A step of 0 moves nothing but still clamps the index, sets the arrows and fills the view.
    CycleLeague(0);
}

// Moves by the given step without wrapping round. With three leagues, a step right from index 2
// gives 3, which is clamped back to 2 with only the left arrow shown. The size is cast to int
// before subtracting, so an empty list gives -1 and not a huge unsigned number.
void ModeSelectPVEController::CycleLeague(int direction) {
    const int last = int(leagueList.size()) - 1;
    currentLeagueIndex += direction;
    if (last < 0) {
        // Nothing to show: no arrows, and the fill empties the carousel.
        currentLeagueIndex = 0;
        SetActive(leftArrow, false);
        SetActive(rightArrow, false);
    } else if (currentLeagueIndex <= 0) {
        currentLeagueIndex = 0;
        SetActive(leftArrow, false);
        SetActive(rightArrow, true);
    } else if (currentLeagueIndex < last) {
        SetActive(leftArrow, true);
        SetActive(rightArrow, true);
    } else {
        currentLeagueIndex = last;
        SetActive(rightArrow, false);
        SetActive(leftArrow, true);
    }
    PopulateLeagueUI();
}

void ModeSelectPVEController::PopulateLeagueUI() {
    // Both slot sets are emptied, since the league shown before may have used the other layout and
    // its tiles would otherwise stay on screen.
    for (auto* parents : {&raceTileParents, &raceTileParents2Tile}) {
        for (const auto& slot : *parents) {
            if (!slot) {
                continue;
            }
            ScenicExtensions::DestroyAllChildren(slot.Get());
        }
    }
    raceTiles_.clear();
    LeagueData* league = CurrentLeague();
    if (!league) {
        if (leagueTitle) {
            leagueTitle->SetText("");
        }
        SetActive(lockedOverlay, false);
        SetActive(completedMark, false);
        return;
    }
    Engine::Journey::Log("campaign league " + league->ID());
    if (leagueTitle) {
        leagueTitle->SetText(league->Name());
    }
    if (league->LeagueArt && leagueImage) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(*league->LeagueArt,
                                                                                 leagueImage.Get());
    }

    const int owned = OwnedGroupCount();
    // With 7 groups owned and 10 required the league is locked and the text reads 7/10. A
    // requirement of 0 never locks.
    const bool locked = owned < league->RosterSizeRequirement;
    SetActive(lockedOverlay, locked);
    if (locked) {
        if (rosterText) {
            rosterText->SetText(std::to_string(owned) + "/" + std::to_string(league->RosterSizeRequirement));
        }
        if (unlockCupTween) {
            unlockCupTween->ResetToBeginning();
        }
        if (leagueImage) {
            leagueImage->SetColor(Engine::Color(0.5f, 0.5f, 0.5f));
        }
    } else {
        // One image serves all leagues, so the grey tint left by a locked league has to be taken
        // off again here.
        if (leagueImage) {
            leagueImage->SetColor(Engine::Color(1, 1, 1));
        }
        // Only the latest furthest league id is stored, and it is written before the animation
        // plays, so later fills of the same league do not repeat it. The id is stored even for a
        // league without a roster requirement; just the animation is left out.
        if (league->ID() == furthestLeagueID &&
            Engine::SettingsStore::GetString(kFurthestLeagueKey) != league->ID()) {
            Engine::SettingsStore::SetString(kFurthestLeagueKey, league->ID());
            Engine::SettingsStore::Save();
            if (league->RosterSizeRequirement > 0 && unlockCupTween) {
                unlockCupTween->Play();
            }
        }
    }

    const int difficulty = ModeSelectPVEController::BookDifficulty(league);
    const std::vector<QuestData*>& quests = QuestsOf(league, difficulty);
    bool complete = true;
    for (const QuestData* quest : quests) {
        if (!QuestCompleted(quest)) {
            complete = false;
            break;
        }
    }
    // The flag starts true and stays so when there are no quests to check, hence the extra test
    // that keeps an empty league from being marked completed.
    SetActive(completedMark, complete && !quests.empty());
    PopulateAwardTokens(league, difficulty);

    const bool twoQuests = quests.size() == 2;
    const auto& slots = twoQuests ? raceTileParents2Tile : raceTileParents;
    for (const auto& go : generalDecorations) {
        SetActive(go, !twoQuests);
    }
    for (const auto& go : twoQuestDecorations) {
        SetActive(go, twoQuests);
    }
    if (quests.size() > slots.size()) {
        Engine::Debug::LogError("DATA ERROR: league " + league->ID() + " has " +
                                std::to_string(quests.size()) + " quests for " +
                                std::to_string(slots.size()) + " race tile slots; the rest stay out");
    }
    QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress();
    // Choosing between the member and a new function object yields a temporary, so this is a copy
    // of MakeRaceTile that the reference keeps alive until the method ends. Replacing MakeRaceTile
    // while tiles are being made does not affect this fill.
    const RaceTileMaker& make = MakeRaceTile ? MakeRaceTile : RaceTileMaker(&DefaultRaceTile);
    for (std::size_t i = 0; i < quests.size() && i < slots.size(); ++i) {
        QuestData* quest = quests[i];
        // Serves the journey log only; -1 is what gets logged when there is no player progress.
        int stars = -1;
        if (progress) {
            progress->GetQuestStarCount(difficulty, quest, stars);
        }
        Engine::Journey::Log("race tile " + quest->ID() + " stars " + std::to_string(stars));
        // A missing slot drops its quest and does not shift the later ones, so quest i still
        // belongs to slot i.
        if (!slots[i]) {
            continue;
        }
        Engine::GameObject* tile = make(slots[i].Get(), quest, locked);
        // The maker may return null. Together with missing slots this means raceTiles_ can be
        // shorter than the quest list, so its index is not a reliable quest index.
        if (tile) {
            tile->SetActive(true);
            raceTiles_.emplace_back(tile);
        }
    }
}

Engine::GameObject* ModeSelectPVEController::DefaultRaceTile(Engine::Transform* slot, QuestData* quest,
                                                             bool locked) {
    // The hooks are installed before the test, since an empty hook would otherwise just mean
    // installation had not happened yet. If the hook is still empty, the slot gets no tile.
    CampaignFeatureHooks::EnsureInstalled();
    return CampaignFeatureHooks::defaultRaceTile ? CampaignFeatureHooks::defaultRaceTile(slot, quest, locked) : nullptr;
}

void ModeSelectPVEController::PushPVEModes(LeagueData* focusLeague) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The value goes in as a non-const LeagueData pointer because FocusLeagueOf asks for exactly
    // that type. A null league is added as well and leads to the search for the first league with
    // an unfinished quest.
    info->Add("focusLeague", focusLeague);
    UIManager::Instance()->QueuePush(kShortName, std::move(info));
}

// Does nothing for a null quest or without the UI manager, so the active quest changes only when
// the pre-race step can follow. It is set before the hook is called, so the hook already finds it
// in place.
void ModeSelectPVEController::OpenPreRace(QuestData* quest) {
    if (!quest || !UIManager::HasInstance()) {
        return;
    }
    // The race that the pre-race screen starts is the match context's active quest.
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->StateData.SetActiveQuest(quest, quest->League());
    }
    CampaignFeatureHooks::EnsureInstalled();
    if (CampaignFeatureHooks::openPreRace) {
        CampaignFeatureHooks::openPreRace(quest);
    }
}

void ModeSelectPVEController::ProceedToCylinderMap(LeagueData* league, MenuType, int, bool) {
    if (league && UIManager::HasInstance()) {
        if (auto* screen = UIManager::Instance()->TryGetScreen<ModeSelectPVEController>()) {
            screen->SetFocusLeague(league);
        }
    }
    Engine::Debug::LogError("VRN : MapCylinderController is removed. Need to refactor");
}
