// The hub's level-up panel on the sample curve: what it preselects on opening, when its button
// lights, holding plus, and the experience items a level-up sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelUpFixture.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "roster/levelup/CharacterLevelUpFlyout.h"
#include "support/FakeAnalyticsHost.h"
#include "ui/input/InputLock.h"

namespace {

// Drives the level-up panel through choosing a target, sending the level-up and taking the reply.
// Open makes a racer at a given level and XP and fills the panel with it, so the currencies held
// must be set first wherever the preselection matters. A click on level-up ends in the static
// SendLevelUp, here a recorder that keeps the request and its callback; the test then calls reply
// to grant or refuse it. Journey lines gather alongside for comparison, and TearDown takes back
// the static state.
class LevelUpFlyoutTest : public RosterTest::LevelUpFixture {
protected:
    void SetUp() override {
        LevelUpFixture::SetUp();
        savedCurrency = MiscParams::CharacterLevelUpCurrency();
        MiscParams::SetCharacterLevelUpCurrency("SoftCurrency");
        Engine::GameObject* go = Engine::GameObject::Create("flyout");
        flyout = go->AddComponent<CharacterLevelUpFlyout>();
        flyout->connectingArrow.Reset(Engine::GameObject::Create("arrow", go->transform()));
        flyout->LevelUpButton.Reset(Engine::GameObject::Create("levelUp", go->transform()));
        flyout->LevelUpButtonParticles.Reset(Engine::GameObject::Create("particles", go->transform()));
        flyout->LevelUpButtonParticles->SetActive(false); // as the template starts them
        flyout->val_SelectedLevelCount.Reset(
            Engine::GameObject::Create("selected", go->transform())->AddComponent<Engine::Text>());
        // Balances the server moves have lines of their own; these tests follow the level-up.
        journeyToken = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            // A search from position 0 can only match at the start of the line, so this is a
            // prefix test. Dropping these lines lets the tests check journey by index and size.
            if (line.rfind("balance changed ", 0) != 0) {
                journey.push_back(line);
            }
        });
        // Nothing is answered here: the callback waits in reply until the test calls it, so the
        // state between click and answer can be checked. A later send replaces the stored
        // callback, id and items, while sends keeps counting.
        CharacterLevelUpFlyout::SendLevelUp = [this](const std::string& id, const XPItemDictionary& items,
                                                     std::function<void(bool)> done) {
            reply = std::move(done);
            sentId = id;
            sent = items;
            ++sends;
        };
    }
    // The journey listener and the sender both capture this, so they must be gone before the
    // fixture is destroyed, or a later line or level-up would reach a dead object.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        CharacterLevelUpFlyout::SendLevelUp = nullptr;
        MiscParams::SetCharacterLevelUpCurrency(savedCurrency);
        LevelUpFixture::TearDown();
    }
    void Open(int level, int xp) {
        // The test keeps its own hold on the racer, so it can later change the record in place, as
        // a reply would, and compare it with the preview.
        racer = Owned(level, xp);
        flyout->Populate(racer, true);
    }

    CharacterLevelUpFlyout* flyout = nullptr;
    std::shared_ptr<CharacterItem> racer;
    std::string savedCurrency;
    std::string sentId;
    XPItemDictionary sent;
    int sends = 0;
    std::function<void(bool)> reply;
    std::vector<std::string> journey;
    Engine::SubscriptionToken journeyToken = 0;
};

} // namespace

