/*
 * Fills and drives the pre-match tab of a basketball game in one of three modes: PVE, FC or PVP.
 * Populate reads the mode and the quest from the screen info, and the mode's own method settles
 * the quest, the loadout set and the formations that PopulateMatchInfo then draws as arena, teams,
 * rewards and play cost. In PVP that drawing waits for the server's opponents. In PVE the last
 * recorded game may be shown first; SwapSeq then animates its result and redraws the tab for the
 * current quest. Because the drawing reads shared members, they have to be set before it starts.
 */
#include "modes/basketball/frontend/PlayPreMatchTabScreen.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/model/BattleBackgroundDataManager.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/CityUpsellPopup.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubResultsScript.h"
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"
#include "navigation/BottomMenuController.h"
#include "teams/court/SportsCharacterTeam.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/data/SportsBattleBackgroundDataExtensions.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "server/bus/KQMultiplayer.h"
#include "teams/PreMatchUtils.h"
#include "teams/QuestTeamMatchupFeature.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"
#include "teams/prematch/PreMatchTeamTile.h"
#include "teams/screens/FormationTile.h"
#include "teams/screens/LineupsPopup.h"
#include "teams/screens/TeamsController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

// A label that is not set is skipped, so callers can pass optional widgets without testing them
// first.
void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void Show(const Engine::Ref<Engine::GameObject>& part, bool show) {
    if (part) {
        part->SetActive(show);
    }
}

// Null while no player info exists, so callers have to test the result before reading save or
// state data.
PlayerInfoScript* Info() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

Engine::Color Toward(Engine::Color from, Engine::Color to, float share) {
    return Engine::Color(from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share,
                         from.b + (to.b - from.b) * share, from.a + (to.a - from.a) * share);
}

// The order of the IDs matters: the flyout pairs its tiles with them by position, and the teams
// screen is opened at such a position. The list is empty without a formation manager.
std::vector<std::string> NormalFormations() {
    std::vector<std::string> ids;
    if (FormationDataManager::HasInstance()) {
        for (const FormationData* row : FormationDataManager::Instance().GetFormationsByType(FormationType::Normal)) {
            ids.push_back(row->ID());
        }
    }
    return ids;
}

// Used for log lines; a mode that is neither FC nor PVP reads as PVE, the same fallback Populate
// takes.
const char* ModeName(MatchMode mode) {
    return mode == MatchMode::FC ? "FC" : mode == MatchMode::PVP ? "PVP" : "PVE";
}

// What a PVP game shows it is worth on the win and the loss lines: the tab reads no figure from
// the opponent or the tournament, so both lines carry one fixed number.
constexpr int kPVPLinePoints = 10;

// A PVP opponent's player as a character of the opponent's: the record's own character when it
// carries one, else one built from its row; none (an empty slot) without a row.
std::shared_ptr<CharacterItem> OpponentCharacter(const QFOpponentCharacterData& record) {
    if (record.characterItem) {
        return record.characterItem;
    }
    // The row is looked up before anything is built, so an unknown ID costs one log line and
    // yields an empty slot rather than a character without data.
    if (!CharacterDataManager::HasInstance() || !CharacterDataManager::Instance().GetData(record.ID, true)) {
        Engine::Debug::LogError("PVP opponent character " + record.ID + " has no character row");
        return nullptr;
    }
    std::shared_ptr<CharacterItem> character = CharacterItem::Create();
    character->Populate(record, 0, false, true);
    return character;
}

// The PVP hub's selected opponent as a team: its player, team, players and formation; an empty
// team until an opponent is selected.
std::shared_ptr<SportsCharacterTeam> SelectedOpponentTeam() {
    const std::shared_ptr<QFOpponentData>& opponent = PVPHubController::Instance().SelectedOpponent;
    std::vector<std::shared_ptr<CharacterItem>> characters;
    const FormationData* formation = nullptr;
    if (opponent) {
        for (const QFOpponentCharacterData& record : opponent->characterData) {
            // A null result is pushed too, so the players after an empty slot keep their positions
            // in the team.
            characters.push_back(OpponentCharacter(record));
        }
        if (!opponent->formationID.empty() && FormationDataManager::HasInstance()) {
            formation = FormationDataManager::Instance().GetData(opponent->formationID, true);
        }
    }
    // Without an opponent this still returns a team, with an empty name and no players, so callers
    // can dereference the result without a null check.
    return std::make_shared<SportsCharacterTeam>(opponent ? opponent->playerName : std::string(),
                                                 opponent ? opponent->team : nullptr, OrvCore::PlayerType::Opponent(),
                                                 characters, formation, nullptr);
}

// The one-time rewards of the player's PVP league ("Unranked" before the first tournament record).
std::vector<std::shared_ptr<RewardEntry>> PVPLeagueRewards() {
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    // A record whose league ID is empty falls back to "Unranked" just as a missing record does.
    const PVPLeaderboardData* league =
        PVPLeaderboardDataManager::Find(record && !record->leagueID.empty() ? record->leagueID : "Unranked");
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    if (league) {
        for (const ItemDataStrings& item : league->OneTimeRewards) {
            // An item that gives no reward entry is left out, so the grid gets no tile for it.
            if (auto reward = QuestData::CreateRewardEntry(item.CurrencyID(), item.CurrencyAmount(), 0, 0,
                                                           PosterUsageType::None, 0)) {
                rewards.push_back(std::move(reward));
            }
        }
    }
    return rewards;
}

} // namespace

