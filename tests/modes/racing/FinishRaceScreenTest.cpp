/*
 * Checks the finish screen of a race, from its plain text and reward helpers up to the whole
 * sequence played on a built layout. A typical test describes the race with SetRace, gives a
 * winner's starting level and XP with SetInitialCharacterStats, calls Show, and then steps the
 * world's time. The end reply reaches the screen through the static ResultReader hook, which hands
 * out the fixture's `result`, so a test makes the reply arrive by assigning that field. Leaving
 * and restarting go through two more static hooks that record the call for the test to inspect.
 * The advert tests build on the same fixture with a fake video provider, and the last test covers
 * the reading of the real reply state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RaceScreensTesting.h"
#include "campaign/tables/LeagueData.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/MainThread.h"
#include "core/SceneFlowManager.h"
#include "core/StackCountManager.h"
#include "core/analytics/OrvAdsProvider.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Json.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "modes/racing/screens/FinishScreenWidgets.h"
#include "modes/racing/screens/KartStand.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "session/economy/RewardManager.h"
#include "session/tiles/ItemTileScript.h"
#include "store/ads/OrvAdRewardsDataManager.h"
#include "store/ads/QFAdsManager.h"
#include "support/TableRows.h"
#include "teams/PostMatchUtils.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace RaceScreensTest;

namespace {

using Tiles = std::vector<std::pair<std::string, int>>;

// RewardTilesFor turns the reward list into tiles: the two soft currency entries, 50 and 20,
// become one tile of 70 placed after Part_A although they came first, and the XP entry gets no
// tile. The second argument is the number of drops and the third says whether the race was PVP.
TEST(FinishRewardTiles, SoftCurrencyIsSummedAfterTheOthersAndRacerXPIsLeftOut) {
    const Tiles rewards = {{"SoftCurrency", 50}, {"SoftCurrency", 20}, {"XP_Character_1", 1}, {"Part_A", 3}};
    EXPECT_EQ(ZUUIFinishRace::RewardTilesFor(rewards, 0, false),
              (Tiles{{"Part_A", 3}, {"SoftCurrency", 70}}));
    EXPECT_EQ(ZUUIFinishRace::RewardTilesFor({}, 4, true), (Tiles{{"dropsPickedUp", 4}}));
    EXPECT_EQ(ZUUIFinishRace::RewardTilesFor({}, 4, false), Tiles{}) << "drops show in PVP only";
}

// A part's stat line shows its buff rounded to one decimal (a half to the even digit as the value
// reads in decimal), percentages times 100 with "%"; the next level's change is a whole number
// with the arrow, and no arrow when it rounds to nothing.
TEST(GameplayStatsWeaponLines, BuffsShowOneDecimalAndDeltasAWholeNumberWithTheArrow) {
    using Item = GameplayStatsDisplayItemScript;
    struct Case {
        float value;
        BuffData::BuffParamType type;
        const char* text;
    };
    // 2.25 lies halfway and goes to the even digit, "+2.2". 2.35 goes to "+2.4", although the
    // nearest float is slightly below 2.35 and rounding its binary value would give 2.3.
    // Percentages are scaled first, so 0.125 reads 12.5%, and a zero decimal is dropped, so 3.0
    // reads "+3".
    const Case lines[] = {
        {0.125f, BuffData::BuffParamType::Percent, "+12.5%"}, {2.25f, BuffData::BuffParamType::Absolute, "+2.2"},
        {2.35f, BuffData::BuffParamType::Absolute, "+2.4"},   {3.0f, BuffData::BuffParamType::Absolute, "+3"},
        {0.05f, BuffData::BuffParamType::Percent, "+5%"},     {2.26f, BuffData::BuffParamType::Absolute, "+2.3"},
    };
    for (const Case& c : lines) {
        BuffData buff;
        buff.Value = c.value;
        buff.ParamType = c.type;
        EXPECT_EQ(Item::BuffText(buff), c.text) << c.value;
    }
    // A value that rounds to zero loses its minus sign too: -0.04 reads "0", not "-0". The halfway
    // rule is the same below zero, so -1.25 reads "-1.2".
    EXPECT_EQ(Item::OneDecimal(-0.04f), "0");
    EXPECT_EQ(Item::OneDecimal(-1.25f), "-1.2");

    Engine::Testing::World world;
    // The row is put together by hand from the labels and the arrow that the checks below read.
    auto* row = Engine::GameObject::Create("Row")->AddComponent<Item>();
    row->statAmtText.Reset(Engine::GameObject::Create("Amount")->AddComponent<Engine::Text>());
    row->statDeltaText.Reset(Engine::GameObject::Create("Delta")->AddComponent<Engine::Text>());
    row->statNameText.Reset(Engine::GameObject::Create("Name")->AddComponent<Engine::Text>());
    row->increaseArrowObject.Reset(Engine::GameObject::Create("Arrow"));
    // The arrow starts hidden, so the first case proves that a change switches it on.
    row->increaseArrowObject->SetActive(false);
    BuffData buff;
    // Each delta is the next level's value minus this 10, shown with a sign and one decimal.
    buff.Value = 10;
    struct Delta {
        float next;
        const char* text;
        bool arrow;
    };
    // 13.4 - 10 reads "+3.4", and 10.25 - 10 is a half that goes to the even digit, "+0.2". 10.04
    // - 10 rounds to zero, which empties the text and hides the arrow just as an equal value does.
    // A decrease such as 7.6 keeps the arrow and takes a minus sign.
    for (const Delta& d : {Delta{13.4f, "+3.4", true}, Delta{10.0f, "", false}, Delta{7.6f, "-2.4", true},
                           Delta{10.4f, "+0.4", true}, Delta{10.04f, "", false}, Delta{10.25f, "+0.2", true},
                           Delta{9.75f, "-0.2", true}}) {
        // The same row serves all the cases, so the arrow has to be switched off again after a
        // change and back on after that.
        row->ShowWeaponStatDelta(buff, d.next);
        EXPECT_EQ(row->statDeltaText->text(), d.text) << d.next;
        EXPECT_EQ(row->increaseArrowObject->activeSelf(), d.arrow) << d.next;
    }
    // For a newly gained stat the message goes into the name label, colour markup included, and
    // the amount stays empty.
    row->ShowWeaponStatAdd();
    EXPECT_EQ(row->statNameText->text(),
              "<color=#06be13>+" + OrvCore::OrvLocalization::Get("!!PARTS_STAT_GAIN") + "</color>");
    EXPECT_EQ(row->statAmtText->text(), "");
}

// PlaceKey counts places from zero: 0 is the first and 6 the seventh. An index past the end falls
// back to the key of the first place.
TEST(FinishPlaces, PlacesPastTheSeventhReadAsFirst) {
    EXPECT_EQ(ZUUIFinishRace::PlaceKey(0), "!!1ST");
    EXPECT_EQ(ZUUIFinishRace::PlaceKey(6), "!!7TH");
    EXPECT_EQ(ZUUIFinishRace::PlaceKey(7), "!!1ST");
}

// Holds one built screen with a player's racer, and puts the fixture's own functions in place of
// the screen's three ways out to the game: reading the end reply, leaving the race and restarting
// it.
class FinishRaceScreen : public RaceScreens {
protected:
    void SetUp() override {
        RaceScreens::SetUp();
        screen = RaceScreenLayouts::BuildFinishRace(nullptr);
        // Hands out `result` as it is at the moment of each call. Until a test assigns it, the
        // default value stands for a reply that has not come.
        ZUUIFinishRace::ResultReader = [this] { return result; };
        // Records where the screen asked to go instead of going there; an empty optional means
        // that the race was left without a place to return to.
        ZUUIFinishRace::LeaveRace = [this](std::optional<ZUUIFinishRace::ReturnLocation> at) {
            left.push_back(at);
        };
        ZUUIFinishRace::RestartRace = [this] { ++restarts; };
        player = Own("A");
    }
    void TearDown() override {
        // The hooks are static and capture this fixture, so they are cleared before it goes away;
        // otherwise the next caller would run a lambda whose `this` is gone.
        ZUUIFinishRace::ResultReader = nullptr;
        ZUUIFinishRace::LeaveRace = nullptr;
        ZUUIFinishRace::RestartRace = nullptr;
        RaceScreens::TearDown();
    }
    // The player and one rival; distances decide the order.
    std::vector<ZUUIFinishRace::RaceOrderTile> TwoRacers(float playerDistance) {
        auto rival = CharacterItem::Create();
        rival->ID = "Rival";
        // The rival always stands at 500, so a player distance of 1000 means first place and 400
        // means second. The player is first in the list either way, so the order on the screen has
        // to come from the distances.
        return {{player, playerDistance, true}, {rival, 500, false}};
    }
    // Reads the result rows in the order in which they hang under the parent, each as the row
    // object's name and its place text, such as "PlayerRow(Clone) 1st". The name tells the
    // player's row from a rival's.
    std::vector<std::string> Places(const Engine::Ref<Engine::GameObject>& parent) const {
        std::vector<std::string> out;
        for (Engine::Transform* row : parent->transform()->children()) {
            auto* tile = row->gameObject()->GetComponent<ZUUIRaceResultTile>();
            out.push_back(row->gameObject()->name + " " + tile->placeText->text());
        }
        return out;
    }
    // Shows a won race with the player at 1000 against 500. The starting stats are given before
    // Show, because the XP step counts up from them: level 1 and 50 XP.
    void Win(const QuestData* quest, MatchMode mode = MatchMode::PVE) {
        screen->SetRace(mode, quest, TwoRacers(1000), 42.125f, false);
        screen->SetInitialCharacterStats(1, 50, 30, {});
        screen->Show(true, 0, 2, 0, "", 250, {100, 200, 300});
    }
    // A reply that fits the starting stats of Win: the XP goes from 50 to 150 and the level from 1
    // to 2. Its three rewards end up as a single tile of 50 + 20 = 70 soft currency, since the XP
    // entry gets none.
    FinishRaceResult Received() {
        FinishRaceResult r;
        r.state = FinishRaceResult::State::Received;
        r.level = 2;
        r.xp = 150;
        r.rewards = {{"SoftCurrency", 50}, {"SoftCurrency", 20}, {"XP_Character_1", 1}};
        return r;
    }

    // The screen the helpers act on. A test that builds another screen and wants to use Win on it
    // has to point this at the new one.
    ZUUIFinishRace* screen = nullptr;
    std::shared_ptr<CharacterItem> player;
    // What the reader hook returns; assigning it in the middle of a test is how the end reply
    // arrives.
    FinishRaceResult result;
    // One entry for each time the screen left the race, so a size of 1 also proves that it did not
    // leave twice.
    std::vector<std::optional<ZUUIFinishRace::ReturnLocation>> left;
    int restarts = 0;
};

// A loss does not wait for the end reply: `result` stays untouched and no time passes between Show
// and the checks of the list and the buttons.
TEST_F(FinishRaceScreen, ALossListsTheOrderAndOffersTryAgainAtOnce) {
    screen->SetRace(MatchMode::PVE, Quest("Q3"), TwoRacers(400), 50.5f, false);
    screen->Show(false, 0, 0, 0, "", 10, {100, 200, 300});
    EXPECT_TRUE(screen->loseRoot->activeSelf());
    // The race waits for the screen while only its lose side shows.
    EXPECT_TRUE(screen->IsShown());
    EXPECT_FALSE(screen->StarRating->gameObject()->activeSelf());
    EXPECT_TRUE(screen->tryAgainButtObj->activeSelf());
    // 400 against 500 puts the rival first, although the player was handed over first.
    EXPECT_EQ(Places(screen->lostResultParent),
              (std::vector<std::string>{"RacerRow(Clone) 1st", "PlayerRow(Clone) 2nd"}));
    // The time is shown with three decimals, so 50.5 s reads "50.500".
    EXPECT_EQ(screen->timeText.front()->text(), "50.500");
    // The league belongs to no book: the title is the level name without a leading ": ".
    EXPECT_EQ(screen->raceNameLabel->text(), OrvCore::OrvLocalization::Get("!!Q3_NAME"));
    // The race's buffs on the current racer end with the race.
    auto racer = std::dynamic_pointer_cast<RacingCharacterItem>(player);
    ASSERT_NE(racer, nullptr);
    // The racer has to be the current one for this check, since the boosts cleared at the end of
    // the race are those of the current racer. Filling them with 5 makes the later 0 meaningful.
    resources().SetCurrentCharacter(player, 0);
    racer->AssignedParameterBoost.fill(5);
    screen->OnTapTryAgain();
    Frames(1);
    EXPECT_EQ(racer->AssignedParameterBoost.front(), 0);
    EXPECT_EQ(JourneyWith("finish"), std::vector<std::string>{"finish tryagain"});
    // Outside PVP, Try again leaves the race, unlike the restart in place that the next test
    // expects.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(InputLock::IsLocked());
}

// Continue goes home, where the prepared jump opens the tournament; Try again races the same
// opponent again in place.
TEST_F(FinishRaceScreen, APVPLossHidesTryAgainContinueGoesHomeAndTryAgainRestartsInPlace) {
    // Both buttons are tried on the same screen object, so the records are cleared at the top of
    // each pass and the screen is hidden at its end.
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Try again" : "Continue");
        left.clear();
        restarts = 0;
        // A PVP race has no quest, so the screen has to cope with a null one on both ways out.
        screen->SetRace(MatchMode::PVP, nullptr, TwoRacers(400), 50.5f, false);
        screen->Show(false, 0, 0, 0, "", 10, {});
        EXPECT_FALSE(screen->tryAgainButtObj->activeSelf());
        if (retry) {
            // The Try again button object is hidden in PVP, so the handler is called directly
            // here.
            screen->OnTapTryAgain();
        } else {
            screen->OnTapContinue();
        }
        Frames(1);
        if (retry) {
            EXPECT_EQ(restarts, 1);
            EXPECT_TRUE(left.empty()) << "the race is not left";
            ASSERT_TRUE(screen->alphagroup);
            // Before a restart the screen is hidden through its canvas group's alpha, and the race
            // is not left at all.
            EXPECT_EQ(screen->alphagroup->alpha(), 0.0f) << "the screen is hidden for the new race";
        } else {
            EXPECT_EQ(restarts, 0);
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left.front(), ZUUIFinishRace::ReturnLocation::MainMenu);
        }
        screen->Hide();
    }
}

// A PVP race run again in place shows the screen a second time: only the new result's rows and
// reward tiles are there.
TEST_F(FinishRaceScreen, ARaceRunAgainInPlaceShowsOnlyItsOwnRowsAndRewards) {
    // The reply is there from the start and stays the same for both runs, so the two passes have
    // to end with the same tiles.
    result = Received();
    std::size_t firstTiles = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        screen->SetRace(MatchMode::PVP, nullptr, TwoRacers(1000), 42.125f, false);
        screen->SetInitialCharacterStats(1, 50, 30, {});
        screen->Show(true, 0, 2, 0, "", 250, {100, 200, 300});
        // Thirty seconds is long enough for the whole win sequence to play out, including the
        // laying out of the reward tiles.
        world.StepSeconds(30);
        EXPECT_EQ(Places(screen->resultParent),
                  (std::vector<std::string>{"PlayerRow(Clone) 1st", "RacerRow(Clone) 2nd"}));
        ASSERT_FALSE(screen->rewardTiles.empty());
        if (run == 0) {
            // The first run sets the expected number instead of a figure written here. If its
            // tiles stayed in the list, the second run would count more than this.
            firstTiles = screen->rewardTiles.size();
        }
        EXPECT_EQ(screen->rewardTiles.size(), firstTiles);
        // The grid's children are counted apart from the list, because a tile could be dropped
        // from the list and still hang in the grid.
        EXPECT_EQ(screen->prizeGrid->transform()->childCount(), int(firstTiles))
            << "no tile of the first run left";
        screen->Hide();
        Frames(1);
    }
}

TEST_F(FinishRaceScreen, TheResultStopsTheMusicPlaysItsJingleThenTheResultsPlaylist) {
    // The music controller has to exist before the result is shown, so that the stop is recorded
    // on it.
    auto* music = Engine::GameObject::Create("Music")->AddComponent<OrvCore::ZUMusicController>();
    // The clip lasts 2 s. At 1.5 s the playlist must not have started, and at 2.5 s it must have.
    screen->winMusic = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Jingle_Win", 2.0f});
    Win(Quest("Q3"));
    using Played = OrvCore::OrvMusicController::Played;
    const Played stop{"stop", "", OrvCore::FadeMode::None, 0.0f};
    const Played results{"playlist", "RaceResults", OrvCore::FadeMode::None, 1.0f};
    EXPECT_EQ(music->played(), std::vector<Played>{stop});
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Jingle_Win");
    world.StepSeconds(1.5f);
    EXPECT_EQ(music->played(), std::vector<Played>{stop}) << "the jingle is still playing";
    world.StepSeconds(1.0f);
    EXPECT_EQ(music->played(), (std::vector<Played>{stop, results}));

    // A PVP loss stops the music for its own jingle.
    screen->Hide();
    // Puts defeat music on record after the playlist, so that the last "stop" in the list below
    // can come from nothing but the loss shown next.
    music->PlayVictoryMusic(false, OrvCore::FadeMode::None, -1);
    // A 5 s clip outlasts the single frame stepped below, so the results playlist has no chance to
    // follow and the list ends with the stop.
    screen->loseMusic = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Jingle_Lose", 5.0f});
    screen->SetRace(MatchMode::PVP, nullptr, TwoRacers(400), 50.5f, false);
    screen->Show(false, 0, 0, 0, "", 10, {});
    Frames(1);
    std::vector<std::string> kinds;
    for (const Played& p : music->played()) {
        // The fade settings are left out, so just the kind, name and order of the entries are
        // compared. An entry without a name keeps the space, hence "stop ".
        kinds.push_back(p.what + " " + p.name);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"stop ", "playlist RaceResults", "defeat BGM/Defeat_01", "stop "}));
}

// Follows a win from the wait for the reply through the XP count, the rewards and the buttons to
// the tiles flying off. Each part is checked after a stretch of time that contains it.
TEST_F(FinishRaceScreen, AWinWaitsForTheEndReplyThenShowsXPRewardsAndTheButtons) {
    Win(Quest("Q3"));
    // Six seconds without a reply must bring neither an XP step nor buttons, which shows that the
    // reply and not a timer drives the sequence.
    world.StepSeconds(6);
    EXPECT_TRUE(JourneyWith("finish").empty()) << "no reply yet";
    EXPECT_FALSE(screen->ButtonsShown());

    // From here on the reader returns a finished reply, which the waiting screen picks up within
    // the next 1.5 s.
    result = Received();
    world.StepSeconds(1.5f);
    EXPECT_EQ(JourneyWith("finish xp"), std::vector<std::string>{"finish xp 50->150 level 1->2"});
    world.StepSeconds(20);
    EXPECT_EQ(JourneyWith("finish reward"), std::vector<std::string>{"finish reward SoftCurrency 70"});
    // Three rewards make one tile: the soft currency entries are summed and the XP entry is left
    // out.
    ASSERT_EQ(screen->rewardTiles.size(), 1u);
    EXPECT_EQ(screen->rewardTiles.front()->val_RewardFrameAmount->text(),
              std::string(ItemTileScript::kDefaultCountPrefix) + "70");
    EXPECT_EQ(Places(screen->resultParent),
              (std::vector<std::string>{"PlayerRow(Clone) 1st", "RacerRow(Clone) 2nd"}));
    ASSERT_TRUE(screen->ButtonsShown());
    EXPECT_TRUE(screen->kartsButtObjwin->activeSelf());
    EXPECT_EQ(screen->continueButtonLabel->text(), OrvCore::OrvLocalization::Get("!!CONTINUE"));

    screen->OnTapContinue();
    Frames(2);
    // Input is locked while the tiles are in flight, so that no second tap can act on the screen,
    // and the lock has to be gone once the race is left.
    EXPECT_TRUE(InputLock::IsLocked()) << "the tiles fly to the karts button first";
    world.StepSeconds(1.5f);
    EXPECT_FALSE(InputLock::IsLocked());
    // Counts tiles that have finished flying; the single reward tile gives 1.
    EXPECT_EQ(screen->numRewardFlyoutsComplete, 1);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(JourneyWith("finish continue").size(), 1u);
}

// A part among the rewards gets a tile of its own, which shows the part's tile in place of an
// icon; every tile is revealed with its amount.
TEST_F(FinishRaceScreen, APartRewardGetsATileShowingThePart) {
    // Gives the part table a single row, Part_X, whose "2" is what the part tile later shows as
    // its rarity.
    TableRows::Reload(WeaponDataManager::Instance(), R"([{"ID": "Part_X", "a2": "Icon_X", "a5": "Red", "a6": "2"}])");
    result = Received();
    result.rewards = {{"Part_X", 1}, {"HardCurrency", 5}, {"SoftCurrency", 160}};
    Win(Quest("Q3"));
    world.StepSeconds(30);
    ASSERT_TRUE(screen->ButtonsShown());
    ASSERT_EQ(screen->rewardTiles.size(), 3u);
    std::vector<std::string> shown;
    for (const auto& tile : screen->rewardTiles) {
        ASSERT_TRUE(tile);
        EXPECT_TRUE(tile->mainRoot->activeInHierarchy()) << tile->gameObject()->name;
        // A tile can be active and still transparent, so being revealed is checked by both its
        // active state and its effective alpha.
        EXPECT_FLOAT_EQ(Engine::CanvasGroup::EffectiveAlpha(tile->mainRoot.Get()), 1) << tile->gameObject()->name;
        shown.push_back(tile->gameObject()->name + " " + tile->val_RewardFrameAmount->text());
    }
    const std::string x = ItemTileScript::kDefaultCountPrefix;
    // The part's amount text stays empty although one part was won, while the currencies show the
    // prefix and their count.
    EXPECT_EQ(shown, (std::vector<std::string>{"Part_X ", "HardCurrency " + x + "5", "SoftCurrency " + x + "160"}));
    const auto& part = screen->rewardTiles.front();
    auto* partTile = part->weaponSpawnTarget->GetComponentInChildren<WeaponTileScript>();
    ASSERT_NE(partTile, nullptr);
    ASSERT_TRUE(partTile->weaponItem);
    EXPECT_EQ(partTile->weaponItem->WeaponID, "Part_X");
    EXPECT_EQ(partTile->val_Rarity->text(), "2");
    // The icon is hidden by a zero alpha rather than by switching the object off.
    EXPECT_FLOAT_EQ(part->img_Item->color().a, 0) << "the part tile stands in for the icon";
    // The part is the first tile. The currency tiles after it show their own icon, so the place
    // for a part tile stays inactive.
    for (std::size_t i = 1; i < screen->rewardTiles.size(); ++i) {
        EXPECT_FALSE(screen->rewardTiles[i]->weaponSpawnTarget->activeSelf());
    }
    // The table is shared by the whole program, so the test's row is taken out again.
    WeaponDataManager::Instance().Unload();
}

// A tap anywhere on a part tile reaches its cell's call: the part cache focuses parts so.
TEST_F(FinishRaceScreen, APartTileAnswersATapThroughItsCell) {
    WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(nullptr);
    ASSERT_NE(tile, nullptr);
    auto cell = std::make_shared<WeaponTileCell>(nullptr, 0);
    int taps = 0;
    // The right tile adds 1 and any other adds 100, so the final 1 proves both a single call and
    // the right argument.
    cell->OnTapCallback = [&](WeaponTileScript* tapped) { taps += tapped == tile ? 1 : 100; };
    tile->Populate(cell, false);
    // The button is looked up from one of the texts upwards, which shows that the text lies inside
    // the area that can be tapped.
    Engine::Button* button = tile->val_Rarity->GetComponentInParent<Engine::Button>();
    ASSERT_NE(button, nullptr) << "the tile's texts are inside its button";
    button->onClick.Invoke();
    EXPECT_EQ(taps, 1);
}

// Here the kart's bundles cannot be had: the level-up goes on without a kart on the turntable (the
// kart stand's tests show it placed from the sample bundles).
TEST_F(FinishRaceScreen, ALevelUpCountsTheStatRowsUpFromBeforeTheRaceAndGoesOnWithoutAKartThatCannotLoad) {
    // Two displayed rows the racer answers without a character row: its level and its XP.
    TableRows::Reload(CharacterStatsDataManager::Instance(),
                      R"([{"ID": "Level", "ForDisplay": true}, {"ID": "Xp", "ForDisplay": true}])");
    // The racer starts on the values given to the screen as its stats before the race, level 1 and
    // 50 XP.
    player->Level = 1;
    player->Xp = 50;
    screen->SetRace(MatchMode::PVE, Quest("Q3"), TwoRacers(1000), 42.0f, false);
    // The stat list is pulled here, before the racer changes below. Taken later it would hold the
    // new values, and the rows would have nothing to count up.
    screen->SetInitialCharacterStats(1, 50, 30, GameplayStatsDisplayScript::PullStatsList(*player));
    screen->Show(true, 0, 2, 0, "", 250, {100, 200, 300});
    result = Received();
    // What the end reply's character update does to the racer.
    player->Level = 2;
    player->Xp = 150;
    ZUUILevelUpDisplay& panel = *screen->levelUpDisplay;
    // Short steps catch the panel just as it starts, while its rows still show the old values; one
    // long step would run past that moment. The limit of 2000 steps of 0.02 s is 40 s, so a panel
    // that never starts fails the test instead of hanging it.
    for (int frame = 0; frame < 2000 && !panel.isAnimating; ++frame) {
        world.StepSeconds(0.02f);
    }
    ASSERT_TRUE(panel.isAnimating);
    // The two displayed rows fill the panel in table order: Level goes to the first value and Xp
    // to the second.
    EXPECT_EQ(panel.powerVal->text(), "1") << "the rows count up from their values before the race";
    EXPECT_EQ(panel.accelVal->text(), "50");
    EXPECT_EQ(JourneyWith("finish turntable"), std::vector<std::string>{"finish turntable A failed"});
    EXPECT_FALSE(screen->loadedVehicleParent);
    EXPECT_FALSE(screen->vehicleCamera->enabled()) << "no kart, no turntable camera";
    // Runs until the count has ended, when the rows must show level 2 and 150 XP.
    for (int frame = 0; frame < 2000 && panel.isAnimating; ++frame) {
        world.StepSeconds(0.02f);
    }
    EXPECT_EQ(panel.powerVal->text(), "2");
    EXPECT_EQ(panel.accelVal->text(), "150");
    const auto* racer = dynamic_cast<const RacingCharacterItem*>(player.get());
    ASSERT_NE(racer, nullptr);
    // The expected rating is asked of the racer itself, so the check does not depend on how the
    // rating is worked out.
    EXPECT_EQ(panel.ovrVal->text(), std::to_string(racer->GetOverallRating()));
    for (int frame = 0; frame < 2000 && !screen->ButtonsShown(); ++frame) {
        world.StepSeconds(0.02f);
    }
    EXPECT_TRUE(screen->ButtonsShown()) << "the sequence goes on to its buttons";
    EXPECT_FALSE(InputLock::IsLocked());
    // Empties the shared stat table so that the two rows do not reach later tests.
    TableRows::Reload(CharacterStatsDataManager::Instance(), "[]");
}

// A win that brings a racer's shards up to its cost unlocks it: the unlock is asked for, its kart is
// asked for the turntable (its bundles cannot be had here), the unlock display shows its name
// until its own time is up, and only then does the sequence go on to the buttons.
TEST_F(FinishRaceScreen, AWinThatUnlocksARacerShowsItThenGoesOn) {
    TableRows::Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shard_U", "CurrencyCategory": "CharacterShard"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G_U", "d4": "1"}])");
    TableRows::Reload(CharacterDataManager::Instance(),
                      R"([{"ID": "U_1", "e8": "G_U", "a0": "1", "f1": "Shard_U", "f2": "10"}])");
    // Makes sure that the racer's row has found its shard's currency row before the test relies on
    // a balance in that currency.
    const CharacterData* row = CharacterDataManager::Instance().GetData("U_1", true);
    ASSERT_TRUE(row && row->ShardType) << "the shard is the currency row";
    // The balance equals the cost of 10 exactly, the smallest amount that unlocks the racer.
    SetBalances({{"Shard_U", 10}});
    result = Received();
    Win(Quest("Q3"));
    ZUUIUnlockDIsplay& display = *screen->unlockDisplay;
    // Steps in small amounts until the unlock shows, for at most 3000 * 0.02 = 60 s, so that the
    // time spent on the display can be measured from close to its start.
    for (int frame = 0; frame < 3000 && !display.IsShowingUnlock(); ++frame) {
        world.StepSeconds(0.02f);
    }
    ASSERT_TRUE(display.IsShowingUnlock());
    EXPECT_EQ(JourneyWith("finish unlock"), std::vector<std::string>{"finish unlock U_1"});
    EXPECT_EQ(JourneyWith("finish turntable U_1"), std::vector<std::string>{"finish turntable U_1 failed"});
    // The server grants the racer on the unlock request; the roster marks it new at once.
    EXPECT_TRUE(PlayerInfoScript::Instance()->SaveData.PlayerData->IsCharacterNew("G_U"));
    EXPECT_FALSE(screen->vehicleCamera->enabled()) << "no kart, no turntable camera";
    EXPECT_FALSE(screen->ButtonsShown());
    // Half a second before its time is up the display must still be there. The margin is wider
    // than the 0.02 s steps with which its start was found.
    world.StepSeconds(ZUUIUnlockDIsplay::kShowSeconds - 0.5f);
    EXPECT_TRUE(display.IsShowingUnlock()) << "the display keeps its time";
    EXPECT_FALSE(screen->ButtonsShown());
    for (int frame = 0; frame < 3000 && !screen->ButtonsShown(); ++frame) {
        world.StepSeconds(0.02f);
    }
    EXPECT_FALSE(display.IsShowingUnlock());
    EXPECT_TRUE(screen->ButtonsShown());
    EXPECT_FALSE(screen->loadedVehicleParent) << "the kart is taken off";
    CharacterDataManager::Instance().Unload();
    SSGroupDataManager::Instance().Unload();
    CurrencyDataManager::Instance().Unload();
}

// A failed reply ends the wait just as a received one does, but the sequence skips the rewards and
// goes to the buttons.
TEST_F(FinishRaceScreen, AFailedEndReplyStopsTheWaitAndShowsTheButtons) {
    Win(Quest("Q3"));
    world.StepSeconds(5);
    // The wait is well under way when the reply fails, so this covers a failure that comes late
    // and not one known from the start.
    result.state = FinishRaceResult::State::Failed;
    world.StepSeconds(0.5f);
    EXPECT_TRUE(screen->ButtonsShown());
    EXPECT_TRUE(JourneyWith("finish reward").empty());
    screen->OnTapExit();
    world.StepSeconds(1);
    ASSERT_EQ(left.size(), 1u);
    // Exit leaves without naming a place to return to, so the recorded value is an empty optional.
    EXPECT_FALSE(left.front().has_value());
    EXPECT_FALSE(InputLock::IsLocked());
}

// With nowhere to go but the main menu there is no karts button for the tiles to fly to, so
// Continue leaves straight away.
TEST_F(FinishRaceScreen, AQuestThatForcesTheMainMenuSkipsTheFlyOutAndTheKartButtons) {
    result = Received();
    Win(Quest("Q4"));
    world.StepSeconds(30);
    // Q4 ends its league, so the trophy stands between the rewards and the buttons and has to be
    // accepted first.
    screen->OnAcceptTrophy(); // the league's last race
    Frames(2);
    ASSERT_TRUE(screen->ButtonsShown());
    EXPECT_FALSE(screen->kartsButtObjwin->activeSelf());
    EXPECT_FALSE(screen->homeButtObjwin->activeSelf());
    screen->OnTapContinue();
    // Two frames are enough to have left the race, far less than a fly-out takes.
    Frames(2);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), ZUUIFinishRace::ReturnLocation::MainMenu);
    EXPECT_FALSE(InputLock::IsLocked());
}

// Thirty seconds pass and the buttons are still held back: the wait at the trophy ends with the
// tap and not with time.
TEST_F(FinishRaceScreen, TheLeaguesLastRaceWaitsForItsTrophyToBeAccepted) {
    result = Received();
    Win(Quest("Q4"));
    world.StepSeconds(30);
    EXPECT_TRUE(screen->trophyPresentation->activeSelf());
    EXPECT_FALSE(screen->ButtonsShown());
    ASSERT_TRUE(Engine::Testing::TapButton("OK"));
    Frames(2);
    EXPECT_FALSE(screen->trophyPresentation->activeSelf());
    EXPECT_TRUE(screen->ButtonsShown());
}

// The built screen's banners and sounds: the won result makes the victory banner's particles and
// plays its sound, each reward tile revealed and each flying off has its sound and the landing
// one follows; the karts button carries the roster's badge; a loss makes the defeat banner.
TEST_F(FinishRaceScreen, TheBannersParticlesAndTheRewardSoundsPlayOnTheBuiltScreen) {
    // Counts how often a clip stands in the player's list of heard clips. The list can already
    // hold sounds from before, so the test compares against counts taken at its start.
    const auto heard = [](const std::string& clip) {
        const auto& clips = OrvCore::OrvSoundPlayer::heardClips();
        return int(std::count(clips.begin(), clips.end(), clip));
    };
    // Counts the particle effects under a banner's parent that are playing; `true` includes those
    // on inactive objects.
    const auto banners = [](const Engine::Ref<Engine::GameObject>& parent) {
        int playing = 0;
        for (auto* particles : parent->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
            playing += particles->isPlaying() ? 1 : 0;
        }
        return playing;
    };
    const int bannerSounds = heard("UI_PostRace_BannerWin");
    const int itemSounds = heard("UI_PostRace_RewardItem");
    const int flySounds = heard("UI_PostRace_RewardFly");
    const int landSounds = heard("UI_PostRace_RewardLand");
    result = Received();
    result.rewards = {{"HardCurrency", 5}, {"SoftCurrency", 160}};
    Win(Quest("Q3"));
    // Checked with no time passed since Show, so a banner made at once would already fail here.
    EXPECT_EQ(banners(screen->victoryParticleParent), 0) << "the banner waits for its delay";
    world.StepSeconds(1);
    EXPECT_EQ(banners(screen->victoryParticleParent), 1);
    EXPECT_EQ(heard("UI_PostRace_BannerWin"), bannerSounds + 1);
    world.StepSeconds(30);
    ASSERT_TRUE(screen->ButtonsShown());
    EXPECT_EQ(heard("UI_PostRace_RewardItem"), itemSounds + 2) << "one per tile revealed";
    ASSERT_TRUE(screen->kartsButtonWinStackSpawner);
    EXPECT_TRUE(screen->kartsButtonWinStackSpawner->gameObject()->activeInHierarchy());
    screen->OnTapContinue();
    world.StepSeconds(3);
    EXPECT_EQ(heard("UI_PostRace_RewardFly"), flySounds + 2) << "one per tile flying off";
    // Two tiles fly off with a sound each, but the landing is heard once for both.
    EXPECT_EQ(heard("UI_PostRace_RewardLand"), landSounds + 1);

    screen->Hide();
    // The loss is shown on the same screen after the win, so the win banner's count must stay
    // where it was while the defeat banner starts playing.
    screen->SetRace(MatchMode::PVE, Quest("Q3"), TwoRacers(400), 50.5f, false);
    screen->Show(false, 0, 0, 0, "", 10, {100, 200, 300});
    world.StepSeconds(1);
    EXPECT_EQ(banners(screen->defeatParticleParent), 1);
    EXPECT_EQ(heard("UI_PostRace_BannerWin"), bannerSounds + 1) << "a loss has no win banner sound";
}

// A PVP win's track drops come as one tile of their own, showing the drops' icon with the count.
TEST_F(FinishRaceScreen, APVPWinsDropsTileShowsTheDropsIcon) {
    result = Received();
    screen->SetRace(MatchMode::PVP, nullptr, TwoRacers(1000), 42.125f, false);
    screen->SetInitialCharacterStats(1, 50, 30, {});
    // The fourth argument is the number of drops picked up, here 4. In PVP they add a tile after
    // those from the reply.
    screen->Show(true, 0, 2, 4, "", 250, {100, 200, 300});
    world.StepSeconds(30);
    ASSERT_NE(screen->dropsPickedUpSprite, nullptr);
    ASSERT_FALSE(screen->rewardTiles.empty());
    // The drops tile comes last, after the soft currency tile, so it is the one at the back of the
    // list.
    const ItemTileScript* drops = screen->rewardTiles.back().Get();
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->gameObject()->name, ZUUIFinishRace::kDropsTileName);
    ASSERT_TRUE(drops->img_Item);
    EXPECT_EQ(drops->img_Item->sprite(), screen->dropsPickedUpSprite);
}

// A PVP win fades its side in and asks for the end reply only once the fade has ended; a loss
// fades its side in too.
TEST_F(FinishRaceScreen, APVPWinStartsItsRewardsWhenTheWinSideHasFadedIn) {
    // The reply is ready before the screen is shown, so nothing but the fade can be holding the
    // rewards back.
    result = Received();
    int reads = 0;
    // Replaces the fixture's reader with one that also counts its calls, which tells when the
    // screen first asks for the reply.
    ZUUIFinishRace::ResultReader = [this, &reads] {
        ++reads;
        return result;
    };
    screen->SetRace(MatchMode::PVP, nullptr, TwoRacers(1000), 42.125f, false);
    screen->SetInitialCharacterStats(1, 50, 30, {});
    screen->Show(true, 0, 2, 0, "", 250, {100, 200, 300});
    EXPECT_EQ(reads, 0) << "the rewards wait for the fade";
    EXPECT_TRUE(screen->winRoot->activeSelf());
    auto* fade = screen->winRoot->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    // After 0.1 s the fade is still on its way and no read may have happened. After 0.5 s in all
    // it has ended, and the first read has followed.
    world.StepSeconds(0.1f);
    EXPECT_EQ(reads, 0);
    EXPECT_LT(fade->alpha(), 1.0f);
    world.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
    EXPECT_GE(reads, 1) << "the fade's end starts the rewards";
    world.StepSeconds(30);
    EXPECT_TRUE(screen->continueButtObj->activeSelf());

    screen->SetRace(MatchMode::PVP, nullptr, TwoRacers(400), 50.5f, false);
    screen->Show(false, 0, 0, 0, "", 10, {100, 200, 300});
    auto* loseFade = screen->loseRoot->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(loseFade, nullptr);
    EXPECT_TRUE(screen->loseRoot->activeSelf());
    world.StepSeconds(0.1f);
    EXPECT_LT(loseFade->alpha(), 1.0f);
    world.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(loseFade->alpha(), 1.0f);
}

// The league's last race loads the league's art into the trophy; the result rows hold the
// racers' race-meter portraits.
TEST_F(FinishRaceScreen, TheTrophyShowsTheLeaguesArt) {
    // The loader is asked below whether the league's picture is loading into the trophy image.
    OrvCore::OrvResourceManager* loader = OrvCore::OrvResourceManager::Instance();
    result = Received();
    Win(Quest("Q4"));
    // The art is asked for as the trophy comes up (the test has no art to give, so the load ends).
    ASSERT_TRUE(screen->trophyImage);
    bool asked = false;
    for (int frame = 0; frame < 60 * 30 && !screen->trophyPresentation->activeSelf(); ++frame) {
        world.Step();
        // A load that ends at once may be visible for no more than a few frames, so the loader is
        // asked after each frame and a single yes is remembered. Asking once at the end could miss
        // it.
        asked = asked || loader->IsODLLoading("UI/Cups/Cup_LG", screen->trophyImage.Get());
    }
    ASSERT_TRUE(screen->trophyPresentation->activeSelf());
    EXPECT_TRUE(asked);
    // Each row, the player's and the rival's, must have its portrait.
    for (Engine::Transform* row : screen->resultParent->transform()->children()) {
        EXPECT_TRUE(row->gameObject()->GetComponent<ZUUIRaceResultTile>()->racerIcon) << row->gameObject()->name;
    }
    ASSERT_TRUE(Engine::Testing::TapButton("OK"));
    Frames(2);
}

// The last argument of SetRace marks the race as a replay of a quest already completed, and that
// alone changes the label of the continue button from the one in the first-win test.
TEST_F(FinishRaceScreen, AReplayOfACompletedQuestOffersReplay) {
    result = Received();
    screen->SetRace(MatchMode::PVE, Quest("Q3"), TwoRacers(1000), 42.0f, true);
    screen->SetInitialCharacterStats(1, 50, 30, {});
    screen->Show(true, 0, 2, 0, "", 250, {100, 200, 300});
    world.StepSeconds(30);
    EXPECT_EQ(screen->continueButtonLabel->text(), "Replay");
}

// Outside PVP, Continue after a replay and Try again go back to the race's pre-race screen through
// the campaign jump; Continue after a first win of a race other than the frontier goes to the
// frontier's league. A challenge race leaves the same way. The front end walks the jump prepared
// here.
TEST_F(FinishRaceScreen, ContinueAndTryAgainPrepareTheCampaignJumpTheFrontEndWalks) {
    // The screen writes its jump into this manager, so it has to exist before the first button is
    // tapped.
    auto* links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
    struct Case {
        const char* name;
        bool won, replaying;
        ZUUIFinishRace::FinishAction action;
        const char* quest;
        bool preRace;
        MatchMode mode = MatchMode::PVE;
    };
    // Each case runs Q3. A replay or Try again leads back to Q3 with its pre-race screen open,
    // while a first win leads to Q1, the frontier here, without it. The two FC cases repeat this
    // in the other mode.
    const Case cases[] = {
        {"replay, Continue", true, true, ZUUIFinishRace::FinishAction::Continue, "Q3", true},
        {"not the frontier, Continue", true, false, ZUUIFinishRace::FinishAction::Continue, "Q1", false},
        {"loss, Try again", false, false, ZUUIFinishRace::FinishAction::TryAgain, "Q3", true},
        {"challenge, Continue", true, false, ZUUIFinishRace::FinishAction::Continue, "Q1", false,
         MatchMode::FC},
        {"challenge loss, Try again", false, false, ZUUIFinishRace::FinishAction::TryAgain, "Q3", true,
         MatchMode::FC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        left.clear();
        // The last case's jump is wiped first, or its league and quest could satisfy the checks of
        // a case that prepared nothing.
        OrvCore::SceneFlowManager::Instance()->ClearDeepLinkLocation();
        links->ClearParameters();
        result = Received();
        // A fresh screen for each case, destroyed at the end of the pass, so that nothing shown
        // earlier carries over.
        auto* finish = RaceScreenLayouts::BuildFinishRace(nullptr);
        finish->SetRace(c.mode, Quest("Q3"), TwoRacers(c.won ? 1000 : 400), 42.0f, c.replaying);
        finish->SetInitialCharacterStats(1, 50, 30, {});
        finish->Show(c.won, 0, c.won ? 2 : 0, 0, "", 250, {100, 200, 300});
        world.StepSeconds(30);
        // A win is ready when its buttons show, a loss when its Try again button is active.
        ASSERT_TRUE(c.won ? finish->ButtonsShown() : finish->tryAgainButtObj->activeSelf());
        if (c.action == ZUUIFinishRace::FinishAction::Continue) {
            finish->OnTapContinue();
        } else {
            finish->OnTapTryAgain();
        }
        // Two seconds leave room for the tiles of a win to fly off before the race is left.
        world.StepSeconds(2);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front(), ZUUIFinishRace::ReturnLocation::MainMenu);
        ASSERT_NE(links->mLeagueToOpen, nullptr);
        EXPECT_EQ(links->mLeagueToOpen->ID(), "LG");
        EXPECT_EQ(links->mPVEParamQuest, c.quest);
        EXPECT_EQ(links->mOpenPrepScreen, c.preRace);
        EXPECT_FALSE(InputLock::IsLocked());
        Engine::Object::Destroy(finish->gameObject());
    }
}

// Adds to the finish screen what the video offer needs: a finished tutorial, a fake advert network
// and reward rows. The rows are set before the win is played, because the offer is there to be
// checked as soon as the buttons show.
class FinishRaceAdvert : public FinishRaceScreen {
protected:
    void SetUp() override {
        FinishRaceScreen::SetUp();
        // A static override, reset in TearDown so that later tests do not run with it.
        TutorialController::sFTUEComplete = true;
        provider = AddAdvertNetwork();
    }
    void TearDown() override {
        TutorialController::sFTUEComplete.reset();
        OrvAdRewardsDataManager::Instance().Unload();
        FinishRaceScreen::TearDown();
    }
    void Rows(const char* json) { TableRows::Reload(OrvAdRewardsDataManager::Instance(), json); }
    // Plays a whole win with the standard reply up to its buttons, on whatever `screen` points to
    // at the time.
    void WinToTheButtons() {
        result = Received();
        Win(Quest("Q3"));
        world.StepSeconds(30);
        ASSERT_TRUE(screen->ButtonsShown());
    }
    // Stands in for the video network: `shows` records the videos asked for, and End(true) or
    // End(false) closes one as watched or broken off.
    FakeAdProvider* provider = nullptr;
};

TEST_F(FinishRaceAdvert, AWatchedVideoAddsItsRowsRewardsAsTilesThatFlyOutWithTheOthers) {
    Rows(R"([{"Placement": "PostRace", "Rewards": "SoftCurrency:100"}])");
    WinToTheButtons();
    ASSERT_TRUE(screen->watchAdButton->activeSelf());
    EXPECT_EQ(screen->adWatchButtonText->text(), "x 100");
    EXPECT_TRUE(screen->adButton->interactable());
    const std::size_t before = screen->rewardTiles.size();

    // A reference to the live list, so the count taken after the video sees the clips added in the
    // meantime.
    const auto& clips = OrvCore::OrvSoundPlayer::heardClips();
    const auto itemSounds = std::count(clips.begin(), clips.end(), "UI_PostRace_RewardItem");
    screen->ShowAd();
    world.Step();
    ASSERT_EQ(provider->shows.size(), 1u);
    EXPECT_FALSE(screen->adButton->interactable()) << "one video at a time";
    ASSERT_NE(screen->disabledButton, nullptr);
    EXPECT_EQ(screen->adButton->GetComponent<Engine::Image>()->sprite(), screen->disabledButton)
        << "a pressed button shows its disabled picture";
    // The reward waits for this call; asking for the video does no more than show it and block the
    // button.
    provider->End(true);
    world.StepSeconds(1);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "UI_PostRace_RewardItem"), itemSounds + 1)
        << "the video's reward tile sounds as it is revealed";
    EXPECT_EQ(JourneyWith("finish ad"), (std::vector<std::string>{"finish ad PostRace shown",
                                                                  "finish ad PostRace reward SoftCurrency 100"}));
    ASSERT_EQ(screen->rewardTiles.size(), before + 1);
    EXPECT_EQ(screen->rewardTiles.back()->gameObject()->name, "SoftCurrency");
    // A tile added by the video is scaled to 0.7.
    EXPECT_NEAR(screen->rewardTiles.back()->transform()->localScale().x, 0.7f, 1e-6f);
    EXPECT_TRUE(screen->adWatchMessageHolder->activeSelf());
    EXPECT_FALSE(screen->adButton->interactable()) << "watched once";
    EXPECT_EQ(holder->SaveData.PlayerData->AdData.at("PostRace").at("AdViewCountToday").as_int64(), 1)
        << "the view is recorded";

    screen->OnTapKarts();
    world.StepSeconds(3);
    // The video's tile joins the same list as the race's rewards, so all of them fly: the tiles
    // from before plus one.
    EXPECT_EQ(screen->numRewardFlyoutsComplete, int(before + 1));
    EXPECT_EQ(JourneyWith("finish karts A"), std::vector<std::string>{"finish karts A via PVE"});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), ZUUIFinishRace::ReturnLocation::MainMenu);
    EXPECT_FALSE(InputLock::IsLocked());
}

// A button tapped while a video's rewards are still being laid out flies every tile, the last
// laid out too, and the fly-out never walks a list that is still growing.
TEST_F(FinishRaceAdvert, ATapWhileTheVideosTilesAreLaidOutFliesThemAll) {
    // Two rewards in the row, so that there is a moment at which the tiles have not all been
    // added.
    Rows(R"([{"Placement": "PostRace", "Rewards": "SoftCurrency:100,HardCurrency:5"}])");
    WinToTheButtons();
    ASSERT_TRUE(screen->watchAdButton->activeSelf());
    const std::size_t before = screen->rewardTiles.size();
    screen->ShowAd();
    world.Step();
    provider->End(true);
    world.Step();
    // Guards the situation the test is about: had both tiles been laid out within this one frame,
    // the tap would prove nothing.
    ASSERT_LT(screen->rewardTiles.size(), before + 2) << "the tap must come while tiles are still added";
    screen->OnTapKarts();
    world.StepSeconds(4);
    EXPECT_EQ(screen->rewardTiles.size(), before + 2);
    // The tap came before the last tile was there, yet the count includes it, so the fly-out
    // waited for the laying out to end.
    EXPECT_EQ(screen->numRewardFlyoutsComplete, int(before + 2));
    ASSERT_EQ(left.size(), 1u);
}

TEST_F(FinishRaceAdvert, AVideoClosedEarlyPaysNothingAndGivesTheButtonBack) {
    Rows(R"([{"Placement": "PostRace", "Rewards": "SoftCurrency:100"}])");
    WinToTheButtons();
    const std::size_t before = screen->rewardTiles.size();
    auto* image = screen->adButton->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    const auto ownLook = image->sprite();
    // The button's own picture has to differ from the disabled one, or the checks of the switch
    // and of the return would pass without any change.
    ASSERT_NE(ownLook, screen->disabledButton);
    screen->ShowAd();
    world.Step();
    ASSERT_EQ(image->sprite(), screen->disabledButton);
    // The video is closed before its end: no reward is recorded and no tile added, and the button
    // can be pressed again.
    provider->End(false);
    world.StepSeconds(1);
    EXPECT_TRUE(JourneyWith("finish ad").empty());
    EXPECT_EQ(screen->rewardTiles.size(), before);
    EXPECT_TRUE(screen->adButton->interactable());
    EXPECT_EQ(image->sprite(), ownLook) << "the offer stands in its own picture";
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(FinishRaceAdvert, NoRowOrAnUnknownItemOffersNoVideo) {
    // Two ways to have nothing to offer: no row at all, and a row whose only reward is an item
    // that is not known.
    for (const char* rows : {"[]", R"([{"Placement": "PostRace", "Rewards": "NoSuchItem:100"}])"}) {
        SCOPED_TRACE(rows);
        Rows(rows);
        auto* finish = RaceScreenLayouts::BuildFinishRace(nullptr);
        // WinToTheButtons works through the fixture's pointer, so the new screen has to be put
        // there first.
        screen = finish;
        WinToTheButtons();
        EXPECT_FALSE(finish->watchAdButton->activeSelf());
        EXPECT_EQ(finish->adWatchButtonText->text(), "") << "no amount without a reward";
        Engine::Object::Destroy(finish->gameObject());
    }
}

TEST_F(FinishRaceScreen, KartsPreparesTheRosterJumpToThePlayersRacer) {
    auto* links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
    // The same tap is tried in both modes, because the mode decides the screen to return to and
    // which of the two roster flags is set.
    for (const MatchMode mode : {MatchMode::PVE, MatchMode::PVP}) {
        left.clear();
        result = Received();
        auto* finish = RaceScreenLayouts::BuildFinishRace(nullptr);
        finish->SetRace(mode, Quest("Q3"), TwoRacers(1000), 42.0f, false);
        finish->SetInitialCharacterStats(1, 50, 30, {});
        finish->Show(true, 0, 2, 0, "", 250, {100, 200, 300});
        world.StepSeconds(30);
        ASSERT_TRUE(finish->ButtonsShown());
        finish->OnTapKarts();
        world.StepSeconds(3);
        const bool pvp = mode == MatchMode::PVP;
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front(), pvp ? ZUUIFinishRace::ReturnLocation::PVPMain : ZUUIFinishRace::ReturnLocation::MainMenu);
        ASSERT_TRUE(links->mCharacterItem);
        EXPECT_EQ(links->mCharacterItem->ID, "A");
        EXPECT_EQ(links->mOpenRosterFromPVE, !pvp);
        // The two flags exclude each other: one is checked against `pvp` and the other against its
        // opposite, so a flag left over from the first pass would fail the second.
        EXPECT_EQ(links->mOpenRosterFromPVP, pvp);
        EXPECT_EQ(OrvCore::SceneFlowManager::Instance()->GetDeepLinkJumpLocation(),
                  pvp ? ZUUIFinishRace::ReturnLocation::PVPMain : ZUUIFinishRace::ReturnLocation::MainMenu);
        Engine::Object::Destroy(finish->gameObject());
    }
}

// The tiles fly into the karts button wherever it sits on the screen (the grid and the button
// have different parents), and the button punches once for each tile that lands.
TEST_F(FinishRaceScreen, TheRewardTilesLandOnTheKartsButtonWhichPunchesForEach) {
    result = Received();
    // Two currencies make two tiles, enough to tell a punch for each tile from a single one for
    // the whole flight.
    result.rewards = {{"HardCurrency", 5}, {"SoftCurrency", 70}};
    Win(Quest("Q3"));
    world.StepSeconds(30);
    ASSERT_TRUE(screen->ButtonsShown());
    ASSERT_EQ(screen->rewardTiles.size(), 2u);
    ASSERT_TRUE(screen->rewardLandTween);
    // The tween may have played before, so the test counts from its present value.
    const int punchesBefore = screen->rewardLandTween->timesPlayed;
    // A world position, so it can be compared with the tiles' positions although they hang under a
    // different parent.
    const Engine::Vector3 button = screen->kartsButtObjwin->transform()->position();
    screen->OnTapContinue();
    world.StepSeconds(3);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(screen->numRewardFlyoutsComplete, 2);
    EXPECT_EQ(screen->rewardLandTween->timesPlayed, punchesBefore + 2);
    // The tiles still exist after landing, and each must lie within 0.5 of the button in both
    // directions.
    for (const auto& tile : screen->rewardTiles) {
        ASSERT_TRUE(tile);
        const Engine::Vector3 at = tile->transform()->position();
        EXPECT_NEAR(at.x, button.x, 0.5f) << tile->gameObject()->name;
        EXPECT_NEAR(at.y, button.y, 0.5f) << tile->gameObject()->name;
    }
}

// After a loss the karts button carries the roster's badge count and leads to the racer; the built
// screen has its result jingles.
TEST_F(FinishRaceScreen, ALossOffersTheKartsWithTheRostersBadge) {
    StackCountManager& counts = StackCountManager::Instance();
    const int saved = counts.Get(StackCountType::Stack_Roster);
    // Puts the roster count back when the test ends, also when one of the asserts below returns
    // early. The count belongs to a shared manager that outlives the test.
    struct Restore {
        StackCountManager& counts;
        int saved;
        ~Restore() { counts.Set(StackCountType::Stack_Roster, saved); }
    } restore{counts, saved};
    counts.Set(StackCountType::Stack_Roster, 3);
    ASSERT_TRUE(screen->loseMusic);
    EXPECT_EQ(screen->loseMusic->name, "Jingle_Lose");
    ASSERT_TRUE(screen->winMusic);
    EXPECT_EQ(screen->winMusic->name, "Jingle_Win");
    screen->SetRace(MatchMode::PVE, Quest("Q3"), TwoRacers(400), 50.5f, false);
    screen->Show(false, 0, 0, 0, "", 10, {100, 200, 300});
    Frames(1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Jingle_Lose");
    ASSERT_TRUE(screen->kartsButtonLoseStackSpawner);
    EXPECT_TRUE(screen->kartsButtonLoseStackSpawner->gameObject()->activeInHierarchy());
    const StackBubbleSpawner& badge = *screen->kartsButtonLoseStackSpawner;
    // The badge may not have appeared yet after one frame. If it is shown it must read "3", and
    // otherwise it must be waiting with 3 as its starting count.
    EXPECT_TRUE(badge.IsShown() ? badge.shownText() == "3" : badge.startingCount == 3);
    ASSERT_TRUE(Engine::Testing::TapButton("Karts"));
    // A loss has no tiles to fly off, so two frames are enough for the tap to lead out of the
    // race.
    Frames(2);
    EXPECT_EQ(JourneyWith("finish karts"),
              (std::vector<std::string>{"finish karts", "finish karts A via PVE"}));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), ZUUIFinishRace::ReturnLocation::MainMenu);
}

TEST_F(FinishRaceScreen, NoTwoVisibleLabelsOverlap) {
    result = Received();
    Win(Quest("Q3"));
    world.StepSeconds(30);
    ASSERT_TRUE(screen->ButtonsShown());
    const auto labels = VisibleLabels(screen->gameObject());
    // The minimum of six keeps the overlap check from passing merely because no labels were found.
    EXPECT_GE(labels.size(), 6u);
    EXPECT_EQ(Overlaps(labels), std::vector<std::string>{});
}

} // namespace

namespace {

// Runs ReadEndReply on the state it reads in the game, without a screen: first nothing received,
// then a received reply, then an error. The order matters, since each step builds on the static
// values set by the one before.
TEST(FinishEndReply, TheScreenReadsThePostMatchResultAndTheRewardBundle) {
    PostMatchUtils::ResetEndMatchResult();
    EXPECT_EQ(ZUUIFinishRace::ReadEndReply().state, FinishRaceResult::State::Waiting);

    auto rewards = std::make_shared<RewardManager::QuestRewards>();
    // The bundle is present but empty, so the reply must come back as received with no rewards.
    RewardManager::SetCurrentQuestRewards(rewards);
    // The level and XP come from this progress object and not from the reward bundle.
    RewardManager::SetCharacterProgress(Engine::Json::Parse(R"({"Level": 3, "Xp": 420})").as_object());
    PostMatchUtils::resultReceived = true;
    const FinishRaceResult received = ZUUIFinishRace::ReadEndReply();
    EXPECT_EQ(received.state, FinishRaceResult::State::Received);
    EXPECT_EQ(received.level, 3);
    EXPECT_EQ(received.xp, 420);
    EXPECT_TRUE(received.rewards.empty());

    // The received flag is still set from above, so this shows that an error code outweighs it.
    PostMatchUtils::resultErrorCode = -3;
    EXPECT_EQ(ZUUIFinishRace::ReadEndReply().state, FinishRaceResult::State::Failed);
    // The result and the progress are static, so both are cleared for the tests that follow.
    PostMatchUtils::ResetEndMatchResult();
    RewardManager::SetCharacterProgress(std::nullopt);
}

} // namespace
