/*
 * Runs the screen shown before a race: it gathers the racers for the current mode, shows them with
 * their costs, and starts the race. Pushing, regaining focus and paging opponents all go through
 * Populate, which rebuilds Racers before the tiles and badges that read it. Entry 0 of Racers is
 * the player's and the rest are opponents. A start, paid or earned by an advert, runs through
 * DelayBeforeRaceStart into GoToBattle. During it, starting_ and an input lock keep a second start
 * out.
 */
#include "modes/racing/screens/PreRaceController.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "battle/model/GameStateData.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "city/CityUpsellPopup.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "core/data/QuestLineEnum.h"
#include "core/features/MenuType.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/racing/RaceEntry.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/race/RaceRandomStreams.h"
#include "modes/racing/screens/KartStand.h"
#include "modes/racing/screens/ScreenParts.h"
#include "modes/racing/screens/ZUUIRaceSelectTile.h"
#include "navigation/BottomMenuController.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/TopMenuController.h"
#include "roster/RosterHubController.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/tutorial/TutorialHooks.h"
#include "teams/PreMatchUtils.h"
#include "teams/ResurrectionPopup.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "core/data/MiscParams.h"

namespace {
using ScreenParts::SetShown;
void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    ScreenParts::SetLabel(label, text);
}

using Economy::Resources;

// Without player data this gives 0, so a positive price then counts as not covered.
int Owned(const std::string& currency) {
    QFResourceData* resources = Resources();
    return resources ? resources->GetCurrencyAmount(currency) : 0;
}

// Used for the log line alone; a mode without its own case is logged as pve.
const char* ModeText(MatchMode mode) {
    switch (mode) {
    case MatchMode::PVP:
        return "pvp";
    case MatchMode::FC:
        return "fc";
    case MatchMode::FF:
        return "ff";
    default:
        return "pve";
    }
}

int DifficultyOf(const QuestData* quest) {
    return quest ? quest->Difficulty() : 0;
}

// The tournament the PVP hub races, else the one the server last named active; none outside one.
const PVPTournamentEntry* ActiveTournament() {
    if (const auto& hub = PVPHubController::Instance().ActiveTournament) {
        return hub.get();
    }
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    return bus ? bus->lastActiveTournamentEntry.get() : nullptr;
}

const QuestData* TournamentQuest() {
    const PVPTournamentEntry* tournament = ActiveTournament();
    return tournament ? tournament->Quest : nullptr;
}

// Shows or hides the object of a component the layout may leave out.
template <class T> void ShowPart(const Engine::Ref<T>& part, bool show) {
    if (part) {
        part->gameObject()->SetActive(show);
    }
}

// An on-demand loose texture into the image, faded in (nothing without a path or a loader).
void LoadArt(const Engine::Ref<Engine::Image>& image, const std::string& path) {
    if (!image || path.empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false, true,
                                                                           {}, 0.25f);
}
} // namespace

// ---- racers ---------------------------------------------------------------------------------------

std::vector<PreRaceController::CharacterPtr> PreRaceController::GetSelectableCharacterList() {
    // The racers follow the match context's own mode (the hub's race sets PVP, a card's race FC):
    // the pre-match screen's mode reads PVE while that screen is not open.
    const MatchMode mode = PlayerInfoScript::HasInstance()
                               ? PlayerInfoScript::Instance()->StateData.GetMatchMode()
                               : MatchMode::PVE;
    QFResourceData* resources = Resources();
    if (!resources) {
        return {};
    }
    if (mode == MatchMode::PVE || mode == MatchMode::PVP) {
        return resources->Characters;
    }
    // FC ends up here with an empty list: a card brings its own racer, which Populate takes from
    // the match context.
    if (mode != MatchMode::FF) {
        return {};
    }
    // A feud race is run by the player's lineups of the current matchup: the owned characters
    // that stand in one of them, in the order the player holds them.
    const auto& matchup = FactionFeudManager::Instance().curAllianceMatchup;
    if (!matchup || matchup->members.empty()) {
        return {};
    }
    // The lineup IDs are collected first and the owned list is filtered by them afterwards. That
    // keeps the player's own order, and a racer who stands in two lineups still comes out once.
    std::set<std::string> lineupIds;
    for (const auto& member : matchup->members) {
        if (!member || !member->isPlayer) {
            continue;
        }
        for (const FeudLineup& lineup : member->wrestlerTeams) {
            for (const auto& character : lineup) {
                if (character) {
                    lineupIds.insert(character->ID);
                }
            }
        }
    }
    std::vector<CharacterPtr> out;
    for (const CharacterPtr& owned : resources->Characters) {
        if (owned && lineupIds.count(owned->ID)) {
            out.push_back(owned);
        }
    }
    return out;
}