TEST_F(LevelUpFlyoutTest, AnAffordableNextLevelIsPreselectedAndLit) {
    // Level 2 with 120 XP: level 3 costs 180 XP (8 items) and 90 coins.
    const struct {
        // Level 3 starts at 300 XP, so 120 leaves 180 to buy. At 25 XP an item that is 7.2,
        // rounded up to 8, and at half a coin a point it is 90 coins.
        int items;
        int coins;
        int target;
        bool lit;
    } cases[] = {
        {500, 1000, 3, true},
        {500, 10, 2, false},   // short of coins
        {100, 1000, 2, false}, // fewer items than the XP cost counts
        {180, 90, 2, false},   // exactly the costs: not lit
    };
    // One panel is opened again for each case, so Populate must also undo the case before: the
    // first lights the button and shows the arrow, and the second must find both off.
    for (const auto& c : cases) {
        Hold("XP_Gantrek_1", c.items);
        Hold("SoftCurrency", c.coins);
        Open(2, 120);
        EXPECT_EQ(flyout->levelUpState, LevelUpState::Available);
        EXPECT_EQ(flyout->setTargetLevel, c.target) << c.items << " " << c.coins;
        EXPECT_EQ(flyout->ParticlesPlaying(), c.lit) << c.items << " " << c.coins;
        EXPECT_EQ(flyout->connectingArrow->activeSelf(), c.target > 2);
        EXPECT_EQ(flyout->LevelUpButton->activeSelf(), c.target > 2) << "no button at the current level";
    }
}

TEST_F(LevelUpFlyoutTest, HoldingPlusStepsAtOnceThenAfterTheLongPausesThenTheShortOnes) {
    // With no items held the panel opens at the current level, which gives the steps a known
    // start. It also shows that choosing a target does not need the items to pay for it.
    Hold("XP_Gantrek_1", 0);
    Open(2, 120);
    ASSERT_EQ(flyout->setTargetLevel, 2);
    flyout->buttonPressAudio = Engine::AudioClip::Named("press");
    // The heard clips are static, so they are cleared here to count only the sounds of this press.
    OrvCore::OrvSoundPlayer::ResetCounts();
    flyout->OnLevelSelectDown(true);
    EXPECT_EQ(flyout->setTargetLevel, 3) << "one step at once";
    // Ends midway between the step at 1.1 s and the next one a short pause later, so small timing
    // differences do not change the count: 2 plus 4 steps is 6.
    world.StepSeconds(1.15f);
    EXPECT_EQ(flyout->setTargetLevel, 6) << "steps at 0, 0.5, 1.0 and 1.1 s";
    EXPECT_EQ(std::count(OrvCore::OrvSoundPlayer::heardClips().begin(),
                         OrvCore::OrvSoundPlayer::heardClips().end(), "press"),
              4)
        << "one press sound a step";
    flyout->OnLevelSelectUp();
    // One second is longer than the long pause, so a step still to come after the release would
    // show.
    world.StepSeconds(1.0f);
    EXPECT_EQ(flyout->setTargetLevel, 6) << "the release ends it at its next wake";

    // Held towards the cap it stops there; minus walks back to the current level.
    flyout->OnLevelSelectDown(true);
    // From 6 the cap is four steps away and reached after 1.1 s; the rest of the time would carry
    // the target past 10 if nothing stopped it.
    world.StepSeconds(3.0f);
    flyout->OnLevelSelectUp();
    EXPECT_EQ(flyout->setTargetLevel, 10);
    flyout->OnLevelSelectDown(false);
    // Eight steps lead from 10 back to 2, the last at about 1.5 s, so the remaining time tests the
    // lower end as well.
    world.StepSeconds(3.0f);
    flyout->OnLevelSelectUp();
    EXPECT_EQ(flyout->setTargetLevel, 2);
}