// The loadout set may be gone before the tab (at shutdown): its handler checks the tab instead.
PlayPreMatchTabScreen::~PlayPreMatchTabScreen() = default;

// Moves the tab's listener from the old set to the new one. The old handler is cleared first, so a
// set the tab no longer shows cannot refresh it, and passing the same set again simply reattaches
// the handler. A null set leaves the tab without a loadout source.
void PlayPreMatchTabScreen::SetOriginalLoadoutSet(FormationLoadoutItemSet* set) {
    if (originalLoadoutSet_) {
        originalLoadoutSet_->OnSelectedIndexChanged = nullptr;
    }
    originalLoadoutSet_ = set;
    if (set) {
        // The handler stores a checked reference instead of a bare this pointer, because the set
        // may still fire after the tab is gone.
        Engine::Ref<PlayPreMatchTabScreen> self(this);
        set->OnSelectedIndexChanged = [self] {
            if (self) {
                self->RefreshTeamTiles();
            }
        };
    }
}

// Finds the last recorded PVE quest. The result is null without player info, without a recorded
// ID, before the quest data is loaded, or when the recorded quest is not a basketball quest and
// the cast fails.
SportsQuestData* PlayPreMatchTabScreen::prevQuestData() {
    const PlayerInfoScript* info = Info();
    // The two branches differ in type, so the conditional yields a temporary optional; binding it
    // to a const reference keeps it alive until the function returns.
    const auto& last = info ? info->SaveData.PVEProgressionData.LastPVESimpleQuest : std::nullopt;
    if (!last || last->empty() || !QuestDataManager::Instance().IsLoaded()) {
        return nullptr;
    }
    return dynamic_cast<SportsQuestData*>(QuestDataManager::Instance().GetData(*last, true));
}

// Asking for the previous quest falls back to questData when none is found. The result can still
// be null, so the drawing methods test it.
const SportsQuestData* PlayPreMatchTabScreen::ShownQuest(bool usePrev) const {
    const SportsQuestData* previous = usePrev ? prevQuestData() : nullptr;
    return previous ? previous : questData;
}

// ---- population ------------------------------------------------------------------------------------------

void PlayPreMatchTabScreen::Populate(UIScreen::InfoPtr info) {
    // Without a match mode nothing is touched: the method returns before any member changes.
    if (!info || !info->KeyExists(INFO_MATCHMODE)) {
        Engine::Debug::LogError(std::string("screen info is missing ") + INFO_MATCHMODE);
        return;
    }
    matchMode = info->Get<MatchMode>(INFO_MATCHMODE);
    // Cleared before the optional lookup because the mode methods pick a default only while
    // questData is null; a quest kept from an earlier call would block that choice.
    questData = nullptr;
    if (info->KeyExists(INFO_QUESTDATA)) {
        questData = dynamic_cast<SportsQuestData*>(info->TryGet<QuestData*>(INFO_QUESTDATA));
    }
    if (matchMode == MatchMode::FC) {
        PopulateFC(info);
    } else if (matchMode == MatchMode::PVP) {
        PopulatePVP(info);
    } else {
        PopulatePVE(info);
    }
    // With one formation or none there is nothing to change to. In FC the selection holds at most
    // the card's own formation, so the button stays hidden there.
    if (changeFormationButton) {
        changeFormationButton->gameObject()->SetActive(formationSelection.size() > 1);
    }
    // Checked after the mode methods because each of them may still supply a quest of its own.
    if (!questData) {
        Engine::Debug::LogError("missing quest data");
        return;
    }
    // While a previous game is on show nothing is logged, as the tab does not yet present the
    // current quest. Otherwise a pending win requirement outranks the cost: a quest with both logs
    // "winreq", one with only a cost logs "cost".
    if (!usePrevQuest) {
        const char* state = showWinReq ? "winreq" : playCostDict.empty() ? "play" : "cost";
        Engine::Journey::Log(std::string("basketball hub ") + ModeName(matchMode) + " " + questData->ID() + " " + state);
    }
}

void PlayPreMatchTabScreen::PopulatePVE(const UIScreen::InfoPtr&) {
    // A quest passed in with the screen info wins; the current season's quest is only the default.
    if (!questData) {
        questData = SportsQuestDataManager::Instance().GetCurrentSeasonData();
    }
    auto* formations = Orv::GameFeatures::FormationsFeature::Instance();
    SetOriginalLoadoutSet(formations ? formations->FormationLoadouts() : nullptr);
    loadoutServerController = formations ? formations->Server() : nullptr;
    formationSelection = NormalFormations();
    validateFormationOwnership = true;
    // The shared state data gets the mode and the active quest here, ahead of the drawing and of
    // any press on play.
    if (PlayerInfoScript* info = Info(); info && questData) {
        info->StateData.SetMatchMode(MatchMode::PVE);
        info->StateData.SetActiveQuest(questData, questData->League());
    }
    Show(infoButton, false);
    // Must be settled before PopulateMatchInfo, which draws either the previous quest or the
    // current one from it.
    usePrevQuest = CheckForPreviousQuest();
    // This call also switches the two content panels itself; the Show calls further down have the
    // last word on what is visible.
    showWinReq = questData && CheckAndPopulateWinReq();
    showPlayoffsReady = false;
    PopulateMatchInfo(usePrevQuest);
    // The previous game needs the main content even if a win requirement is pending. showWinReq
    // keeps its value all the same, because SwapSeq reads it later to choose which panel follows
    // the result.
    if (usePrevQuest) {
        Show(MainContent, true);
        Show(WinReqContent, false);
        Show(PlayoffsReadyContent, false);
        SwapFromPrevGame();
        return;
    }
    Show(MainContent, !showWinReq && !showPlayoffsReady);
    Show(WinReqContent, showWinReq);
    Show(PlayoffsReadyContent, showPlayoffsReady);
}

