/*
 * Prepares a match, from filling the team for its mode to sending the start. The static open
 * functions queue the screen; PushRoutine settles mode, quest and fight card, and
 * InitPlayerGridTiles fills slots and opponents. The team shown is read from
 * StateData.PlayerCharacters rather than from a copy in the screen, so an edit has to be followed
 * by a refresh. A start runs from OnClickStartBattle through the health checks to ContinueStart
 * and LoadBattleScene; PVP and unclaimed feud opponents go through the match-make first.
 * mMatchStart blocks a second start until it is freed.
 */
#include "teams/prematch/PreMatchController.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "battle/model/GameStateData.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "crew/boosts/BoostController.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardRace.h"
#include "navigation/TopMenuController.h"
#include "roster/CharacterSelectController.h"
#include "roster/promote/ActivatePromoteController.h"
#include "teams/LinkBonusController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "characters/model/QFOpponentData.h"
#include "teams/BattleServerController.h"
#include "teams/PreMatchUtils.h"
#include "teams/TeamsFeatureHooks.h"
#include "teams/healing/CharacterHealModalController.h"
#include "teams/healing/HealthInfoGroup.h"
#include "teams/prematch/ConsumableItemRowScript.h"
#include "teams/prematch/ConsumableSelectionManager.h"
#include "teams/prematch/ConsumableTileScript.h"
#include "teams/prematch/PreMatchCharacterTileScript.h"
#include "teams/prematch/PreMatchConsumableFlyoutController.h"
#include "teams/prematch/PreMatchShared.h"
#include "teams/prematch/PreMatchWeaponTileScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "navigation/BottomMenuController.h"
#include "session/player/QFPVEProgressionData.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace {

using CharacterPtr = PreMatchController::CharacterPtr;

using PreMatchShared::Holder;
using PreMatchShared::Loc;
using PreMatchShared::OpponentRacer;
using PreMatchShared::ShowMessage;

// Gives the word used in the journey line written at opening. A mode without its own case, ALL
// included, reads as pve.
const char* ModeText(MatchMode mode, PreMatchController::PVPSubMode sub) {
    switch (mode) {
    case MatchMode::PVP:
        return sub == PreMatchController::PVPSubMode::Defense   ? "pvp-defense"
               : sub == PreMatchController::PVPSubMode::Revenge ? "pvp-revenge"
                                                                : "pvp-offense";
    case MatchMode::FF:
        return "ff";
    case MatchMode::FC:
        return "fc";
    default:
        return "pve";
    }
}

// Null both without a manager and without a session, so callers need a single test before sending.
Session* StartSession() {
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return sessions && sessions->session ? sessions->session.get() : nullptr;
}

// Points at the saved list itself; UpdateEquippedConsumables removes entries from it through this
// pointer.
std::vector<std::optional<std::string>>* Selection() {
    PlayerInfoScript* holder = Holder();
    return holder && holder->SaveData.PlayerData ? &holder->SaveData.PlayerData->SelectedConsumableIDs : nullptr;
}

} // namespace

// ---- entry --------------------------------------------------------------------------------------

bool PreMatchController::OpenPvePrematch(const std::string& questId, int difficulty) {
    // The lookup needs the difficulty as well as the id. When nothing is found, the function
    // returns before the active quest or the mode has been touched.
    QuestData* quest = QuestDataManagerShared::GetDataWithDifficulty(questId, difficulty);
    if (!quest) {
        Engine::Debug::LogError("the pre-match screen has no quest " + questId);
        return false;
    }
    // The quest and the mode are stored before the UI check, so a call that returns false for want
    // of a UIManager has still changed them.
    if (PlayerInfoScript* holder = Holder()) {
        holder->StateData.SetActiveQuest(quest, quest->League());
        holder->StateData.SetMatchMode(MatchMode::PVE);
    }
    if (!UIManager::HasInstance()) {
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoMatchMode, MatchMode::PVE);
    info->Add(infoQuest, quest);
    info->Add(infoDiff, difficulty);
    // The true returned below tells that the push was queued, not that the screen is already
    // showing.
    UIManager::Instance()->QueuePush(kShortName, std::move(info));
    return true;
}

void PreMatchController::OpenFactionFeudPrematch() {
    // A feud has no campaign quest, so only the mode is stored and passed on; the teams come from
    // the feud when the screen is pushed.
    if (PlayerInfoScript* holder = Holder()) {
        holder->StateData.SetMatchMode(MatchMode::FF);
    }
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(infoMatchMode, MatchMode::FF);
        UIManager::Instance()->QueuePush(kShortName, std::move(info));
    }
}

void PreMatchController::OpenPvpPrematch(PVPSubMode subMode) {
    if (PlayerInfoScript* holder = Holder()) {
        holder->StateData.SetMatchMode(MatchMode::PVP);
    }
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(infoMatchMode, MatchMode::PVP);
        // The sub-mode decides which stored team fills the slots and whether opponents are fetched
        // after the intro.
        info->Add(infoPvpMode, subMode);
        UIManager::Instance()->QueuePush(kShortName, std::move(info));
    }
}

// ---- lifecycle -------------------------------------------------------------------------------------

