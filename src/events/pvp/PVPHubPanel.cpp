// The PVP hub screen and the parts it shares with the other PVP screens: the league tile, the
// board and battle-log lists and their rows.
#include <algorithm>
#include <limits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/RPSDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/RJUtils.h"
#include "core/ScenicExtensions.h"
#include "core/OrvLogger.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/EventsFeatureHooks.h"
#include "events/pvp/PVPBoards.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPRequests.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "navigation/loading/SlideShowController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/pvp/QFBattleLog.h"
#include "session/tiles/ItemTileScript.h"
#include "social/mail/MailManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::OrvLocalization;
using PVPRequests::Blocking;
using PVPRequests::Bus;
using PVPRequests::LiveSession;
using PVPRequests::Refused;

// A label left unset is skipped, so callers in this file pass their labels without checking them
// first.
void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// A picture fetched on demand into the image, faded in; nothing without a path or an image (a
// league row without its picture names only the folder).
void LoadArt(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    // The empty test has to come first, because back() on an empty string is undefined. A path
    // such as "leagues/" ends in a slash and loads nothing, leaving the image as it was.
    if (!path.empty() && path.back() != '/' && image) {
        if (auto* resources = OrvCore::OrvResourceManager::Instance()) {
            resources->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false, true, {}, 0.25f);
        }
    }
}

// The league's frames take its colour halfway to black.
void TintFrames(const std::vector<Engine::Ref<Engine::Image>>& frames, Engine::Color color) {
    // Halfway to black halves the colour channels: white (1, 1, 1), the colour a tile without a
    // league gets, tints the frames mid-grey (0.5, 0.5, 0.5).
    const Engine::Color tint = Engine::Color::Lerp(color, Engine::Color::black(), 0.5f);
    for (const auto& image : frames) {
        if (image) {
            image->SetColor(tint);
        }
    }
}

// Opens the race against the opponent in the PVP mode of the pre-race screen.
void OpenPreRace(const std::shared_ptr<QFOpponentData>& opponent) {
    // The opponent and the mode are stored before the screen is pushed, so they are in place when
    // it opens. The opponent may be null, as OnClickDefensiveSS passes whatever is selected, and a
    // null clears the one stored before.
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->StateData.PVPOpponent = opponent;
        PlayerInfoScript::Instance()->StateData.matchMode = MatchMode::PVP;
    }
    // The hook is tested only after the install call. If it is still unset, no screen opens,
    // though the state above has already been written.
    EventsFeatureHooks::EnsureInstalled();
    if (UIManager::HasInstance() && EventsFeatureHooks::pushPreRace) {
        EventsFeatureHooks::pushPreRace(MatchMode::PVP);
    }
}

} // namespace

// ---- the league tile ---------------------------------------------------------------------------------

int PVPLeagueTileScript::LeagueNumberOf(const std::string& leagueId) {
    // The answer falls back to 1 in three cases: no active tournament, a tournament without a
    // leaderboard reward, and a league that reward does not list.
    const auto& tournament = PVPHubController::Instance().ActiveTournament;
    if (!tournament || !tournament->LeaderboardReward) {
        return 1;
    }
    return tournament->LeaderboardReward->PositionOfLeague(leagueId).value_or(1);
}

// league may be null; the name is then blank and the frames take the tint of white. isPlayerTile
// chooses what FameRange shows: the player's own rank points, or the range of the league. The
// league number is read from the player's record, not from league, and keeps its old text while
// there is no record or no active tournament.
void PVPLeagueTileScript::Populate(const PVPLeaderboardData* league, bool isPlayerTile) {
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    if (record && PVPHubController::Instance().ActiveTournament) {
        SetText(LeagueNumber,
                OrvLocalization::Get("!!LEAGUE") + " " + std::to_string(LeagueNumberOf(record->leagueID)));
    }
    SetText(LeagueName, league ? OrvLocalization::Get(league->LeagueName) : std::string());
    // Without a league no picture is requested, so the images of an earlier fill stay.
    if (league) {
        LoadArt(league->IconTexture, LeagueIcon);
        LoadArt(league->GemTexture, LeagueNameBG);
    }
    if (isPlayerTile) {
        SetText(FameRange, std::to_string(record ? record->rankpoint : 0));
    } else {
        SetText(FameRange, league ? league->RangeText() : std::string());
    }
    // The colour is kept in a member because PopulateRewards tints the same frames again and is
    // not given the league.
    mLeagueColor = league ? league->GemColor : Engine::Color::white();
    TintFrames(ColorTintList, mLeagueColor);
}

// Fills the holders in AwardParents from left to right, pairing prize i with holder i. With 3
// holders, 5 prizes show the first 3, and 2 prizes leave the third holder hidden. An empty list
// hides them all, which is how UpdateLeaderboardPrizes shows a league that wins nothing.
void PVPLeagueTileScript::PopulateRewards(const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    TintFrames(ColorTintList, mLeagueColor);
    if (!AwardPrefab) {
        return;
    }
    const std::size_t shown = std::min(rewards.size(), AwardParents.size());
    // Sized by the holders rather than the prizes, so tile i belongs to holder i across fills.
    // Resizing keeps the tiles already made and adds empty references for the rest.
    mAwardInstances.resize(AwardParents.size());
    for (std::size_t i = 0; i < AwardParents.size(); ++i) {
        // A holder without a prize is hidden, so it never shows an earlier fill's prize.
        UIUtils::SetShown(AwardParents[i], i < shown && rewards[i]);
        // A tile made earlier for this holder is not destroyed here. It stays under the hidden
        // holder, and a later fill with a prize at this index uses it again.
        if (i >= shown || !AwardParents[i] || !rewards[i]) {
            continue;
        }
        // The tile is instantiated on the first prize this holder receives and fitted to the
        // holder once; later fills only populate it again.
        if (!mAwardInstances[i]) {
            Engine::GameObject* made = Engine::Instantiate(AwardPrefab.Get(), AwardParents[i]->transform());
            mAwardInstances[i].Reset(made ? made->GetComponent<ItemTileScript>() : nullptr);
            if (mAwardInstances[i]) {
                mAwardInstances[i]->FitToParent();
            }
        }
        if (mAwardInstances[i]) {
            mAwardInstances[i]->Populate(rewards[i], ItemNumberOrientation::RewardFrame);
        }
    }
}

void PVPLeagueTileScript::LeaderboardButtonSetVisible(bool visible) {
    UIUtils::SetShown(LeaderboardButton, visible);
}

void PVPLeagueTileScript::PrizesButtonSetEnabled(bool enabled) {
    if (PrizesButton) {
        PrizesButton->SetInteractable(enabled);
    }
}

// left names the side the tile comes in from. The flag makes a repeated call harmless, since the
// tween would otherwise restart on a tile already in place. The flag changes even when the tween
// is unset, so Show and Hide stay paired.
void PVPLeagueTileScript::Show(bool left) {
    if (mIsShown) {
        return;
    }
    mIsShown = true;
    if (const auto& tween = left ? EnterFromLeftTween : EnterFromRightTween) {
        tween->Play();
    }
}

