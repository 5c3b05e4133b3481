/*
 * Draws the feud leaderboard from the feuds and lists the feud manager holds, and fills the tiles
 * for prizes and factions. A push runs Populate, which resets the tab and starts the countdown;
 * later draws come from regained focus, a tab switch or the countdown noticing a changed manager
 * state, and all meet in PopulateMainFinish. It picks the list by tabState and hands cells to the
 * one scroller, whose callbacks fill the tiles. Two flags link these paths: mIntroFlag asks the
 * next draw for the show tween, and warAnimQueued_ holds back a second push of the end sequence.
 */
#include "factions/feud/FactionFeudLeaderboardController.h"

#include "factions/feud/FactionFeudController.h"

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "ui/tweens/UITweenController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/feud/FactionFeudWarAnimsScript.h"
#include "factions/feud/WarGamesTileScript.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/redirects/Redirect.h"
#include "session/PlayerInfoScript.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

using State = FactionFeudManager::State;

FactionFeudManager& Feud() {
    return FactionFeudManager::Instance();
}

std::string Loc(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Does nothing for a missing image, an empty path or before the resource manager exists, so
// callers may pass a path they have not checked. The image then keeps what it shows.
void LoadArt(const Engine::Ref<Engine::Image>& image, const std::string& path) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false, true,
                                                                              {}, 0.25f);
    }
}

// The name of the texture an image shows now; empty without one.
std::string TextureName(const Engine::Ref<Engine::Image>& image) {
    return image && image->sprite() ? image->sprite()->name : std::string();
}

// Called on push and again on focus, so that the map comes back after a covering screen has set
// another background.
void ShowFeudMap() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("UI/Backgrounds/BG_FeudMap");
    }
}

} // namespace

// ---- tiles -------------------------------------------------------------------------------------

void FactionFeudLeaderboardTrophyTileScript::Populate(const std::string& trophyName, std::vector<RewardPtr> rewards,
                                                      bool isMyRank) {
    // Only marks the tile for filling: the item tiles are made in Update. A second call before
    // that replaces the rewards and restarts the wait, so only the last fill is built.
    UIUtils::SetShown(TrophyHeader, !trophyName.empty());
    UIUtils::SetText(val_trophyName, trophyName);
    UIUtils::SetShown(MyFactionFlagRoot, isMyRank);
    if (PrizeGridRoot) {
        for (Engine::Transform* child : PrizeGridRoot->transform()->children()) {
            // Inactive children are left in place; only the active ones, as PopulateTiles makes
            // them, are removed.
            if (child->gameObject()->activeSelf()) {
                Engine::Object::Destroy(child->gameObject());
            }
        }
    }
    rewardArray = std::move(rewards);
    populateWaitTicks = 0;
    isPopulating = true;
}

void FactionFeudLeaderboardTrophyTileScript::Update() {
    if (!isPopulating) {
        return;
    }
    // The first Update after a fill raises the counter from 0 to 1 and leaves; the second finds 1
    // and builds the tiles. Building at once would put new tiles beside those still being
    // destroyed.
    if (populateWaitTicks < 1) {
        ++populateWaitTicks;
        return;
    }
    PopulateTiles();
    isPopulating = false;
}

void FactionFeudLeaderboardTrophyTileScript::PopulateTiles() {
    if (rewardArray.empty() || !PrizeGridRoot) {
        return;
    }
    for (const RewardPtr& reward : rewardArray) {
        // An empty slot stays an empty place in the row.
        ItemTileScript* tile = ItemTileScript::CreateItemTile(PrizeGridRoot->transform());
        if (!tile) {
            continue;
        }
        tile->gameObject()->SetActive(true);
        // Each tile gets its own routine, which holds the reward by shared pointer, so a later
        // Populate can replace rewardArray while a tile is still waiting for its script.
        StartRoutine(PopulatePrizeTile(Engine::Ref<Engine::GameObject>(tile->gameObject()), reward));
    }
}