void PlayPreMatchTabScreen::PopulateFC(const UIScreen::InfoPtr& info) {
    fightCard_ = info->KeyExists(INFO_FIGHTCARD) ? info->TryGet<std::shared_ptr<FightCard>>(INFO_FIGHTCARD) : nullptr;
    // Without a card and its league there are no games to pick from, so the method leaves before
    // it changes the loadouts or draws anything.
    if (!fightCard_ || !fightCard_->League) {
        return;
    }
    const std::vector<QuestData*>& quests = fightCard_->League->Quests;
    const int index = fightCard_->GetNextUnlockedQuestIndex();
    // The index can lie past the last game once all are played, so it is clamped: with 5 quests,
    // index 5 becomes 4, the last game. The empty test comes first because the upper bound would
    // otherwise be -1, below the lower one, which std::clamp does not allow.
    if (!questData && !quests.empty()) {
        questData = dynamic_cast<SportsQuestData*>(quests[std::size_t(std::clamp(index, 0, int(quests.size()) - 1))]);
    }
    // A card that is over for the player (every racer injured, or every game played) shows its
    // results over the tab; the wait indicator's dark panel would hide them.
    if (fightCard_->CheckAllWrestlersInjured() || index >= int(quests.size())) {
        FightClubResultsScript::WaitAndShow(fightCard_, false);
        if (KQWaitIndicator::HasInstance() && KQWaitIndicator::Instance()->ShownDarkPanel()) {
            KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
        }
    }
    // The card's own lineups, of the card's one formation.
    auto* cards = Orv::GameFeatures::FightCardFeature::Instance();
    SetOriginalLoadoutSet(cards ? cards->Loadouts.get() : nullptr);
    loadoutServerController = cards ? cards->LoadoutServer.get() : nullptr;
    formationSelection.clear();
    if (fightCard_->Data && !fightCard_->Data->FormationID.empty()) {
        formationSelection.push_back(fightCard_->Data->FormationID);
        // Selects the first loadout that uses the card's formation. If none does, the selection
        // stays as it was.
        if (originalLoadoutSet_) {
            for (int i = 0; i < originalLoadoutSet_->Count(); ++i) {
                if (originalLoadoutSet_->Items()[std::size_t(i)].FormationID == fightCard_->Data->FormationID) {
                    originalLoadoutSet_->SetSelectedLoadoutIndex(i);
                    break;
                }
            }
        }
    }
    validateFormationOwnership = false;
    if (questData) {
        // The built state replaces the shared one as a whole, so whatever must differ from it is
        // written after the copy.
        if (auto state = fightCard_->BuildGameStateData(questData); state && Info()) {
            Info()->StateData = *state;
            // A card whose opponents have not come in yet builds a bare context: the game is the
            // card's all the same, and its play starts it as such. A built context already names
            // the quest, and setting it again would forget the waves already beaten.
            Info()->StateData.matchMode = MatchMode::FC;
            if (!Info()->StateData.CurrentActiveQuest()) {
                Info()->StateData.SetActiveQuest(questData, fightCard_->League);
            }
        }
    }
    Show(infoButton, true);
    usePrevQuest = false;
    showWinReq = false;
    // Drawn only after the loadout has been selected and the state data filled, since the team
    // tiles read the selected loadout.
    PopulateMatchInfo(false);
    Show(MainContent, true);
    Show(WinReqContent, false);
    Show(PlayoffsReadyContent, false);
}