// Here left names the side the tile goes out to. DoLeagueChange calls this before Show, because
// Show does nothing while the tile still counts as shown.
void PVPLeagueTileScript::Hide(bool left) {
    if (!mIsShown) {
        return;
    }
    mIsShown = false;
    if (const auto& tween = left ? ExitLeftTween : ExitRightTween) {
        tween->Play();
    }
}

// Puts the tile at the start of an entry tween without playing an exit. One entry tween is enough
// for that: the left one if it is set, otherwise the right one. Clearing the flag lets the next
// Show play.
void PVPLeagueTileScript::ResetToHidden() {
    if (const auto& tween = EnterFromLeftTween ? EnterFromLeftTween : EnterFromRightTween) {
        tween->ResetToBeginning();
    }
    mIsShown = false;
}

void PVPLeagueTileScript::Awake() {
    // The tile's prizes are the game's item tiles, registered once at start.
    if (!AwardPrefab && Engine::Resources::HasTemplate(ItemTileScript::kTemplatePath)) {
        AwardPrefab.Reset(Engine::Resources::Load(ItemTileScript::kTemplatePath));
    }
}

void PVPLeagueTileScript::OnClickLeaderboard() {
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    if (UIManager::HasInstance()) {
        if (auto* hub = UIManager::Instance()->TryGetScreen<PVPHubPanel>()) {
            // Set before the controller is called, so the flag is already right if that call takes
            // the focus from the hub. PVPHubPanel::OnFocus puts the default back when the player
            // returns.
            hub->hideOnFocusLost = true;
        }
    }
    PVPHubController::Instance().OnClickLeaderboard(false);
}

void PVPLeagueTileScript::OnClickPrizes() {
    PVPHubController::Instance().OnClickLeaderboardReward(false);
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

// ---- battle-log rows and lists ------------------------------------------------------------------------

std::string PVPBattleLogTileScript::DeltaText(int delta) {
    // Only gains need a sign added, as to_string already writes the minus: 12 gives "+12", 0 gives
    // "0" and -7 gives "-7".
    return delta >= 1 ? "+" + std::to_string(delta) : std::to_string(delta);
}

// The row is stored before the null test, so a tile given null drops its former row and
// OnClickRevenge then does nothing, while the labels keep their old text.
void PVPBattleLogTileScript::Populate(std::shared_ptr<QFBattleLogEntry> entry) {
    Entry = std::move(entry);
    if (!Entry) {
        return;
    }
    // A row dated far off (an unset time) reads as the longest age rather than overflowing.
    const double age = std::min(std::fabs((OrvCore::RJUtils::ServerTimeUtc() - Entry->battleTime).TotalSeconds()),
                                double(std::numeric_limits<int>::max()));
    // The cap above keeps this cast within the range of int. Because the age is an absolute value,
    // a battle time 30 seconds ahead of the server clock reads as 30 seconds ago.
    SetText(BattleDayTime,
            PlayerInfoScript::BuildSeasonDaysString(int(age)) + " " + OrvLocalization::Get("!!AGO"));
    UIUtils::SetShown(WinGroup, Entry->win);
    UIUtils::SetShown(LoseGroup, !Entry->win);
    SetText(WinLossText, OrvLocalization::Get(Entry->win ? "!!ENDMATCH_VICTORY" : "!!ENDMATCH_DEFEAT"));
    const auto& opponent = Entry->opponent;
    SetText(PlayerName, opponent ? opponent->playerName : std::string());
    // The league's localised name rather than its ID as received: a row id is never shown to a
    // player, so a league the table lacks shows nothing.
    const PVPLeaderboardData* league =
        opponent ? PVPLeaderboardDataManager::Find(opponent->currentLeagueName) : nullptr;
    SetText(LeagueName, league ? OrvLocalization::Get(league->LeagueName) : std::string());
    ShowOpponentCharacter();
    SetText(RankPoint, std::to_string(Entry->opponentrankpoint));
    SetText(UserRankPoint, std::to_string(Entry->elosnapshot));
    if (FamePointDelta) {
        FamePointDelta->SetText(DeltaText(Entry->rankpointdelta));
        // The threshold matches DeltaText, so the plus sign and the up colour go together. A
        // change of 0 has no sign and takes RankDownColor.
        FamePointDelta->SetColor(Entry->rankpointdelta >= 1 ? RankUpColor : RankDownColor);
    }
    UIUtils::SetShown(Stack, !Entry->read);
    // An unread row wears the badge's "!" form.
    if (auto* badge = Stack && !Entry->read ? Stack->GetComponent<StackBubbleSpawner>() : nullptr) {
        badge->SetCount(-1, true);
    }
    // The button depends on the row having a revenge ID, the same ID OnClickRevenge sends. The
    // handler tests it again, so a call without one is ignored.
    UIUtils::SetShown(RevengeButton, !Entry->revengeId.empty());
}

// Shows the first character of the opponent's team as a portrait tile. It reads Entry without a
// check, so Populate must have stored a non-null row first.
void PVPBattleLogTileScript::ShowOpponentCharacter() {
    // The old portrait goes before any of the early returns below. A tile object can be filled
    // again with another row, and an opponent without a character would otherwise keep the
    // previous row's portrait.
    UIUtils::DestroyChildren(OppPortraitBladeGroup);
    const auto& opponent = Entry->opponent;
    if (!opponent || opponent->characterData.empty() || !OppPortraitBladeGroup || !OppCharacterTileTemplate) {
        return;
    }
    auto item = CharacterItem::Create();
    try {
        item->Populate(opponent->characterData.front(), 0, false, true);
    } catch (const std::exception& error) {
        // A character this client's tables do not know: the row stays without its tile rather
        // than the whole log failing.
        Engine::Debug::LogWarning(std::string("battle log opponent character: ") + error.what());
        return;
    }
    Engine::GameObject* tile =
        Engine::Instantiate(OppCharacterTileTemplate.Get(), OppPortraitBladeGroup->transform());
    tile->SetActive(true);
    if (auto* card = tile->GetComponent<WrestlerTileScript>()) {
        // The mode is set before Populate, so the card already knows it is in the battle log while
        // it fills itself.
        card->TileMode = WrestlerTileMode::PVPBattleLog;
        card->Populate(item, false);
        // Hidden after Populate, so nothing the card shows while filling itself can bring the name
        // back here.
        UIUtils::SetShown(card->nameShardGroup, false);
    }
    // The small tile inside the card adds the class-coloured frame and the power.
    for (auto* small : tile->GetComponentsInChildren<PVPBattleLogTileCharacterTileScript>(true)) {
        small->Populate(item);
    }
}

// Each part is filled on its own condition, so a missing image or an absent sprite holder costs
// only that part. A null character leaves the tile as it was.
void PVPBattleLogTileCharacterTileScript::Populate(const std::shared_ptr<CharacterItem>& characterItem) {
    if (!characterItem) {
        return;
    }
    if (CharacaterPortrait && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            characterItem->PortraitTextureODL(), CharacaterPortrait.Get(), {}, {}, false, true, {}, 0.25f);
    }
    if (CharacaterFrame && SharedSpritesHolder::HasInstance()) {
        CharacaterFrame->SetColor(
            SharedSpritesHolder::Instance()->GetGemColor(characterItem->GetMainGemType()));
    }
    SetText(Val_Power, std::to_string(characterItem->Talent));
    UIUtils::ShowIcon(img_ClassIcon, RPSDataManager::HasInstance()
                                         ? RPSDataManager::Instance().GetIconForClass(characterItem.get())
                                         : nullptr);
    UIUtils::ShowIcon(img_TierIcon, WrestlerTileScript::GetTierSprite(characterItem.get()));
}