Engine::Routine FactionFeudLeaderboardTrophyTileScript::PopulatePrizeTile(Engine::Ref<Engine::GameObject> tile,
                                                                          RewardPtr reward) {
    // The tile may be destroyed during the wait, for example by a new fill. The reference is
    // tested each frame, so the loop ends then and the check below leaves the routine.
    while (tile && !tile->GetComponent<ItemTileScript>()) {
        co_await Engine::NextFrame{};
    }
    if (!tile) {
        co_return;
    }
    if (reward) {
        // A given count is always shown, so a single prize passes none and its count stays hidden.
        const int count = reward->GetItemCount();
        tile->GetComponent<ItemTileScript>()->Populate(reward, ItemNumberOrientation::Below,
                                                       count > 1 ? count : -1);
    }
    // The scale is set for a null reward too, so an empty slot takes the same room in the row as a
    // filled one.
    tile->transform()->SetLocalScale({0.666f, 0.666f, 1.0f});
}

// A null reward leaves the image and amount of the previous fill as they are. An amount of 3 shows
// as "x3", while 1 gives an empty text.
void FactionFeudLeaderboardPrizeTileScript::Populate(const std::shared_ptr<RewardEntry>& reward) {
    if (!reward) {
        return;
    }
    if (prizeImage) {
        reward->LoadItemTextureToImage(prizeImage.Get(), nullptr);
    }
    UIUtils::SetText(val_prizeAmt, AmountText(reward->GetItemCount()));
}

void FactionFeudLeaderboardFactionTileScript::Populate(const FactionFeudLeaderboardTierInfo* info) {
    if (!info) {
        return;
    }
    UIUtils::SetText(val_factionName, info->factionName);
    // Shown as present over total: 12 members of 50 read "12/50".
    UIUtils::SetText(val_memberCount, std::to_string(info->memberCount) + "/" + std::to_string(info->memberCountTotal));
    UIUtils::SetText(val_rank, std::to_string(info->factionRank));
    UIUtils::SetText(val_level, std::to_string(info->factionLevel));
    UIUtils::SetText(val_warScore, std::to_string(info->factionWarScore));
}

// Sets the name and member count only; the total, rank, level and score keep the values they had.
void FactionFeudLeaderboardTierInfo::Populate() {
    factionName = "FACTION NAME";
    memberCount = Engine::Random::Range(1, 6);
}

// ---- screen ------------------------------------------------------------------------------------

FactionFeudData* FactionFeudLeaderboardController::ShownFeud() {
    FactionFeudManager& feud = Feud();
    return feud.curFactionFeud ? feud.curFactionFeud.get() : feud.prevFactionFeud.get();
}

// Compares only the ends, so that a path with folders matches a bare texture name. For
// "UI/Art/Cup" and "Cup" n is 3, both ends read "Cup" and the result is false. The price is that
// "GoldCup" and "Cup" also count as the same, and that an empty name gives n = 0 and differs from
// nothing.
bool FactionFeudLeaderboardController::CheckIfTextureNamesDifferent(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    return a.compare(a.size() - n, n, b, b.size() - n, n) != 0;
}

std::string FactionFeudLeaderboardController::FirstPlaceTrophyPath() {
    FactionFeudManager& feud = Feud();
    return FirstPlaceTrophyPath(feud.curFactionFeud.get(), feud.prevFactionFeud.get());
}

std::string FactionFeudLeaderboardController::FirstPlaceTrophyPath(const FactionFeudData* current,
                                                                   const FactionFeudData* previous) {
    // The generic trophy is the starting value, and it stays if any later step fails: no data
    // manager, no row, a row without tiers, an unknown trophy or one without art.
    std::string path = ODLMiscDataManager::GetODLPath("GenericFactionFeudTrophy");
    if (!FactionFeudLeaderboardDataManager::HasInstance()) {
        return path;
    }
    const FactionFeudLeaderboardData* row =
        FactionFeudLeaderboardDataManager::Instance().GetShownFeudRow(current, previous);
    // The first tier in the row's own order is taken as first place; its minimum rank is not
    // looked at.
    if (row && !row->tiers.empty() && FactionFeudTrophyDataManager::HasInstance()) {
        if (const auto* trophy = FactionFeudTrophyDataManager::Instance().GetData(row->tiers.front().trophyReward, true)) {
            if (!trophy->trophyArt.empty()) {
                path = trophy->trophyArt;
            }
        }
    }
    return path;
}