Engine::Routine PreMatchController::PushRoutine(InfoPtr info) {
    // Without info the screen keeps the mode, quest and difficulty it had, and the rest of the
    // routine works with those.
    if (info) {
        if (info->KeyExists(infoMatchMode)) {
            currentMode = info->Get<MatchMode>(infoMatchMode);
        }
        currentQuest = info->TryGet<QuestData*>(infoQuest);
        pvpSubMode = info->TryGet<PVPSubMode>(infoPvpMode);
        // An explicit difficulty wins, then the quest's own, then 0.
        currentDifficulty = info->KeyExists(infoDiff) ? info->Get<int>(infoDiff)
                            : currentQuest            ? currentQuest->Difficulty()
                                                      : 0;
    }
    // Pushing the screen frees a start that was left taken, for instance after the server refused
    // an opponent.
    mMatchStart = false;
    autoFilled = false;
    PlayerInfoScript* holder = Holder();
    if (holder) {
        holder->StateData.SetMatchMode(currentMode);
    }
    // A quest of a fight-card league is the card's match: the card's context (its standing
    // opponents, the wave reached) replaces the campaign's.
    currentFightCard = nullptr;
    if (currentQuest && pvpSubMode != PVPSubMode::Defense) {
        const LeagueData* league = currentQuest->League();
        std::shared_ptr<FightCard> card =
            league && league->IsFightCard ? FightCardRace::CardOfLeague(league->ID()) : nullptr;
        if (card) {
            // Built only for a card that has no opponents yet. Building them again would replace
            // those the player has already worked through.
            if (card->Opponents.empty()) {
                card->BuildOpponents();
            }
            currentFightCard = card;
            // The card overrides the mode passed in, so opening the quest as PVE still gives
            // fight-card rules.
            currentMode = MatchMode::FC;
            if (holder) {
                // Replaces the whole match state, including the mode stored above, so anything
                // written to StateData before this point is lost for a card.
                holder->StateData = *card->BuildGameStateData(currentQuest);
            }
        } else if (currentMode == MatchMode::FC) {
            Engine::Debug::LogError("Match mode is FightCard but quest isn't!");
            currentMode = MatchMode::PVE;
            if (holder) {
                holder->StateData.SetMatchMode(MatchMode::ALL);
            }
        }
    }
    const std::string playerName = holder && holder->SaveData.PlayerData ? holder->SaveData.PlayerData->PlayerName : "";
    const std::string multiplayerName =
        holder && holder->SaveData.PlayerData ? holder->SaveData.PlayerData->MultiplayerPlayerName : "";
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // A player who never chose a name goes by the account's id, which is no name to show.
    const bool unnamed = playerName.empty() || (sessions && playerName == sessions->PlayerID());
    // Both feud sides are set up before InitPlayerGridTiles runs further down, which reads them
    // for the slots and the opponents.
    if (currentMode == MatchMode::FF) {
        InitPlayerTeams();
        InitFFOpponents();
        std::string label = Loc("!!PREMATCH_PLAYER_TEAM_POWER", "<val1>'s team");
        if (const auto at = label.find("<val1>"); at != std::string::npos) {
            // 6 is the length of "<val1>". A text without the marker is shown unchanged.
            label.replace(at, 6, multiplayerName);
        }
        UIUtils::SetText(playerNameText, label);
    } else if (currentMode == MatchMode::PVP) {
        UIUtils::SetText(playerNameText, multiplayerName);
        const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
        UIUtils::SetText(playerRankText, record ? std::to_string(record->rankpoint) : std::string());
        UIUtils::SetText(opponentRankText, "--");
        if (const auto entry = PVPHubController::CurrentTournament()) {
            // The running tournament's quest replaces whatever quest came with the push, and the
            // steps below, such as the background, use it.
            currentQuest = entry->Quest;
            if (holder && currentQuest) {
                holder->StateData.SetActiveQuest(currentQuest, currentQuest->League());
            }
            ShowCooldownPrice(entry.get());
        } else {
            // The message does not stop the push: the screen still opens, with the quest it was
            // given.
            ShowMessage(Loc("!!NO_ACTIVE_TOURN_TITLE", "No tournament"),
                        Loc("!!NO_ACTIVE_TOURN_DESC", "No tournament is running right now."));
            OrvCore::OrvSoundPlayer::PlayErrorSound();
        }
    } else {
        UIUtils::SetText(playerNameText, unnamed ? Loc("!!PLAYER_TEAM", "Your team") : playerName);
    }
    // Chosen after the branches above, because the fight card can change the mode and the
    // tournament the quest.
    backgroundPath = BackgroundFor(currentMode, pvpSubMode, currentQuest);
    ApplyBackground();
    InitPlayerGridTiles();
    // No opponent is shown yet: neither what a win gives nor what a loss takes is known.
    UIUtils::SetText(opponentRankWinText, "-");
    UIUtils::SetText(opponentRankLoseText, "-");
    // The info is moved away here, so everything this screen needs from it must have been read by
    // now.
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine PreMatchController::PopRoutine() {
    // The screen may be destroyed while the base routine waits; the reference is tested before any
    // member is touched again.
    Engine::Ref<PreMatchController> self(this);
    co_await UIScreen::PopRoutine();
    if (self && self->isWeaponFlyoutOpen) {
        self->CloseWeaponFlyout();
    }
}

void PreMatchController::SetTopBar() const {
    if (!TopMenuController::HasInstance()) {
        return;
    }
    TopMenuController* top = TopMenuController::Instance();
    // The tournament has a fixed set of bars and other modes use those of the quest's league. With
    // neither, the top bar stays as it is.
    if (currentMode == MatchMode::PVP) {
        top->SetCurrencyBars(false, false, true, true, true, false, false, false, false, "", true);
    } else if (const LeagueData* league = currentQuest ? currentQuest->League() : nullptr) {
        top->SetCurrencyBars(*league, false);
    }
}

void PreMatchController::PostPush() {
    introComplete = true;
    SetTopBar();
    UIScreen::PostPush();
    // A screen without an intro tween is past it at once.
    if (!(TweenAutomatically && IntroTween)) {
        // PostTween has its own guard against a second run, so calling it from here is harmless if
        // it is reached again later.
        PostTween();
    }
}

void PreMatchController::PostTween() {
    // The work below asks for opponents and must happen once for an opened screen.
    if (isPostTween) {
        return;
    }
    // An offence has to fetch its opponents now, while feud and revenge already have theirs and
    // just show them. A defence takes neither branch.
    if (currentMode == MatchMode::PVP && pvpSubMode == PVPSubMode::Offense) {
        GetPVPOpponents();
    } else if (currentMode == MatchMode::FF || (currentMode == MatchMode::PVP && pvpSubMode == PVPSubMode::Revenge)) {
        PopulatePVP();
    }
    // Set before the refresh, because RefreshButtons leaves the button bar alone while this flag
    // is false.
    isPostTween = true;
    RefreshButtons();
    UIScreen::PostTween();
}

void PreMatchController::OnFocus() {
    ApplyBackground();
    RefreshPlayers();
    // Back from a roster page or the part cache: the info bar, the racer list and the parts show
    // what changed there.
    PopulateCharacterInfo(currentPlayerCharacter);
    // Opening the roster again rebuilds its list, so a racer changed on another page appears with
    // the new values.
    if (layout == Layout::ROSTER && currentSlotIndex() >= 0) {
        OpenRosterFlyout();
    }
    if (isWeaponFlyoutOpen) {
        RefreshWeaponFlyout();
    }
    if (isConsumFlyoutOpen) {
        // The order matters: the selection is completed first, then the screen's own tiles drop
        // its empty entries, and the flyout fills from the result.
        ConsumableSelectionManager::AutoEquipConsumables();
        UpdateEquippedConsumables();
        if (consumableFlyoutController) {
            consumableFlyoutController->Populate();
        }
    }
    SetTopBar();
    UIScreen::OnFocus();
}

// Keeps the gaps, so a position in the result is the slot number. The length is the team size,
// capped at kMaxSlots, and the list is empty without a player.
std::vector<CharacterPtr> PreMatchController::PlayerSlots() const {
    std::vector<CharacterPtr> out;
    if (PlayerInfoScript* holder = Holder()) {
        for (int i = 0; i < playerTeamSize && i < kMaxSlots; ++i) {
            out.push_back(holder->StateData.PlayerCharacters[std::size_t(i)]);
        }
    }
    return out;
}

// Drops the gaps, so positions no longer match slot numbers. Use it for sums and team lists; use
// PlayerSlots where the slot matters.
std::vector<CharacterPtr> PreMatchController::FilledSlots() const {
    std::vector<CharacterPtr> out = PlayerSlots();
    std::erase(out, nullptr);
    return out;
}

void PreMatchController::InitPlayerGridTiles() {
    PlayerInfoScript* holder = Holder();
    if (!holder) {
        return;
    }
    auto& slots = holder->StateData.PlayerCharacters;
    if (currentMode == MatchMode::FF) {
        playerTeamSize = opponentCount = kMaxSlots;
        ShowFeudPage();
    } else if (currentMode == MatchMode::PVP) {
        playerTeamSize = opponentCount = kMaxSlots;
        const auto team = pvpSubMode == PVPSubMode::Defense ? holder->SaveData.MultiplayerData.GetDefensiveTeam()
                                                            : holder->SaveData.MultiplayerData.GetOffensiveTeam();
        // Slots beyond the stored team are set to null, which also clears racers left from an
        // earlier match.
        for (int i = 0; i < kMaxSlots; ++i) {
            slots[std::size_t(i)] = std::size_t(i) < team.size() ? team[std::size_t(i)] : nullptr;
        }
        // Without a stored team the selected racer takes the first slot.
        if (std::none_of(slots.begin(), slots.end(), [](const auto& c) { return bool(c); })) {
            slots[0] = holder->SaveData.ResourceData.GetCurrentCharacter();
        }
    } else if (currentQuest) {
        // Both counts come back through the reference arguments; the slots are prepared for the
        // same quest right after.
        PreMatchUtils::GetWrestlerCount(currentQuest, playerTeamSize, opponentCount);
        PreMatchUtils::GetWrestlerListForPrep(currentQuest);
        // A character league fields its named groups first, each in its own slot, and nowhere else.
        const LeagueData* league = currentQuest->League();
        if (league && league->QuestLine == QuestLineEnum::Character && !league->LeagueRequirements.empty()) {
            const auto& groups = league->LeagueRequirements;
            for (std::size_t r = 0; r < groups.size() && r < slots.size(); ++r) {
                CharacterPtr owned = holder->SaveData.ResourceData.GetCharacterBySSGroupID(groups[r]);
                // A required group that the player does not own, or whose racer is locked by a
                // fight card, leaves the slot empty instead of keeping the racer already there.
                slots[r] = owned && !owned->IsLockedByFightCard() ? owned : nullptr;
            }
            for (int i = int(groups.size()); i < playerTeamSize && i < kMaxSlots; ++i) {
                const auto& c = slots[std::size_t(i)];
                // Clears a required group from the free slots. With groups A and B and a team of
                // three, an A found in the third slot is removed because the first slot already
                // stands for it.
                if (c && std::find(groups.begin(), groups.end(), c->SSGroupID) != groups.end()) {
                    slots[std::size_t(i)] = nullptr;
                }
            }
        }
    } else {
        // With no quest to count from, the screen prepares one racer against one.
        playerTeamSize = opponentCount = 1;
    }
    // Judged on the raw count, before the clamp below. Judging afterwards would accept a size that
    // had merely been cut to fit.
    teamSizeValid = playerTeamSize >= 1 && playerTeamSize <= kMaxSlots;
    if (!teamSizeValid) {
        // A team that cannot be shown cannot start: the screen says so and keeps its button off.
        Engine::Debug::LogError("the pre-match screen cannot field a team of " + std::to_string(playerTeamSize));
        UIUtils::SetText(infoText, Loc("!!PREMATCH_BAD_TEAM_SIZE", "This match cannot be prepared."));
        // A count above kMaxSlots becomes kMaxSlots and a negative one becomes 0, so the loops
        // over the slots stay inside the array while teamSizeValid still blocks the start.
        playerTeamSize = std::clamp(playerTeamSize, 0, kMaxSlots);
        for (int i = playerTeamSize; i < kMaxSlots; ++i) {
            slots[std::size_t(i)] = nullptr;
        }
    }
    FillOpponents();
    // A tournament's quest has its enemy summary too (its layout keeps the block hidden).
    if (currentMode == MatchMode::PVP && currentQuest && pvpSubMode != PVPSubMode::Defense) {
        RefreshOpponentTiles();
    }
    // The selection is dropped before the refresh below, so the tiles are drawn with none of them
    // marked.
    slotSelected = false;
    autoFilled = false;
    SetMenuModeDefault();
    RefreshPlayers();
    // Fills the saved selection first; the tiles updated next read that list.
    ConsumableSelectionManager::AutoEquipConsumables();
    UpdateEquippedConsumables();
    UIUtils::SetText(titleText, currentQuest && currentMode != MatchMode::PVP
                                    ? OrvCore::OrvLocalization::Get(currentQuest->LevelName())
                                    : Loc("!!NAV_TITLE_PVP", "Tournament"));
    Engine::Journey::Log(std::string("prematch open mode=") + ModeText(currentMode, pvpSubMode) +
                         " quest=" + (currentQuest && currentMode != MatchMode::PVP ? currentQuest->ID() : "none") +
                         " slots=" + std::to_string(FilledSlots().size()) + "/" + std::to_string(playerTeamSize) +
                         " opponents=" + std::to_string(opponents.size()));
}

void PreMatchController::FillOpponents() {
    // Emptied first, so each early return below leaves no opponent of an earlier fill behind.
    opponents.clear();
    if (currentMode == MatchMode::PVP || currentMode == MatchMode::FF) {
        const auto opponent = CurrentPVPOpponent();
        if (!opponent || opponent->characterData.empty()) {
            // A record without characters has nobody to race: the start stays off. A defence has
            // no opponent, and an offence has none until the server offers them.
            const bool expected = currentMode == MatchMode::FF || pvpSubMode == PVPSubMode::Revenge;
            if (opponent || expected) {
                Engine::Debug::LogError("the PVP opponent has no characters");
            }
            // The names go too, since they belonged to the opponent shown before.
            UIUtils::SetText(opponentsText, "");
            return;
        }
        for (const auto& record : opponent->characterData) {
            // A feud record carries the feud's own character.
            if (CharacterPtr racer = record.characterItem ? record.characterItem
                                                          : OpponentRacer(record)) {
                opponents.push_back(racer);
            }
            // Counts racers actually added: a record that yields none does not use up a place.
            if (int(opponents.size()) >= kMaxSlots) {
                break;
            }
        }
    } else if (currentQuest && currentFightCard) {
        // A card's field is its opponents still standing, in wave order.
        opponents = FightCardRace::Opponents(*currentFightCard, currentQuest->ID());
    } else if (currentQuest) {
        // The first entry is not an opponent and is cut off below. A player count of 4 gives four
        // entries and up to three opponents; a count of 0 or 1 is raised to 2, which also keeps
        // begin() + 1 valid.
        std::vector<CharacterPtr> racers(std::size_t(std::max(currentQuest->PlayerCount(), 2)));
        TeamsFeatureHooks::EnsureInstalled();
        // Without the hook the entries stay null and are erased, so the opponent list ends up
        // empty.
        if (TeamsFeatureHooks::fillQuestOpponents) {
            TeamsFeatureHooks::fillQuestOpponents(*currentQuest, racers);
        }
        opponents.assign(racers.begin() + 1, racers.end());
        std::erase(opponents, nullptr);
    }
    // These two modes show opponents as tiles and are done here; the others go on to a line of
    // names.
    if (currentMode == MatchMode::PVE || currentMode == MatchMode::FC) {
        RefreshOpponentTiles();
        return;
    }
    std::string names;
    for (const auto& c : opponents) {
        names += (names.empty() ? "" : ", ") + OrvCore::OrvLocalization::Get(c->Name());
    }
    UIUtils::SetText(opponentsText, names);
}

// ---- the player's team -------------------------------------------------------------------------------

void PreMatchController::RefreshPlayers() {
    // Runs over all kMaxSlots and not just the team, so slots beyond a smaller team are hidden and
    // emptied.
    for (int i = 0; i < kMaxSlots; ++i) {
        RefreshSlot(i);
    }
    // The preview follows the swaps above, so it never shows a character the player gave up.
    UpdatePreviewBoosts();
    UpdatePlayerPowerText();
    RefreshButtons();
}

// Redraws one slot but recomputes boosts, power and buttons for the whole team, since these depend
// on the other slots as well.
void PreMatchController::RefreshPlayer(int index) {
    if (index < 0 || index >= kMaxSlots) {
        return;
    }
    RefreshSlot(index);
    UpdatePreviewBoosts();
    UpdatePlayerPowerText();
    RefreshButtons();
}

void PreMatchController::RefreshSlot(int i) {
    PlayerInfoScript* holder = Holder();
    const auto index = std::size_t(i);
    // A slot beyond the team size counts as empty whatever the shared array still holds there.
    CharacterPtr c = holder && i < playerTeamSize ? holder->StateData.PlayerCharacters[index] : nullptr;
    // A feud page shows only the racers it has.
    UIUtils::SetShown(slotRoots[index], i < playerTeamSize && (currentMode != MatchMode::FF || c));
    if (c) {
        // A character of a group the player no longer owns leaves its slot.
        CharacterPtr owned = holder->SaveData.ResourceData.GetCharacterBySSGroupID(c->SSGroupID);
        // The owned character of the group is written back, so a stale object is replaced by the
        // current one and a group no longer owned leaves null in the slot.
        holder->StateData.PlayerCharacters[index] = owned;
        c = owned;
    }
    Engine::Ref<PreMatchController> self(this);
    if (const auto& tile = playerCharacterTiles[index]) {
        tile->actionOnClickCharacterTile = [self](const CharacterPtr& character, int slot) {
            if (self) {
                self->OnActionClickPlayerCharacterTile(character, slot);
            }
        };
        // A feud team cannot be changed here, so no drop callback is set; the tile is also
        // populated as not modifiable below.
        if (currentMode != MatchMode::FF) {
            tile->actionOnDropCharacterTile = [self](const CharacterPtr& character, int slot) {
                if (self) {
                    self->OnActionDropCharacterTile(character, slot);
                }
            };
        }
        tile->Populate(c, i, currentMode == MatchMode::FF);
        // Follows Populate because deselecting makes the tile populate itself again from the
        // character it holds, which has to be the new one by then.
        tile->SelectTile(i == currentSlotIndex(), false);
    }
    if (slotHealth[index]) {
        slotHealth[index]->Populate(c);
    }
    if (const auto& part = slotWeaponTiles[index]) {
        part->Populate(c, i, false, [self](int slot) {
            if (self) {
                self->OpenWeaponFlyout(slot);
            }
        });
        // A part tile is marked only while the weapon flyout is open; with another flyout the
        // selected slot shows on the character tile alone.
        part->SetSelected(isWeaponFlyoutOpen && i == currentSlotIndex());
    }
}

// Adds the Talent of the filled slots. Racers of 1200 and 900 read "Team power 2100" before the
// first pick of a slot and "2100" after it.
void PreMatchController::UpdatePlayerPowerText() {
    int power = 0;
    for (const auto& c : FilledSlots()) {
        power += c->Talent;
    }
    // Named at opening; once a slot has been picked the number stands alone.
    UIUtils::SetText(playerPowerText, slotEverSelected ? std::to_string(power)
                                                       : Loc("!!PLAYER_TEAM_POWER", "Team power") + " " +
                                                             std::to_string(power));
}

void PreMatchController::RefreshSelectedTile(bool isPvpOpp, bool force) {
    const bool anyTile = std::any_of(playerCharacterTiles.begin(), playerCharacterTiles.end(),
                                     [](const auto& tile) { return bool(tile); });
    // The opponent's racers keep their own pick; the consumable flyout covers the slots.
    if (isPvpOpp || !anyTile || isConsumFlyoutOpen) {
        return;
    }
    // Forcing sends the other tiles their unselected look even if they already have it, which
    // brings tiles back in step after their looks have drifted.
    if (force) {
        for (int i = 0; i < kMaxSlots; ++i) {
            if (const auto& tile = playerCharacterTiles[std::size_t(i)]; tile && i != currentSlotIndex()) {
                tile->SelectTile(false, true);
            }
        }
    }
    const std::vector<CharacterPtr> slots = PlayerSlots();
    if (currentSlotIndex() < 0 || std::size_t(currentSlotIndex()) >= slots.size()) {
        return;
    }
    const CharacterPtr character = slots[std::size_t(currentSlotIndex())];
    PopulateCharacterInfo(character);
    // An empty slot cannot stay marked by this path: -1 clears the selection and refreshes the
    // tiles.
    if (!character) {
        SelectCharacterTile(-1);
        return;
    }
    if (const auto& tile = playerCharacterTiles[std::size_t(currentSlotIndex())]) {
        tile->SelectTile(true, force);
    }
}

void PreMatchController::UpdatePreviewBoosts() {
    BoostController::Team player;
    for (const auto& c : FilledSlots()) {
        // Raw pointers are enough here: the list returned by FilledSlots is temporary, but the
        // slots in StateData go on holding the same characters.
        player.push_back(c.get());
    }
    BoostController::Team opponent;
    const bool versus = currentMode == MatchMode::PVP || currentMode == MatchMode::FF;
    // Opponents count only where they are another player's team. In the other modes a null pointer
    // is passed below instead of an empty team.
    if (versus) {
        for (const auto& c : opponents) {
            opponent.push_back(c.get());
        }
    }
    const auto [playerLink, opponentLink] = LinkBonusController::ActiveLinkBonuses();
    BoostController::Instance().UpdatePreviewBoosts(player, versus ? &opponent : nullptr, currentMode, playerLink,
                                                    opponentLink);
}

// Adds up what each racer needs on its own: needs of 2, 0 and 3 packs give 5.
int PreMatchController::GetHealthPackCountToFull() const {
    int sum = 0;
    for (const auto& c : FilledSlots()) {
        sum += c->GetRequiredHealthPackCountToMaxHealth();
    }
    return sum;
}

// One racer in any slot is enough; gaps do not matter because the start packs the team to the
// front.
bool PreMatchController::CanGoIntoFight(const std::vector<CharacterPtr>& slots) {
    return std::any_of(slots.begin(), slots.end(), [](const auto& c) { return bool(c); });
}

void PreMatchController::RefreshButtons() {
    UpdateUpperButtons();
    // The bar waits for the end of the intro; PostTween calls this again once the flag is set.
    if (isPostTween) {
        UpdateButtonBar();
    }
}

void PreMatchController::CloseOpenFlyouts() {
    if (isWeaponFlyoutOpen) {
        CloseWeaponFlyout();
    }
    if (isConsumFlyoutOpen) {
        CloseConsumableFlyout();
    }
    // Called without asking whether the roster is open, because it is also what clears the
    // selection and refreshes the slots.
    CloseRosterFlyout();
}

void PreMatchController::CloseRosterFlyout() {
    // Cleared before the refresh, which reads the selection to mark the tiles.
    slotSelected = false;
    SetMenuModeDefault();
    RefreshPlayers();
}

void PreMatchController::SetMenuModeDefault() {
    SetLayout(Layout::DEFAULT);
}

void PreMatchController::SelectCharacterTile(int slotIndex, bool skipCloseFlyouts, bool) {
    // Accepts -1, meaning no slot, up to the last slot of the team. Anything else is ignored and
    // the present selection stays.
    if (slotIndex < -1 || slotIndex >= playerTeamSize) {
        return;
    }
    if (slotIndex == -1) {
        slotSelected = false;
        RefreshPlayers();
        return;
    }
    selectedPlayerSlotIndex = slotIndex;
    slotSelected = true;
    // Stays true after the slot is deselected, so the power line does not go back to its longer
    // opening form.
    slotEverSelected = true;
    // The short path refreshes the roster without leaving the other flyouts. It is used after a
    // pick, when the roster is already the place the player is in.
    if (skipCloseFlyouts) {
        SetLayout(Layout::ROSTER);
        RefreshRoster();
    } else {
        OpenRosterFlyout();
    }
    RefreshPlayers();
    PopulateCharacterInfo(PlayerSlots()[std::size_t(slotIndex)]);
}

void PreMatchController::OnActionClickPlayerCharacterTile(const CharacterPtr&, int slot) {
    SelectCharacterTile(slot);
}

void PreMatchController::OpenRosterFlyout() {
    // Leaves the other flyouts instead of closing them: closing would switch to the default layout
    // and redraw the slots just before the roster layout is set.
    LeaveWeaponFlyout();
    LeaveConsumableFlyout();
    SetLayout(Layout::ROSTER);
    RefreshRoster();
}

std::vector<CharacterPtr> PreMatchController::GetAssignedCharacterList() const {
    // Gaps are dropped, since the roster needs to know who is in the team and not in which slot.
    return FilledSlots();
}

void PreMatchController::RefreshRoster() {
    if (!selector) {
        return;
    }
    CharacterSelectController::MenuMode mode = CharacterSelectController::MenuMode::WrestlerSelect;
    if (currentMode == MatchMode::PVP) {
        // A defence is told apart from the other PVP kinds; a revenge uses the offence list.
        mode = pvpSubMode == PVPSubMode::Defense ? CharacterSelectController::MenuMode::PVP_DefenseSelect
                                                 : CharacterSelectController::MenuMode::PVP_OffenseSelect;
    } else if (currentMode == MatchMode::FC) {
        mode = CharacterSelectController::MenuMode::FightCard;
    } else if (currentMode == MatchMode::FF) {
        mode = CharacterSelectController::MenuMode::FactionFeud;
    }
    Engine::Ref<PreMatchController> self(this);
    auto pick = [self](WrestlerTileScript* tile) {
        if (self) {
            self->OnWrestlerSelected(tile);
        }
    };
    // The selector reports ordinary and offence picks separately, but both follow the same rules
    // here. Defence picks have their own handler.
    selector->onSelected = pick;
    selector->onOffenseSelected = pick;
    selector->onDefenseSelected = [self](WrestlerTileScript* tile) {
        if (self) {
            self->OnPVPCharacterSelected(tile);
        }
    };
    selector->onActivateTapped = [self](WrestlerTileScript* tile) {
        if (self) {
            self->OnNewSSPortraitClicked(tile);
        }
    };
    selector->Initialize(mode, SortTypeEnum::Talent, false, false);
    const std::vector<CharacterPtr> selectable = GetSelectableCharacterList();
    const MatchMode gameMode = PreMatchUtils::GetGameMode();
    // Narrowed or not, the list holds a boosted racer exactly when the whole selectable one does.
    const bool anyBoosted = std::any_of(selectable.begin(), selectable.end(),
                                        [&](const CharacterPtr& c) { return c && c->IsLTBoosted(gameMode); });
    UIUtils::SetShown(boostToggleRoot, anyBoosted);
    UIUtils::SetShown(boostToggleMark, toggleBoostOnly);
    // No slot selected: nothing to compare with and no requirement.
    const std::vector<CharacterPtr> slots = PlayerSlots();
    const bool selected = currentSlotIndex() >= 0 && std::size_t(currentSlotIndex()) < slots.size();
    const CharacterPtr current = selected ? slots[std::size_t(currentSlotIndex())] : nullptr;
    // -1 stands for nothing to compare with, used for an empty slot as well as for no slot.
    selector->comparePower = current ? current->GetPower() : -1;
    // The screen's quest names the slot's requirement, the tournament's in PVP too.
    selector->RefreshRoster(selectable, GetAssignedCharacterList(),
                            selected && currentQuest ? currentQuest->GetQuestRequirements(currentSlotIndex())
                                                     : std::nullopt);
}

void PreMatchController::OnWrestlerSelected(WrestlerTileScript* tile) {
    // A pick needs a tile with a racer, a selected slot to go into and player data to be stored
    // in.
    if (!tile || !tile->Wrestler || currentSlotIndex() < 0 || !Holder()) {
        return;
    }
    // A pick that reaches a screen the manager no longer holds (on its way out) changes nothing.
    if (!UIManager::HasInstance() || UIManager::Instance()->GetScreen<PreMatchController>() != this) {
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        // The slots are still redrawn, so what is on show matches the unchanged team.
        UpdateCharacterInSlot();
        return;
    }
    // The racer on a tile is swapped for the one GetActualWrestler names, and the checks and the
    // write below use that one.
    const CharacterPtr picked = PreMatchUtils::GetActualWrestler(tile->Wrestler);
    // A locked tile, an unmet requirement or a fight-card lock (outside a fight card) refuse it.
    bool allowed = !tile->IsLocked() && (!picked->IsLockedByFightCard() || currentMode == MatchMode::FC);
    // A feud asks with no requirement text, because its slots carry none. PVP takes neither
    // branch, so a quest requirement does not refuse a pick there.
    if (allowed && currentMode == MatchMode::FF) {
        allowed = picked->CanHeFightThisMatch(std::string());
    } else if (allowed && currentMode != MatchMode::PVP && currentQuest) {
        const auto requirement = currentQuest->GetQuestRequirements(currentSlotIndex());
        allowed = !requirement || picked->CanHeFightThisMatch(*requirement, false);
    }
    if (allowed) {
        // One superstar group races once: another slot of the team holding the picked group gives it up.
        auto& slots = Holder()->StateData.PlayerCharacters;
        // Works on a copy of the slots, so emptying entries inside the loop does not disturb the
        // list being walked.
        for (const CharacterPtr& other : PreMatchUtils::GetWrestlerGroupToExclude(
                 currentQuest, std::vector<CharacterPtr>(slots.begin(), slots.end()), currentSlotIndex())) {
            if (other->SSGroupID == picked->SSGroupID) {
                // Done before the pick is stored. The racer given up can be the very object just
                // picked, and replacing it afterwards would empty the new slot too.
                std::replace(slots.begin(), slots.end(), other, CharacterPtr());
            }
        }
        Holder()->SaveData.ResourceData.SetCurrentCharacter(picked, currentSlotIndex());
        Engine::Journey::Log("prematch slot " + std::to_string(currentSlotIndex()) + " " + picked->ID);
    }
    // Reached by a refused pick as well, so the slot and its information are redrawn either way.
    UpdateCharacterInSlot();
}

void PreMatchController::UpdateCharacterInSlot() {
    RefreshPlayers();
    // The index is checked against the team because the refresh above also works with nothing
    // selected.
    if (currentSlotIndex() >= 0 && currentSlotIndex() < playerTeamSize) {
        const CharacterPtr picked = PlayerSlots()[std::size_t(currentSlotIndex())];
        PopulateCharacterInfo(picked);
        if (picked) {
            // Selected again so the roster's compare power follows the pick.
            SelectCharacterTile(currentSlotIndex(), true);
        }
    }
}

std::vector<CharacterPtr> PreMatchController::GetSelectableCharacterList() const {
    PlayerInfoScript* holder = Holder();
    // A copy of the roster, so the filters below remove nothing from the characters the player
    // owns.
    std::vector<CharacterPtr> list = holder ? holder->SaveData.ResourceData.Characters : std::vector<CharacterPtr>{};
    // A fight card fields only its lineup.
    if (currentMode == MatchMode::FC) {
        // Replaces the list instead of filtering it, so the lineup decides who appears; without a
        // card nobody can be picked.
        list = currentFightCard ? currentFightCard->Characters() : std::vector<CharacterPtr>{};
        std::erase(list, nullptr);
    }
    // A feud fields only the racers of the player's feud roster.
    if (currentMode == MatchMode::FF) {
        std::vector<std::string> inFeud;
        // Without the hook there are no teams, the id list stays empty and the filter below
        // removes everybody.
        for (const auto& team : FeudPlayerTeams ? FeudPlayerTeams() : std::vector<std::vector<CharacterPtr>>{}) {
            for (const auto& c : team) {
                if (c) {
                    inFeud.push_back(c->ID);
                }
            }
        }
        std::erase_if(list, [&](const CharacterPtr& c) {
            return !c || std::find(inFeud.begin(), inFeud.end(), c->ID) == inFeud.end();
        });
    }
    // Applied after the mode's own filter, so it can narrow the list but cannot bring back a racer
    // the mode excludes.
    if (toggleBoostOnly) {
        const MatchMode gameMode = PreMatchUtils::GetGameMode();
        std::erase_if(list, [&](const CharacterPtr& c) { return !c || !c->IsLTBoosted(gameMode); });
    }
    return list;
}

// Matches by id and not by pointer, so a tile holding another object of the same character is
// found. The roster layout searches the roster's tiles, the other layouts the slot tiles.
std::vector<Engine::GameObject*> PreMatchController::FindWrestlerTiles(const std::vector<CharacterPtr>& characters) const {
    std::vector<Engine::GameObject*> out;
    const auto named = [&](const CharacterPtr& c) {
        return c && std::any_of(characters.begin(), characters.end(),
                                [&](const CharacterPtr& wanted) { return wanted && wanted->ID == c->ID; });
    };
    if (layout == Layout::ROSTER && selector) {
        for (auto* tile : selector->gameObject()->GetComponentsInChildren<WrestlerTileScript>(false)) {
            // A locked tile cannot be picked, so it is not offered as a match.
            if (!tile->IsLocked() && named(tile->Wrestler)) {
                out.push_back(tile->gameObject());
            }
        }
        return out;
    }
    for (const auto& tile : playerCharacterTiles) {
        if (tile && tile->gameObject()->activeInHierarchy() && named(tile->characterItem)) {
            out.push_back(tile->gameObject());
        }
    }
    return out;
}

// Narrows the roster list and leaves the team alone: a racer without a boost keeps its slot.
void PreMatchController::OnClickBoostToggle() {
    toggleBoostOnly = !toggleBoostOnly;
    UIUtils::SetShown(boostToggleMark, toggleBoostOnly);
    RefreshRoster();
}

void PreMatchController::OnPVPCharacterSelected(WrestlerTileScript* tile) {
    if (!tile || !tile->Wrestler || currentSlotIndex() < 0 || !Holder()) {
        return;
    }
    // A defence pick is stored directly, with no quest requirement and no fight-card test;
    // auto-fill treats defence candidates the same way.
    Holder()->SaveData.ResourceData.SetCurrentCharacter(PreMatchUtils::GetActualWrestler(tile->Wrestler),
                                                        currentSlotIndex());
    UpdateCharacterInSlot();
}

void PreMatchController::OnNewSSPortraitClicked(WrestlerTileScript* tile) {
    if (!tile || tile->IsLocked() || !tile->Wrestler || !Holder()) {
        return;
    }
    // Owning a poster of the character decides which form of the activation popup opens.
    const bool poster = Holder()->SaveData.ResourceData.GetPosterDataByWresterId(tile->Wrestler->ID) != nullptr;
    // Remembers which tile the activation was started from.
    activateTile.Reset(tile);
    ActivatePromoteController::Show(poster ? ActivatePromoteController::Mode::PosterActivate
                                           : ActivatePromoteController::Mode::Activate,
                                    tile->Wrestler->ID);
}

void PreMatchController::OnClickDrop() {
    if (currentSlotIndex() >= 0) {
        // Null is fine for the character, because the drop handler works from the slot number
        // alone.
        OnActionDropCharacterTile(nullptr, currentSlotIndex());
    }
}

void PreMatchController::OnActionDropCharacterTile(const CharacterPtr&, int slot) {
    // A slot outside the team is ignored, and a feud team is fixed.
    if (slot < 0 || slot >= playerTeamSize || !Holder() || currentMode == MatchMode::FF) {
        return;
    }
    Holder()->SaveData.ResourceData.SetCurrentCharacter(nullptr, slot);
    RefreshPlayer(slot);
    // The player has now changed the team by hand, so a later start no longer reports it as
    // auto-filled.
    autoFilled = false;
    // Selects the emptied slot, which opens the roster for choosing a replacement.
    SelectCharacterTile(slot);
}

void PreMatchController::OnClickAutoFill() {
    PlayerInfoScript* holder = Holder();
    if (!holder || playerTeamSize < 1) {
        return;
    }
    // Passed on to analytics at the start; dropping a racer or opening the screen again clears it.
    autoFilled = true;
    const int n = playerTeamSize;
    std::vector<CharacterPtr> team(static_cast<std::size_t>(n));
    // Marks slots that have a requirement, filled or not, so the second pass does not put an
    // unsuitable racer into them.
    std::vector<bool> required(static_cast<std::size_t>(n), false);
    std::vector<CharacterPtr> candidates;
    // A fight card's candidates are its lineup (any owned racer without a card), able to race.
    std::vector<std::string> lineup;
    if (currentFightCard) {
        for (const auto& c : currentFightCard->Characters()) {
            if (c) {
                lineup.push_back(c->ID);
            }
        }
    }
    // Asks the match state and not the card pointer, so the fight-card rules also hold when no
    // card object is at hand; the whole roster then counts as the lineup.
    const bool fightCard = holder->StateData.IsFightCard();
    for (const auto& c : holder->SaveData.ResourceData.Characters) {
        if (!c) {
            continue;
        }
        // A defence may field racers that are busy in a fight card or a feud. For other matches
        // these are left out below.
        const bool defense = currentMode == MatchMode::PVP && pvpSubMode == PVPSubMode::Defense;
        if (currentMode == MatchMode::FF) {
            if (c->InFactionFeud) {
                candidates.push_back(c);
            }
        } else if (fightCard) {
            const bool inLineup =
                !currentFightCard || std::find(lineup.begin(), lineup.end(), c->ID) != lineup.end();
            // Injured racers are skipped for a fight card. The general branch below keeps them,
            // and the start asks for healing instead.
            if (inLineup && !c->CalculateIsInjured() && !c->InFactionFeud) {
                candidates.push_back(c);
            }
        } else if (defense || (!c->IsLockedByFightCard() && !c->InFactionFeud)) {
            candidates.push_back(c);
        }
    }
    // Strongest first; equal powers keep the roster's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const CharacterPtr& a, const CharacterPtr& b) { return a->Talent > b->Talent; });
    int placed = 0;
    // PVP has a quest of its own, but its requirements are not applied here, so each slot is
    // filled by power alone.
    if (const auto* requirements = currentQuest && currentMode != MatchMode::PVP ? currentQuest->QuestRequirements()
                                                                                 : nullptr) {
        for (int i = 0; i < n && std::size_t(i) < requirements->size(); ++i) {
            const auto& requirement = (*requirements)[std::size_t(i)];
            if (!requirement || requirement->empty()) {
                continue;
            }
            required[std::size_t(i)] = true;
            // The candidates are sorted by power, so the first that fits is the strongest that
            // fits.
            const auto fits = std::find_if(candidates.begin(), candidates.end(),
                                           [&](const CharacterPtr& c) { return c->CanHeFightThisMatch(*requirement); });
            if (fits != candidates.end()) {
                team[std::size_t(i)] = *fits;
                // Removed once placed, so the same racer cannot be given a second slot.
                candidates.erase(fits);
                ++placed;
            }
        }
    }
    // Fills the free slots in order with the strongest left. For powers 90, 80 and 70, where slot
    // 1 needs a trait only the 80 has, slot 1 takes 80, slot 0 takes 90 and slot 2 takes 70.
    for (int i = 0; i < n && !candidates.empty(); ++i) {
        if (!team[std::size_t(i)] && !required[std::size_t(i)]) {
            team[std::size_t(i)] = candidates.front();
            candidates.erase(candidates.begin());
            ++placed;
        }
    }
    // Each slot of the team is written, null included, so racers who were there before do not
    // remain next to the new ones.
    for (int i = 0; i < n; ++i) {
        holder->SaveData.ResourceData.SetCurrentCharacter(team[std::size_t(i)], i);
    }
    // A team the required step filled completely is a success too.
    if (placed > 0) {
        Engine::Journey::Log("prematch autofill ok");
        // Also clears the selection and redraws the slots, which shows the new team.
        CloseOpenFlyouts();
        return;
    }
    Engine::Journey::Log("prematch autofill fail");
    RefreshPlayers();
    OrvCore::OrvSoundPlayer::PlayErrorSound();
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(
            Loc("!!PREMATCH_AUTOFILL_FAIL_NOTICE", "No racer could be placed."), 1.0f);
    }
}