void PVPBattleLogTileScript::OnClickBack() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePop();
    }
}

// Asks the server for a revenge match and, once it answers, hands the opponent to the pre-match
// screen. Everything after the request runs in the callback, so a failed or refused request leaves
// the player where they were with the stored state unchanged.
void PVPBattleLogTileScript::OnClickRevenge() {
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    Session* session = LiveSession();
    if (!Entry || Entry->revengeId.empty() || !session) {
        return;
    }
    // The callback holds the row itself rather than reading Entry later, because this tile may
    // have been filled with another row, or be gone, by the time the answer arrives.
    const std::shared_ptr<QFBattleLogEntry> row = Entry;
    auto op = Multiplayer::Multiplayer::RequestRevenge(
        *session, row->revengeId, [row](bool success, const Engine::Json::Object*) {
            PVPHubController& hub = PVPHubController::Instance();
            // A request that went through can still be refused by the server, and an accepted one
            // is of no use without an opponent, so the three conditions are all tested before any
            // state is written.
            if (!success || Refused(KQMPMessageType::MATCH_REVENGE) || !hub.RevengeOpponent) {
                return;
            }
            Engine::Journey::Log("pvp revenge " + row->revengeId);
            if (PlayerInfoScript::HasInstance()) {
                PlayerInfoScript::Instance()->StateData.RevengeEntry = row;
                PlayerInfoScript::Instance()->StateData.PVPOpponent = hub.RevengeOpponent;
            }
            // An opponent from an ordinary search must not remain selected beside the revenge one.
            // FindOpponents does the reverse and clears the revenge entry when it selects an
            // opponent.
            hub.SelectedOpponent.reset();
            if (row->opponent) {
                row->opponent->elo = row->elosnapshot;
            }
            // The battle log screen gives way to the revenge's pre-match. A row on the hub's own
            // tab keeps the hub: popping it would leave the player outside PVP when they back out
            // of the pre-match, with the log they came from gone.
            if (UIManager::HasInstance() && UIManager::Instance()->TopScreen() &&
                !dynamic_cast<PVPHubPanel*>(UIManager::Instance()->TopScreen())) {
                UIManager::Instance()->QueuePop();
            }
            EventsFeatureHooks::EnsureInstalled();
            if (EventsFeatureHooks::openRevengePreMatch) {
                EventsFeatureHooks::openRevengePreMatch();
            }
        });
    // The message type has to match the one passed to Refused in the callback, since that is how
    // the callback asks about this request.
    Blocking(op, KQMPMessageType::MATCH_REVENGE);
}

// Rebuilds the list from the controller's battle log in one pass, which gathers the cells, the win
// and loss totals and the results in row order. The scroller, the marks and the percentages are
// then filled from those. Nothing is fetched here, so the log has to be loaded beforehand, as the
// hub does while it opens.
void PVPBattleLogList::Populate() {
    const auto& log = PVPHubController::Instance().BattleLog;
    int wins = 0, losses = 0;
    std::vector<bool> results;
    // Without a row list the cells stay as they were.
    if (log && log->Entries) {
        mEntryCellList.clear();
        for (const auto& row : *log->Entries) {
            // DefenceOnly has three states: unset keeps all rows, true keeps those where the
            // player defended, and false keeps the rest. A skipped row also stays out of the
            // totals and the marks.
            if (DefenceOnly && *DefenceOnly != row->defender) {
                continue;
            }
            (row->win ? wins : losses) += 1;
            results.push_back(row->win);
            auto cell = std::make_shared<PVPBattleLogTileCell>();
            cell->Entry = row;
            // The callback captures nothing and takes the row from the data it is handed, so a
            // view object that is used for another cell is filled with that cell's row.
            cell->DataPopulateCallback = [](ScrollerTileCellView*, ScrollerDataBase* data,
                                            Engine::GameObject* obj) {
                auto* shown = dynamic_cast<PVPBattleLogTileCell*>(data);
                auto* tile = obj ? obj->GetComponent<PVPBattleLogTileScript>() : nullptr;
                if (shown && tile) {
                    tile->Populate(shown->Entry);
                }
            };
            mEntryCellList.push_back(std::move(cell));
        }
    }
    if (Scroller) {
        Scroller->SetData(ScrollerController::Records(mEntryCellList.begin(), mEntryCellList.end()));
        // The reset follows SetData so that it works on the new records rather than the old ones.
        Scroller->Reset();
    }
    const std::size_t cells = mEntryCellList.size();
    // Mark i stands for the i-th row kept by the filter. With results win, loss and three
    // positions, position 0 shows the check, position 1 the cross and position 2 neither. redXs
    // may be shorter than greenChecks, hence the inner bounds test.
    for (std::size_t i = 0; i < greenChecks.size(); ++i) {
        UIUtils::SetShown(greenChecks[i], i < results.size() && results[i]);
        if (i < redXs.size()) {
            UIUtils::SetShown(redXs[i], i < results.size() && !results[i]);
        }
    }
    // The totals cover only the rows the filter kept, so a defence-only list shows the defence win
    // rate. They are both 0 when no row was kept.
    const PVPBoards::Percents percents = PVPBoards::WinLossPercents(wins, losses);
    SetText(winPercentText, std::to_string(percents.win) + "%");
    SetText(lossPercentText, std::to_string(percents.loss) + "%");
    UIUtils::SetShown(EmptyListObject, cells == 0);
    if (kartsStackSpawner) {
        kartsStackSpawner->SetCount(StackCountManager::Instance().Get(StackCountType::Stack_Roster), true);
    }
}

void PVPBattleLogList::OnClickImproveKarts() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush("frontEnd_roster_hub", std::make_shared<UIScreen::ScreenInfo>());
    }
}

bool PVPBattleLogList::HasAnyUnreadLogs() const {
    // Counts over the whole log and ignores DefenceOnly, so a filtered list can report unread rows
    // it does not show.
    return PVPBoards::Count(PVPHubController::Instance().BattleLog.get()).unread > 0;
}

// ---- the hub ----------------------------------------------------------------------------------------------