void PlayPreMatchTabScreen::PopulatePVP(const UIScreen::InfoPtr&) {
    PlayerInfoScript* info = Info();
    const auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    // The entry is held by its own shared pointer, so it stays valid through this method even if
    // the bus moves on to another one.
    const std::shared_ptr<PVPTournamentEntry> tournament = bus ? bus->lastActiveTournamentEntry : nullptr;
    if (tournament && tournament->Quest) {
        // Without a quest of its own the tab shows the tournament's game.
        if (!questData) {
            questData = dynamic_cast<SportsQuestData*>(tournament->Quest);
        }
        if (info) {
            info->StateData.SetActiveQuest(tournament->Quest, tournament->Quest->League());
            info->StateData.SetMatchMode(MatchMode::PVP);
        }
    } else {
        Engine::Journey::Log("basketball hub PVP no tournament");
        // The missing tournament is only reported; the method goes on to set up the loadouts and
        // ask for opponents.
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvCore::OrvLocalization::Get("!!NO_ACTIVE_TOURN_TITLE"),
                OrvCore::OrvLocalization::Get("!!NO_ACTIVE_TOURN_DESC"), true);
        }
    }
    auto* formations = Orv::GameFeatures::FormationsFeature::Instance();
    SetOriginalLoadoutSet(formations ? formations->FormationLoadouts() : nullptr);
    loadoutServerController = formations ? formations->Server() : nullptr;
    formationSelection = NormalFormations();
    validateFormationOwnership = true;
    Show(infoButton, false);
    usePrevQuest = false;
    showWinReq = false;
    showPlayoffsReady = false;
    // The opponents come from the server: the first one offered is the one this game is against.
    Engine::Ref<PlayPreMatchTabScreen> self(this);
    // The match info is drawn from this callback and not by PopulatePVP directly, as the
    // opponent's team is not known before the answer. The tab may be gone by then, so self is
    // tested first. A failed request or an empty offer leaves the match info as it was.
    PreMatchUtils::PopulateMatches(false, true, [self](bool success, const Engine::Json::Object*) {
        PVPHubController& hub = PVPHubController::Instance();
        if (!self || !success || hub.RequestedOpponents.empty()) {
            return;
        }
        // Has to be set before PopulateMatchInfo, because SelectedOpponentTeam reads the opponent
        // from the hub.
        hub.SelectedOpponent = hub.RequestedOpponents.front();
        Engine::Journey::Log("basketball hub PVP opponent " + hub.SelectedOpponent->ID);
        self->PopulateMatchInfo(false);
    });
    Show(MainContent, true);
    Show(WinReqContent, false);
    Show(PlayoffsReadyContent, false);
}

// Runs twice around a result swap: first with usePrev true for the game just shown, then with
// false from SwapSeq to bring in the current quest.
void PlayPreMatchTabScreen::PopulateMatchInfo(bool usePrev) {
    PopulateArenaInfo(usePrev);
    PopulateTeamTiles(usePrev);
    PopulateRewards(usePrev);
    PopulatePlayCost(usePrev);
}

bool PlayPreMatchTabScreen::CheckAndPopulateWinReq() {
    PlayerInfoScript* info = Info();
    // Counts as 0 without player info or a quest, so a missing record never puts up the
    // requirement panel.
    const int needed = info && questData ? info->SaveData.PVEProgressionData.GetQuestStarRequirementsNeeded(questData) : 0;
    Show(WinReqContent, needed > 0);
    Show(MainContent, needed < 1);
    std::string text = OrvCore::OrvLocalization::Get("!!CALENDAR_WINS_REQUIRED_TO_CONTINUE");
    // Fills in the number by hand: 6 is the length of "<val1>", and only its first occurrence is
    // replaced. A text without the marker is shown unchanged.
    if (const auto at = text.find("<val1>"); at != std::string::npos) {
        text.replace(at, 6, std::to_string(needed));
    }
    SetText(val_WinReq, text);
    return needed > 0;
}

void PlayPreMatchTabScreen::PopulateArenaInfo(bool usePrev) {
    const SportsQuestData* quest = ShownQuest(usePrev);
    if (!quest) {
        return;
    }
    const BattleBackgroundData* arena = quest->BattleBG();
    // In PVE the home team's arena takes precedence over the quest's own. If the matchup, its home
    // team or that team's background is missing, the quest's arena stays in use and the gap is
    // logged.
    if (Orv::GameFeatures::QuestTeamMatchupFeature::HasInstance() && matchMode == MatchMode::PVE) {
        const auto matchup = QuestTeamMatchupDataManager::Instance().GetPlayerMatchup(*quest, "");
        const CharacterCategoryData* home = matchup ? matchup->homeTeam() : nullptr;
        if (home && home->BattleBG) {
            arena = home->BattleBG;
        } else {
            Engine::Debug::LogError("DATA ERROR: quest matchups home team background not found for quest '" +
                                    quest->ID() + "'");
        }
    }
    SetText(val_GameName, OrvCore::OrvLocalization::Get(quest->LevelName()));
    SetText(val_ArenaName, SportsBattleBackgroundDataExtensions::GetArenaName(arena));
    if (img_Overlay && OrvCore::OrvResourceManager::HasInstance()) {
        // An arena without an image name gets the default overlay, so the picture of an earlier
        // arena does not stay behind.
        if (arena && !arena->img.empty()) {
            SportsBattleBackgroundDataExtensions::GetArenaImageODL(arena, img_Overlay.Get());
        } else {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(DEFAULT_IMG_OVERLAY,
                                                                                     img_Overlay.Get());
        }
    }
}