void PreMatchController::OnClickHealAll() {
    Engine::Ref<PreMatchController> self(this);
    // Offers the whole team for healing. The redraw in the callback picks up the new HP.
    CharacterHealModalController::OpenHealModal(
        FilledSlots(), false,
        [self](bool, const Engine::Json::Object*) {
            if (self) {
                self->RefreshPlayers();
            }
        },
        CharacterHealModalController::ModalType::REGULAR, nullptr, false);
}

// ---- consumables -------------------------------------------------------------------------------------

void PreMatchController::UpdateEquippedConsumables() {
    if (auto* selection = Selection()) {
        // Empty entries are removed and later ones move forward: none, "a", none, "b" becomes "a",
        // "b". A consumable chosen for a later slot can therefore appear in an earlier one
        // afterwards.
        std::erase_if(*selection, [](const auto& entry) { return !entry || entry->empty(); });
    }
    Engine::Ref<PreMatchController> self(this);
    for (int i = 0; i < kConsumableSlots; ++i) {
        auto& tile = EquippedConsumableTiles[std::size_t(i)];
        // Made on the first update and reused after that. A slot with no anchor or no template has
        // no tile and is skipped.
        if (!tile && consumableSlotAnchors[std::size_t(i)] && consumableTileTemplate) {
            Engine::GameObject* made =
                Engine::Instantiate(consumableTileTemplate.Get(), consumableSlotAnchors[std::size_t(i)].Get());
            made->SetActive(true);
            made->name = "ConsumableSlot" + std::to_string(i);
            tile.Reset(made->GetComponent<ConsumableTileScript>());
        }
        if (!tile) {
            continue;
        }
        const std::string id = ConsumableSelectionManager::GetSelectedId(i);
        // A slot without an id gets a null row, which draws the tile as empty.
        const ConsumableData* row =
            id.empty() || !ConsumableDataManager::HasInstance() ? nullptr : ConsumableDataManager::Instance().GetData(id, true);
        tile->Populate(row, ConsumableTileMode::EquipSlot, i, false);
        tile->OnTapCallback = [self](ConsumableTileScript* tapped) {
            if (self && tapped) {
                self->OnClickConsumableSlot(tapped->SlotNum);
            }
        };
    }
}