void PVPHubPanel::UpdateNewTournamentBubble(const std::optional<std::string>& tournamentId) {
    // Returning before anything is stored matters: a tournament that arrives while the hub is
    // still locked is not recorded as seen, and can count as new once the hub is unlocked.
    if (!PlayerInfoScript::HasInstance() || !PlayerInfoScript::Instance()->SaveData.PlayerData ||
        !PlayerInfoScript::Instance()->SaveData.PlayerData->IsFeatureUnlocked(MenuType::PVPHub)) {
        return;
    }
    const std::string id = tournamentId.value_or("");
    if (!id.empty() && (!Engine::SettingsStore::HasKey(PVP_LAST_TOURNAMENT) ||
                        Engine::SettingsStore::GetString(PVP_LAST_TOURNAMENT, "") != id)) {
        Engine::SettingsStore::SetString(PVP_NEW_TOURNAMENT, id);
    }
    // Written after the comparison above, which would otherwise always find the ID equal to the
    // stored one and never mark a tournament as new.
    Engine::SettingsStore::SetString(PVP_LAST_TOURNAMENT, id);
    // The marker for a new tournament takes precedence, giving the badge's "!" form. Otherwise the
    // badge counts the fame rewards still to be claimed.
    const int count = Engine::SettingsStore::HasKey(PVP_NEW_TOURNAMENT)
                          ? -1
                          : int(PVPHubController::GetUnclaimedFameRewards().size());
    StackCountManager::Instance().Set(StackCountType::Stack_PVP, count);
}

// Deletes the marker, then runs the update with the ID already stored. That ID equals the last
// one, so it is not marked again and only the count changes, from -1 to the number of unclaimed
// rewards. The deletion has to come first, or the count would stay at -1.
void PVPHubPanel::ClearNewTournamentBubble() {
    Engine::SettingsStore::DeleteKey(PVP_NEW_TOURNAMENT);
    if (Engine::SettingsStore::HasKey(PVP_LAST_TOURNAMENT)) {
        UpdateNewTournamentBubble(Engine::SettingsStore::GetString(PVP_LAST_TOURNAMENT, ""));
    } else {
        UpdateNewTournamentBubble(std::nullopt);
    }
}

void PVPHubPanel::Setup() {
    // Several click handlers change hideOnFocusLost before they open another screen. This copy is
    // what OnFocus restores afterwards.
    mDefaultHideOnFocusLost = hideOnFocusLost;
}

// Starts or ends one fetch of the player's PVP data. mIsGrabbingPVP is true while the fetch is
// open, and PushRoutine waits for it to turn false. The bus event ends the fetch by calling this
// method with false, which also drops the subscription; a token of 0 means there is none.
void PVPHubPanel::GrabPVP(bool grab) {
    OrvCore::KQMultiplayer* bus = Bus();
    if (!grab) {
        mIsGrabbingPVP = false;
        if (bus && getPvpToken_) {
            bus->onProcessGetPVP.Unsubscribe(getPvpToken_);
        }
        getPvpToken_ = 0;
        return;
    }
    Session* session = LiveSession();
    // A second call during an open fetch is ignored, so there is never more than one subscription.
    // Without a bus or a session the flag stays false, and a routine waiting on it goes straight
    // on.
    if (mIsGrabbingPVP || !bus || !session) {
        return;
    }
    mIsGrabbingPVP = true;
    Engine::Ref<PVPHubPanel> self(this);
    // The subscription is made before the request is sent, so an answer that comes at once is not
    // missed. The event may fire after the panel has gone, hence the test of self.
    getPvpToken_ = bus->onProcessGetPVP.Subscribe([self] {
        if (self) {
            self->GrabPVP(false);
        }
    });
    Multiplayer::Multiplayer::ExecuteBlockingGetPVPData(*session, nullptr);
}