TEST_F(LevelUpFlyoutTest, ALevelUpSendsTheItemsThatCoverTheXpRoundedUp) {
    // Exactly the costs held: the button stays dark, yet the level-up goes out, with 8 items for
    // 180 XP (7.2 items' worth).
    Hold("XP_Gantrek_1", 180);
    Hold("SoftCurrency", 90);
    Open(2, 120);
    // Holding exactly the costs preselects nothing, so the target has to be chosen by hand.
    flyout->OnClickXPSliderPlus();
    ASSERT_EQ(flyout->setTargetLevel, 3);
    EXPECT_EQ(flyout->xpCost, 180);
    EXPECT_EQ(flyout->levelUpCost, 90);
    flyout->OnClickLevelUp();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(sentId, "R");
    EXPECT_EQ(sent, (XPItemDictionary{{"XP_Gantrek_1", 8}}));
    EXPECT_EQ(FormatCostList(sent), "XP_Gantrek_1:8");

    // The reply's record lands in place; the line names what was sent, and the panel starts over.
    ASSERT_TRUE(reply);
    // Read while the racer is still at level 2, because the record is overwritten before the
    // reply.
    const int powerBefore = racer->GetPower();
    racer->Level = 3;
    // Whole items are paid, so the XP overshoots the threshold: 120 plus 8 times 25 is 320, 20
    // past level 3's 300. The journey line must still tell the old values, though the record has
    // already changed when the reply comes.
    racer->Xp = 320;
    reply(true);
    ASSERT_GE(journey.size(), 1u);
    EXPECT_EQ(journey[0], "character levelup R level 2->3 xp 120->320 power " + std::to_string(powerBefore) +
                              "->" + std::to_string(racer->GetPower()) + " cost XP_Gantrek_1:8");
    // Without a hub the count-up starts at once: its banner time, one second of count, then the
    // panel starts over at the new level with the input free again.
    EXPECT_TRUE(flyout->IsLevelUpSequenceRunning());
    EXPECT_TRUE(InputLock::IsLocked());
    world.StepSeconds(3.0f);
    EXPECT_FALSE(flyout->IsLevelUpSequenceRunning());
    EXPECT_FALSE(InputLock::IsLocked());
    // The first line was checked above and is compared with itself here, so this fixes the number
    // and order of the lines: one start and one end after the level-up line.
    EXPECT_EQ(journey, (std::vector<std::string>{journey[0], "presentation start levelup",
                                                 "presentation end levelup"}));
    EXPECT_EQ(flyout->setTargetLevel, 3);
    // A refused level-up tells no journey line.
    Hold("SoftCurrency", 1000);
    // Level 4 starts at 600 XP, so from 320 the step costs 280 XP, or 12 items, and 140 coins.
    // That is more than the 90 coins the test began with, hence the new balance.
    flyout->OnClickXPSliderPlus();
    flyout->OnClickLevelUp();
    ASSERT_EQ(sends, 2);
    reply(false);
    EXPECT_EQ(journey.size(), 3u);
    EXPECT_FALSE(flyout->IsLevelUpSequenceRunning());
}

TEST_F(LevelUpFlyoutTest, AGrantedLevelUpRefreshesThePowerFiguresOnceAndARefusedOneNot) {
    Testing::FakeAnalyticsHost host;
    Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The manager has to finish starting before the loop, so that its own start does not mix with
    // the reports being counted.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto powerReports = [&host] {
        return std::count_if(host.profileCustoms.begin(), host.profileCustoms.end(),
                             [](const auto& entry) { return entry.first == "lp.characters.power.total"; });
    };
    Hold("XP_Gantrek_1", 500);
    Hold("SoftCurrency", 1000);
    for (const bool granted : {false, true}) {
        Open(2, 120);
        // The host keeps its whole history, so each pass compares with the count at its own start.
        const auto before = powerReports();
        flyout->OnClickLevelUp();
        ASSERT_TRUE(reply);
        reply(granted);
        EXPECT_EQ(powerReports() - before, granted ? 1 : 0) << granted;
        // Lets the count-up of a granted level-up run out, so that it does not leave the input
        // locked when the test ends.
        world.StepSeconds(3.0f);
    }
}