// Tries, in order, the owned racer with the saved ID, the owned racer of the same group, one built
// from the table row, and, only when no ID is saved, a default from the list. A saved ID that
// matches none of these gives null and not the default. The casts give null as well for a
// character that is not a racing one.
std::shared_ptr<RacingCharacterItem>
PreRaceController::GetCurrentlySelectedCharacterItem(const std::vector<CharacterPtr>* selectableCharacters) {
    const std::string id = QFResourceData::SelectedCharacterID();
    if (!id.empty()) {
        QFResourceData* resources = Resources();
        if (CharacterPtr owned = resources ? resources->GetCharacter(id) : nullptr) {
            return std::dynamic_pointer_cast<RacingCharacterItem>(owned);
        }
        // A row of a group the player holds under another rarity (promoted since it was saved)
        // races as the row the player holds: the server refuses a racer the player does not own.
        const CharacterData* row =
            CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(id, true) : nullptr;
        if (CharacterPtr held = row && resources ? resources->GetCharacterBySSGroupID(row->GroupID()) : nullptr) {
            return std::dynamic_pointer_cast<RacingCharacterItem>(held);
        }
        // A racer the player does not hold in any form is built from its row so that it can be
        // shown. In PVE and PVP OnTapStart then turns it away, because the ownership test fails.
        if (row) {
            CharacterPtr built = CharacterItem::Create();
            built->Populate(id, 0);
            return std::dynamic_pointer_cast<RacingCharacterItem>(built);
        }
        return nullptr;
    }
    // Without a saved choice the second racer is the one shown; a player with one character
    // still has that one.
    const std::vector<CharacterPtr> fresh =
        selectableCharacters ? std::vector<CharacterPtr>{} : GetSelectableCharacterList();
    // The caller's list saves gathering it a second time. The other branch needs fresh as a named
    // local, so that the reference stays valid to the end.
    const std::vector<CharacterPtr>& list = selectableCharacters ? *selectableCharacters : fresh;
    if (list.empty()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<RacingCharacterItem>(list.size() > 1 ? list[1] : list.front());
}

PreRaceController::CharacterPtr PreRaceController::BuildPVPOpponentRacer(const QFOpponentCharacterData& character) {
    return BuildPVPOpponentRacer(character, MiscParams::PVPAILevel());
}

PreRaceController::CharacterPtr
PreRaceController::BuildPVPOpponentRacer(const QFOpponentCharacterData& character, int aiLevel) {
    // The row is looked up before anything is built. Populate adds the result to Racers even when
    // it is null, so code that reads the opponents has to test each entry.
    if (!CharacterDataManager::HasInstance() || !CharacterDataManager::Instance().GetData(character.ID, true)) {
        Engine::Debug::LogError("PVP opponent character " + character.ID + " has no character row");
        return nullptr;
    }
    CharacterPtr built = CharacterItem::Create();
    built->Populate(character, aiLevel, false, true);
    return built;
}

// One count shared by every instance of the screen and kept for the life of the process.
// GoToBattle raises it, and FillQuestOpponents uses it as part of its random stream's key.
int& PreRaceController::racesEntered() {
    static int count = 0;
    return count;
}

int PreRaceController::RacesEntered() {
    return racesEntered();
}

void PreRaceController::FillOpponents(const QuestData& quest) {
    FillQuestOpponents(quest, Racers);
}

void PreRaceController::FillQuestOpponents(const QuestData& quest, std::vector<CharacterPtr>& racers) {
    // Only a SportsQuestData can supply opponents. For another quest the error is logged and the
    // opponent slots keep what they held.
    const auto* sports = dynamic_cast<const SportsQuestData*>(&quest);
    if (!sports) {
        Engine::Debug::LogError("quest " + quest.ID() + " is not a racing quest: it has no opponents");
        return;
    }
    // The stream is built from the run's seed, the number of races entered and the grid size.
    // Since the count moves only when a race is entered, filling the screen again before that
    // starts the stream from the same inputs instead of drawing further along.
    ZUProto::RaceRandomStreams streams(Engine::Random::RunSeed(), RacesEntered(), int(racers.size()));
    sports->PopulateOpponents(racers, streams.Race());
}

// ---- lifecycle ------------------------------------------------------------------------------------

Engine::Routine PreRaceController::PushRoutine(InfoPtr info) {
    // A key that is absent from info leaves the earlier mode or quest in place. Everything is read
    // here because info is moved into the base routine at the end.
    if (info) {
        if (info->KeyExists(kGameModeKey)) {
            currentMode = info->Get<MatchMode>(kGameModeKey);
        }
        if (info->KeyExists(kQuestDataKey)) {
            currentPvEQuest = info->Get<QuestData*>(kQuestDataKey);
        }
    }
    // Paging starts from the opponent the hub opened the screen with (the first when it is not
    // among those offered), so that the next one is the one after it.
    currentPvPOpponentIndex = 0;
    if (PlayerInfoScript::HasInstance()) {
        const auto& offered = PVPHubController::Instance().RequestedOpponents;
        const auto& shown = PlayerInfoScript::Instance()->StateData.PVPOpponent;
        const auto at = std::find(offered.begin(), offered.end(), shown);
        currentPvPOpponentIndex = shown && at != offered.end() ? int(at - offered.begin()) : 0;
    }
    // Runs before the base push, so the screen is already filled when that begins, and after the
    // mode and quest are set, because Populate picks its racers by them.
    Populate();
    co_await UIScreen::PushRoutine(std::move(info));
}

void PreRaceController::PostPush() {
    UIScreen::PostPush();
    ShowTitleAndBars();
}

void PreRaceController::ShowTitleAndBars() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvCore::OrvLocalization::Get("NAV_TITLE_ROSTER"), true, true,
                                                   false, false);
    }
    RefreshTopBar();
}

void PreRaceController::RefreshTopBar() {
    if (TopMenuController::HasInstance()) {
        // The mode's energy alone: the campaign's outside PVP, the tournament's in it.
        const bool pvp = currentMode == MatchMode::PVP;
        // The fourth flag is the campaign's energy and the fifth the tournament's; one of the two
        // is on and the other off.
        TopMenuController::Instance()->SetCurrencyBars(false, false, false, !pvp, pvp, false, false, false, false,
                                                       "", false);
    }
}