// Loads everything the hub needs in order: the tournament, the player's record (joining the
// tournament if there is none), then the battle log. Only then does it fill the screen and run the
// base push. The early exits run the base push too, so the screen's own push is completed on those
// paths as well. info is taken by value because it must survive the waits.
Engine::Routine PVPHubPanel::PushRoutine(InfoPtr info) {
    ClearFrontEndBackground();
    // Opening the hub counts as having seen the tournament, so the badge's marker is removed here.
    ClearNewTournamentBubble();
    PVPHubController& controller = PVPHubController::Instance();
    OrvCore::KQMultiplayer* bus = Bus();
    Session* session = LiveSession();
    // Read through a function each time, since the requests below can replace the bus's entry
    // between one use and the next.
    const auto current = [bus] { return bus ? bus->lastActiveTournamentEntry : nullptr; };
    // A tournament runs while it has seconds left. One whose start equals its end is also taken as
    // running, whatever its remaining seconds.
    const auto running = [](const std::shared_ptr<PVPTournamentEntry>& t) {
        return t && (t->GetSecondsUntilTournamentEnd() > 0 || t->TournamentStartTime == t->TournamentEndTime);
    };
    if (!running(current()) && session && bus) {
        // The flag is shared between the routine and the callback, so a late answer still writes
        // to valid memory if the routine has been dropped.
        auto done = std::make_shared<bool>(false);
        auto op =
            Multiplayer::Multiplayer::GetTournaments(*session, [done](bool ok, const Engine::Json::Object*) {
                if (!ok) {
                    Engine::Debug::LogWarning("Failed to grab tournaments.");
                }
                *done = true;
            });
        Blocking(op, KQMPMessageType::GET_TOURNAMENTS);
        // The callback sets the flag on failure too, so a failed request ends this wait and the
        // hub goes on with whatever the bus holds.
        co_await Engine::WaitUntil{[done] { return *done; }};
        controller.ActiveTournament = current();
    }
    if (const auto tournament = current(); tournament && tournament->BackgroundArt) {
        LoadArt(*tournament->BackgroundArt, img_SeasonArt);
    }
    GrabPVP(true);
    co_await Engine::WaitUntil{[this] { return !mIsGrabbingPVP; }};
    if (!OrvCore::KQMultiplayer::lastTournamentPlayerData && session) {
        // No record means the player has not joined yet. The default defence is filled in first,
        // then the PVP data is sent, and only then is the tournament joined.
        controller.FillDefaultDefensive(false);
        auto set = std::make_shared<bool>(false);
        // Waits only if the call reports that a request was started; otherwise the callback would
        // never come and the wait would not end. The result is not examined, so joining is
        // attempted even if this step fails.
        if (PVPHubController::SetPVPData([set](bool, const Engine::Json::Object*) { *set = true; }, true)) {
            co_await Engine::WaitUntil{[set] { return *set; }};
        }
        // Holds 0 while the answer is awaited, 1 once joined, and -1 if the request failed or was
        // refused. A plain bool could not tell waiting from failure.
        auto joined = std::make_shared<int>(0);
        Blocking(Multiplayer::Multiplayer::JoinTournament(
                     *session,
                     [joined](bool ok, const Engine::Json::Object*) {
                         *joined = ok && !Refused(KQMPMessageType::JOIN_TOURNAMENT) ? 1 : -1;
                     }),
                 KQMPMessageType::JOIN_TOURNAMENT);
        co_await Engine::WaitUntil{[joined] { return *joined != 0; }};
        if (*joined < 0) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvLocalization::Get("!!ERR_FAILED_JOIN_TOURN"), OrvLocalization::Get("!!ERR_CODE_111"));
            OrvDebug::LogCritical("Failed to Join Tournament - Error code 111");
            co_await UIScreen::PushRoutine(std::move(info));
            co_return;
        }
        // The record is still missing after joining, so the player's data is fetched a second
        // time. If that brings no record either, the hub reports the error and skips the rest of
        // its setup.
        GrabPVP(true);
        co_await Engine::WaitUntil{[this] { return !mIsGrabbingPVP; }};
        if (!OrvCore::KQMultiplayer::lastTournamentPlayerData) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvLocalization::Get("!!ERR_FAILED_GET_PVPDATA"), OrvLocalization::Get("!!ERR_CODE_111"));
            OrvDebug::LogCritical("Failed to GET PVPDATA - Error code 111");
            co_await UIScreen::PushRoutine(std::move(info));
            co_return;
        }
    }
    if (session) {
        auto logged = std::make_shared<bool>(false);
        Blocking(Multiplayer::Multiplayer::GetBattleLog(
                     *session, [logged](bool, const Engine::Json::Object*) { *logged = true; }),
                 KQMPMessageType::GET_BATTLE_LOG);
        // Waiting here means the log has been answered before the battle log tab can be filled. A
        // failure ends the wait as well and does not stop the hub from opening.
        co_await Engine::WaitUntil{[logged] { return *logged; }};
    }
    // Covers the case where the controller had no tournament but one of the fetches brought one.
    // Its quest, if it has one, becomes the active quest together with its league.
    if (!controller.ActiveTournament && current()) {
        controller.ActiveTournament = current();
        if (controller.ActiveTournament->Quest && PlayerInfoScript::HasInstance()) {
            PlayerInfoScript::Instance()->StateData.SetActiveQuest(
                controller.ActiveTournament->Quest, controller.ActiveTournament->Quest->League());
        }
    }
    // Without a tournament the screen still opens, but blank. isTournamentOver tells PostTween to
    // show the message and leave once the opening tween is done.
    if (!current()) {
        isTournamentOver = true;
        SetText(val_Timer, "");
        SetText(val_Elo, "");
        SetText(val_UserName, "");
        SetText(val_FactionName, "");
        if (img_SeasonArt) {
            img_SeasonArt->SetColor(Engine::Color::clear());
        }
        UIUtils::SetShown(milestoneTrack, false);
        co_await UIScreen::PushRoutine(std::move(info));
        co_return;
    }
    SetText(val_Rank, "");
    // The player's rank comes from the global board only; other boards leave it.
    Engine::Ref<PVPHubPanel> self(this);
    // Subscribed before the board is requested, so the answer cannot be missed. The event is
    // static and can outlast this panel, so the callback tests self, and OnDestroy removes the
    // subscription by its token.
    boardToken_ = PVPHubController::onProcessLeaderboard.Subscribe(
        [self](LeaderboardType type, const std::shared_ptr<QFLeaderboard>& board) {
            if (self && type == LeaderboardType::Global && board) {
                // A player the board has not ranked yet has no ordinal to show.
                SetText(self->val_Rank, board->myrank > 0 ? OrvLocalization::GetOrdinalNumber(board->myrank)
                                                          : OrvLocalization::Get("!!PVP_UNRANKED"));
            }
        });
    if (session) {
        Blocking(Multiplayer::Multiplayer::GetGlobalLeaderboard(*session, nullptr),
                 KQMPMessageType::GLOBAL_LEADERBOARD);
    }
    // Comes after all the waits, because it reads the player's record and the active tournament
    // that the requests above bring in.
    PopulateHubPanel();
    // Started on its own rather than awaited, since it lasts until the league root is active in
    // the scene and would hold up the rest of the push.
    StartRoutine(RefreshFameAfterLeagueShown(), "RefreshFameMilestones");
    // Cleared on each push, so a jump left from an earlier opening is not carried out again.
    deepLinkJump = MenuType::None;
    if (info && info->KeyExists(INFO_DEEP_LINK_JUMP)) {
        try {
            const MenuType jump = info->Get<MenuType>(INFO_DEEP_LINK_JUMP);
            if (jump == MenuType::PVPHub) {
                // The jump's target is the hub itself: only the dark panel it came under goes.
                if (KQWaitIndicator::HasInstance()) {
                    KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
                }
            } else {
                deepLinkJump = jump;
            }
        } catch (const std::exception&) {
            // A jump of another kind opens nothing.
        }
    }
    // Started even without a jump; the routine then ends by itself after its short delay.
    StartRoutine(DeeplinkSequence(), "DeeplinkSequence");
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_pvp", "", "");
    }
    PopulateMilestonRewardTrack();
    co_await Engine::NextFrame{};
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine PVPHubPanel::PopRoutine() {
    // Ends a fetch that is still open, so its answer no longer reaches a hub that is closing.
    GrabPVP(false);
    co_await UIScreen::PopRoutine();
}

// The hub can be destroyed without being popped, so the fetch is ended here too. Calling it a
// second time does no harm, as the token is then 0.
void PVPHubPanel::OnDestroy() {
    GrabPVP(false);
    PVPHubController::onProcessLeaderboard.Unsubscribe(boardToken_);
}

void PVPHubPanel::OnDisable() {
    // Ends the season timer's loop at its next check. PopulateHubPanel turns the flag on again
    // when it starts a new timer.
    mSeasonTimerOn = false;
    UIScreen::OnDisable();
}

void PVPHubPanel::Update() {
    UIScreen::Update();
    if (!PlayDebugLeaguePromote && !PlayDebugLeagueDemote) {
        return;
    }
    const bool promote = PlayDebugLeaguePromote;
    // Both switches are cleared as soon as they are read, so setting one replays the change once
    // and not on every frame. If both are set, promotion wins.
    PlayDebugLeaguePromote = PlayDebugLeagueDemote = false;
    // Replays the change from a neighbour of the remembered league in table order.
    const auto& rows = PVPLeaderboardDataManager::Instance().GetDatabase();
    if (!mLeagueTile || rows.size() < 2) {
        return;
    }
    const PVPLeaderboardData* remembered = PVPLeaderboardData::LoadFromPlayerPrefs();
    const auto at = std::find(rows.begin(), rows.end(), remembered);
    // A remembered league that is not in the table counts as row 0. The lower bound of 1 keeps k -
    // 1 from wrapping below zero, and the size test above keeps the two bounds in order. With 4
    // rows and row 0 remembered, k is 1, so a promotion starts from row 0 and a demotion from row
    // 2.
    const std::size_t k =
        std::clamp<std::size_t>(at == rows.end() ? 0 : std::size_t(at - rows.begin()), 1, rows.size() - 1);
    const std::size_t from = promote ? k - 1 : k + 1;
    // At the last row a demotion has no neighbour above it. Of 4 rows with k at 3, from would be
    // 4, so null is passed, which DoLeagueChange treats as a demotion.
    StartRoutine(DoLeagueChange(from < rows.size() ? rows[from] : nullptr), "DoLeagueChange");
}

void PVPHubPanel::ClearFrontEndBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
}

// The hub's top bar shows the PVP currency alone.
void PVPHubPanel::ShowPVPCurrencyBar() {
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->SetCurrencyBars(false, false, false, false, true, false, false, false, false,
                                                       "", false);
    }
}

// Sets the shared top and bottom menus for the hub. OnFocus does the same again, because another
// screen may have changed them in the meantime.
void PVPHubPanel::PostPush() {
    UIScreen::PostPush();
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvLocalization::Get("!!NAV_TITLE_PVP"), true, true, false,
                                                   false);
    }
    ShowPVPCurrencyBar();
}