void PreMatchController::OnClickConsumables() { OpenConsumableFlyout(); }

// The slot number is not used: the flyout starts with its first slot whichever one was tapped.
void PreMatchController::OnClickConsumableSlot(int) { OpenConsumableFlyout(); }

void PreMatchController::OpenConsumableFlyout() {
    if (isWeaponFlyoutOpen) {
        CloseWeaponFlyout();
    }
    // The consumable flyout does not work on a racer slot, so the selection is dropped and the
    // tiles redrawn before the layout changes.
    slotSelected = false;
    RefreshPlayers();
    // While this is set, RefreshSelectedTile leaves the racer tiles alone.
    isConsumFlyoutOpen = true;
    SetLayout(Layout::CONSUMABLES);
    if (consumableFlyoutController) {
        Engine::Ref<PreMatchController> self(this);
        consumableFlyoutController->onSelectionChanged = [self] {
            if (self) {
                self->LogConsumables();
            }
        };
        // Shown before it fills, so the slot tiles it makes are awake to play the selected look.
        UIUtils::SetShown(consumableFlyoutController->equipGrid, true);
        consumableFlyoutController->Populate();
        consumableFlyoutController->PopulateTeamEntries(PlayerSlots());
    }
    // The flyout has slot tiles of its own, so the screen's row is hidden until the flyout is
    // left.
    UIUtils::SetShown(consumableSlotsRoot, false);
    UIUtils::SetShown(consumablesButtonRoot, false);
}