// Builds both teams anew on each call and then draws everything that depends on them: tiles,
// colour strips, flares and blend. Without a quest or player info the earlier teams and tiles are
// left alone.
void PlayPreMatchTabScreen::PopulateTeamTiles(bool usePrev) {
    const SportsQuestData* quest = ShownQuest(usePrev);
    PlayerInfoScript* info = Info();
    if (!quest || !info) {
        return;
    }
    const std::string favourite =
        info->SaveData.PlayerData ? info->SaveData.PlayerData->FavoriteCharacterCategoryId.value_or("") : std::string();
    const CharacterCategoryData* team =
        favourite.empty() ? nullptr : CharacterCategoryDataManager::Instance().GetData(favourite, true);
    const std::vector<std::shared_ptr<CharacterItem>> characters = TeamCharacters();
    const FormationData* formation = nullptr;
    if (originalLoadoutSet_) {
        if (const FormationLoadoutItem* selected = originalLoadoutSet_->SelectedLoadoutItem()) {
            formation = selected->GetFormationData();
        }
    }
    // A card's formation is fixed, so in FC it stands in when no loadout is selected or the
    // selected one has no formation data.
    if (!formation && matchMode == MatchMode::FC && !formationSelection.empty() && FormationDataManager::HasInstance()) {
        formation = FormationDataManager::Instance().GetData(formationSelection.front(), true);
    }
    const std::string owner = info->SaveData.PlayerData ? info->SaveData.PlayerData->PlayerName : std::string();
    playerTeam = std::make_shared<SportsCharacterTeam>(owner, team, OrvCore::PlayerType::User(), characters, formation,
                                                       nullptr);
    // A PVP opponent comes from the hub's selection, other opponents from the quest itself.
    opponentTeam = matchMode == MatchMode::PVP ? SelectedOpponentTeam()
                                               : std::make_shared<SportsCharacterTeam>(SportsCharacterTeam::Create(*quest));
    // Takes both teams at once, so it can run only after both are built, and it runs before the
    // tiles are populated from them.
    SportsCharacterTeam::PopulateBoosts(playerTeam.get(), opponentTeam.get());
    const std::string name = info->SaveData.PlayerData ? info->SaveData.PlayerData->MultiplayerPlayerName : std::string();
    if (playerTeamTile) {
        playerTeamTile->Populate(*playerTeam, false, 0, 0,
                                 name.empty() ? OrvCore::OrvLocalization::Get("!!PLAYER_TEAM") : name);
        // Each tile is told the other side's formation ID; an empty string means there is none to
        // compare with.
        playerTeamTile->SetFormationComparison(opponentTeam->Formation ? opponentTeam->Formation->ID() : std::string());
    }
    if (opponentTeamTile) {
        opponentTeamTile->Populate(*opponentTeam, false, 0, 0, OrvCore::OrvLocalization::Get("!!OPPONENT_TEAM"));
        opponentTeamTile->SetFormationComparison(formation ? formation->ID() : std::string());
    }
    const Engine::Color mine = playerTeam->TeamData ? playerTeam->TeamData->GetColor(0) : Engine::Color::white();
    const Engine::Color theirs = opponentTeam->TeamData ? opponentTeam->TeamData->GetColor(0) : Engine::Color::white();
    // A team without a colour of its own leaves its strips undrawn.
    const auto colourOf = [](const CharacterCategoryData* team, Engine::Color colour) {
        return team && team->HasColor(0) ? std::optional(colour) : std::nullopt;
    };
    for (const auto& image : colorize_PlayerTeam) {
        UIUtils::ShowTint(image, colourOf(playerTeam->TeamData, mine));
    }
    for (const auto& image : colorize_OpponentTeam) {
        UIUtils::ShowTint(image, colourOf(opponentTeam->TeamData, theirs));
    }
    // Both flares are lightened a third of the way to white: a channel of 0.1 becomes about 0.4,
    // while 1.0 stays at 1.0.
    const Engine::Color flareMine = Toward(mine, Engine::Color::white(), 0.333f);
    const Engine::Color flareTheirs = Toward(theirs, Engine::Color::white(), 0.333f);
    if (lensFlarePlayer) {
        lensFlarePlayer->SetColor(flareMine);
    }
    if (lensFlareOpponent) {
        lensFlareOpponent->SetColor(flareTheirs);
    }
    if (colorize_Blend) {
        // The halfway mix of the two lightened colours: channels of 0.4 and 0.8 meet at 0.6.
        colorize_Blend->SetColor(Toward(flareMine, flareTheirs, 0.5f));
    }
}

// Gives the players for both the team tile and StartMatch, so the lineup shown and the lineup
// played come from the same rule.
std::vector<std::shared_ptr<CharacterItem>> PlayPreMatchTabScreen::TeamCharacters() const {
    std::vector<std::shared_ptr<CharacterItem>> team;
    // A joined card enters the lineup the server holds for it.
    if (matchMode == MatchMode::FC && fightCard_ && fightCard_->Joined()) {
        for (const auto& character : fightCard_->Characters()) {
            if (character) {
                team.push_back(character);
            }
        }
        // A joined card whose list holds no usable player falls through to the selected loadout
        // instead of giving an empty team.
        if (!team.empty()) {
            return team;
        }
    }
    if (originalLoadoutSet_) {
        if (const FormationLoadoutItem* selected = originalLoadoutSet_->SelectedLoadoutItem()) {
            team = selected->GetCharacterItems(false);
        }
    }
    return team;
}