void PVPHubPanel::PostTween() {
    // The message waits until the opening tween is over, so the player sees the hub arrive before
    // being told there is no tournament and sent back.
    if (isTournamentOver) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvLocalization::Get("!!NO_ACTIVE_TOURN_TITLE"), OrvLocalization::Get("!!NO_ACTIVE_TOURN_DESC"));
        Back();
    }
    UIScreen::PostTween();
}

void PVPHubPanel::OnFocus() {
    UIScreen::OnFocus();
    ClearFrontEndBackground();
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvLocalization::Get("!!NAV_TITLE_PVP"), true, true, false,
                                                   false);
    }
    ShowPVPCurrencyBar();
    RefreshFameMilestones();
    UpdateButtonAttract();
    // Undoes the change a click handler made for the screen it opened. The next screen then starts
    // from the value Setup saved.
    hideOnFocusLost = mDefaultHideOnFocusLost;
}

// Fills the hub from data already fetched and decides whether the league tile is simply shown or
// plays a league change. Player, record and tile are each optional, and their parts are blank or
// skipped without them.
void PVPHubPanel::PopulateHubPanel() {
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    SetText(val_UserName, holder && holder->SaveData.PlayerData
                              ? holder->SaveData.PlayerData->MultiplayerPlayerName
                              : std::string());
    mLeagueData = PVPLeaderboardDataManager::Find(record ? record->leagueID : std::string("Unranked"));
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    SetText(val_FactionName, faction && faction->hasRealAllianceName()
                                 ? faction->Name
                                 : OrvLocalization::Get("!!FACTION_NOT_IN_FACTION"));
    CreateLeagueTile();
    // Must be read before the current league is saved below. Read afterwards, it would equal the
    // current league and a change would never be noticed.
    const PVPLeaderboardData* remembered = PVPLeaderboardData::LoadFromPlayerPrefs();
    // The change is played only when both leagues are known and differ. With row A remembered and
    // row B current, DoLeagueChange starts from A; since B is saved just below, the next opening
    // shows B plainly.
    const bool showPlain = !remembered || remembered == mLeagueData || !mLeagueData;
    // Without a league of its own the device keeps the one it remembers: an empty ID would forget it.
    if (mLeagueData) {
        PVPLeaderboardData::SaveToPlayerPrefs(mLeagueData);
    }
    if (mLeagueTile) {
        if (showPlain) {
            mLeagueTile->Populate(mLeagueData, true);
            mLeagueTile->LeaderboardButtonSetVisible(true);
            mLeagueTile->PrizesButtonSetEnabled(true);
            // Called only on the plain path; DoLeagueChange fills the prizes itself once the new
            // league is on the tile.
            UpdateLeaderboardPrizes();
        } else {
            StartRoutine(DoLeagueChange(remembered), "DoLeagueChange");
        }
    }
    SetText(val_Elo, record ? std::to_string(record->rankpoint) : std::string());
    SetText(val_Fame, record ? std::to_string(record->fame) : std::string());
    if (val_Timer) {
        // Set before the routine starts, because its loop tests the flag first and would otherwise
        // end at once.
        mSeasonTimerOn = true;
        StartRoutine(UpdateSeasonEndTimer(), "UpdateSeasonEndTimer");
    }
    UpdateButtonAttract();
    Engine::Journey::Log("pvp hub league " + (record ? record->leagueID : std::string("Unranked")) + " elo " +
                         std::to_string(record ? record->rankpoint : 0) + " fame " +
                         std::to_string(record ? record->fame : 0));
}

namespace {
// A copy of the template under the root, switched on, and its component T; none without either.
template <class T>
T* MakeFromTemplate(const Engine::Ref<Engine::GameObject>& prefab,
                    const Engine::Ref<Engine::GameObject>& root) {
    T* original = prefab && root ? prefab->GetComponent<T>() : nullptr;
    T* made = original ? Engine::Instantiate(original, root->transform()) : nullptr;
    if (made) {
        // The template may be kept switched off in the scene, and a copy takes over that state.
        made->gameObject()->SetActive(true);
    }
    return made;
}
} // namespace

PVPLeagueTileScript* PVPHubPanel::CreateLeagueTile() {
    // The tile is made once and kept. If the template or the root was missing, the reference stays
    // empty and the next call tries again.
    if (!mLeagueTile) {
        mLeagueTile.Reset(MakeFromTemplate<PVPLeagueTileScript>(LeagueTilePrefab, leagueRoot));
    }
    return mLeagueTile.Get();
}

PVPBattleLogList* PVPHubPanel::CreateBattleLogView() {
    // ShowTab treats a null result as not filled, so a view that could not be made is tried again
    // when the tab is next opened.
    if (!battleLogView) {
        battleLogView.Reset(MakeFromTemplate<PVPBattleLogList>(BattleLogPrefab, BattleLogTab_Root));
    }
    return battleLogView.Get();
}

PVPLeaderboardList* PVPHubPanel::CreateLeaderboardView() {
    if (!leaderboardView) {
        leaderboardView.Reset(MakeFromTemplate<PVPLeaderboardList>(LeaderboardPrefab, LeaderboardTab_Root));
    }
    return leaderboardView.Get();
}

void PVPHubPanel::UpdateLeaderboardPrizes() {
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    const auto& tournament = PVPHubController::Instance().ActiveTournament;
    if (!mLeagueTile) {
        return;
    }
    // A league the tournament's rewards do not name wins nothing here.
    std::vector<std::shared_ptr<RewardEntry>> prizes;
    if (record && tournament && tournament->LeaderboardReward) {
        // The test is whether a position was found, not its value, so position 0 still gets its
        // prizes. The position indexes Entries directly, so the two must keep the same order.
        if (const auto at = tournament->LeaderboardReward->PositionOfLeague(record->leagueID)) {
            prizes = tournament->LeaderboardReward->Entries[std::size_t(*at)].RewardEntries;
        }
    }
    mLeagueTile->PopulateRewards(prizes);
}

// Exactly one of the two prompts is on. With 5 defenders or more the battle button is highlighted;
// with 4, or with no player data at all, the defence button is.
void PVPHubPanel::UpdateButtonAttract() {
    const std::size_t defenders =
        PlayerInfoScript::HasInstance()
            ? PlayerInfoScript::Instance()->SaveData.MultiplayerData.GetDefensiveTeam().size()
            : 0;
    UIUtils::SetShown(BattleAttract, defenders >= 5);
    UIUtils::SetShown(SetDefAttract, defenders < 5);
}

void PVPHubPanel::PopulateMilestonRewardTrack() {
    MailManager* mail = MailManager::HasInstance() ? MailManager::Instance() : nullptr;
    Engine::Ref<PVPHubPanel> self(this);
    // The fetch reports whether it was started. If so, the track is drawn when the answer arrives,
    // whether it succeeded or not; if not, it is drawn below from what is already there. Either
    // way one call draws the track once.
    if (mail && mail->FetchMailboxNow(mail->GetMailBox(MailManager::kPVP), [self](bool, const Engine::Json::Object*) {
            if (self) {
                self->DrawMilestoneTrack();
            }
        })) {
        return;
    }
    DrawMilestoneTrack();
}