// The roster and the upgrade hub open on top of this screen, so the chosen racer, the stats and
// the owned currency are read afresh when focus returns.
void PreRaceController::OnFocus() {
    Populate();
    UIScreen::OnFocus();
    RefreshTopBar();
}

// Ends what onEnterPreRace began in Populate; OnFocus runs Populate again and so enters anew.
void PreRaceController::OnLostFocus() {
    CarODBManager::Instance()->onExitPreRace();
    UIScreen::OnLostFocus();
}

void PreRaceController::Back() {
    CarODBManager::Instance()->onExitPreRace();
    UIScreen::Back();
}

void PreRaceController::OnShowByOtherScreen() {
    UIScreen::OnShowByOtherScreen();
    ShowTitleAndBars();
}

void PreRaceController::Populate() {
    for (const auto& root : FirstPlayableRoots) {
        SetShown(root, true);
    }
    SetShown(FirstPlayableTutorialRoot, false);
    // Without a pushed quest the racers come from the main line's current quest; the panel and
    // the costs stay with the pushed one (none).
    QuestData* quest = currentMode == MatchMode::PVP ? nullptr : currentPvEQuest;
    // In PVP quest stays null on purpose: the racers come from the roster and the match context,
    // and the tournament's quest serves only for the name and the track.
    if (!quest && currentMode != MatchMode::PVP) {
        quest = SportsQuestDataManager::Instance().GetCurrentPVEData(QuestLineEnum::Main);
    }
    const QuestData* named = currentMode == MatchMode::PVP ? TournamentQuest()
                             : currentMode == MatchMode::PVE ? currentPvEQuest
                                                             : nullptr;
    SetText(raceNameText, named ? OrvCore::OrvLocalization::Get(named->LevelName()) : std::string());
    Characters = GetSelectableCharacterList();
    const bool pvp = currentMode == MatchMode::PVP;
    SetShown(PVPOpponentRootObj, pvp);
    SetShown(PVEOpponentRootObj, !pvp);
    if (pvp) {
        // A PVP grid has at most two entries: the player's racer and the first character of the
        // opponent's team.
        Racers = {GetCurrentlySelectedCharacterItem(&Characters)};
        pvpOpponent_ = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.PVPOpponent
                                                       : nullptr;
        if (pvpOpponent_) {
            pvpOpponentId = pvpOpponent_->ID;
            if (!pvpOpponent_->characterData.empty()) {
                Racers.push_back(BuildPVPOpponentRacer(pvpOpponent_->characterData.front()));
            }
        }
    } else if (quest && currentMode == MatchMode::FC) {
        // A card's race is the match context the card set: its racer and its standing opponents.
        Racers.clear();
        if (PlayerInfoScript::HasInstance()) {
            const GameStateData& context = PlayerInfoScript::Instance()->StateData;
            // The player's entry is added even when null so that it holds index 0. Empty opponent
            // places are dropped instead, which leaves the opponents side by side from index 1.
            Racers.push_back(context.PlayerCharacters[0]);
            for (const CharacterPtr& opponent : context.OpponentCharacters) {
                if (opponent) {
                    Racers.push_back(opponent);
                }
            }
        }
        RacingCharacterItem::PopulateRaceBuffs(Racers);
    } else if (quest) {
        // Sized before the opponents are filled, because FillQuestOpponents takes the grid size
        // from the list's length. A quest for 4 gives the player's entry and three more for
        // opponents. PlayerCount has to be at least 1 for the line below.
        Racers.assign(std::size_t(quest->PlayerCount()), nullptr);
        Racers[0] = GetCurrentlySelectedCharacterItem(&Characters);
        FillOpponents(*quest);
        // The stats shown include what the parts and the class match-up give for this race.
        RacingCharacterItem::PopulateRaceBuffs(Racers);
    } else {
        Engine::Debug::LogError(kNoQuestError);
    }
    oppRoot = pvp ? PVPOpponentRootObj : PVEOpponentRootObj;
    UpdateTrackPanel();
    UpdateOpponentTile(true);
    // The player's tile is filled in place; its select effect stays listed in charWrestlerTiles
    // (emptying the list here, with nothing to fill it again, would leave the car tap without it).
    UpdateRacerSlot(0, Racers.empty() ? nullptr : dynamic_cast<RacingCharacterItem*>(Racers[0].get()));
    // Sets okToRace, which the log line further down and OnTapStart both read.
    UpdateRaceCosts();
    RefreshTopBar();
    UpdateBadges();
    if (Racers.empty() || !Racers[0]) {
        Engine::Debug::LogError(kNullRacerError);
    } else {
        // The stand shows the player's racer; its spawn effect plays once the kart is placed.
        CarODBManager::Instance()->onEnterPreRace(Racers[0], [](Engine::GameObject*) {
            KartStandParticleController::Instance()->PlaySpawnParticles();
        });
    }
    Engine::Journey::Log("prerace quest=" + (quest ? quest->ID() : std::string("none")) +
                         " mode=" + ModeText(currentMode) + " racers=" + std::to_string(Racers.size()) +
                         " cost=" + (okToRace ? "ok" : "short"));
    if (const auto* racer = Racers.empty() ? nullptr : dynamic_cast<const RacingCharacterItem*>(Racers[0].get())) {
        Engine::Journey::Log("prerace racer " + racer->ID + " rating=" + std::to_string(racer->GetOverallRating()));
    }
}