// The two row templates are models for the scroller, so they are hidden before the first draw and
// do not show as rows themselves.
void FactionFeudLeaderboardController::Setup() {
    UIUtils::SetShown(FactionTileTemplate, false);
    UIUtils::SetShown(MemberTileTemplate, false);
}

Engine::Routine FactionFeudLeaderboardController::PushRoutine(InfoPtr) {
    ShowFeudMap();
    Populate();
    co_await Engine::NextFrame{};
}

Engine::Routine FactionFeudLeaderboardController::PopRoutine() {
    StopTimer();
    co_await Engine::NextFrame{};
}

void FactionFeudLeaderboardController::OnFocus() {
    ShowFeudMap();
    UIScreen::OnFocus();
    // Both flags are cleared before the redraw. A left-over mIntroFlag would play the show tween
    // on a plain return, and a left-over warAnimQueued_ would keep CheckEndOfFeud from queueing an
    // unseen sequence.
    mIntroFlag = false;
    warAnimQueued_ = false;
    RedrawFactionFeudData();
    PreventTweens = false;
}

void FactionFeudLeaderboardController::RedrawFactionFeudData() {
    // A covered screen is not redrawn. lastKnownState is left as it was in that case, so the
    // countdown still sees a difference and tries again each second until the screen is on top.
    if (!UIManager::HasInstance() || UIManager::Instance()->TopScreen() != this) {
        return;
    }
    lastKnownState = Feud().curState;
    PopulateMainFinish();
}

void FactionFeudLeaderboardController::Populate() {
    // Empties the labels first, so that no text from the last visit or from the layout shows where
    // the draw below sets nothing.
    for (auto* text : {&val_FeudTitle, &val_TimerInfo, &val_Timer, &val_CenterDisplay}) {
        UIUtils::SetText(*text, std::string());
    }
    lastKnownState = Feud().curState;
    UIUtils::SetShown(button_prizes, ShownFeud() != nullptr);
    StartTimer();
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    // A faction object alone is not enough: without a real name the player counts as having no
    // faction and gets the other panel.
    const bool inFaction = faction && faction->hasRealAllianceName();
    UIUtils::SetShown(InFactionObject, inFaction);
    UIUtils::SetShown(NotInFactionObject, !inFaction);
    // Each push starts on the top factions, whatever tab was open last. Both values must be set
    // before the draw, which reads them.
    tabState = TabState::TOP_100;
    mIntroFlag = false;
    PopulateMainFinish();
}

void FactionFeudLeaderboardController::PopulateMain(bool playIntro) {
    mIntroFlag = playIntro;
    PopulateMainFinish();
}