// Only fetches the mailbox and passes no callback, so the track is not redrawn.
// PopulateMilestonRewardTrack is the one that does both.
void PVPHubPanel::RefreshFameMilestones() {
    if (MailManager* mail = MailManager::HasInstance() ? MailManager::Instance() : nullptr) {
        mail->FetchMailboxNow(mail->GetMailBox(MailManager::kPVP), nullptr);
    }
}

// The loop also ends if the league root is missing, so the fetch still takes place then.
Engine::Routine PVPHubPanel::RefreshFameAfterLeagueShown() {
    while (leagueRoot && !leagueRoot->activeInHierarchy()) {
        co_await Engine::NextFrame{};
    }
    RefreshFameMilestones();
}

// Builds one node for each milestone of the tournament and hands them to the track along with the
// two callbacks for claiming. Without a record or milestones the track receives an empty list and
// is cleared rather than left as it was.
void PVPHubPanel::DrawMilestoneTrack() {
    if (!milestoneRewardTrack) {
        return;
    }
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    // The milestones are the bus's last active tournament's, as the milestone screen's are.
    const auto tournament = PVPHubController::MilestoneTournament();
    const PVPMilestoneRewardData* milestones = tournament ? tournament->MilestoneReward : nullptr;
    MilestoneRewardTrack::NodeList nodes;
    if (record && milestones) {
        for (std::size_t i = 0; i < milestones->MilestoneEntries.size(); ++i) {
            const PVPMilestoneEntry& entry = milestones->MilestoneEntries[i];
            auto node = std::make_shared<MilestoneRewardTrackNodeData>();
            // The index ties three things together: the milestone's place in the table, its reward
            // mail and the claim made through ClaimMail. Leaving out a milestone must not renumber
            // the others.
            node->milestoneIndex = int(i);
            node->isPVP = true;
            node->pointValue = entry.FamePointRequired;
            node->mailData = PVPHubController::GetMilestoneMail(int(i));
            node->isClaimed = node->mailData && node->mailData->IsClaimed;
            // isClaimed has to be set first, as a claimed milestone is no longer claimable.
            // Reaching the exact amount is enough: with 100 points required, 100 fame qualifies
            // and 99 does not.
            node->isClaimable = !node->isClaimed && record->fame >= entry.FamePointRequired;
            // The node has room for one reward, so only the first of the milestone's rewards is
            // passed on.
            node->rewardEntry = entry.RewardEntries.empty() ? nullptr : entry.RewardEntries.front();
            nodes.push_back(std::move(node));
        }
    }
    MilestoneRewardTrack* track = milestoneRewardTrack.Get();
    // The claim goes through the milestone's reward mail, like the fame screen's; after it has
    // played, the mailbox is fetched again and the track drawn from it.
    track->ClaimMail = [](const MilestoneRewardTrackNodeData& node, std::function<void(bool)> done) {
        PVPFameAwardCell::ClaimMilestone(node.milestoneIndex, std::move(done));
    };
    Engine::Ref<PVPHubPanel> self(this);
    // A claim leads back to PopulateMilestonRewardTrack, which draws the track and sets this
    // callback anew. The track may outlive the panel's interest in it, so self is tested first.
    track->OnMilestoneClaimed = [self] {
        if (self) {
            self->PopulateMilestonRewardTrack();
        }
    };
    track->PopulateNew(std::move(nodes), record ? record->fame : 0);
}