// Takes the track from the tournament's quest in PVP and from the pushed quest in PVE. In the
// other modes, or in PVE without a pushed quest, only the style label and icon at the end are
// reset.
void PreRaceController::UpdateTrackPanel() {
    const bool pvp = currentMode == MatchMode::PVP;
    if (pvp) {
        // A tournament races a track, not a league.
        ShowPart(cupNameText, false);
        ShowPart(cupThumbImg, false);
        ShowPart(trackThumbImg, true);
        if (const QuestData* quest = TournamentQuest()) {
            SetText(trackNameText, OrvCore::OrvLocalization::Get(quest->TrackName()));
            LoadArt(trackThumbImg, quest->TrackThumbnail().value_or(""));
            if (raceTile) {
                raceTile->PopulateAsThumbnail(const_cast<QuestData*>(quest));
            }
        }
    } else if (currentMode == MatchMode::PVE && currentPvEQuest) {
        const QuestData* quest = currentPvEQuest;
        const LeagueData* league = quest->League();
        SetText(trackNameText, OrvCore::OrvLocalization::Get(quest->TrackName()));
        SetText(cupNameText, league ? OrvCore::OrvLocalization::Get(league->Name()) : std::string());
        ShowPart(cupNameText, true);
        ShowPart(cupThumbImg, true);
        LoadArt(cupThumbImg, league ? league->LeagueArt.value_or("") : std::string());
        // The thumbnail is hidden here but loaded all the same.
        ShowPart(trackThumbImg, false);
        LoadArt(trackThumbImg, quest->TrackThumbnail().value_or(""));
        if (raceTile) {
            raceTile->PopulateAsThumbnail(const_cast<QuestData*>(quest));
        }
    }
    SetText(trackStyleText, "");
    ShowPart(trackStyleIcon, false);
}

// The row of small portraits is rebuilt on each call. The large opponent tile and the class
// match-up marks follow only with forceUpdate, and only in PVE and PVP.
void PreRaceController::UpdateOpponentTile(bool forceUpdate) {
    if (opponentPortraitsParent) {
        // Loops over a copy of the child list, since DestroyImmediate changes the original while
        // the loop runs.
        for (Engine::Transform* child :
             std::vector<Engine::Transform*>(opponentPortraitsParent->transform()->children())) {
            Engine::Object::DestroyImmediate(child->gameObject());
        }
        // Starts at 1 because entry 0 is the player. A null opponent still gets a portrait, with
        // an empty name and no art loaded, so the row keeps one tile per place in the grid.
        for (std::size_t i = 1; i < Racers.size() && characterPortraitPrefab; ++i) {
            auto* portrait =
                Engine::Instantiate(characterPortraitPrefab.Get(), opponentPortraitsParent->transform());
            SetText(portrait->characterName,
                    Racers[i] ? OrvCore::OrvLocalization::Get(Racers[i]->Name()) : "");
            if (Racers[i] && Racers[i]->Form && portrait->characterPortrait) {
                LoadArt(
                    Engine::Ref<Engine::Image>(portrait->characterPortrait->GetComponent<Engine::Image>()),
                    Racers[i]->PortraitTextureBig());
            }
            portrait->gameObject()->SetActive(true);
        }
    }
    if (!forceUpdate) {
        return;
    }
    auto* opponent = Racers.size() > 1 ? dynamic_cast<RacingCharacterItem*>(Racers[1].get()) : nullptr;
    if (currentMode != MatchMode::PVE && currentMode != MatchMode::PVP) {
        return;
    }
    // PVE and PVP have separate opponent tiles, slots 1 and 2. The large tile and the match-up
    // below concern the first opponent only, however many race.
    UpdateRacerSlot(currentMode == MatchMode::PVE ? 1 : 2, opponent);
    if (currentMode == MatchMode::PVP) {
        SetText(pvpOppPlayerNameText,
                pvpOpponent_ ? OrvCore::OrvLocalization::Get(pvpOpponent_->playerName) : std::string());
        SetText(pvpOppEloText, pvpOpponent_ ? std::to_string(pvpOpponent_->elo) : std::string());
    }
    const CharacterData* mine = !Racers.empty() && Racers[0] ? Racers[0]->Form : nullptr;
    const CharacterData* theirs = opponent ? opponent->Form : nullptr;
    // The match-up is asked in both directions. A mark shows only when exactly one side is strong;
    // when both or neither are, the two marks stay hidden.
    const bool strong = RPSDataManager::IsStrongAgainstRacer(mine, theirs);
    const bool weak = RPSDataManager::IsStrongAgainstRacer(theirs, mine);
    SetShown(RPSAdvantageObj, strong && !weak);
    SetShown(RPSDisadvantageObj, weak && !strong);
    // The lesson on class match-ups starts the first time the player is at a disadvantage in PVE,
    // and again on later updates until its block is complete.
    if (currentMode == MatchMode::PVE && weak && !strong &&
        !TutorialHooks::IsBlockComplete("ConditionalRPS")) {
        TutorialHooks::StartTutorialBlock("ConditionalRPS", false);
    }
}

// Whichever car is tapped, every listed tile plays its effect and the roster opens for choosing a
// racer.
void PreRaceController::OnTapCar(int carIndex) {
    (void)carIndex;
    for (const auto& tile : charWrestlerTiles) {
        if (tile) {
            tile->Play();
        }
    }
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("Mode", std::string("WrestlerSelect"));
        UIManager::Instance()->QueuePush(RosterHubController::kShortName, info);
    }
}