// Ends the flyout without choosing the next layout, so that the roster can take over directly.
// CloseConsumableFlyout adds the return to the default layout.
void PreMatchController::LeaveConsumableFlyout() {
    if (!isConsumFlyoutOpen) {
        return;
    }
    isConsumFlyoutOpen = false;
    // Picks were written straight to the saved list, so the screen's own tiles only have to read
    // it again.
    UpdateEquippedConsumables();
    if (consumableFlyoutController) {
        UIUtils::SetShown(consumableFlyoutController->equipGrid, false);
    }
    UIUtils::SetShown(consumableSlotsRoot, true);
    LogConsumables();
}

void PreMatchController::CloseConsumableFlyout() {
    LeaveConsumableFlyout();
    SetLayout(Layout::DEFAULT);
    // The slots come back as they are now, the selected one marked again.
    RefreshPlayers();
    RefreshButtons();
}

void PreMatchController::OnClickConsumable(const std::string& consumableId) {
    if (!isConsumFlyoutOpen || !consumableFlyoutController) {
        return;
    }
    // As a player would: scroll its row into the list's view, then tap its tile.
    if (ConsumableTileScript* tile = consumableFlyoutController->ShowInventoryTile(consumableId)) {
        // Goes through the tile's own tap handler, so the pick obeys the same rules as a tap by
        // the player.
        tile->OnClickConsumable();
    }
}