// Paid with any mix of XP items, the level-up still reports against this superstar's own
// snapshot and the coins of the chosen target.
TEST_F(LevelUpFlyoutTest, ALevelUpReportsAgainstThisSuperstarsOwnSnapshotAndCost) {
    // Starts the manager with the stats of "R_other", 90 down to 84, and a cost of -1. The checks
    // below therefore pass only if the click itself takes R's snapshot, 10 to 16, and sets the
    // cost of 90.
    RosterTest::StaleSnapshotAnalytics report(world, "R");
    Hold("XP_Gantrek_1", 500);
    Hold("SoftCurrency", 1000);
    Open(2, 120);
    ASSERT_EQ(flyout->setTargetLevel, 3);
    flyout->OnClickLevelUp();
    ASSERT_EQ(sends, 1);
    ASSERT_TRUE(report.analytics->StatsSnapshot().has_value());
    EXPECT_EQ(*report.analytics->StatsSnapshot(), RosterTest::StaleSnapshotAnalytics::OwnStats());
    EXPECT_EQ(report.analytics->mCharacterUpgradeCost, 90);
    // Answers the waiting request with a refusal, so no count-up starts as the test ends.
    reply(false);
}

TEST_F(LevelUpFlyoutTest, TheCapAndTheRowsMaximumOfferNoStep) {
    Open(10, 4500);
    EXPECT_EQ(flyout->levelUpState, LevelUpState::MaxLevelReached);
    flyout->OnClickXPSliderPlus();
    EXPECT_EQ(flyout->setTargetLevel, 10);
    EXPECT_FALSE(flyout->LevelUpButton->activeSelf());
    // With the cap at 4 the row would still allow level 10, so the panel must report the cap and
    // not the maximum. The base TearDown sets the value back to 20.
    MiscParams::SetGantrekLevelGraceProgressionCap(4);
    Open(4, 600);
    EXPECT_EQ(flyout->levelUpState, LevelUpState::LevelCapReached);
    EXPECT_EQ(flyout->setTargetLevel, 4);
    EXPECT_FALSE(flyout->ParticlesPlaying());
}

TEST_F(LevelUpFlyoutTest, ThePreviewIsTheSuperstarAtTheChosenTarget) {
    Hold("XP_Gantrek_1", 0);
    Open(2, 120);
    ASSERT_NE(flyout->nextCharacterItem(), nullptr);
    EXPECT_EQ(flyout->nextCharacterItem()->Level, 2);
    flyout->OnClickXPSliderPlus();
    flyout->OnClickXPSliderPlus();
    ASSERT_EQ(flyout->setTargetLevel, 4);
    EXPECT_EQ(flyout->nextCharacterItem()->Level, 4);
    // The preview takes the target's own starting XP and does not add to the racer's 120.
    EXPECT_EQ(flyout->nextCharacterItem()->Xp, 600) << "at the level's threshold";
    EXPECT_EQ(racer->Level, 2) << "the superstar itself is left as it is";
    EXPECT_EQ(racer->Xp, 120);
}

TEST_F(LevelUpFlyoutTest, PlusAndMinusStepOnThePressAndStopOnTheReleaseOrWhenHidden) {
    Hold("XP_Gantrek_1", 0);
    Open(2, 120);
    Engine::GameObject* plusObject = Engine::GameObject::Create("plus", flyout->gameObject()->transform());
    auto* plus = plusObject->AddComponent<LevelSelectPressHandler>();
    // The handler only passes presses on, so it needs its panel and direction before the first
    // one.
    plus->flyout.Reset(flyout);
    plus->plus = true;
    Engine::PointerEventData press;
    plus->OnPointerDown(press);
    EXPECT_EQ(flyout->setTargetLevel, 3);
    EXPECT_TRUE(flyout->LevelSelectIsPressed);
    plus->OnPointerUp(press);
    EXPECT_FALSE(flyout->LevelSelectIsPressed);
    // Covers the 0.5 s at which a press still held would step again.
    world.StepSeconds(1.0f);
    EXPECT_EQ(flyout->setTargetLevel, 3) << "a tap is one step";

    // Hidden while held (no release comes): the selection still ends.
    plus->OnPointerDown(press);
    EXPECT_EQ(flyout->setTargetLevel, 4);
    // Only the button's object is switched off and the panel stays active, so the handler itself
    // has to end the selection.
    plusObject->SetActive(false);
    EXPECT_FALSE(flyout->LevelSelectIsPressed);
    world.StepSeconds(2.0f);
    EXPECT_EQ(flyout->setTargetLevel, 4);
}