// The slot is the shared index into the text, stat and portrait arrays: 0 is the player, 1 the PVE
// opponent, 2 the PVP opponent. It must lie within those arrays. A null racer blanks the texts, so
// nothing of the previous racer stays readable.
void PreRaceController::UpdateRacerSlot(int slot, RacingCharacterItem* racer) {
    const auto index = std::size_t(slot);
    SetText(charNameText[index], racer ? OrvCore::OrvLocalization::Get(racer->GetFullName()) : std::string());
    SetText(charLevelText[index], racer ? std::to_string(racer->Level) : std::string());
    SetText(charPowerText[index], racer ? std::to_string(racer->GetOverallRating()) : std::string());
    SetText(charGearLevelText[index], racer ? std::to_string(racer->GearLevel) : std::string());
    if (charStats[index]) {
        charStats[index]->PopulateStats(racer, true);
        if (racer) {
            charStats[index]->PopulatePartLines(*racer);
        }
    }
    UpdateRacerLooks(slot, racer);
}

void PreRaceController::UpdateRacerLooks(int slot, const RacingCharacterItem* racer) {
    const auto index = std::size_t(slot);
    const CharacterData* row = racer ? racer->Form : nullptr;
    const auto& stars = slot == 0 ? playerRarityStars : slot == 1 ? opponentRarityStars : pvpOppRarityStars;
    // Each star is set on every call, not just the lit ones, so that stars left from a rarer racer
    // go out: a rarity of 3 shows stars 0 to 2 and hides the rest.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        SetShown(stars[i], row && int(i) < row->Rarity());
    }
    if (row) {
        LoadArt(charPortraitLg[index], row->PortraitTextureBig());
    }
    if (Engine::Image* icon = rpsIcons[index].Get()) {
        std::shared_ptr<Engine::Sprite> sprite =
            row && RPSDataManager::HasInstance() ? RPSDataManager::Instance().GetIconForClass(row) : nullptr;
        icon->SetSprite(sprite);
        icon->gameObject()->SetActive(sprite != nullptr);
    }
}