// Writes the ids joined by commas, such as "a,b", or the word none when no slot is filled.
void PreMatchController::LogConsumables() const {
    std::string ids;
    for (int i = 0; i < kConsumableSlots; ++i) {
        const std::string id = ConsumableSelectionManager::GetSelectedId(i);
        if (!id.empty()) {
            ids += (ids.empty() ? "" : ",") + id;
        }
    }
    Engine::Journey::Log("prematch consumables " + (ids.empty() ? std::string("none") : ids));
}

// ---- the start -----------------------------------------------------------------------------------------

SortTypeEnum PreMatchController::GetPrimarySort() const {
    // Before the selector exists the answer is the same sort that RefreshRoster starts it with.
    return selector ? selector->GetPrimarySort() : SortTypeEnum::Talent;
}

// Compares the HP lost by the whole team with a share of its full HP. With a share of 0.5 and 1000
// full HP, a loss of 500 gives no warning and 501 does. A team with no HP at all gives 0 > 0, so
// no warning.
bool PreMatchController::IsHealthWarningRequired(int current, int full) {
    return float(full - current) > MiscParams::BattlePrepHealthWarning() * float(full);
}

std::vector<CharacterPtr> PreMatchController::StartingSlots() const {
    std::vector<CharacterPtr> slots = PlayerSlots();
    // A feud brawl is raced by the page's first slot alone. Elsewhere every slot of the team
    // counts, gaps included: the start packs the racers to the front, so a racer behind a gap
    // races too and must be checked like the others.
    if (currentMode == MatchMode::FF && slots.size() > 1) {
        // Shortens the list to the one slot that races; its entry may be null, so callers still
        // have to test it.
        slots.resize(1);
    }
    return slots;
}

void PreMatchController::OpenHealAllModal(int type, std::function<void()> continueAction) {
    Engine::Ref<PreMatchController> self(this);
    std::vector<CharacterPtr> hurt = StartingSlots();
    // Empty slots and racers at full HP have nothing to heal and are left out.
    std::erase_if(hurt, [](const CharacterPtr& c) { return !c || c->IsFullHP(); });
    // The popup completes only once it has healed; the start then runs again from its checks.
    CharacterHealModalController::OpenHealModal(
        hurt, false,
        [self](bool, const Engine::Json::Object*) {
            if (self) {
                // The slots are redrawn with the healed HP before the start is tried again.
                self->RefreshPlayers();
                self->OnClickStartBattle();
            }
        },
        static_cast<CharacterHealModalController::ModalType>(type), std::move(continueAction), true);
}

// Returns true when a popup has taken over, and the caller must then stop: the continuation
// carries the start on. False means that the start may go ahead at once.
bool PreMatchController::CheckForWarningMessage(const std::vector<CharacterPtr>& slots, std::function<void()> continuation) {
    PlayerInfoScript* holder = Holder();
    // No warning for an empty first slot, a feud, a racer in a fight card or a player who has
    // turned this warning off.
    if (slots.empty() || !slots.front() || currentMode == MatchMode::FF || slots.front()->InFightCard ||
        (holder && holder->SaveData.PlayerData &&
         holder->SaveData.PlayerData->DisableWarnings[int(DisableWarningType::Health)])) {
        return false;
    }
    int current = 0, full = 0;
    for (const auto& c : slots) {
        if (c) {
            // HP is added across the team, so a healthy racer can make up for a hurt one: 100 of
            // 1000 and 1000 of 1000 count as 1100 of 2000.
            current += c->CalculateCurrentHP();
            full += c->GetStat(0);
        }
    }
    if (!IsHealthWarningRequired(current, full)) {
        return false;
    }
    OpenHealAllModal(int(CharacterHealModalController::ModalType::HEALTH_WARNING), std::move(continuation));
    return true;
}