// Shows the old league, moves it out, swaps the tile's content and brings it in again from the
// other side. prevLeagueData may be null, but mLeagueTile must exist; both callers check it before
// they start the routine.
Engine::Routine PVPHubPanel::DoLeagueChange(const PVPLeaderboardData* prevLeagueData) {
    mLeagueChangeAnimating = true;
    mLeagueTile->Populate(prevLeagueData, true);
    // The tile shows a league the player is no longer in, so its buttons are off until the new one
    // is filled in.
    mLeagueTile->LeaderboardButtonSetVisible(false);
    mLeagueTile->PrizesButtonSetEnabled(false);
    while (SlideShowController::HasInstance() && SlideShowController::Instance()->IsNowShowing) {
        co_await Engine::NextFrame{};
    }
    {
        // The lock lives in this block only, so input is held during this one wait and released
        // when the block ends, before the tweens below are awaited.
        InputLock::Scope lock;
        co_await Engine::WaitForSeconds{newLeaguePresentationWait};
    }
    if (IntroTween) {
        co_await Engine::NextFrame{};
        while (AnyIntroFocusTweensPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    // The start of the point range decides the direction: from 1000 to 1500 is a promotion, from
    // 1500 to 1000 is not. If either league is missing, the change is played as a demotion.
    const bool promotion = prevLeagueData && mLeagueData &&
                           prevLeagueData->RankPointRangeStart < mLeagueData->RankPointRangeStart;
    co_await Engine::WaitForSeconds{1.0f};
    // On a promotion the old tile goes out to the left and the new one enters from the right; on a
    // demotion the sides are swapped. Hence the negated argument to Show below.
    mLeagueTile->Hide(promotion);
    // Gives the exit tween time to finish, so the tile's content is replaced out of view.
    co_await Engine::WaitForSeconds{newLeagueTween1Length};
    SetText(LeagueChangeText, OrvLocalization::Get(promotion ? "!!PVP_LEAGUE_UP" : "!!PVP_LEAGUE_DOWN"));
    if (newLeagueTween) {
        newLeagueTween->Play();
    }
    mLeagueTile->Populate(mLeagueData, true);
    mLeagueTile->LeaderboardButtonSetVisible(true);
    mLeagueTile->PrizesButtonSetEnabled(true);
    UpdateLeaderboardPrizes();
    mLeagueTile->Show(!promotion);
    co_await Engine::NextFrame{};
    mLeagueChangeAnimating = false;
}

// Updates the countdown about once a second until OnDisable clears the flag. The tournament is
// read anew on each pass, so one that arrives later is picked up; while there is none, the labels
// keep their text.
Engine::Routine PVPHubPanel::UpdateSeasonEndTimer() {
    while (mSeasonTimerOn) {
        const auto& tournament = PVPHubController::Instance().ActiveTournament;
        if (tournament) {
            const int left = PVPHubController::SecondsUntilTournamentEnd(tournament.get());
            SetText(val_Timer, left < 1 ? OrvLocalization::Get("!!ENDED")
                                        : PlayerInfoScript::BuildSeasonDaysString(left));
            SetText(val_SeasonName, OrvLocalization::Get(tournament->SeasonName));
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
}

Engine::Routine PVPHubPanel::DeeplinkSequence() {
    co_await Engine::WaitForSeconds{0.3f};
    // Tested after the delay, so the jump that counts is the one set at that moment.
    if (deepLinkJump == MenuType::None) {
        co_return;
    }
    // A screen or tab opened while the intro is still moving would cut across it, so the jump
    // waits for those tweens.
    while (AnyIntroFocusTweensPlaying()) {
        co_await Engine::NextFrame{};
    }
    switch (deepLinkJump) {
    case MenuType::PVPLeaderboardReward:
        OnClickLeaderboardReward(true);
        break;
    case MenuType::PVPLeaderboard:
        OnClickLeaderboard(true);
        break;
    case MenuType::PVPMilestoneReward:
        OnClickFameReward(true);
        break;
    // The battle log is a tab of the hub, so this jump switches tabs, unlike the others, which go
    // through the controller or the opponent search.
    case MenuType::PVPBattleLog:
        OnClickBattleLogTab();
        break;
    case MenuType::PVPVSScreen:
        OnClickOffensiveSS(true);
        break;
    default:
        break;
    }
    // Cleared once used, so the same jump is not carried out twice.
    deepLinkJump = MenuType::None;
}

// Asks for opponents and selects the first one returned. openPreRace decides whether the race
// screen opens after that. The callback uses the controller and not this panel, so it does not
// depend on the hub still being open.
void PVPHubPanel::FindOpponents(bool openPreRace) {
    EventsFeatureHooks::EnsureInstalled();
    if (!LiveSession() || !EventsFeatureHooks::populateMatches) {
        return;
    }
    EventsFeatureHooks::populateMatches(
        false, true, [openPreRace](bool success, const Engine::Json::Object*) {
            PVPHubController& hub = PVPHubController::Instance();
            // The empty test protects front() below. On any of these failures the previous
            // selection is kept.
            if (!success || Refused(KQMPMessageType::REQUEST_OPPONENTS) || hub.RequestedOpponents.empty()) {
                return;
            }
            hub.SelectedOpponent = hub.RequestedOpponents.front();
            if (PlayerInfoScript::HasInstance()) {
                // Leaves revenge mode, so a race against this opponent is not taken for the
                // revenge match chosen earlier.
                PlayerInfoScript::Instance()->StateData.RevengeEntry.reset();
            }
            if (openPreRace) {
                OpenPreRace(hub.SelectedOpponent);
            }
        });
}

void PVPHubPanel::OnClickOffensiveSS() {
    OnClickOffensiveSS(false);
}

// The deepLink argument has no effect; it lets the deep link and the button share one path.
void PVPHubPanel::OnClickOffensiveSS(bool /*deepLink*/) {
    FindOpponents(true);
}

void PVPHubPanel::OnClickDefensiveSS() {
    // The search only refreshes the selection. The screen is opened right away with the opponent
    // held at that point, which may be one from an earlier search or none, instead of waiting for
    // the answer.
    FindOpponents(false);
    OpenPreRace(PVPHubController::Instance().SelectedOpponent);
}

void PVPHubPanel::OnClickLeaderboards() {
    PVPHubController::Instance().OnClickLeaderboard(false);
}

void PVPHubPanel::OnClickLeaderboard(bool deepLink) {
    // The full leaderboard replaces the hub on screen. The reward handlers below pass false, which
    // keeps the hub visible beneath what they open.
    hideOnFocusLost = true;
    PVPHubController::Instance().OnClickLeaderboard(deepLink);
}

void PVPHubPanel::OnClickLeaderboardReward(bool deepLink) {
    hideOnFocusLost = false;
    PVPHubController::Instance().OnClickLeaderboardReward(deepLink);
}

void PVPHubPanel::OnClickFameReward(bool deepLink) {
    hideOnFocusLost = false;
    PVPHubController::Instance().OnClickFameReward(deepLink);
}

// The awards cell's own screen answers the tap; the hub only stays beneath it.
void PVPHubPanel::OnClickFameAwards() {
    hideOnFocusLost = false;
}

void PVPHubPanel::OnClickBack(bool /*doNotShow*/) {
    UIScreen::Back();
}

void PVPHubPanel::TournamentEndCallback() {
    UIScreen::Back();
}

void PVPHubPanel::OnClickPrizes() {
    hideOnFocusLost = false;
    PVPHubController::Instance().OnClickLeaderboardReward(false);
}

void PVPHubPanel::OnClickMilestoneRewards() {
    hideOnFocusLost = false;
    PVPHubController::Instance().OnClickFameReward(false);
}

void PVPHubPanel::OnClickTournamentRules() {
    hideOnFocusLost = false;
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(PVPTournamentRulesScript::PREFAB_NAME,
                                         std::make_shared<UIScreen::ScreenInfo>());
    }
}

void PVPHubPanel::OnClickRewardTile(const std::shared_ptr<RewardEntry>& entry) {
    hideOnFocusLost = false;
    PVPHubController::OnClickRewardTile(entry);
}

// Tabs are 0 for rewards, 1 for the battle log and 2 for the leaderboard. The flags change at the
// tap, before the pages do, so they tell which tab was asked for last rather than which one is
// visible.
void PVPHubPanel::OpenTab(int tab) {
    isRewardsOpen = tab == 0;
    isBattleLogOpen = tab == 1;
    isLeaderboardOpen = tab == 2;
    if (tab == 1) {
        // The server learns the log was seen; the rows' own read flags change with the next fetch.
        if (Session* session = LiveSession()) {
            if (auto op = Multiplayer::Multiplayer::MarkBattleLogsAsRead(*session, nullptr)) {
                op->Execute();
            }
        }
    }
    // The pages switch once the start tween has played; a later tap wins over an earlier one.
    UITweenController::PlayThen(SwitchTabStartTween.Get(), this, [this, tab] {
        // Tapping tab 1 and then tab 2 before the tween ends leaves only isLeaderboardOpen true.
        // The callback for tab 1 then finds its flag false and does nothing, and the one for tab 2
        // shows its page.
        if ((tab == 0 && isRewardsOpen) || (tab == 1 && isBattleLogOpen) || (tab == 2 && isLeaderboardOpen)) {
            ShowTab(tab);
        }
    });
}

void PVPHubPanel::ShowTab(int tab) {
    UIUtils::SetShown(RewardsTab_Root, tab == 0);
    UIUtils::SetShown(BattleLogTab_Root, tab == 1);
    UIUtils::SetShown(LeaderboardTab_Root, tab == 2);
    // Each tab's content is made from its template and filled on its first opening only.
    if (tab == 1 && !mBattleLogFilled && CreateBattleLogView()) {
        mBattleLogFilled = true;
        battleLogView->Populate();
    }
    if (tab == 2 && !mLeaderboardFilled && CreateLeaderboardView()) {
        mLeaderboardFilled = true;
        leaderboardView->Request(LeaderboardType::Global);
    }
    UITweenController::PlayThen(SwitchTabFinishTween.Get(), this, [tab] {
        static const char* const kTabs[] = {"Rewards", "BattleLog", "Leaderboard"};
        // The bounds test guards the lookup in kTabs, whose order has to match the tab numbers
        // used in OpenTab.
        if (tab >= 0 && tab < 3) {
            Engine::Journey::Log(std::string("pvp hub tab ") + kTabs[tab]);
        }
    });
}

void PVPHubPanel::OnClickRewardTab() {
    // The flag is already set during the switch, so a second tap does not restart the tween. For
    // the battle log it also avoids sending the read mark again.
    if (!isRewardsOpen) {
        OpenTab(0);
    }
}

void PVPHubPanel::OnClickBattleLogTab() {
    if (!isBattleLogOpen) {
        OpenTab(1);
    }
}

void PVPHubPanel::OnClickLeaderboardTab() {
    if (!isLeaderboardOpen) {
        OpenTab(2);
    }
}
