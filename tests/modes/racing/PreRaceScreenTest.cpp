/*
 * Pushes the pre-race screen onto a test menu stack, drives it through its tap methods, its named
 * buttons and stepped world time, and checks what comes out: journey lines, widget states, the
 * input lock and BattleGameZU::PendingBattle. A test sets up owned characters, balances, opponents
 * and match mode before PushPreRace, or changes them afterwards and calls OnFocus, which fills the
 * screen again. A start that is accepted holds the input lock through a two second delay before
 * the battle is asked for, so the tests step time to just before or past that point. Tables, the
 * PVP hub, the feud manager and the match context are shared instances that outlive a test, hence
 * the guards and unload calls around changes to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RaceScreensTesting.h"
#include "battle/model/GameStateData.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "gear/economy/ItemDataStrings.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/screens/KartStand.h"
#include "navigation/MenuLayouts.h"
#include "roster/racers/RacingCharacterItem.h"
#include "store/ads/OrvAdRewardsDataManager.h"
#include "support/TableRows.h"
#include "teams/PreMatchUtils.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

using namespace RaceScreensTest;

using PreRaceScreen = RaceScreens;
using PreRacePVPPaging = RaceScreens;

namespace {

// Character rows of one group "G": "Old" (a rarity the player may have promoted past), "OppB"
// and "OppC" (the opponents' racers). Unloaded again when the guard goes.
struct GroupRows {
    // The group row goes in before the character rows that name it in "e8"; the destructor drops
    // the two tables in the reverse order.
    GroupRows() {
        TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "a0": "!!NAME_G", "d4": "1"}])");
        TableRows::Reload(CharacterDataManager::Instance(),
                          R"([{"ID": "Old", "a0": "1", "e8": "G"}, {"ID": "OppB", "a0": "1", "e8": "G"},
                              {"ID": "OppC", "a0": "1", "e8": "G"}])");
    }
    ~GroupRows() {
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
    }
    // A copy would unload both tables when it went out of scope, while the first guard's test
    // still needs them.
    GroupRows(const GroupRows&) = delete;
    GroupRows& operator=(const GroupRows&) = delete;
};

} // namespace

TEST_F(PreRaceScreen, TheSelectedRacerIsTheSavedOneElseTheSecondOwned) {
    const GroupRows rows;
    struct Case {
        std::vector<std::string> owned;
        std::string saved;
        std::string expected; // empty: no racer
        std::string inGroup = {}; // an owned character held as group G's row
    };
    // With no saved choice the racer is the one at index 1 of the owned list, so A, B, C gives B;
    // with a single owned character there is no index 1 and A is taken instead.
    const Case cases[] = {
        {{"A", "B", "C"}, "", "B"},
        {{"A"}, "", "A"}, // one owned character still gives a racer
        {{"A", "B", "C"}, "B", "B"},
        {{}, "", ""},
        // A saved row of a group the player holds under another row races as the held one.
        {{"A", "B"}, "Old", "B", "B"},
        // Not held at all: the saved row itself (which the start then refuses).
        {{"A"}, "Old", "Old"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty character list, so that characters owned in the case
        // before can't change which one counts as second.
        resources().Characters.clear();
        for (const auto& id : c.owned) {
            // In the fifth case A gets an empty group and B gets "G". The saved "Old" is also a
            // row of G, so the choice resolves to B. The default empty inGroup equals no owned ID,
            // so the other cases put nobody in the group.
            Own(id)->SSGroupID = id == c.inGroup ? "G" : "";
        }
        holder->SaveData.PlayerData->SelectedCharacterID = c.saved;
        auto racer = PreRaceController::GetCurrentlySelectedCharacterItem(nullptr);
        // A null racer is turned into an empty string, so the case with no characters can be
        // compared like the rest.
        EXPECT_EQ(racer ? racer->ID : std::string(), c.expected) << "saved '" << c.saved << "'";
    }
}

// A feud race is run by the player's lineups of the current matchup: the owned characters that
// stand in them, in the order the player holds them; another member's lineups do not count.
TEST_F(PreRaceScreen, AFeudRaceOffersTheOwnedRacersOfThePlayersLineups) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    // The two references must stay the first members: members are initialised in declaration
    // order, and the saved values below are read through them. As a destructor does the restoring,
    // the shared manager and context are also put back when an ASSERT leaves the test early.
    struct Restore {
        FactionFeudManager& feud;
        GameStateData& context;
        std::optional<FactionFeudMatchup> matchup = feud.curAllianceMatchup;
        MatchMode mode = context.matchMode;
        ~Restore() {
            feud.curAllianceMatchup = matchup;
            context.matchMode = mode;
        }
    } restore{feud, holder->StateData};
    // Builds lineup members as fresh objects, apart from the ones Own creates, so a lineup entry
    // and an owned character have only their ID in common to be matched by.
    const auto character = [](const std::string& id) {
        auto c = std::make_shared<CharacterItem>();
        c->ID = id;
        return c;
    };
    // Four are owned so that each way of being left out is covered: B stands only in another
    // member's lineup and D in none.
    for (const char* id : {"A", "B", "C", "D"}) {
        Own(id);
    }
    holder->StateData.matchMode = MatchMode::FF;
    // Asks the controller again on each call, so the same lambda reports the list for whatever
    // matchup is set at that moment.
    const auto ids = [] {
        std::vector<std::string> out;
        for (const auto& c : PreRaceController::GetSelectableCharacterList()) {
            out.push_back(c->ID);
        }
        return out;
    };

    feud.curAllianceMatchup.reset();
    EXPECT_TRUE(ids().empty()) << "no matchup";
    feud.curAllianceMatchup = FactionFeudMatchup{};
    EXPECT_TRUE(ids().empty()) << "a matchup without members";

    FactionFeudMember mine;
    // This flag is what tells the two members apart; the other member below is left without it.
    mine.isPlayer = true;
    // Lineups name C before A; X is not owned.
    mine.wrestlerTeams = {{character("C"), nullptr}, {character("A"), character("X")}};
    FactionFeudMember other;
    other.wrestlerTeams = {{character("B")}};
    // The player's member comes last, behind another member and an empty slot, so the search has
    // to pass over both instead of taking the first entry.
    feud.curAllianceMatchup->members = {other, std::nullopt, mine};
    // The lineups hold C, an empty place, A and X. Walking the owned order A, B, C, D against them
    // keeps A and C, in that order although C is named first; X drops out because it isn't owned.
    EXPECT_EQ(ids(), (std::vector<std::string>{"A", "C"}));

    // The pre-race screen of a feud race shows the second of them as the player's racer.
    PreRaceController* screen = PushPreRace("Q1", MatchMode::FF);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Characters.size(), 2u);
    ASSERT_FALSE(screen->Racers.empty());
    ASSERT_NE(screen->Racers[0], nullptr);
    EXPECT_EQ(screen->Racers[0]->ID, "C");
}

TEST_F(PreRaceScreen, ACampaignRaceListsItsRacersWithOnePortraitPerOpponent) {
    Own("A");
    PreRaceController* screen = PushPreRace("Q2");
    ASSERT_NE(screen, nullptr);
    // Q2 brings three opponents, which with the player's racer makes four. The portrait row
    // further down has three children because the player gets no portrait there.
    ASSERT_EQ(screen->Racers.size(), 4u);
    EXPECT_EQ(screen->Racers[0]->ID, "A");
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_NE(screen->Racers[i], nullptr) << i;
    }
    EXPECT_EQ(screen->opponentPortraitsParent->transform()->childCount(), 3);
    // The expected rating is read from the racer itself, so a change of the rating formula doesn't
    // break this check. The cast to a reference throws if the racer is not a RacingCharacterItem.
    EXPECT_EQ(JourneyWith("prerace"),
              (std::vector<std::string>{"prerace quest=Q2 mode=pve racers=4 cost=ok",
                                        "prerace racer A rating=" + std::to_string(dynamic_cast<const RacingCharacterItem&>(*screen->Racers[0]).GetOverallRating())}));
    EXPECT_EQ(JourneyWith("screen push frontEnd_preRace").size(), 1u);
}

TEST_F(PreRaceScreen, TheRacersAreRacingCharactersShownWithTheirOverallRating) {
    Own("A");
    PreRaceController* screen = PushPreRace("Q1");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Racers.size(), 2u);
    // The pointer cast gives null for a plain CharacterItem, which the assertions below turn into
    // a clear failure before the ratings are read.
    const auto* mine = dynamic_cast<const RacingCharacterItem*>(screen->Racers[0].get());
    const auto* theirs = dynamic_cast<const RacingCharacterItem*>(screen->Racers[1].get());
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->ID, "OppA") << "the quest's wave gives the opponent";
    EXPECT_EQ(screen->charPowerText[0]->text(), std::to_string(mine->GetOverallRating()));
    EXPECT_EQ(screen->charPowerText[1]->text(), std::to_string(theirs->GetOverallRating()));

    // A saved character that is not a racer gives no racer, and the start is refused.
    auto plain = std::make_shared<CharacterItem>();
    // This character is held and saved but is not a RacingCharacterItem. The selection must answer
    // null for it and not fall back to A, which would race somebody the player didn't choose.
    plain->ID = "Plain";
    resources().Characters.push_back(plain);
    holder->SaveData.PlayerData->SelectedCharacterID = "Plain";
    EXPECT_EQ(PreRaceController::GetCurrentlySelectedCharacterItem(nullptr), nullptr);
}

TEST_F(PreRaceScreen, ShortCostsRaiseTheUpsellForTheFullAmountOfTheFirstShortCurrency) {
    Own("A");
    // Q1 costs 5 SoftCurrency and 3 HardCurrency. Owning 7 covers the first, owning 2 leaves the
    // second short by one, so exactly one of the two prices turns red.
    SetBalances({{"SoftCurrency", 7}, {"HardCurrency", 2}});
    PreRaceController* screen = PushPreRace("Q1");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->okToRace);
    // The start button shows both costs as a row of prices against what is owned: the covered
    // one white, the short one red; greyed out, with the advert standing in.
    UIButtonArt* art = screen->raceButton.Get();
    EXPECT_FALSE(art->parentButton->IsInteractable());
    EXPECT_EQ(art->currentMultiPriceTexts, (std::vector<std::string>{"<#FFFFFF>5", "<#fc5659>3"}));
    EXPECT_TRUE(art->MultiPriceLayoutGroup->activeSelf());
    EXPECT_FALSE(art->SinglePriceLayoutGroup->activeSelf());
    EXPECT_EQ(art->img_Background->sprite(), art->DisabledSprite);
    EXPECT_TRUE(screen->watchAdButton->activeSelf());

    // The handler is called directly because the greyed button takes no tap. The upsell names the
    // whole price of 3, not the single unit that is missing.
    screen->OnTapStart();
    EXPECT_EQ(JourneyWith("prerace"),
              (std::vector<std::string>{"prerace quest=Q1 mode=pve racers=2 cost=short",
                                        "prerace racer A rating=" + std::to_string(dynamic_cast<const RacingCharacterItem&>(*screen->Racers[0]).GetOverallRating()),
                                        "prerace upsell HardCurrency 3"}));
    EXPECT_FALSE(InputLock::IsLocked()) << "an upsell takes no lock";
    // Three seconds is longer than the start delay, so a race that had been scheduled in spite of
    // the short balance would show up as a pending battle here.
    world.StepSeconds(3);
    EXPECT_FALSE(BattleGameZU::PendingBattle.has_value());
}

// Costs not covered: the advert button stands in, live when a "PreRace" video is ready and the
// first-run tutorial is over. A video closed early gives the button back; a watched one records
// the view and starts the race after the delay with the placement sent along.
TEST_F(PreRaceScreen, AWatchedPreRaceVideoStartsARaceWhoseCostsAreNotCovered) {
    // The placement's reward row is loaded before the screen is pushed, under the same "PreRace"
    // name that the view record is looked up by further down.
    TableRows::Reload(OrvAdRewardsDataManager::Instance(), R"([{"Placement": "PreRace", "Rewards": "SoftCurrency:100"}])");
    Own("A");
    SetBalances({{"SoftCurrency", 7}, {"HardCurrency", 2}});
    PreRaceController* screen = PushPreRace("Q1");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->watchAdButton->activeSelf()) << "shown when the costs are short";
    auto* adButton = screen->watchAdButton->GetComponent<Engine::Button>();
    EXPECT_FALSE(adButton->IsInteractable()) << "no video ready";

    TutorialController::sFTUEComplete = true;
    FakeAdProvider* network = AddAdvertNetwork();
    // The flag and the advert network changed after the screen was filled, so it takes another
    // focus for the advert button to be judged again and become live.
    screen->OnFocus();
    ASSERT_TRUE(adButton->IsInteractable());
    EXPECT_TRUE(screen->watchAdButtonVFX->activeSelf());
    auto* adArt = screen->watchAdButton->GetComponent<UIButtonArt>();
    ASSERT_NE(adArt, nullptr);
    EXPECT_EQ(adArt->img_Background->sprite(), adArt->ProgressSprite) << "live: the enabled look";

    screen->ShowAd();
    // The show request reaches the network only once the world has stepped, so the count of shows
    // is read after that.
    world.Step();
    ASSERT_EQ(network->shows.size(), 1u);
    EXPECT_FALSE(adButton->IsInteractable());
    EXPECT_EQ(adArt->img_Background->sprite(), adArt->DisabledSprite) << "pressed: the disabled look";
    EXPECT_FALSE(screen->watchAdButtonVFX->activeSelf());
    // False ends the video as closed early: the button comes back, no lock is held and no race is
    // started. The second video is ended with true, which is the watched path.
    network->End(false);
    world.Step();
    EXPECT_TRUE(adButton->IsInteractable()) << "closed early: the button is back";
    EXPECT_FALSE(InputLock::IsLocked());

    screen->ShowAd();
    world.Step();
    network->End(true);
    world.Step();
    EXPECT_EQ(JourneyWith("prerace ad shown").size(), 1u);
    // Two videos were shown but the count is 1, because the one that was closed early doesn't
    // count as a view.
    EXPECT_EQ(holder->SaveData.PlayerData->AdData.at("PreRace").at("AdViewCountToday").as_int64(), 1);
    EXPECT_TRUE(InputLock::IsLocked());
    // Steps just past the two second start delay. The balances were never raised, so the pending
    // battle comes from the watched video alone, and its placement travels with the request.
    world.StepSeconds(2.1f);
    ASSERT_TRUE(BattleGameZU::PendingBattle.has_value());
    EXPECT_EQ(BattleGameZU::PendingBattle->adPlacement, QFAdsPlacementType::PreRace);
    // The tutorial flag is static and the reward table belongs to a shared instance, so both would
    // carry over into later tests.
    TutorialController::sFTUEComplete.reset();
    OrvAdRewardsDataManager::Instance().Unload();
}

TEST_F(PreRaceScreen, TheStartTapLocksInputForTwoSecondsThenHandsTheRacersToTheRace) {
    Own("A");
    PreRaceController* screen = PushPreRace("Q3");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->okToRace);

    ASSERT_TRUE(screen->raceButtonParticles);
    // The count is taken before the tap, so the later value of 1 proves that the burst came from
    // the tap and not from building the screen.
    EXPECT_EQ(screen->raceButtonParticles->playCount(), 0);
    ASSERT_TRUE(Engine::Testing::TapButton("Start race"));
    EXPECT_EQ(JourneyWith("prerace start").size(), 1u);
    EXPECT_EQ(screen->raceButtonParticles->playCount(), 1) << "the start button's burst";
    EXPECT_EQ(KartStandParticleController::Instance()->played, std::vector<std::string>{"racestart"});
    EXPECT_TRUE(InputLock::IsLocked());
    // The two steps bracket the delay: at 1.9 s the race must still be waiting with the lock held,
    // and at 1.9 + 0.2 = 2.1 s it must have been asked for.
    world.StepSeconds(1.9f);
    EXPECT_FALSE(BattleGameZU::PendingBattle.has_value()) << "not before the 2 s delay";
    EXPECT_TRUE(InputLock::IsLocked());
    world.StepSeconds(0.2f);
    ASSERT_TRUE(BattleGameZU::PendingBattle.has_value());
    EXPECT_EQ(BattleGameZU::PendingBattle->matchMode, MatchMode::PVE);
    ASSERT_TRUE(BattleGameZU::PendingBattle->racers.has_value());
    EXPECT_EQ(BattleGameZU::PendingBattle->racers->size(), 2u);
    ASSERT_NE(BattleGameZU::PendingBattle->racers->front(), nullptr);
    // The racers are handed over in screen order, so the front one has to be the player's own
    // character, recognised by its unique ID and not just by its row ID.
    EXPECT_EQ(BattleGameZU::PendingBattle->racers->front()->UniqueId, "u_A");
    EXPECT_EQ(holder->StateData.PlayerCharacters[0]->ID, "A");
    EXPECT_FALSE(InputLock::IsLocked()) << "the race entry gives the lock back once the battle is asked for";
}

TEST_F(PreRaceScreen, AnInstalledRaceEntryKeepsTheLockUntilItsFade) {
    Own("A");
    // Declared before the handler that captures it by reference, and holding the moved-in lock
    // scopes, so the test decides how long the input stays locked.
    std::vector<InputLock::Scope> held;
    RaceEntry::Install([&held](RaceEntryRequest request, InputLock::Scope lock) {
        EXPECT_EQ(request.racers.size(), 2u);
        held.push_back(std::move(lock));
    });
    PushPreRace("Q3");
    ASSERT_TRUE(Engine::Testing::TapButton("Start race"));
    world.StepSeconds(2.1f);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(InputLock::IsLocked());
    // Destroying the scope is what releases the lock. Until then the screen has already handed it
    // over, so nothing but its new owner can free the input.
    held.clear();
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(PreRaceScreen, WithoutARacerTheStartIsRefusedWithAnErrorAndNoLock) {
    PreRaceController* screen = PushPreRace("Q3");
    ASSERT_NE(screen, nullptr);
    // The list isn't empty when the player owns nobody: the player's place at index 0 is kept and
    // holds null, so code that reads the racers has to test the entry and not just the size.
    ASSERT_FALSE(screen->Racers.empty());
    EXPECT_EQ(screen->Racers[0], nullptr);
    screen->OnTapStart();
    // Waits past the start delay, so that a start which was merely postponed rather than refused
    // would still be caught by the checks below.
    world.StepSeconds(2.5f);
    EXPECT_TRUE(JourneyWith("prerace start").empty());
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_FALSE(BattleGameZU::PendingBattle.has_value());
    EXPECT_EQ(JourneyWith("popup").size(), 1u);
}

// A racer the player does not own (a saved row of a group not held) is refused at the start:
// the server would refuse the race, so it is not asked for.
TEST_F(PreRaceScreen, AStartWithARacerThePlayerDoesNotOwnIsRefusedWithAnErrorAndNoLock) {
    // "Old" needs a character row for the screen to build a racer from it; without the row this
    // would turn into the case of a missing racer.
    const GroupRows rows;
    Own("A");
    holder->SaveData.PlayerData->SelectedCharacterID = "Old";
    PreRaceController* screen = PushPreRace("Q3");
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->Racers.empty());
    ASSERT_NE(screen->Racers[0], nullptr);
    ASSERT_EQ(screen->Racers[0]->ID, "Old");
    // A racer is present and the costs are covered, so the refusal below can't come from an empty
    // place or a short balance.
    ASSERT_TRUE(screen->okToRace);
    screen->OnTapStart();
    // Checked before time moves as well as after, since the refusal has to come at the tap itself
    // and not at the end of a lock and delay.
    EXPECT_FALSE(InputLock::IsLocked());
    world.StepSeconds(2.5f);
    EXPECT_TRUE(JourneyWith("prerace start").empty());
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_FALSE(BattleGameZU::PendingBattle.has_value());
    EXPECT_EQ(JourneyWith("popup").size(), 1u) << "the player is told";
}

// A card's race takes its racers from the match context the card set: the player's lead and the
// standing opponents, skipping empty slots.
TEST_F(PreRaceScreen, ACardRaceTakesItsRacersFromTheMatchContext) {
    GameStateData& context = holder->StateData;
    // The saved teams and mode are initialised through the context reference, which therefore has
    // to stay the first member. The destructor writes them back however the test ends.
    struct Restore {
        GameStateData& context;
        GameStateData::Team players = context.PlayerCharacters;
        GameStateData::Team opponents = context.OpponentCharacters;
        MatchMode mode = context.matchMode;
        ~Restore() {
            context.PlayerCharacters = players;
            context.OpponentCharacters = opponents;
            context.matchMode = mode;
        }
    } restore{context};
    const auto lead = Own("A");
    // B is the second owned character and would be the racer by default, so finding A in the
    // result shows that the context's lead was used.
    Own("B");
    const auto racer = [](const std::string& id) {
        auto c = CharacterItem::Create();
        c->ID = id;
        return c;
    };
    context.PlayerCharacters = {};
    context.PlayerCharacters[0] = lead;
    // The gap between X and Y must close up: the expected racers are A, X, Y with no null in
    // between.
    context.OpponentCharacters = {racer("X"), nullptr, racer("Y")};
    PreRaceController* screen = PushPreRace("Q3", MatchMode::FC);
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> ids;
    for (const auto& r : screen->Racers) {
        ids.push_back(r ? r->ID : std::string("null"));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "X", "Y"})) << "not the quest's own wave (OppA)";
    // Compares the pointers: the race uses the very character the player owns, not a copy with the
    // same ID.
    EXPECT_EQ(screen->Racers[0], lead);
}

TEST_F(PreRaceScreen, APVPStartWithoutAMultiplayerNameStopsWithAnErrorAndTheInputFree) {
    Own("A");
    PreRaceController* screen = PushPreRace("", MatchMode::PVP);
    ASSERT_NE(screen, nullptr);
    screen->OnTapStart();
    // Unlike a missing or unowned racer, this failure is found only after the lock is taken. The
    // lock must therefore be given back on the error path too, or the player would be left with a
    // dead screen.
    EXPECT_TRUE(InputLock::IsLocked());
    world.StepSeconds(2.5f);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_FALSE(BattleGameZU::PendingBattle.has_value());
    EXPECT_EQ(JourneyWith("popup").size(), 1u) << "the player is told";
}

TEST_F(PreRaceScreen, APVPRaceIsAgainstTheFirstRacerOfTheSelectedOpponentWithTheirNameAndRating) {
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "a0": "!!NAME_G", "d4": "1"}])");
    // Only the first opponent racer, OppB, gets a character row; OppC stands second in the
    // opponent's list and must not appear in the race.
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "OppB", "a0": "1", "e8": "G"}])");
    Own("A");
    auto opponent = std::make_shared<QFOpponentData>();
    opponent->ID = "opp-7";
    opponent->playerName = "Ann";
    opponent->elo = 1234;
    QFOpponentCharacterData first;
    first.ID = "OppB";
    first.level = 4;
    QFOpponentCharacterData second;
    second.ID = "OppC";
    opponent->characterData = {first, second};
    holder->StateData.PVPOpponent = opponent;

    PreRaceController* screen = PushPreRace("", MatchMode::PVP);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Racers.size(), 2u);
    ASSERT_NE(screen->Racers[1], nullptr);
    EXPECT_EQ(screen->Racers[1]->ID, "OppB");
    EXPECT_EQ(screen->Racers[1]->Level, 4);
    EXPECT_FALSE(screen->Racers[1]->isPlayerOwned);
    EXPECT_EQ(screen->pvpOpponentId, "opp-7");
    EXPECT_TRUE(screen->PVPOpponentRootObj->activeSelf());
    EXPECT_FALSE(screen->PVEOpponentRootObj->activeSelf());
    EXPECT_EQ(screen->pvpOppPlayerNameText->text(), "Ann");
    EXPECT_EQ(screen->pvpOppEloText->text(), "1234");
    // The level label at index 2 is the one on the PVP opponent's panel, apart from the places at
    // 0 and 1.
    EXPECT_EQ(screen->charLevelText[2]->text(), "4");
    EXPECT_EQ(JourneyWith("prerace quest=none mode=pvp racers=2").size(), 1u);
    // Has to follow the text checks, because VisibleLabels writes "00" into empty labels to
    // measure a fully filled layout.
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{});

    // An opponent whose racer has no character row leaves the player's racer alone.
    first.ID = "Nobody";
    // The context holds the same shared opponent object, so changing it here is enough for the
    // next focus to pick it up. The opponent's place stays in the list as null, and the size
    // remains 2.
    opponent->characterData = {first};
    screen->OnFocus();
    EXPECT_EQ(screen->Racers.size(), 2u);
    EXPECT_EQ(screen->Racers[1], nullptr);
    CharacterDataManager::Instance().Unload();
    SSGroupDataManager::Instance().Unload();
}

// The error lines logged while it lives.
struct ErrorLines final : Engine::ILogHandler {
    // The logger reference is bound first, because the previous handler is read through it before
    // this object takes its place. That relies on the order in which the members are declared.
    ErrorLines() : logger(Engine::Debug::defaultLogger()), previous(logger.logHandler) { logger.logHandler = this; }
    ~ErrorLines() override { logger.logHandler = previous; }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    // Keeps its own copy of the text, since a string_view doesn't own what it points at. Other log
    // types are dropped, and nothing is passed on to the previous handler while this one is
    // installed.
    void LogFormat(Engine::LogType type, const Engine::Object*, std::string_view message) override {
        if (type == Engine::LogType::Error) {
            lines.emplace_back(message);
        }
    }
    void LogException(const std::exception&, const Engine::Object*) override {}
    Engine::Logger& logger;
    Engine::ILogHandler* previous;
    std::vector<std::string> lines;
};

// A campaign race pushed without its quest races the main line's current quest: its racers are
// those of the furthest open race, and no missing-quest error is raised.
TEST_F(PreRaceScreen, ACampaignRaceWithoutAQuestRacesTheMainLinesCurrentQuest) {
    Own("A");
    // The races open so far; all but the last are won.
    const struct {
        std::vector<std::string> open;
        const char* line;
    } cases[] = {
        {{"Q1"}, "prerace quest=Q1 mode=pve racers=2"},
        {{"Q1", "Q2"}, "prerace quest=Q2 mode=pve racers=4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts from blank progress for each case, or the quests opened and won in the case
        // before would still decide the current quest.
        progress() = QFPVEProgressionData();
        for (std::size_t i = 0; i < c.open.size(); ++i) {
            progress().AddQuestToCompList(0, Quest(c.open[i]), -1, -1);
            // With Q1 and Q2 open, index 0 passes (1 < 2) and Q1 is marked won, while index 1
            // fails (2 < 2) and Q2 stays open as the current race. With Q1 alone nothing is
            // marked.
            if (i + 1 < c.open.size()) {
                auto* entry = progress().GetQuestDictObject(0, Quest(c.open[i]));
                ASSERT_NE(entry, nullptr);
                (*entry)["completed"] = true;
            }
        }
        journey.clear();
        // Installed before the push, because the missing-quest error would be raised while the
        // screen is being filled. It lives for one round of the loop, so each case counts its own
        // errors.
        ErrorLines errors;
        PreRaceController* screen = PushPreRace("");
        ASSERT_NE(screen, nullptr);
        const std::vector<std::string> lines = JourneyWith("prerace quest=");
        ASSERT_EQ(lines.size(), 1u);
        // Only the beginning is compared, since the journey line goes on with the cost state.
        EXPECT_EQ(lines[0].substr(0, std::string(c.line).size()), c.line);
        EXPECT_EQ(screen->Racers[0]->ID, "A");
        EXPECT_EQ(std::count(errors.lines.begin(), errors.lines.end(), std::string(PreRaceController::kNoQuestError)), 0);
        // Takes the screen off again and lets the stack settle, so the next case pushes onto the
        // same state as the first one did.
        manager->QueuePop();
        Settle();
    }
}

// The built screen: a campaign race asks for its league's art in the cup picture as it shows, shows the
// parts a first-playable build hides and hides the first-playable pointer.
TEST_F(PreRaceScreen, TheBuiltScreenLoadsTheLeaguesArtAndShowsTheFirstPlayableParts) {
    Own("A");
    OrvCore::OrvResourceManager* loader = OrvCore::OrvResourceManager::Instance();
    PreRaceController* screen = PushPreRace("Q1");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->cupThumbImg);
    screen->OnFocus();
    // Asks whether a load of that art into this very picture is under way, so it checks the
    // request and not a finished image.
    EXPECT_TRUE(loader->IsODLLoading("UI/Cups/Cup_LG", screen->cupThumbImg.Get()));
    EXPECT_TRUE(screen->cupThumbImg->gameObject()->activeSelf());
    EXPECT_FALSE(screen->trackThumbImg->gameObject()->activeSelf()) << "a campaign race shows its league";
    ASSERT_FALSE(screen->FirstPlayableRoots.empty());
    for (const auto& root : screen->FirstPlayableRoots) {
        EXPECT_TRUE(root->activeSelf()) << root->name;
    }
    ASSERT_TRUE(screen->FirstPlayableTutorialRoot);
    EXPECT_FALSE(screen->FirstPlayableTutorialRoot->activeSelf());
    for (std::size_t slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(screen->charPortraitLg[slot] && screen->rpsIcons[slot]) << slot;
    }
    for (const auto* stars : {&screen->playerRarityStars, &screen->opponentRarityStars, &screen->pvpOppRarityStars}) {
        EXPECT_EQ(stars->size(), 5u);
    }
    EXPECT_FALSE(screen->charWrestlerTiles.empty());
}

// In PVP the start costs the active tournament's entry: short of it the start is off and its tap
// raises the upsell; a cost naming no currency row shows no price and blocks nothing.
TEST_F(PreRaceScreen, APVPRaceChargesTheTournamentsEntryCost) {
    Own("A");
    const TableRows::UnloadOnExit tables(PVPLeaderboardDataManager::Instance(),
                                         PVPLeaderboardRewardDataManager::Instance());
    // The tournament is the run's own as well.
    struct Restore {
        ~Restore() { PVPHubController::Instance().ActiveTournament = nullptr; }
    } restore;
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(), R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
    // The entry cost hangs on a chain of rows: the tournament names reward table R1, whose row
    // names leaderboard L1. Both rows are loaded before the tournament is made.
    auto tournament = std::make_shared<PVPTournamentEntry>(Engine::Json::Object{{"LeaderboardRewardTable", "R1"}});
    PVPHubController::Instance().ActiveTournament = tournament;
    // Owning 70 covers a cost of 50 and 20 doesn't. The unknown currency passes with nothing
    // owned, because a cost without a currency row is treated as no cost.
    const struct {
        const char* cost;
        int owned;
        bool ok;
        const char* price; // empty: no price shown
    } cases[] = {
        {"SoftCurrency:50", 70, true, "<#1cc746>50"},
        {"SoftCurrency:50", 20, false, "<#fc5659>50"},
        {"NoSuchCurrency:50", 0, true, ""},
    };
    PreRaceController* screen = PushPreRace("", MatchMode::PVP);
    ASSERT_NE(screen, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        // The cost is swapped on the tournament object the hub already shares, so one screen
        // serves all the cases and each focus prices the start anew.
        tournament->EntryCurrencyCost = ItemDataStrings(nullptr, c.cost);
        SetBalances({{"SoftCurrency", c.owned}});
        screen->OnFocus();
        EXPECT_EQ(screen->okToRace, c.ok);
        UIButtonArt* art = screen->raceButton.Get();
        // Looks at the first character of the price: an empty string starts with its terminator,
        // which stands for a hidden price.
        EXPECT_EQ(art->SinglePriceLayoutGroup->activeSelf(), *c.price != 0);
        if (*c.price) {
            EXPECT_EQ(art->val_PurchaseCost->text(), std::string("<nobr>") + c.price);
            ASSERT_NE(art->currentPriceIconCurrencyData, nullptr);
            EXPECT_EQ(art->currentPriceIconCurrencyData, UIButtonArt::CurrencyRow("SoftCurrency"));
        }
        EXPECT_EQ(art->parentButton->IsInteractable(), c.ok);
        if (!c.ok) {
            journey.clear();
            screen->OnTapStart();
            // The upsell asks for the full 50 although the player already has 20 and lacks only
            // 30.
            EXPECT_EQ(JourneyWith("prerace upsell"), std::vector<std::string>{"prerace upsell SoftCurrency 50"});
            EXPECT_FALSE(InputLock::IsLocked());
        }
    }
    PVPHubController::Instance().ActiveTournament = nullptr;
}

TEST(PreRacePVPPagingIndex, NextAndPreviousWrapAroundTheOffer) {
    struct Case {
        int index, count, step, expected;
    };
    // From 2 of 3 a step forward gives 0, and from 0 a step back gives 2, where a plain C++
    // remainder of -1 by 3 would stay at -1. An offer of none must give 0 without a division by
    // zero.
    for (const Case& c : {Case{0, 3, 1, 1}, Case{1, 3, 1, 2}, Case{2, 3, 1, 0}, Case{0, 3, -1, 2}, Case{2, 3, -1, 1},
                          Case{0, 1, 1, 0}, Case{0, 1, -1, 0}, Case{0, 0, 1, 0}}) {
        EXPECT_EQ(PreRaceController::PageOpponentIndex(c.index, c.count, c.step), c.expected)
            << c.index << " of " << c.count << " by " << c.step;
    }
}

// The PVP panel pages through the opponents the hub offered: the hub's selected opponent (and the
// race's) follows, the panel shows the new opponent's racer, and an offer of one keeps it.
TEST_F(PreRacePVPPaging, TheArrowsPageThroughTheOfferedOpponentsAndTheHubFollows) {
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "a0": "!!NAME_G", "d4": "1"}])");
    TableRows::Reload(CharacterDataManager::Instance(),
                      R"([{"ID": "OppB", "a0": "1", "e8": "G"}, {"ID": "OppC", "a0": "1", "e8": "G"}])");
    Own("A");
    PVPHubController& hub = PVPHubController::Instance();
    std::vector<std::shared_ptr<QFOpponentData>> offered;
    for (const char* id : {"opp-1", "opp-2", "opp-3"}) {
        auto opponent = std::make_shared<QFOpponentData>();
        opponent->ID = id;
        opponent->playerName = std::string("Name ") + id;
        QFOpponentCharacterData racer;
        // The size is read before the new opponent is added, so it runs 0, 1, 2 and gives OppB,
        // OppC, OppB. Neighbours differ in racer, so a panel that failed to refresh wouldn't
        // match.
        racer.ID = offered.size() % 2 == 0 ? "OppB" : "OppC";
        racer.level = 3;
        opponent->characterData = {racer};
        offered.push_back(opponent);
    }
    // The offer, the hub's selection and the race's opponent are three separate places that have
    // to agree before the push; paging must then keep the last two in step.
    hub.RequestedOpponents = offered;
    hub.SelectedOpponent = offered[0];
    holder->StateData.PVPOpponent = offered[0];

    PreRaceController* screen = PushPreRace("", MatchMode::PVP);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentPvPOpponentIndex, 0);
    // Starting at index 0, three taps to the right visit 1, 2 and then 0 again, which takes in the
    // wrap at the end of the offer.
    for (const char* expected : {"opp-2", "opp-3", "opp-1"}) {
        screen->OnTapRightPVP();
        Settle();
        EXPECT_EQ(hub.SelectedOpponent->ID, expected);
        EXPECT_EQ(holder->StateData.PVPOpponent->ID, expected);
        EXPECT_EQ(screen->pvpOpponentId, expected);
        EXPECT_EQ(screen->pvpOppPlayerNameText->text(), std::string("Name ") + expected);
    }
    screen->OnTapLeftPVP();
    Settle();
    EXPECT_EQ(hub.SelectedOpponent->ID, "opp-3") << "back from the first is the last";
    ASSERT_EQ(screen->Racers.size(), 2u);
    // The panel now stands on opp-3, the third one made, whose racer is OppB.
    EXPECT_EQ(screen->Racers[1]->ID, "OppB");
    EXPECT_EQ(JourneyWith("prerace pvp opponent"),
              (std::vector<std::string>{"prerace pvp opponent 1 opp-2", "prerace pvp opponent 2 opp-3",
                                        "prerace pvp opponent 0 opp-1", "prerace pvp opponent 2 opp-3"}));

    hub.RequestedOpponents = {offered[1]};
    // The index stood at 2 after the step back, which lies outside an offer of one, so it is set
    // to the only valid place before the tap.
    screen->currentPvPOpponentIndex = 0;
    screen->OnTapRightPVP();
    Settle();
    EXPECT_EQ(hub.SelectedOpponent->ID, "opp-2") << "an offer of one keeps it";

    screen->OnTapRPS();
    Settle();
    EXPECT_EQ(JourneyWith("prerace rps open").size(), 1u);
    hub.RequestedOpponents.clear();
    hub.SelectedOpponent = nullptr;
    CharacterDataManager::Instance().Unload();
    SSGroupDataManager::Instance().Unload();
}

// The panel starts at the opponent shown (the third offered), so the next one is the first.
TEST_F(PreRacePVPPaging, PagingStartsFromTheShownOpponentsPlaceAmongTheOffered) {
    const GroupRows rows;
    PVPHubController& hub = PVPHubController::Instance();
    // Declared after the table rows and so destroyed before them: the hub and the context let go
    // of the opponents first, and the tables are unloaded last.
    struct Restore {
        PVPHubController& hub;
        GameStateData& context;
        ~Restore() {
            hub.RequestedOpponents.clear();
            hub.SelectedOpponent = nullptr;
            context.PVPOpponent = nullptr;
        }
    } restore{hub, holder->StateData};
    Own("A");
    std::vector<std::shared_ptr<QFOpponentData>> offered;
    for (const char* id : {"opp-1", "opp-2", "opp-3"}) {
        auto opponent = std::make_shared<QFOpponentData>();
        opponent->ID = id;
        opponent->playerName = std::string("Name ") + id;
        QFOpponentCharacterData racer;
        racer.ID = "OppB";
        racer.level = 3;
        opponent->characterData = {racer};
        offered.push_back(opponent);
    }
    hub.RequestedOpponents = offered;
    // The shown opponent is at index 2, so a panel that began counting at 0 would move to opp-2 on
    // the first tap instead of wrapping to opp-1.
    hub.SelectedOpponent = offered[2];
    holder->StateData.PVPOpponent = offered[2];

    PreRaceController* screen = PushPreRace("", MatchMode::PVP);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentPvPOpponentIndex, 2);
    screen->OnTapRightPVP();
    Settle();
    EXPECT_EQ(screen->currentPvPOpponentIndex, 0);
    ASSERT_NE(hub.SelectedOpponent, nullptr);
    EXPECT_EQ(hub.SelectedOpponent->ID, "opp-1");
}

// The player's tile effect stays with the screen when it is filled again (on focus): a tap on
// the car still plays it.
TEST_F(PreRaceScreen, ACarTapPlaysTheRacersTileEffectAfterTheScreenIsFilledAgain) {
    Own("A");
    MenuLayouts::RegisterTemplates();
    PreRaceController* screen = PushPreRace("Q3");
    ASSERT_NE(screen, nullptr);
    screen->OnFocus();
    Settle();
    ASSERT_FALSE(screen->charWrestlerTiles.empty());
    // The counts are taken after the second fill, so effects played while the screen was being
    // filled don't enter the comparison, and the tap has to add exactly one to each tile.
    std::vector<int> before;
    for (const auto& tile : screen->charWrestlerTiles) {
        ASSERT_TRUE(tile);
        before.push_back(tile->timesPlayed);
    }
    screen->OnTapCar(0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(screen->charWrestlerTiles[i]->timesPlayed, before[i] + 1) << i;
    }
}

TEST_F(PreRaceScreen, StoringTheDefenceWithoutAMultiplayerNameCallsBackWithFailure) {
    auto racer = Own("A");
    int calls = 0;
    // Starts as true, so the failure can only be seen if the callback really ran and passed false.
    bool result = true;
    EXPECT_FALSE(PreMatchUtils::SetDefenseTeam({racer}, [&](bool success, const Engine::Json::Object*) {
        ++calls;
        result = success;
    }));
    // No time is stepped in between: the callback has to have run, once, before the call returned
    // its own false.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    // Either an empty team or one with a null first place counts as nothing stored. The emptiness
    // test comes first because front() on an empty container is undefined.
    EXPECT_TRUE(holder->SaveData.MultiplayerData.GetDefensiveTeam().empty() ||
                !holder->SaveData.MultiplayerData.GetDefensiveTeam().front());
}

TEST_F(PreRaceScreen, ARacerGroupRequirementHidesTheSwitchKartControl) {
    Own("A");
    Own("B");
    PreRaceController* screen = PushPreRace("Q3");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->switchKartsButton->activeSelf()) << "two owned characters";
    // The requirement is set on the quest itself after the push, so the control changes only when
    // the next focus reads it. The check above proves it was visible with the same two characters.
    Quest("Q3")->SetQuestRequirements({std::string("SS_Hero")});
    screen->OnFocus();
    EXPECT_FALSE(screen->switchKartsButton->activeSelf());
}

// The switch-kart control follows the characters the player owns, not the mode's selectable
// list: a challenge race selects none, yet a player with two karts may still switch.
TEST_F(PreRaceScreen, TheSwitchKartControlShowsWhenThePlayerOwnsMoreThanOneCharacter) {
    struct Restore {
        GameStateData& context;
        MatchMode mode = context.matchMode;
        ~Restore() { context.matchMode = mode; }
    } restore{holder->StateData};
    Own("A");
    PreRaceController* screen = PushPreRace("Q3");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->switchKartsButton->activeSelf()) << "one owned character";

    Own("B");
    // The mode changes while the screen is already up, which empties the selectable list on the
    // next focus without touching what the player owns.
    holder->StateData.matchMode = MatchMode::FC;
    screen->OnFocus();
    // Secures the premise of the test: if the list weren't empty, a control that wrongly followed
    // it would pass as well.
    ASSERT_TRUE(screen->Characters.empty());
    EXPECT_TRUE(screen->switchKartsButton->activeSelf()) << "two owned, none selectable";
    EXPECT_TRUE(screen->switchKartsLabel->activeSelf());
}

TEST_F(PreRaceScreen, TheSwitchKartControlOpensTheRosterToPickARacer) {
    Own("A");
    Own("B");
    MenuLayouts::RegisterTemplates();
    PushPreRace("Q3");
    ASSERT_TRUE(Engine::Testing::TapButton("Switch kart"));
    Settle();
    EXPECT_EQ(JourneyWith("screen push frontEnd_roster_hub").size(), 1u);
}

TEST_F(PreRaceScreen, TheStandIsAskedToShowThePlayersRacerAndToDropItOnLeaving) {
    Own("A");
    Own("B");
    MenuLayouts::RegisterTemplates();
    auto* cars = CarODBManager::Instance();
    std::vector<std::string> asked;
    // Answers the placing callback at once with null, so the screen has to cope with a stand that
    // has no car to give. The returned handle is needed to unsubscribe at the end.
    const auto enter = cars->onEnterPreRace.Subscribe([&](CarODBManager::Character racer, auto placed) {
        asked.push_back("show " + racer->ID);
        placed(nullptr);
    });
    const auto exit = cars->onExitPreRace.Subscribe([&] { asked.push_back("drop"); });
    KartStandParticleController::Instance()->played.clear();
    PushPreRace("Q3");
    ASSERT_FALSE(asked.empty());
    // Looks at the last request only, since filling the screen may ask for the racer more than
    // once.
    EXPECT_EQ(asked.back(), "show B") << "without a saved choice the second owned racer";
    EXPECT_EQ(KartStandParticleController::Instance()->played.back(), "spawn");
    // Emptied before the tap, so the first entry afterwards is the screen's first request on being
    // left.
    asked.clear();
    ASSERT_TRUE(Engine::Testing::TapButton("Switch kart"));
    Settle();
    EXPECT_EQ(asked.front(), "drop") << "the roster covers the screen";
    // Both handlers capture a local list by reference while the manager lives on, so a later event
    // would write into a dead object if they stayed subscribed.
    cars->onEnterPreRace.Unsubscribe(enter);
    cars->onExitPreRace.Unsubscribe(exit);
}

// The screen's store button calls the screen's store road (its target is covered with the bottom
// menu's navigation).
TEST_F(PreRaceScreen, TheStoreButtonCallsTheScreensStoreRoad) {
    Own("A");
    PreRaceController* screen = PushPreRace("Q2");
    ASSERT_NE(screen, nullptr);
    Engine::Button* store = nullptr;
    for (auto* button : screen->gameObject()->GetComponentsInChildren<Engine::Button>(false)) {
        if (button->gameObject()->name == "StoreButton") {
            store = button;
        }
    }
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->gameObject()->activeInHierarchy());
    // The wiring is checked without pressing the button: one stored call, its method name and its
    // target.
    ASSERT_EQ(store->onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(store->onClick.GetPersistentMethodName(0), "OnClickStore");
    // The target is held as the base type, so the screen is converted to that type before the
    // pointers are compared.
    EXPECT_EQ(store->onClick.GetPersistentTarget(0), static_cast<Engine::Object*>(screen));
}

TEST_F(PreRaceScreen, NoTwoVisibleLabelsOverlap) {
    Own("A");
    PreRaceController* screen = PushPreRace("Q2");
    ASSERT_NE(screen, nullptr);
    const auto labels = VisibleLabels(screen->gameObject());
    // Guards the next check, which an empty list of labels would pass without proving anything.
    EXPECT_GE(labels.size(), 6u);
    // Compares with an empty list instead of testing for emptiness, so a failure prints the names
    // of the overlapping pairs. Rectangles that share half a unit or less in either direction
    // don't count.
    EXPECT_EQ(Overlaps(labels), std::vector<std::string>{});
}