void PlayPreMatchTabScreen::PopulateRewards(bool usePrev) {
    const SportsQuestData* quest = ShownQuest(usePrev);
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    if (matchMode == MatchMode::PVP) {
        Show(WinLoss_Root, true);
        SetText(val_PVPWin, "+" + std::to_string(kPVPLinePoints));
        SetText(val_PVPLoss, "-" + std::to_string(kPVPLinePoints));
        rewards = PVPLeagueRewards();
    } else if (const auto* drops = quest ? quest->GuaranteedDrops() : nullptr) {
        rewards = *drops;
    }
    if (!Rewards_Grid) {
        return;
    }
    // The loop relies on immediate destruction: each pass has to lower childCount at once, or it
    // would never end.
    while (Rewards_Grid->childCount() > 0) {
        Engine::Object::DestroyImmediate(Rewards_Grid->GetChild(0)->gameObject());
    }
    for (const auto& reward : rewards) {
        // The tiles follow the order of the rewards, which is also the order in which SwapSeq
        // later checks them off.
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(Rewards_Grid.Get())) {
            tile->Populate(reward, ItemNumberOrientation::RewardFrame);
            tile->transform()->SetLocalScale({0.8f, 0.8f, 1});
        }
    }
}

void PlayPreMatchTabScreen::PopulatePlayCost(bool usePrev) {
    // Emptied first on each path, so an earlier quest's cost cannot be charged or logged for this
    // one.
    playCostDict.clear();
    // A finished game cannot be played again from here, so both buttons stay hidden until SwapSeq
    // calls this again with false.
    if (usePrev) {
        if (playButton) {
            playButton->gameObject()->SetActive(false);
        }
        if (playCostButton) {
            playCostButton->gameObject()->SetActive(false);
        }
        return;
    }
    std::vector<std::string> currencies;
    std::vector<int> amounts;
    if (questData) {
        QuestDataManager::GetRequiredItems(questData, questData->Difficulty(), currencies, amounts);
    }
    std::string cost;
    // The two lists run in parallel, and the shorter one ends the loop.
    for (std::size_t i = 0; i < currencies.size() && i < amounts.size(); ++i) {
        CurrencyAmountParser::Add(playCostDict, currencies[i], amounts[i]);
        const auto entry = QuestData::CreateRewardEntry(currencies[i] + ":" + std::to_string(amounts[i]));
        // Entries are joined with two spaces: amounts 5 and 2 of items named A and B read "5 A  2
        // B". An item without a reward entry shows its amount alone.
        cost += (cost.empty() ? "" : "  ") + std::to_string(amounts[i]) + " " + (entry ? entry->GetItemName() : "");
    }
    if (playButton) {
        // The two buttons exclude each other: the plain one shows when nothing is to be paid, the
        // cost one otherwise.
        playButton->gameObject()->SetActive(playCostDict.empty());
    }
    if (playCostButton) {
        playCostButton->gameObject()->SetActive(!playCostDict.empty());
    }
    SetText(val_PlayCost, cost);
}

void PlayPreMatchTabScreen::OnLostFocus() {
    // Closes an open flyout and thereby brings the title bar back; with the flyout closed the call
    // does nothing.
    OnClickSelectFormation();
}

// ---- buttons ------------------------------------------------------------------------------------------

void PlayPreMatchTabScreen::OnClickPlay() {
    OnPlay();
}

// Common end of the free and the paid path. Starting the match is left to the StartMatch callback;
// if none is set, only the log line is written.
void PlayPreMatchTabScreen::OnPlay() {
    if (!questData) {
        return;
    }
    Engine::Journey::Log("basketball hub play " + questData->ID());
    if (StartMatch) {
        StartMatch(questData->ID(), TeamCharacters());
    }
}

void PlayPreMatchTabScreen::OnClickPlayCost() {
    Engine::Ref<PlayPreMatchTabScreen> self(this);
    const CityUpsellPopup::CostMap costs = playCostDict;
    // Play is handed over as a callback rather than called here, and the tab is tested again when
    // it runs because it may have closed meanwhile. The costs go in as a copy, so a redraw that
    // clears playCostDict does not alter them.
    CityUpsellPopup::AttemptPurchase(
        [self] {
            if (self) {
                self->OnPlay();
            }
        },
        costs, false, 0, false);
}

void PlayPreMatchTabScreen::OnClickViewLineups() {
    LineupsPopup::RaiseLineupsPopup(questData);
}

void PlayPreMatchTabScreen::OnClickInfoButton() {
    const LeagueData* league = questData ? questData->League() : nullptr;
    auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
    if (!league || !feature || !feature->Manager) {
        return;
    }
    // Cards are matched by league ID and the first match wins; if no current card belongs to the
    // quest's league, nothing opens.
    for (const auto& card : feature->Manager->GetCurrentFightCards(false)) {
        if (card && card->League && card->League->ID() == league->ID()) {
            FightCardRewardsScreen::RaiseFightCardRewards(card);
            return;
        }
    }
}

void PlayPreMatchTabScreen::OnClickEditTeams() {
    formationSelection = NormalFormations();
    auto* formations = Orv::GameFeatures::FormationsFeature::Instance();
    FormationLoadoutItemSet* set = formations ? formations->FormationLoadouts() : nullptr;
    if (set) {
        // The screen opens on the set's currently selected loadout, with the server controller
        // that belongs to the same feature.
        TeamsController::PushTeams(set, formations->Server(), formationSelection, set->SelectedLoadoutIndex());
    }
}