void PreRaceController::OnTapUpgrade() {
    if (!UIManager::HasInstance() || Racers.empty() || !Racers[0]) {
        return;
    }
    UIManager* screens = UIManager::Instance();
    if (screens->GetScreen(kSuperstarHubName)) {
        // The hub is under this screen already: going back reaches it.
        Back();
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", Racers[0]);
    info->Add("FromPreRace", true);
    screens->QueuePush(kSuperstarHubName, info);
}

// The price display and the shortage search both read this list, so they work from the same
// amounts. PVP gives one entry at most. The other modes give the quest's costs, or nothing when
// CostQuest has none to name.
std::vector<std::pair<std::string, int>> PreRaceController::RequiredItems() const {
    std::vector<std::pair<std::string, int>> out;
    if (currentMode == MatchMode::PVP) {
        // A cost naming no currency row shows no price and blocks nothing.
        const PVPTournamentEntry* tournament = ActiveTournament();
        if (tournament && tournament->EntryCurrencyCost && tournament->EntryCurrencyCost->GetCurrencyData()) {
            out.emplace_back(tournament->EntryCurrencyCost->CurrencyID(), tournament->EntryCurrencyCost->CurrencyAmount());
        }
        return out;
    }
    if (!CostQuest()) {
        return out;
    }
    std::vector<std::string> currencies;
    std::vector<int> amounts;
    QuestDataManagerShared::GetRequiredItems(CostQuest(), DifficultyOf(CostQuest()), currencies, amounts);
    // Currencies and amounts are paired by position, and the loop stops at the shorter list so
    // that neither is read past its end.
    for (std::size_t i = 0; i < currencies.size() && i < amounts.size(); ++i) {
        out.emplace_back(currencies[i], amounts[i]);
    }
    return out;
}

// Finds the first shortage and reports the whole price, not the missing part: a cost of 10 with 4
// owned gives 10. When everything is covered it returns false and leaves both outputs as they
// were.
bool PreRaceController::FindShortCurrency(std::string& currency, int& amount) const {
    for (const auto& [id, needed] : RequiredItems()) {
        if (Owned(id) < needed) {
            currency = id;
            amount = needed;
            return true;
        }
    }
    return false;
}

// okToRace starts true and only an uncovered price lowers it, so a race without a price can start.
// Modes other than PVP and PVE check no price here.
void PreRaceController::UpdateRaceCosts() {
    okToRace = true;
    UIButtonArt* art = raceButton.Get();
    if (art) {
        // Hidden at the start and shown again only by the PVP branch, so a price drawn earlier
        // does not linger.
        SetShown(art->SinglePriceLayoutGroup, false);
    }
    const std::vector<std::pair<std::string, int>> required = RequiredItems();
    if (currentMode == MatchMode::PVP) {
        // The tournament's entry: one price with its currency's icon, against what the player owns.
        if (!required.empty()) {
            const auto& [id, cost] = required.front();
            if (art && art->SinglePriceLayoutGroup) {
                art->UpdateButtonPriceIconByCurrencyData(UIButtonArt::CurrencyRow(id));
                art->UpdateButtonPriceText(UIButtonArt::FormatPriceText(cost, Owned(id)));
                SetShown(art->SinglePriceLayoutGroup, true);
            }
            // Whether the race can be paid does not hang on how the price is drawn.
            okToRace = Owned(id) >= cost;
        }
    } else if (currentMode == MatchMode::PVE && CostQuest()) {
        if (!required.empty()) {
            std::vector<UIButtonArt::CostEntry> costs;
            for (const auto& [id, needed] : required) {
                costs.emplace_back(id, needed);
                // Each cost must be covered: owning 5 of 5 in one currency and 2 of 3 in another
                // gives false. The loop still runs on, because every price has to be listed on the
                // button.
                okToRace = okToRace && Owned(id) >= needed;
            }
            if (art) {
                art->UpdateMultipurchaseByCosts(costs);
            }
        }
        if (art) {
            okToRace ? art->SetEnabledState() : art->SetDisabledState();
        }
        // Costs not covered: the video stands in for them, live when one is ready and the
        // first-run tutorial is over, else shown disabled.
        SetShown(watchAdButton, !okToRace);
        const bool live = !okToRace && !adWatch_.Running() &&
                          RaceAdverts::IsAdReady(QFAdsPlacementType::PreRace) &&
                          RaceAdverts::IsFTUEComplete();
        SetAdButtonLive(live);
        if (live) {
            RaceAdverts::TrackSurfaced(QFAdsPlacementType::PreRace);
        }
    } else {
        SetShown(watchAdButton, false);
    }
    // The start tap still runs without the costs covered: it offers the upsell.
    if (art) {
        art->UpdateButtonInteractivity(okToRace);
    }
}

// The look and the ability to be tapped sit in two components, and the layout may carry either
// one, so each is looked up and set by itself. The glow follows the same flag.
void PreRaceController::SetAdButtonLive(bool live) {
    if (watchAdButton) {
        if (auto* art = watchAdButton->GetComponent<UIButtonArt>()) {
            live ? art->SetEnabledState() : art->SetDisabledState();
            art->UpdateButtonInteractivity(live);
        }
        if (auto* button = watchAdButton->GetComponent<Engine::Button>()) {
            button->SetInteractable(live);
        }
    }
    SetShown(watchAdButtonVFX, live);
}

// ---- the advert ------------------------------------------------------------------------------------

void PreRaceController::ShowAd() {
    if (starting_ || adWatch_.Running()) {
        return;
    }
    // Turned off before the video is requested, so a second tap does not ask again. If Show
    // returns false, UpdateRaceCosts works out the button's state anew.
    SetAdButtonLive(false);
    Engine::Ref<PreRaceController> self(this);
    if (!adWatch_.Show(QFAdsPlacementType::PreRace, [self](bool watched) {
            if (self) {
                self->OnAdShown(watched);
            }
        })) {
        UpdateRaceCosts();
    }
}

// Called when the video ends. A watched one starts the race without looking at okToRace, because
// it stands in for the costs, and its placement travels with the start up to the race entry.
void PreRaceController::OnAdShown(bool watched) {
    if (!watched || starting_ || Racers.empty() || !Racers[0]) {
        // Nothing earned: the button comes back and the costs still stand.
        UpdateRaceCosts();
        return;
    }
    RaceAdverts::RecordAdView(QFAdsPlacementType::PreRace);
    Engine::Journey::Log("prerace ad shown PreRace");
    // Set before the routine starts: OnTapStart, ShowAd and PagePVPOpponent all test it, so the
    // racers and the opponent stay fixed during the delay.
    starting_ = true;
    KartStandParticleController::Instance()->PlayRaceStartParticles();
    StartRoutine(DelayBeforeRaceStart(QFAdsPlacementType::PreRace));
}

// ---- PVP opponents ---------------------------------------------------------------------------------

int PreRaceController::PageOpponentIndex(int index, int count, int step) {
    // Wraps at both ends. With 3 opponents, index 2 and step 1 give 3 % 3 = 0; index 0 and step -1
    // give -1, since the C++ remainder keeps the sign, and that becomes 2. This holds for steps of
    // 1 and -1, the two passed here. A count of 0 returns early, before the remainder would divide
    // by zero.
    if (count <= 0) {
        return 0;
    }
    const int next = (index + step) % count;
    return next < 0 ? count - 1 : next;
}

void PreRaceController::OnTapRightPVP() {
    PagePVPOpponent(1);
}

void PreRaceController::OnTapLeftPVP() {
    PagePVPOpponent(-1);
}

void PreRaceController::PagePVPOpponent(int step) {
    // paging_ drops further taps while the exit tween plays, so one tap moves one opponent.
    if (currentMode != MatchMode::PVP || paging_ || starting_) {
        return;
    }
    const auto& offered = PVPHubController::Instance().RequestedOpponents;
    if (offered.empty()) {
        return;
    }
    paging_ = true;
    Engine::Ref<PreRaceController> self(this);
    // The change waits for the exit tween, so the old tile leaves before its contents are
    // replaced. The hub's list is read again inside, because it may have changed or been emptied
    // in the meantime.
    auto change = [self, step] {
        if (!self) {
            return;
        }
        // Cleared ahead of the early return below, which would otherwise leave paging blocked for
        // good.
        self->paging_ = false;
        PVPHubController& hub = PVPHubController::Instance();
        if (hub.RequestedOpponents.empty()) {
            return;
        }
        const int count = int(hub.RequestedOpponents.size());
        self->currentPvPOpponentIndex = PageOpponentIndex(self->currentPvPOpponentIndex, count, step);
        // The hub and the match context are both given the new opponent before Populate runs,
        // because Populate reads the one in the match context.
        hub.SelectedOpponent = hub.RequestedOpponents[std::size_t(self->currentPvPOpponentIndex)];
        if (PlayerInfoScript::HasInstance()) {
            PlayerInfoScript::Instance()->StateData.PVPOpponent = hub.SelectedOpponent;
        }
        self->Populate();
        Engine::Journey::Log("prerace pvp opponent " + std::to_string(self->currentPvPOpponentIndex) + " " +
                             (hub.SelectedOpponent ? hub.SelectedOpponent->ID : std::string()));
        const Engine::Ref<UITweenController>& enter =
            step > 0 ? self->pvpTileEnterFromRightTween : self->pvpTileEnterFromLeftTween;
        if (enter) {
            enter->Play();
        }
    };
    // Paging forward sends the old tile out to the left and brings the new one in from the right;
    // paging back mirrors this. Without an exit tween the change happens at once.
    const Engine::Ref<UITweenController>& exit = step > 0 ? pvpTileExitLeftTween : pvpTileExitRightTween;
    if (exit) {
        exit->PlayWithCallback(std::move(change), true);
    } else {
        change();
    }
}

void PreRaceController::OnTapRPS() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(RPSPopupController::prefabName);
        Engine::Journey::Log("prerace rps open");
    }
}