void FactionFeudLeaderboardController::PopulateMainFinish() {
    FactionFeudManager& feud = Feud();
    lastKnownState = feud.curState;
    // Reads and clears the flag in one step, so one request plays the tween once and a later
    // redraw by the countdown stays still.
    const bool playIntro = std::exchange(mIntroFlag, false);
    UIUtils::SetText(val_CenterDisplay, std::string());
    if (tabState == TabState::FACTION_MEMBERS) {
        PopulateMemberEntryList();
    } else {
        PopulateFactionEntryList();
    }
    feudColorize();
    FactionFeudData* shown = ShownFeud();
    UIUtils::SetShown(button_prizes, shown != nullptr);
    if (Background1ODL) {
        const std::string art = feud.HeaderArt();
        // Loads only when the art differs from what is shown, since this runs on every redraw and
        // a reload would fade the same picture in again.
        if (!art.empty() && CheckIfTextureNamesDifferent(TextureName(Background1ODL), art)) {
            LoadArt(Background1ODL, art);
        }
        Background1ODL->gameObject()->SetActive(true);
    }
    const std::string trophy = FirstPlaceTrophyPath();
    UIUtils::SetText(val_TrophyPath, trophy);
    // Unlike the background, the trophy is compared only once its image has a sprite; without one
    // nothing is loaded here. The path itself is in val_TrophyPath either way.
    if (Trophy0ODL && !trophy.empty() && Trophy0ODL->sprite() &&
        CheckIfTextureNamesDifferent(TextureName(Trophy0ODL), trophy)) {
        LoadArt(Trophy0ODL, trophy);
    }
    UIUtils::SetText(val_FeudTitle, shown ? OrvCore::OrvLocalization::Get(shown->Name()) : Loc("!!FF_LEADERBOARD_PREVIOUS"));
    // Runs after the draw, so the board is already filled beneath the sequence it may queue.
    CheckEndOfFeud();
    if (playIntro && ShowMiddleTween) {
        ShowMiddleTween->Play();
    }
}

// Goes on only when no feud is active, the leaderboard has arrived, a feud is known and the
// faction has a rank in it; -1 means it has none. As each draw calls this, a list that arrives
// late is caught by the next redraw.
void FactionFeudLeaderboardController::CheckEndOfFeud() {
    FactionFeudManager& feud = Feud();
    FactionFeudData* shown = ShownFeud();
    if (feud.curState != State::Inactive || !feud.hasFactionLeaderBoard || !shown) {
        return;
    }
    const int rank = feud.GetMyFactionRank();
    if (rank == -1) {
        return;
    }
    // Where the faction finished, said once while the screen shows that feud.
    if (toldEnded_ != shown->ID()) {
        toldEnded_ = shown->ID();
        Engine::Journey::Log("feud ended " + shown->ID() + " rank " + std::to_string(rank));
    }
    // Seen is recorded by feud ID, so a new feud gets its own sequence even if the last one was
    // watched.
    hadWarAnimBeenShown_EndFeud = feud.HasSeenFeudEndAnim(shown->ID());
    if (hadWarAnimBeenShown_EndFeud || warAnimQueued_ || !UIManager::HasInstance()) {
        return;
    }
    // Set before the push because the push is only queued: another draw may come before the
    // sequence opens and marks itself seen.
    warAnimQueued_ = true;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionFeudWarAnimsScript::infoWarAnimMode, int(FactionFeudWarAnimsScript::WarAnimModes::END_OF_FEUD));
    info->Add(FactionFeudWarAnimsScript::infoFeudID, shown->ID());
    UIManager::Instance()->QueuePush(kWarAnims, std::move(info));
}