void PlayPreMatchTabScreen::OnClickChangeFormation() {
    // Keeps a second press from replaying the tween and refilling the tiles while the flyout is
    // open.
    if (isFlyoutOpen) {
        return;
    }
    // The tiles are filled before the tween starts, so the flyout opens with the current loadouts.
    PopulateFormationFlyout();
    if (ShowFlyoutTween) {
        ShowFlyoutTween->Play(true);
    }
    // The flyout takes the title strip's place while it is open.
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HideTitleBar();
    }
    isFlyoutOpen = true;
}

void PlayPreMatchTabScreen::OnClickSelectFormation() {
    // OnLostFocus calls this whatever the flyout's state; without the test the hide tween would
    // play and the title bar would be shown for a flyout that was never open.
    if (!isFlyoutOpen) {
        return;
    }
    if (HideFlyoutTween) {
        HideFlyoutTween->Play(true);
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->ShowTitleBar();
    }
    isFlyoutOpen = false;
}

// Shows one tile for each formation in the selection. Tiles are created on the first call and
// refilled on later ones, so it can be called again after each change of team.
void PlayPreMatchTabScreen::PopulateFormationFlyout() {
    if (!originalLoadoutSet_ || !FormationTilePrefab || !FormationFlyoutGrid) {
        return;
    }
    // Built from the tab's set and the formation list, and read below by the same index as
    // formationSelection. It is kept in a member because the tiles are given pointers to its
    // items, which must outlive this call.
    flyoutSet_ = std::make_shared<FormationLoadoutItemSet>(*originalLoadoutSet_, formationSelection);
    if (FormationSelectTiles.empty()) {
        for (std::size_t i = 0; i < formationSelection.size(); ++i) {
            Engine::GameObject* copy = Engine::Instantiate(FormationTilePrefab.Get(), FormationFlyoutGrid.Get());
            copy->SetActive(true);
            FormationSelectTiles.emplace_back(copy->GetComponent<FormationTile>());
        }
    }
    const FormationLoadoutItem* selected = originalLoadoutSet_->SelectedLoadoutItem();
    Engine::Ref<PlayPreMatchTabScreen> self(this);
    for (std::size_t i = 0; i < formationSelection.size() && i < FormationSelectTiles.size(); ++i) {
        FormationTile* tile = FormationSelectTiles[i].Get();
        if (!tile || !FormationDataManager::HasInstance()) {
            continue;
        }
        const FormationData* row = FormationDataManager::Instance().GetData(formationSelection[i], true);
        // A formation beyond the set's count has no loadout, so its tile is populated with null
        // and later counts as not valid.
        const FormationLoadoutItem* loadout =
            int(i) < flyoutSet_->Count() ? &flyoutSet_->Items()[i] : nullptr;
        tile->Populate(row, row ? row->GetLayout() : nullptr, originalLoadoutSet_->FormationParams().LoadoutSlotMax(), loadout,
                       selected && selected->FormationID == formationSelection[i], false);
        // Decides what the tile does: a valid loadout gets a comparison and switches the team when
        // chosen, any other leads to the setup screen.
        const bool valid = int(i) < flyoutSet_->Count() && flyoutSet_->IsValid(int(i));
        if (valid) {
            // A rating of -1 is passed while no player team has been built.
            tile->PopulateTeamBoostsComparison(opponentTeam.get(), playerTeam ? playerTeam->OverallRating : -1);
        }
        // valid is captured by value, so the tile acts on the state at the time of filling;
        // SwitchTeam refills the flyout and so renews it.
        tile->OnActionChangeFormation = [self, valid](const std::string& id) {
            if (!self) {
                return;
            }
            if (valid) {
                self->OnChangeFormation(id);
            } else {
                self->OnSetupFormation(id);
            }
        };
    }
}

void PlayPreMatchTabScreen::SwitchTeam(const std::string& formationID) {
    if (!originalLoadoutSet_) {
        return;
    }
    // The first loadout with the formation wins; -1 remains when there is none and is passed on to
    // the set as it is.
    int index = -1;
    for (int i = 0; i < originalLoadoutSet_->Count(); ++i) {
        if (originalLoadoutSet_->Items()[std::size_t(i)].FormationID == formationID) {
            index = i;
            break;
        }
    }
    originalLoadoutSet_->SetSelectedLoadoutIndex(index);
    // The flyout is refilled so that the selected mark moves to the new formation.
    PopulateFormationFlyout();
    PopulateTeamTiles(false);
}

void PlayPreMatchTabScreen::OnSetupFormation(const std::string& formationID) {
    SwitchTeam(formationID);
    const auto at = std::find(formationSelection.begin(), formationSelection.end(), formationID);
    if (originalLoadoutSet_) {
        // The selection is switched before the screen opens, and the screen starts at the
        // formation's position in the list: the second of three gives index 1.
        TeamsController::PushTeams(originalLoadoutSet_, loadoutServerController, formationSelection,
                                   int(at - formationSelection.begin()));
    }
}

// ---- the result swap ----------------------------------------------------------------------------------