void PreRaceController::OnClickStore() {
    OpenStore(std::make_shared<UIScreen::ScreenInfo>());
}

void PreRaceController::OpenStore(UIScreen::InfoPtr info) {
    // Dropped while a screen is still changing or waiting in the queue, so repeated taps do not
    // stack up store openings.
    if (!UIManager::HasInstance() || UIManager::Instance()->isScreenBusy() ||
        UIManager::Instance()->HasUnprocesssedScreens()) {
        return;
    }
    // Without the bottom menu the store opens through the deep links, if there are any; info is
    // not passed on that way.
    if (!BottomMenuController::HasInstance()) {
        if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
            links->StartMenuTransition(MenuType::Store, true);
        }
        return;
    }
    BottomMenuController::Instance()->OnClickButtonScreenInfo(MenuType::Store, std::move(info), "frontEnd_store");
}

void PreRaceController::UpdateBadges() {
    const CharacterItem* racer = Racers.empty() ? nullptr : Racers[0].get();
    // Gear to craft or equip, or better parts, is enough by itself. Promotion counts only when all
    // three of its tests pass.
    const bool upgrade =
        racer && (racer->CanCraftUpgradeOrEquipAnyGear() || racer->CanEquipAnyBetterParts() ||
                  (racer->CanPromote() && racer->CanPromoteNow() && racer->CanAffordPromote()));
    SetText(upgradeBadge, upgrade ? "!" : "");
    bool unlockable = false;
    QFResourceData* resources = Resources();
    if (SSGroupDataManager::HasInstance() && resources) {
        for (SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
            CharacterData* base = group ? group->BaseCharacter() : nullptr;
            // Passes over groups that cannot bring a new racer: no base character, a zombie,
            // excluded from the inventory, or already held by the player as some character of the
            // group.
            if (!base || group->CharacterType == CharacterType::Zombie ||
                group->InventoryPortraitState() == SSGroupData::PortraitState::Excluded ||
                resources->GetCharacterBySSGroupID(group->ID())) {
                continue;
            }
            // Reaching the cost exactly is enough: 30 shards against a cost of 30 lights the
            // badge. One such group settles it, so the search ends there.
            if (base->ShardType &&
                resources->GetCurrencyAmount(base->ShardType->ID()) >= base->UnlockShardCost) {
                unlockable = true;
                break;
            }
        }
    }
    SetText(newCharacterAvailableBadge, unlockable ? "!" : "");
    // Switching is offered when there is a second owned racer or one ready to unlock. A pushed PVE
    // quest whose first requirement is not empty hides it again, whatever the roster holds.
    bool showSwitch = unlockable || (resources && resources->Characters.size() > 1);
    if (currentMode == MatchMode::PVE && currentPvEQuest) {
        if (const auto* requirements = currentPvEQuest->QuestRequirements();
            requirements && !requirements->empty() && !requirements->front().value_or("").empty()) {
            showSwitch = false;
        }
    }
    SetShown(switchKartsLabel, showSwitch);
    SetShown(switchKartsButton, showSwitch);
}

// ---- start ----------------------------------------------------------------------------------------

void PreRaceController::ShowStartError(const char* key, const char* fallback) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvCore::OrvLocalization::Get("!!ERROR", "Error"), OrvCore::OrvLocalization::Get(key, fallback));
    }
}

