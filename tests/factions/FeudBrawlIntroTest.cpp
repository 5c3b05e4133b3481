// The brawl panel's intro: a panel that comes in with its intro many times over stays, and an
// intro stopped before its end still counts as ended, so its failsafe has nothing to try again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/DateTime.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudManager.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Plays the intro of the feud's brawl panel repeatedly, and once cut short, to see that the panel
// stays and its failsafe does not step in. The set-up puts a running feud into the manager
// singleton, with the player's team "t1" against "t2" and one member on each side, and each member
// gets a single character with the given health. The test then fills the panel, steps the world
// and reads its flags. Hooks, clock and feud data are shared statics, so the teardown has to put
// them back.
FactionFeudMember Member(const std::string& id, int hp) {
    auto c = CharacterItem::Create();
    c->ID = "C-" + id;
    c->StoreCurrentHPBase(hp);
    c->InFactionFeud = true;
    FactionFeudMember m;
    m.Populate(nullptr, {FeudLineup{c}}, {"L-" + id});
    m.SetID(id);
    m.name = "N" + id;
    return m;
}

class FeudBrawlIntro : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        FactionFeudLayouts::RegisterTemplates();
        // Stored settings can outlive a test, so the panel's cached entry is removed before each
        // one.
        Engine::SettingsStore::DeleteKey(FactionFeudBrawlTileScript::OPPONENT_CACHE_KEY);
        FactionFeudManager& feud = FactionFeudManager::Instance();
        feud.Clear();
        FactionFeudMember::PlayerID() = "me";
        FactionFeudMember::HealthOnCharacters() = true;
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        AllianceManager::Instance().PlayerAlliance->ID = "f1";
        // Stands in for sending: it drops the message and reports success.
        FactionFeudManager::Hooks().send = [](int, const std::string&) { return true; };
        now = Engine::DateTime(2030, 3, 6, 12, 0, 0, Engine::DateTimeKind::Utc);
        // The source reads this fixture's member, so it must be taken out before the fixture is
        // gone; the teardown does that first.
        Engine::DateTime::SetUtcNowSource([this] { return now; });
        auto record = std::make_shared<FactionFeudData>();
        record->maxMember = 3;
        record->warTimer = 60;
        // Begun an hour ago and ending in a day, the feud surrounds the fixed time.
        record->startTime = now.AddSeconds(-3600);
        record->endTime = now.AddSeconds(86400);
        feud.curFactionFeud = record;
        FactionFeudMatchup own;
        own.teamID = "t1";
        own.opponentTeamID = "t2";
        own.isActive = true;
        own.startTime = now;
        own.members = {Member("me", 100)};
        FactionFeudMatchup rival;
        rival.teamID = "t2";
        rival.members = {Member("r1", 50)};
        feud.curAllianceMatchup = own;
        feud.curOpponentMatchup = rival;
        // Comes last, once the record and both matchups are in place.
        feud.RefreshCurState();
    }
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        FactionFeudManager::Hooks() = {};
        FactionFeudManager::Instance().Clear();
        FactionFeudMember::PlayerID().clear();
        FactionFeudMember::HealthOnCharacters() = false;
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        ScreensFixture::TearDown();
    }
    Engine::DateTime now;
};

TEST_F(FeudBrawlIntro, APanelComingInAgainAndAgainStaysAndAStoppedIntroCountsAsEnded) {
    Engine::Ref<FactionFeudBrawlTileScript> panel(FactionFeudBrawlTileScript::Create(nullptr));
    ASSERT_TRUE(panel && panel->introTween);
    // Eight rounds on the same panel, so anything that builds up from one intro to the next has a
    // chance to show.
    for (int intro = 1; intro <= 8; ++intro) {
        panel->Populate(true);
        world.StepSeconds(1.5f);
        ASSERT_TRUE(panel) << "intro " << intro << ": a panel whose intros end stays";
        EXPECT_FALSE(panel->closed) << intro;
        EXPECT_TRUE(panel->introComplete) << intro;
    }

    // Stopped from outside before its end, the intro still ends: no try follows, the panel stays.
    const int playedBefore = panel->introTween->timesPlayed;
    panel->Populate(true);
    panel->introTween->StopAndReset();
    // Read before the world steps: stopping the tween must itself mark the intro as complete.
    EXPECT_TRUE(panel->introComplete);
    // Far longer than the 1.5 seconds each earlier intro was given, which leaves the failsafe time
    // to act if it were still waiting.
    world.StepSeconds(8.0f);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->closed);
    EXPECT_EQ(panel->introTween->timesPlayed - playedBefore, 1) << "the intro alone, no try";
    Engine::Object::Destroy(panel->gameObject());
    Frames(1);
}

} // namespace