void FactionFeudLeaderboardController::PopulateFactionEntryList() {
    FactionFeudManager& feud = Feud();
    UIUtils::SetText(val_CenterDisplay, std::string());
    if (!feud.hasFactionLeaderBoard) {
        UIUtils::SetText(val_CenterDisplay, Loc("!!FF_LEADERBOARD_NO_DATA"));
        return;
    }
    myRank = feud.GetMyFactionRank();
    // The smaller of the two is used: 250 factions give 100 rows, 7 give 7.
    const int count = std::min<int>(int(feud.curFactionFeudLeaderBoard.size()), kMaxFactionRows);
    // No return here, unlike above: the empty list must still reach FillList, or the rows of the
    // last draw would stay under the message.
    if (count < 1) {
        UIUtils::SetText(val_CenterDisplay, Loc("!!FF_LEADERBOARD_NO_FACTIONS"));
    }
    mEntryFactionCellList.clear();
    for (int i = 0; i < count; ++i) {
        FactionFeudLeaderboardEntryData& entry = feud.curFactionFeudLeaderBoard[std::size_t(i)];
        // Entry is a reference into the manager's list, and the cell copies it on the next line.
        // The rank must be written first, or the cell would hold the old one.
        entry.playerRank = myRank;
        auto cell = std::make_shared<FactionFeudLeaderboardFactionTileCell>(entry);
        // The scroller calls this when it fills a row, possibly long after this method has
        // returned. It captures the screen, not the loop's entry or index, which are gone by then.
        cell->DataPopulateCallback = [this](ScrollerTileCellView*, ScrollerDataBase* record, Engine::GameObject* go) {
            auto* data = dynamic_cast<FactionFeudLeaderboardFactionTileCell*>(record);
            auto* tile = go ? go->GetComponentInChildren<FactionFeudFactionTileScript>(true) : nullptr;
            if (!data || !tile) {
                return;
            }
            // The row's place is found by looking for the cell itself in the current list. A cell
            // from an earlier fill is no longer there, so it leaves the tile alone instead of
            // writing old data.
            for (std::size_t at = 0; at < mEntryFactionCellList.size(); ++at) {
                if (mEntryFactionCellList[at].get() == data) {
                    tile->PopulateLeaderboard(data->FF_Entry, int(at));
                }
            }
        };
        mEntryFactionCellList.push_back(std::move(cell));
    }
    FillList(FactionTileTemplate.Get(),
             ScrollerController::Records(mEntryFactionCellList.begin(), mEntryFactionCellList.end()));
    Engine::Journey::Log("feud leaderboard factions rows " + std::to_string(count) + " myrank " + std::to_string(myRank));
}

void FactionFeudLeaderboardController::PopulateMemberEntryList() {
    FactionFeudManager& feud = Feud();
    UIUtils::SetText(val_CenterDisplay, std::string());
    if (!feud.hasFactionLeaderBoard) {
        UIUtils::SetText(val_CenterDisplay, Loc("!!FF_LEADERBOARD_NO_DATA"));
        return;
    }
    mEntryMemberCellList.clear();
    const int rank = feud.GetMyFactionRank();
    // Without a rank in the feud the members are skipped even if the manager holds some. The list
    // stays empty, which brings up the message below and clears the scroller.
    if (rank >= 1) {
        for (const auto& entry : feud.curFactionFeudMemberLeaderBoard) {
            auto cell = std::make_shared<FactionFeudLeaderboardMemberTileCell>(entry);
            cell->DataPopulateCallback = [this](ScrollerTileCellView*, ScrollerDataBase* record, Engine::GameObject* go) {
                auto* data = dynamic_cast<FactionFeudLeaderboardMemberTileCell*>(record);
                auto* tile = go ? go->GetComponentInChildren<FactionFeudMemberTileScript>(true) : nullptr;
                if (!data || !tile) {
                    return;
                }
                for (std::size_t at = 0; at < mEntryMemberCellList.size(); ++at) {
                    if (mEntryMemberCellList[at].get() == data) {
                        tile->PopulateLeaderboard(data->FF_Entry, int(at));
                    }
                }
            };
            mEntryMemberCellList.push_back(std::move(cell));
        }
    }
    if (mEntryMemberCellList.empty()) {
        UIUtils::SetText(val_CenterDisplay, Loc("!!FF_LEADERBOARD_NO_MEMBERS"));
    }
    FillList(MemberTileTemplate.Get(),
             ScrollerController::Records(mEntryMemberCellList.begin(), mEntryMemberCellList.end()));
    Engine::Journey::Log("feud leaderboard members rows " + std::to_string(mEntryMemberCellList.size()) + " myrank " +
                         std::to_string(rank));
}

void FactionFeudLeaderboardController::FillList(Engine::GameObject* rowTemplate,
                                                ScrollerController::Records records) {
    if (!FactionScroller) {
        return;
    }
    // The template is set before the records because both tabs share this scroller. A cell's
    // callback looks for its own tile script in the row and fills nothing if the row was made from
    // a template without it.
    FactionScroller->SetCellViewPrefab(rowTemplate);
    FactionScroller->SetData(std::move(records));
    FactionScroller->Reset();
}