void PreRaceController::OnTapStart() {
    if (starting_) {
        return;
    }
    if (Racers.empty() || !Racers[0]) {
        // Nothing could race: say so instead of locking the screen for a race that cannot start.
        Engine::Debug::LogError(kNullRacerError);
        ShowStartError("!!PRERACE_NO_RACER", "No racer can take this race.");
        return;
    }
    QFResourceData* resources = Resources();
    // Ownership is tested only in PVE and PVP; an FC race uses the racer its card put into the
    // match context.
    if ((currentMode == MatchMode::PVE || currentMode == MatchMode::PVP) && resources &&
        !resources->GetCharacter(Racers[0]->ID)) {
        // The server refuses a race with a racer the player does not own; it is not sent.
        Engine::Debug::LogError("the racer " + Racers[0]->ID + " is not the player's: the race is not started");
        ShowStartError("!!PRERACE_NO_RACER", "No racer can take this race.");
        return;
    }
    if (okToRace) {
        starting_ = true;
        Engine::Journey::Log("prerace start");
        TutorialHooks::IncrementBattleCountForMissionTutorialTrigger();
        if (raceButtonParticles) {
            raceButtonParticles->Play();
        }
        KartStandParticleController::Instance()->PlayRaceStartParticles();
        // Invalid marks a start without an advert behind it.
        StartRoutine(DelayBeforeRaceStart(QFAdsPlacementType::Invalid));
        return;
    }
    std::string currency;
    int amount = 0;
    if (FindShortCurrency(currency, amount)) {
        Engine::Journey::Log("prerace upsell " + currency + " " + std::to_string(amount));
        Engine::Ref<PreRaceController> self(this);
        // The costs are worked out again before the tap is repeated; otherwise okToRace would
        // still be false and the same offer would open again. If a second currency is short too,
        // the repeated tap offers that one next.
        CityUpsellPopup::RaiseUpsellPopup(currency, amount, [self] {
            if (self) {
                self->UpdateRaceCosts();
                self->OnTapStart();
            }
        });
    }
}

Engine::Routine PreRaceController::DelayBeforeRaceStart(QFAdsPlacementType adPlacement) {
    // Lives in the routine's frame, so input stays blocked across the waits below. It ends by the
    // release on the error path or by being moved into GoToBattle.
    InputLock::Scope lock;
    co_await Engine::WaitForSeconds{kStartDelaySeconds};
    // Relies on entry 0 not being null, which OnTapStart and OnAdShown have both checked before
    // starting this routine.
    const std::vector<CharacterPtr> defence{Racers[0]};
    if (currentMode == MatchMode::PVP) {
        // The race waits for the stored defence, whatever the server answers (it keeps the last
        // defence it had). A defence that cannot be sent at all (no multiplayer name) stops the
        // start with an error instead of waiting for an answer that never comes.
        auto answered = std::make_shared<bool>(false);
        // The answer flag is shared between the routine and the callback, so a late answer still
        // writes to live memory if the routine is already gone.
        if (!PreMatchUtils::SetDefenseTeam(
                defence, [answered](bool, const Engine::Json::Object*) { *answered = true; })) {
            // The flag and the lock are both undone before the message appears, so the player can
            // close it and try again.
            starting_ = false;
            lock.Release();
            ShowStartError("!!PRERACE_NO_DEFENCE", "Your PVP team could not be saved.");
            co_return;
        }
        Engine::WaitUntil wait{[answered] { return *answered; }};
        co_await std::move(wait);
        // Sent only after the defence has been answered, which fixes the order of the two
        // requests.
        StartPVPMatch();
        adPlacement = QFAdsPlacementType::Invalid;
    } else {
        // Outside PVP the team is sent without waiting and its result is not looked at; the race
        // goes on either way.
        PreMatchUtils::SetDefenseTeam(defence, nullptr);
    }
    // Lowered before the race is entered, when the lock still holds input, so the screen can start
    // another race if it is shown again later.
    starting_ = false;
    GoToBattle(currentMode, Racers, adPlacement, std::move(lock));
}

void PreRaceController::StartPVPMatch() {
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // Without an opponent ID or a session this only warns. The caller does not learn of it and
    // goes on to GoToBattle.
    if (pvpOpponentId.empty() || !sessions || !sessions->session) {
        Engine::Debug::LogWarning("no PVP opponent is selected: the match start is not sent");
        return;
    }
    auto op = Multiplayer::Multiplayer::MatchStart(*sessions->session, pvpOpponentId, nullptr);
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        // Registered before the request is executed, so the bus is already waiting when the answer
        // arrives.
        bus->BlockTillMessage(OrvCore::KQMPMessageType::MATCH_START, nullptr, op);
    }
    op->Execute();
}

void PreRaceController::GoToBattle(MatchMode matchMode, const std::vector<CharacterPtr>& racers,
                                   QFAdsPlacementType adPlacement, InputLock::Scope lock, bool startSent) {
    // The stat lists left the two racers' boosts assigned against themselves; the race runs
    // them against each other.
    if (!racers.empty()) {
        // Only the first opponent counts as the rival. With a single racer the rival is null and
        // the boosts are assigned against nobody; further opponents on a larger grid keep what
        // they had.
        const CharacterItem* rival = racers.size() > 1 ? racers[1].get() : nullptr;
        if (auto* racer = dynamic_cast<RacingCharacterItem*>(racers[0].get())) {
            racer->PopulateAssignedBuffs(rival);
        }
        if (auto* racer = rival ? dynamic_cast<RacingCharacterItem*>(racers[1].get()) : nullptr) {
            racer->PopulateAssignedBuffs(racers[0].get());
        }
    }
    if (PlayerInfoScript::HasInstance() && !racers.empty()) {
        GameStateData& context = PlayerInfoScript::Instance()->StateData;
        context.PlayerCharacters[0] = racers[0];
        // Written even when there is no opponent, so that one from an earlier race does not stay
        // in the match context.
        context.OpponentCharacters[0] = racers.size() > 1 ? racers[1] : nullptr;
    }
    // Changes the key of the stream in FillQuestOpponents, so the next race draws its opponents
    // from new inputs.
    ++racesEntered();
    // The lock moves on with the request and is not released here, so input stays blocked without
    // a gap while the race is being entered.
    RaceEntry::Enter(RaceEntryRequest{matchMode, racers, adPlacement, startSent}, std::move(lock));
}