void PlayPreMatchTabScreen::SwapFromPrevGame() {
    const SportsQuestData* previous = prevQuestData();
    PlayerInfoScript* info = Info();
    // The defaults hold when there is no previous quest, player info or saved entry: the game then
    // plays as a defeat and its score is logged as "-".
    bool victory = false;
    std::string scores = "-";
    if (previous && info) {
        auto* entry = info->SaveData.PVEProgressionData.GetQuestDictObject(questData ? questData->Difficulty() : 0,
                                                                            previous);
        if (entry) {
            // One star is enough to count as a win.
            victory = QFPVEProgressionData::GetQuestStarCount(entry) > 0;
            const auto [mine, theirs] =
                SportsBattle::SportsBattleStatsExtensions::GetQuestScore(info->SaveData.PVEProgressionData, entry);
            // A negative value on either side means there is no score to show, so both labels are
            // left alone instead of one being filled.
            if (mine >= 0 && theirs >= 0) {
                SetText(val_PlayerScore, std::to_string(mine));
                SetText(val_OpponentScore, std::to_string(theirs));
                scores = std::to_string(mine) + "-" + std::to_string(theirs);
            }
        }
    }
    Engine::Journey::Log("basketball swap " + (previous ? previous->ID() : std::string("-")) + " " +
                         (victory ? "win" : "lose") + " " + scores);
    // Stopping the earlier routine first keeps a single swap running; two at once would both play
    // tweens and redraw the tab.
    StopRoutine(swapCo_);
    swapCo_ = StartRoutine(SwapSeq(victory), "SwapSeq");
}

// Plays the result of the previous game, then hands the tab over to what comes next. With three
// rewards a win takes about 0.5 + 1.0 + 3 * 0.1 + 2.0 = 3.8 seconds before the swap-out, a defeat
// 0.5 + 2.0 = 2.5.
Engine::Routine PlayPreMatchTabScreen::SwapSeq(bool isVictory) {
    // Held for the routine's life: a stopped swap or a closed hub gives the input back.
    InputLock::Scope lock;
    co_await Engine::WaitForSeconds{0.5f};
    if (isVictory) {
        if (PrevGameVictoryTween) {
            PrevGameVictoryTween->Play(true);
        }
        co_await Engine::WaitForSeconds{1.0f};
        // The rewards won are checked off one by one, in the grid's order.
        std::vector<Engine::Ref<ItemTileScript>> tiles;
        // The tiles are collected up front as checked references, because the waits between the
        // checks span frames in which the grid may be rebuilt.
        if (Rewards_Grid) {
            for (int i = 0; i < Rewards_Grid->childCount(); ++i) {
                tiles.emplace_back(Rewards_Grid->GetChild(i)->gameObject()->GetComponent<ItemTileScript>());
            }
        }
        for (const Engine::Ref<ItemTileScript>& tile : tiles) {
            if (tile) {
                tile->SetClearCheck(true);
            }
            co_await Engine::WaitForSeconds{0.1f};
        }
        co_await Engine::WaitForSeconds{2.0f};
    } else {
        if (PrevGameDefeatTween) {
            PrevGameDefeatTween->Play(true);
        }
        co_await Engine::WaitForSeconds{2.0f};
    }
    // When another panel is to replace the main content the game tween plays; when the main
    // content stays, the opponent tween does.
    UITweenController* out = showWinReq || showPlayoffsReady ? SwapOutGameTween.Get() : SwapOutOppTween.Get();
    if (out) {
        out->Play(true);
        // Polled once a frame, since the content is replaced right after the loop and must not
        // change while it is still moving out.
        while (out && out->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    if (PlayerInfoScript* info = Info()) {
        // Forgets the shown game, after which prevQuestData returns null. It is done only now, so
        // a swap stopped earlier leaves the record in place.
        info->SaveData.PVEProgressionData.LastPVESimpleQuest.reset();
    }
    usePrevQuest = false;
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    UIScreen* top = ui ? ui->TopScreen() : nullptr;
    // If the standalone hub is on top, the tab is not redrawn: the screen closes once the result
    // has been seen. The lock is released by hand so that input is free before the close begins.
    if (dynamic_cast<PlayHubStandaloneScreen*>(top)) {
        lock.Release();
        Engine::Journey::Log("basketball hub closes");
        top->CloseScreen();
        co_return;
    }
    // Redraws arena, teams, rewards and cost for the current quest, which also brings back the
    // play button hidden during the result.
    PopulateMatchInfo(false);
    // The win requirement comes before the playoffs panel if both flags are set, and only one
    // swap-in tween plays.
    if (showWinReq) {
        Show(MainContent, false);
        if (SwapInWinReqTween) {
            SwapInWinReqTween->Play(true);
        }
    } else if (showPlayoffsReady) {
        Show(MainContent, false);
        if (SwapInPlayoffsReadyTween) {
            SwapInPlayoffsReadyTween->Play(true);
        }
    } else if (SwapInOppTween) {
        SwapInOppTween->Play(true);
    }
    // Holds the input lock for another half second while the new content comes in; the lock ends
    // with the routine.
    co_await Engine::WaitForSeconds{0.5f};
}

// Keeps new members copyable: a std::unique_ptr member, for instance, would delete a defaulted
// copy constructor and stop the build here.
static_assert(std::is_copy_constructible_v<PlayPreMatchTabScreen>, "the tab is copied with the hub's template");