void FactionFeudLeaderboardController::OnClickTabTop100() {
    SwitchTab(TabState::TOP_100);
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

void FactionFeudLeaderboardController::OnClickTabFactionMembers() {
    SwitchTab(TabState::FACTION_MEMBERS);
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

void FactionFeudLeaderboardController::SwitchTab(TabState tab) {
    // A click on the open tab changes nothing, so the panel does not hide and refill; the caller
    // still plays its sound.
    if (tab == tabState) {
        return;
    }
    // Set before the hide begins, so a redraw during the tween already fills the new tab.
    tabState = tab;
    if (!HideMiddleTween) {
        HideMiddleComplete();
        return;
    }
    // The middle hides, is refilled for the new tab and shows again.
    Engine::Ref<FactionFeudLeaderboardController> self(this);
    HideMiddleTween->PlayWithCallback(
        [self] {
            if (self) {
                self->HideMiddleComplete();
            }
        },
        true);
}

void FactionFeudLeaderboardController::feudColorize() {
    FactionFeudController::FeudColorizeGroups(ShownFeud(), ColorizePrimary1, ColorizePrimary2, ColorizeSecondary1,
                                              ColorizeSecondary2);
}

void FactionFeudLeaderboardController::HideMiddleComplete() {
    // Asks the draw on the next line for the show tween; without it the middle panel would stay
    // hidden after the switch.
    mIntroFlag = true;
    PopulateMainFinish();
}

void FactionFeudLeaderboardController::OnClickPrizes() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kPrizePopup, std::make_shared<UIScreen::ScreenInfo>());
    }
}

void FactionFeudLeaderboardController::OnClickHelp() {
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", 13);
        UIManager::Instance()->QueuePush("frontEnd_factionfeud_modals", std::move(info));
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound2);
}

void FactionFeudLeaderboardController::OnClickJoinFaction() {
    std::make_shared<RedirectToAlliance>()->Go(nullptr);
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

// ---- countdown ---------------------------------------------------------------------------------

void FactionFeudLeaderboardController::StartTimer() {
    // Stops the running loop first, so a repeated Populate does not leave two loops writing the
    // same labels.
    StopTimer();
    timerCo_ = StartRoutine(UpdateTimerCo());
}

void FactionFeudLeaderboardController::StopTimer() {
    StopRoutine(timerCo_);
    timerCo_ = {};
}

// Fetches the feud each second, so a feud that the manager swaps in is counted without a restart.
// With no feud it writes the ended text and finishes; the next Populate starts it again.
Engine::Routine FactionFeudLeaderboardController::UpdateTimerCo() {
    while (true) {
        FactionFeudData* shown = ShownFeud();
        if (!shown) {
            UIUtils::SetText(val_TimerInfo, std::string());
            UIUtils::SetText(val_Timer, Loc("!!ENDED"));
            co_return;
        }
        const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
        const double tillStart = (shown->startTime - now).TotalSeconds();
        const double tillEnd = (shown->endTime - now).TotalSeconds();
        // The start is tested first, since before it the end lies ahead too. With the start 90.7
        // seconds away the text is built from 90; once that reaches zero or below, the end is
        // counted.
        if (tillStart > 0) {
            UIUtils::SetText(val_TimerInfo, Loc("!!STARTS_IN"));
            UIUtils::SetText(val_Timer, PlayerInfoScript::BuildSeasonDaysString(int(tillStart)));
        } else if (tillEnd > 0) {
            UIUtils::SetText(val_TimerInfo, Loc("!!ENDS"));
            UIUtils::SetText(val_Timer, PlayerInfoScript::BuildSeasonDaysString(int(tillEnd)));
        } else {
            UIUtils::SetText(val_TimerInfo, std::string());
            UIUtils::SetText(val_Timer, Loc("!!ENDED"));
        }
        // This is how an open screen learns of a new manager state: nothing else here watches for
        // one, so the change shows up to about a second late.
        if (Feud().curState != lastKnownState) {
            RedrawFactionFeudData();
        }
        co_await Engine::WaitForSeconds(1.0f);
    }
}