void PreMatchController::OnClickStartBattle() {
    // A second tap while a start is under way is ignored.
    if (mMatchStart) {
        return;
    }
    if (!teamSizeValid) {
        // A quest whose team the screen cannot show has no slots to start from: the tap says so,
        // as a tap on an empty team does.
        ShowMessage("", Loc("!!PREMATCH_BAD_TEAM_SIZE", "This race cannot be prepared."));
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        return;
    }
    PlayerInfoScript* holder = Holder();
    // PVP always, and a feud team not yet claimed, go through the match-make first; a feud claim
    // that went through runs the start again, which then finds the team claimed.
    if (currentMode == MatchMode::PVP || (currentMode == MatchMode::FF && !FeudOpponentClaimed())) {
        // A feud page is no PVP team: storing it would replace the player's PVP offence with
        // the feud's racers.
        if (currentMode == MatchMode::PVP) {
            UpdatePVPOffense();
        }
        // From here the match-make decides how the start goes on, so the checks below apply to
        // campaign, fight-card and claimed feud matches.
        OnClickMatchMake();
        return;
    }
    // The card can run out while the screen is open, so the time is checked again at the tap.
    if (currentFightCard && currentFightCard->GetTimeRemaining() == 0) {
        ShowMessage(Loc("!!LEAGUE_END", "League over"), Loc("!!FC_EVENT_ENDED_DESC", "This fight card has ended."));
        return;
    }
    const auto slots = FilledSlots();
    if (!holder || slots.empty() || playerTeamSize < 1) {
        ShowMessage("", Loc("!!ERR_NEED_BOOK_WRESTLERS", "Put a racer in your team first."));
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        return;
    }
    const bool feud = currentMode == MatchMode::FF;
    if (feud) {
        // The feud match is against the first opponent slot, so that racer alone is checked.
        const CharacterPtr& rival = holder->StateData.OpponentCharacters[0];
        if (rival && rival->CalculateIsInjured()) {
            ShowMessage("LOC: Wrestler Already Defeated!", "LOC: Select a wrestler with more health then 0!");
            return;
        }
    }
    const std::vector<CharacterPtr> first = StartingSlots();
    if (std::any_of(first.begin(), first.end(),
                    [](const CharacterPtr& c) { return c && c->CalculateIsInjured(); })) {
        // No continue action is passed, unlike the health warning: an injured racer has to be
        // healed or replaced before the match can start.
        OpenHealAllModal(int(CharacterHealModalController::ModalType::KO_WARNING), nullptr);
        return;
    }
    // Each racer stays in its own slot: the start request packs them.
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i]) {
            holder->SaveData.ResourceData.SetCurrentCharacter(first[i], int(i));
        }
    }
    // Reset first, so a bonus left from an earlier quest does not count when this one has none.
    holder->StateData.ActiveQuestBonus = QuestBonusType{};
    if (!feud && currentQuest && currentQuest->League()) {
        bool active = false;
        std::string timeText;
        // The bonus is written straight into the match state; the other two results are required
        // by the call and not used.
        currentQuest->League()->GetBonusStatus(active, holder->StateData.ActiveQuestBonus, timeText);
    }
    Engine::Ref<PreMatchController> self(this);
    // The warning reads the slots as they stand: an empty first slot asks for none.
    if (CheckForWarningMessage(PlayerSlots(), [self] {
            if (self) {
                // This path runs after the player has chosen to go on despite the warning, and it
                // skips the analytics report that the direct path below makes.
                self->ContinueStart(false);
            }
        })) {
        return;
    }
    ContinueStart(true);
}

// An opponent is claimed when the feud's record for this player names the same team as the
// opponent on show. An empty team name is refused first, since two empty names would otherwise
// compare equal.
bool PreMatchController::FeudOpponentClaimed() const {
    const OpponentPtr record = CurrentPVPOpponent();
    const FactionFeudManager& feud = FactionFeudManager::Instance();
    const FactionFeudMember* rival =
        record && feud.curOpponentMatchup ? feud.curOpponentMatchup->GetMemberByID(record->ID) : nullptr;
    return rival && !record->currentLeagueName.empty() &&
           rival->GetClaimedTeamIdByMemberId(FactionFeudMember::PlayerID()) == record->currentLeagueName;
}

void PreMatchController::OnFeudOpponentClaimed() {
    Engine::Ref<PreMatchController> self(this);
    // The reference is passed as a parameter, so it lives in the coroutine's own frame. A capture
    // would belong to the temporary lambda, which is gone by the time the wait ends.
    StartRoutine([](Engine::Ref<PreMatchController> screen) -> Engine::Routine {
        // The claim's reply ends its block first.
        co_await Engine::WaitForSeconds{0.01f};
        if (screen) {
            // The claim was made during a start that is still marked as taken; without this the
            // call below would return at its first check.
            screen->mMatchStart = false;
            screen->OnClickStartBattle();
        }
    }(self));
}

void PreMatchController::UpdatePVPOffense() {
    // Formation teams are kept by the formations screen, never taken from the slots.
    if (PVPConfigDataManager::UseFormations) {
        return;
    }
    if (PlayerInfoScript* holder = Holder()) {
        // Stores the racers without gaps, so an empty slot in the middle is closed up in the saved
        // team.
        holder->SaveData.MultiplayerData.SetOffensiveTeam(FilledSlots());
    }
}

void PreMatchController::ContinueStart(bool reportBattleStart) {
    // Checked again because this can be reached from a popup's continue action as well as
    // directly.
    if (mMatchStart) {
        return;
    }
    const bool feud = currentMode == MatchMode::FF;
    if (currentQuest && (reportBattleStart || !feud)) {
        Engine::Debug::Log("Starting quest " + currentQuest->ID());
    }
    // Taken before loading begins, so a tap during the load cannot send a second start. The
    // failure paths below free it again where another try makes sense.
    mMatchStart = true;
    Engine::Journey::Log("prematch start");
    if (reportBattleStart) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackBattleStart(autoFilled);
        }
    }
    if (feud) {
        LoadBattleSceneFF();
    } else {
        LoadBattleScene();
    }
}

// Lets the player try again and says why the start failed. The key and its fallback text become
// the message body.
void PreMatchController::FreeStart(const char* key, const char* fallback) {
    mMatchStart = false;
    ShowMessage(Loc("!!ERROR", "Error"), Loc(key, fallback));
}

// The session has its own texts and leaves a trace in both logs; otherwise it frees the start as
// FreeStart does.
void PreMatchController::FreeStartWithoutSession() {
    Engine::Debug::LogError("no session to start the match with");
    Engine::Journey::Log("prematch no session");
    mMatchStart = false;
    ShowMessage(Loc("!!WARNING_CONNECTIONERROR", "Connection error"),
                Loc("!!WARNING_CONNECTIONERROR_DESC",
                    "Could not reach the game server. Check your connection and try again."));
}

// Runs in three steps, each waiting for the one before: the team is stored as the defence, its
// answer sends the match start, and that answer loads the battle. The opponent is read in the
// second step, not when the first is sent.
void PreMatchController::MatchStart() {
    PlayerInfoScript* info = Holder();
    if (!info || !info->SaveData.PlayerData || info->SaveData.PlayerData->MultiplayerPlayerName.empty()) {
        // No defence can be stored without a multiplayer name, and no match start follows: the
        // start is freed with the reason rather than waiting for an answer that never comes.
        FreeStart("!!PRERACE_NO_DEFENCE", "Your PVP team could not be saved.");
        return;
    }
    Engine::Ref<PreMatchController> self(this);
    // The slots as they stand, empty ones kept: the set-PVP form sends only the racers.
    const bool sent = PreMatchUtils::SetDefenseTeam(PlayerSlots(), [self](bool, const Engine::Json::Object*) {
        if (!self) {
            return;
        }
        // Fetched again inside the callback, because the player data or the session may have
        // changed while the answer was on its way.
        PlayerInfoScript* holder = Holder();
        SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        const auto opponent = holder ? holder->StateData.PVPOpponent : nullptr;
        if (!opponent || !sessions || !sessions->session) {
            self->FreeStart("!!OPPONENT_UNAVAILABLE_MESSAGE", "This opponent cannot be raced right now.");
            return;
        }
        auto op = Multiplayer::Multiplayer::MatchStart(
            *sessions->session, opponent->ID, [self](bool success, const Engine::Json::Object*) {
                if (!self) {
                    return;
                }
                if (!success) {
                    // The bus showed the refusal. The start stays taken: the server's reasons
                    // (revenged, shielded, no such opponent) hold for this opponent, so another
                    // tap would only be refused again. Back still leaves, and reopening frees it.
                    Engine::Journey::Log("prematch start refused");
                    return;
                }
                if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                    analytics->TrackBattleStart(self->autoFilled);
                }
                self->LoadBattleScene();
            });
        if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
            // The block is put up before the request is executed, so a quick answer cannot arrive
            // before the bus waits for it.
            bus->BlockTillMessage(OrvCore::KQMPMessageType::MATCH_START, nullptr, op);
        }
        op->Execute();
    });
    if (!sent) {
        Engine::Debug::LogWarning("the PVP defence was not sent; the match start follows its answer");
    }
}

// One shared set, created at first use and returned by reference so other code can install its
// functions. Callers test a hook before calling it, because it may be empty.
PreMatchController::StartHooks& PreMatchController::Hooks() {
    static StartHooks hooks;
    return hooks;
}

void PreMatchController::LoadBattleScene() {
    PlayerInfoScript* holder = Holder();
    if (!holder) {
        mMatchStart = false;
        return;
    }
    GameStateData& context = holder->StateData;
    QFResourceData& resources = holder->SaveData.ResourceData;
    auto& slots = context.PlayerCharacters;
    // Moves the racers to the front and keeps their order: empty, A, empty, B becomes A, B, empty,
    // empty. The loops below rely on this when they take the first racers.
    std::stable_partition(slots.begin(), slots.end(), [](const CharacterPtr& c) { return c != nullptr; });
    const QuestData* quest = currentQuest ? currentQuest : context.CurrentActiveQuest();
    int teamSize = playerTeamSize;
    if (quest) {
        int players = 0, rivals = 0;
        // The quest's count is preferred over the screen's, which may have been clamped; a count
        // of 0 or less falls back to the screen's.
        PreMatchUtils::GetWrestlerCount(quest, players, rivals);
        teamSize = players > 0 ? players : teamSize;
    }
    int noted = 0;
    for (int i = 0; i < kMaxSlots; ++i) {
        CharacterPtr& slot = slots[std::size_t(i)];
        if (i >= teamSize) {
            // Racers beyond the team size are cleared, so they can neither be counted nor sent.
            slot = nullptr;
            continue;
        }
        if (i == 0 && !slot) {
            // After packing, an empty first slot means an empty team; the player's current racer
            // then stands in.
            slot = resources.GetCurrentCharacter();
        }
        if (slot) {
            ++noted;
            if (i == 0) {
                resources.SetCurrentCharacter(slot, 0);
            }
        }
    }
    const int sending = currentFightCard ? noted
                                         : int(std::count_if(slots.begin(), slots.end(),
                                                             [](const CharacterPtr& c) { return c != nullptr; }));
    std::vector<std::string> sent;
    std::vector<std::pair<CharacterPtr, int>> heldHP;
    for (int i = 0; i < sending && i < kMaxSlots; ++i) {
        const CharacterPtr& slot = slots[std::size_t(i)];
        // The racer is looked up again by id among the owned ones, so one that is no longer owned
        // is not sent.
        if (CharacterPtr owned = slot ? resources.GetCharacter(slot->ID) : nullptr) {
            sent.push_back(owned->ID);
            // Taken before the request and the save, and put back at the end of this function.
            heldHP.emplace_back(owned, owned->CalculateCurrentHP());
        }
    }
    if (sent.empty()) {
        Engine::Debug::LogError("the start names no owned character");
        mMatchStart = false;
        return;
    }
    const bool pvp = currentMode == MatchMode::PVP;
    // A PVP start is sent with these defaults, without a difficulty and without consumables. The
    // reply handler recognises "Unknown" as no quest.
    std::string book = "Default", league = "Default", questId = "Unknown";
    int difficulty = 0;
    std::vector<std::string> consumables;
    if (!pvp) {
        if (quest) {
            questId = quest->ID();
            if (const LeagueData* row = quest->League()) {
                league = row->ID();
                // A league without a book id keeps the default book.
                book = row->BookID.empty() ? book : row->BookID;
            }
        }
        difficulty = quest && holder->SaveData.PlayerData
                         ? holder->SaveData.PlayerData->GetBookDifficulty(quest->League())
                         : 0;
        // Cleaned before it is logged and copied, so the log and the request name the same
        // consumables.
        ConsumableSelectionManager::CleanSelectedConsumables();
        LogConsumables();
        if (holder->SaveData.PlayerData) {
            for (const auto& id : holder->SaveData.PlayerData->SelectedConsumableIDs) {
                if (id && !id->empty()) {
                    consumables.push_back(*id);
                }
            }
        }
    }
    SetLayout(Layout::DEFAULT);
    // The race takes its racers before the start goes out: the player's first, then the rivals.
    const bool raced = bool(Hooks().enterRace);
    if (raced) {
        // Only the packed first racer represents the player here, followed by the full opponent
        // list.
        std::vector<CharacterPtr> racers{slots[0]};
        racers.insert(racers.end(), opponents.begin(), opponents.end());
        Hooks().enterRace(currentMode, racers);
    }
    Session* session = StartSession();
    if (!session) {
        // No start can go out. A race that took the racers has the player already, so the screen
        // stays taken; with no race nothing would ever leave the screen or free its start, so it
        // is freed with the reason.
        if (raced) {
            Engine::Debug::LogError("no session to start the match with");
        } else {
            FreeStartWithoutSession();
        }
        return;
    }
    Engine::Journey::Log(std::string("prematch sent ") + (pvp ? "pvp" : "pve") + " quest=" + questId +
                         " racers=" + PreMatchShared::JoinIds(sent));
    auto op = Multiplayer::Multiplayer::StartMatch(
        *session, sent, pvp ? "pvp" : "pve", book, difficulty, league, questId, consumables,
        [book, difficulty, league, questId, pvp](bool, const Engine::Json::Object*) {
            OnStartMatchReply(book, difficulty, league, questId, pvp);
        },
        "");
    // Without a request nothing will answer, so the start is freed at once.
    if (!op) {
        mMatchStart = false;
        return;
    }
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        // As with the PVP start, the bus is told to wait before the request goes out.
        bus->BlockTillMessage(OrvCore::KQMPMessageType::START_MATCH, nullptr, op);
    }
    op->Execute();
    holder->SaveQF();
    // The saved state went out with the HP the start found; the characters keep it from here.
    for (const auto& [character, hp] : heldHP) {
        // Saving must not change the HP the racers enter the match with, so the values noted above
        // are written back.
        character->SetCurrentHP(hp);
    }
}

// Handles the answer without touching the screen: everything it needs comes in as arguments or is
// read from the shared player data.
void PreMatchController::OnStartMatchReply(const std::string& book, int difficulty, const std::string& league,
                                           const std::string& questId, bool pvp) {
    auto* bus = OrvCore::KQMultiplayer::Instance();
    const OrvCore::KQMessageResponse* response =
        bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH) : nullptr;
    // Only a negative code counts as a refusal; a missing response reads as 0 and goes on to the
    // battle.
    const int code = response ? response->errorCode : 0;
    if (code < 0) {
        ShowMatchStartError(code, book, difficulty, league, questId);
        return;
    }
    // Comes before the quest is looked up, so the battle loads even when there is no quest to
    // record progress for.
    FadeToBattle(true);
    PlayerInfoScript* holder = Holder();
    QuestData* quest = holder && questId != "Unknown" ? QuestDataManager::GetDataWithDifficulty(questId, difficulty)
                                                     : nullptr;
    // A PVP start sends no quest id, so its quest is taken from the match state.
    if (pvp && holder) {
        quest = holder->StateData.CurrentActiveQuest();
    }
    if (!holder || !quest) {
        return;
    }
    // The quest counts as played from its start; the race's end records its stars.
    QFPVEProgressionData& progress = holder->SaveData.PVEProgressionData;
    progress.AddQuestToCompList(difficulty, quest, 0, -1);
    progress.RemoveQuestFromNewList(difficulty, quest, QFPVEProgressionData::NEW);
    progress.RemoveLeagueFromNewList(difficulty, quest->League(), QFPVEProgressionData::NEW);
    if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
        flow->SetReturnLocation(OrvCore::SceneFlowManager::ReturnLocation::Map);
    }
    // Tournament quests are not remembered as the last one played, so a PVP match leaves the
    // campaign's place as it was.
    if (!pvp) {
        progress.LastActiveQuest = quest->ID();
    }
}

void PreMatchController::ShowMatchStartError(int code, const std::string& book, int difficulty,
                                             const std::string& league, const std::string& questId) {
    Engine::Journey::Log("prematch start error " + std::to_string(code));
    // Input may still be locked by the start; without the unlock the player could not answer the
    // popup.
    InputLock::ForceUnlock();
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
            Loc("!!ERROR_MATCH_START", "Could not start the race"),
            BattleServerController::MatchStartError(code, book, difficulty, league, questId), code,
            &PreMatchController::MatchStartErrorHandle, Loc("!!BUTTON_HOME", "Home"));
    }
}

void PreMatchController::MatchStartErrorHandle() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->BackToHomeMenu();
    }
}

void PreMatchController::FadeToBattle(bool countBattle) {
    // The battle is counted inside the load step, so with a fade that happens when the fade runs
    // it and not when it is requested. Input is unlocked before the scene is loaded.
    const auto load = [countBattle] {
        if (countBattle && Hooks().countBattle) {
            Hooks().countBattle();
        }
        InputLock::ForceUnlock();
        if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
            flow->LoadBattleScene(false, false);
        }
    };
    // A client without a fade (headless) goes straight to the scene.
    if (ScreenFadeController::HasInstance()) {
        ScreenFadeController::Instance()->ShowBlackFade(load, true);
    } else {
        load();
    }
}

// The id is taken by value because the coroutine goes on using it after the caller's string may be
// gone. It waits for two things in turn, the tutorial block and the message bus, and then loads
// the battle without a fade.
Engine::Routine PreMatchController::LoadBattleSceneSequenceInFTUE(std::string blockId) {
    // Without the hook there is nothing to ask, so this wait is skipped instead of lasting for
    // ever.
    while (Hooks().blockComplete && !Hooks().blockComplete(blockId)) {
        co_await Engine::NextFrame{};
    }
    // The bus is asked again on each frame, so a block put up during the first wait is respected
    // too.
    while (OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked()) {
        co_await Engine::NextFrame{};
    }
    if (Hooks().countBattle) {
        Hooks().countBattle();
    }
    InputLock::ForceUnlock();
    if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
        flow->LoadBattleScene(false, false);
    }
}
