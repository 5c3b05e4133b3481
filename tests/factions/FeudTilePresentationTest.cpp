// The lineup tile's presentation: the link to the claimed rival comes and goes with its tween and
// sound, the battle pips are marked one by one (the check sounding), the multiplier pops and loops
// until reset, the two faces swap without end, and the tile slides to another slot.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudLiveFeedTileScript.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberLineupTileScript.h"
#include "factions/feud/FactionFeudRecords.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Tile = FactionFeudMemberLineupTileScript;

// Everything is derived from the one id: "r1" gives character "C-r1", lineup "L-r1" and name
// "Nr1". The fixture spells out "L-r1" and "L-me" when it makes the claim, so these prefixes must
// stay in step with it.
FactionFeudMember Member(const std::string& id) {
    auto racer = CharacterItem::Create();
    racer->ID = "C-" + id;
    racer->StoreCurrentHPBase(100);
    racer->InFactionFeud = true;
    FactionFeudMember m;
    m.Populate(nullptr, {FeudLineup{racer}}, {"L-" + id});
    m.SetID(id);
    m.name = "N" + id;
    m.totalTalent = 1200;
    return m;
}

// The tests share process-wide state: the player id, the health switch, the manager's rival
// matchup, the tween history and the heard clips. SetUp fills or clears it before each test, and
// TearDown undoes the feud settings so that they don't reach tests elsewhere.
class FeudTilePresentation : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        FactionFeudMember::PlayerID() = "me";
        FactionFeudMember::HealthOnCharacters() = true;
        FactionFeudMatchup rival;
        rival.members = {Member("r1"), Member("r2")};
        // This claim by "me" on r1 is what the tile's link refers to: the link test expects
        // claimDisplayedOpponentId to become "r1". It is made before the matchup is handed to the
        // manager, so it is part of what gets assigned.
        rival.members[0]->Claim("L-r1", "me", "L-me");
        FactionFeudManager::Instance().curOpponentMatchup = rival;
        tile = FactionFeudLayouts::LineupTile("Tile", root->transform(), {0, 0});
        // The member is a fixture field rather than a local because Populate is given its address,
        // and the tile is used long after SetUp has returned. It has to be filled before that
        // call.
        me = Member("me");
        tile->Populate(&me, 0, true, false, true, false, true, true, false, nullptr, 1, nullptr);
        // Cleared only after Populate, so that whatever building and filling the tile played or
        // sounded stays out of the exact lists the tests compare.
        OrvCore::OrvSoundPlayer::ResetCounts();
        UITweenController::PlayHistory().clear();
    }
    void TearDown() override {
        FactionFeudManager::Instance().Clear();
        FactionFeudMember::PlayerID().clear();
        FactionFeudMember::HealthOnCharacters() = false;
        ScreensFixture::TearDown();
    }
    // Returns a copy, so a result kept by a test doesn't change when more tweens play or the
    // history is cleared.
    static std::vector<std::string> Played() { return UITweenController::PlayHistory(); }
    static std::vector<std::string> Heard() { return OrvCore::OrvSoundPlayer::heardClips(); }

    Tile* tile = nullptr;
    FactionFeudMember me;
};

TEST_F(FeudTilePresentation, LinkAndUnlinkPlayTheirSideAndCasesTweenAndSound) {
    const struct {
        const char* what;
        bool link, isAlly, claimFinished;
        const char* tween;
        // Only the three own-side cases expect a clip. An empty list still checks something: the
        // rival's link and unlinks must stay silent.
        std::vector<std::string> sounds;
    } cases[] = {
        {"own link", true, true, false, "LinkAllyToOppTween", {"SFX_Feud_Linkup"}},
        {"rival link", true, false, false, "LinkOppToAllyTween", {}},
        {"own claim over", false, true, true, "UnLinkAllyFromOppTween", {"SFX_Feud_Unlink"}},
        {"own brawl over", false, true, false, "BrawlOverAllyTween", {"SFX_Feud_Unlink"}},
        {"rival claim over", false, false, true, "UnOppFromAllyTween", {}},
        {"rival brawl over", false, false, false, "BrawlOverOppTween", {}},
    };
    // The cases run on one tile without a reset between them, so their order matters. The second
    // link comes while a claim is already displayed, and the last three unlinks come when none is;
    // each must still play its tween.
    for (const auto& c : cases) {
        OrvCore::OrvSoundPlayer::ResetCounts();
        UITweenController::PlayHistory().clear();
        int done = 0;
        if (c.link) {
            tile->PlayLinkTween(c.isAlly, [&] { ++done; });
        } else {
            tile->PlayUnlinkTween(c.isAlly, c.claimFinished, [&] { ++done; });
        }
        EXPECT_EQ(Played(), std::vector<std::string>{c.tween}) << c.what;
        EXPECT_EQ(Heard(), c.sounds) << c.what;
        EXPECT_EQ(tile->isClaimDisplayed, c.link) << c.what;
        // The callback belongs to the end of the tween: the count is still 0 straight after the
        // call and reaches 1, not more, once the frames have run.
        EXPECT_EQ(done, 0) << c.what << ": ends with its tween";
        Frames(40);
        EXPECT_EQ(done, 1) << c.what;
    }
    // Both calls here pass no callback, and no frame runs between them. The roots shown and the
    // opponent id set, then emptied, are therefore effects of the calls themselves, not of a tween
    // ending.
    tile->PlayLinkTween(true, nullptr);
    EXPECT_EQ(tile->claimDisplayedOpponentId, "r1");
    EXPECT_TRUE(tile->LinkRoot->activeSelf());
    EXPECT_TRUE(tile->BattlePipRoot->activeSelf());
    tile->PlayUnlinkTween(true, true, nullptr);
    EXPECT_EQ(tile->claimDisplayedOpponentId, "");
}

TEST_F(FeudTilePresentation, PipsAreMarkedOneByOneAndTheCheckSoundsForEachWin) {
    int done = 0;
    // Win, loss, win: pip 0 gets its check within this call, while pips 1 and 2 are marked in
    // later frames, each after the one before. The callback fires once for the whole run, not once
    // per pip.
    ASSERT_TRUE(tile->PlayPipWinLossTweensRecursive({true, false, true}, true, [&] { ++done; }));
    EXPECT_TRUE(tile->PipChecks[0]->activeSelf());
    EXPECT_FALSE(tile->PipXs[1]->activeSelf()) << "the next pip waits for the first";
    Frames(60);
    EXPECT_EQ(Played(), (std::vector<std::string>{"PipWinTween", "PipLossTween", "PipWinTween"}));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"SFX_Feud_Checkmark", "SFX_Feud_Checkmark"}));
    EXPECT_EQ(done, 1);
    // The index stays on the last pip marked, 2 for three results, and does not run on to the
    // count.
    EXPECT_EQ(tile->pipTargetIndex, 2);
    for (int i = 0; i < 3; ++i) {
        // Only pip 1 was lost, so it alone shows a cross and no check; pips 0 and 2 show the
        // reverse.
        EXPECT_EQ(tile->PipChecks[std::size_t(i)]->activeSelf(), i != 1) << i;
        EXPECT_EQ(tile->PipXs[std::size_t(i)]->activeSelf(), i == 1) << i;
    }
    // The hub's form marks nothing (its list is empty), with or without a rival team.
    EXPECT_FALSE(tile->PlayPipWinLossTweens([&] { ++done; }));
    // The check on pip 0 was still lit from the run above, so this shows that the call clears old
    // marks even when it returns false. Its callback is not called either, which is why done is
    // still 1 at the end.
    EXPECT_FALSE(tile->PipChecks[0]->activeSelf());
    FactionFeudManager::Instance().curOpponentMatchup.reset();
    EXPECT_FALSE(tile->PlayPipWinLossTweens([&] { ++done; }));
    EXPECT_EQ(done, 1);
}

// Each burst replaces the last one under its own pip: fired again and again, a pip holds one burst,
// and another pip's burst plays on.
TEST_F(FeudTilePresentation, ABurstReplacesTheLastOneUnderItsOwnPip) {
    ASSERT_TRUE(tile->WinParticleTemplate && tile->LoseParticleTemplate);
    tile->PipChecks[0]->SetActive(true);
    tile->PipXs[1]->SetActive(true);
    // Counts the children under every check and cross, skipping null pips. Pips may have children
    // of their own, so the test compares against the count taken before the first burst.
    auto bursts = [&] {
        int n = 0;
        for (const auto& pips : {tile->PipChecks, tile->PipXs}) {
            for (const auto& pip : pips) {
                n += pip ? pip->transform()->childCount() : 0;
            }
        }
        return n;
    };
    const int before = bursts();
    // FireWinLossParticle takes no pip argument and works on pipTargetIndex, whereas
    // FireEndBrawlParticle is told its pip. Three shots at pip 0 must leave before + 1, not before
    // + 3.
    tile->pipTargetIndex = 0;
    for (int i = 0; i < 3; ++i) {
        tile->FireWinLossParticle(true);
        Frames(1);
    }
    EXPECT_EQ(bursts(), before + 1);
    EXPECT_EQ(tile->PipChecks[0]->transform()->childCount(), 1);
    // Fired twice with no frame between, so replacing must also work within a single frame. The
    // total becomes before + 2: one burst under pip 0's check and one under pip 1's cross.
    tile->FireEndBrawlParticle(1);
    tile->FireEndBrawlParticle(1);
    Frames(1);
    EXPECT_EQ(bursts(), before + 2);
    EXPECT_EQ(tile->PipXs[1]->transform()->childCount(), 1) << "the lose burst under the shown cross";
    EXPECT_EQ(tile->PipChecks[0]->transform()->childCount(), 1) << "another pip's burst plays on";
}

TEST_F(FeudTilePresentation, TheMultiplierLoopsAfterItsPopUntilResetAndTheFacesKeepSwapping) {
    tile->ShowPopMultiplierTween();
    Frames(120);
    EXPECT_TRUE(tile->isLoopMultiplierTweenLooping);
    EXPECT_EQ(tile->PopMultiplierTween->timesPlayed, 1);
    // Taken before the reset as the baseline for the later check. The reset lets a round in
    // progress finish, so with 3 rounds here, 3 or 4 afterwards would pass and 5 would mean the
    // loop was still running.
    const int loops = tile->LoopMultiplierTween->timesPlayed;
    EXPECT_GE(loops, 2) << "round after round";
    tile->ShowResetMultiplierTween();
    EXPECT_FALSE(tile->isLoopMultiplierTweenLooping);
    Frames(120);
    EXPECT_LE(tile->LoopMultiplierTween->timesPlayed, loops + 1) << "at most the round under way ends";
    EXPECT_EQ(tile->ResetMultiplierTween->timesPlayed, 1);

    UITweenController::PlayHistory().clear();
    tile->ContentSwapLoop();
    Frames(70);
    const std::vector<std::string> played = Played();
    // Stops the test before the indexing below could run past the end. Only the first three
    // entries are compared, because the swapping never ends and the total depends on how many
    // frames run.
    ASSERT_GE(played.size(), 3u);
    EXPECT_EQ(played[0], "RevealLineupTween");
    EXPECT_EQ(played[1], "RevealWarScoreTween");
    EXPECT_EQ(played[2], "RevealLineupTween");
}

TEST_F(FeudTilePresentation, TheTileSlidesToAnotherPlaceLastAmongItsSiblingsAndTheTapsSound) {
    // Created after the tile under the same parent, so the tile is not the last sibling until the
    // slide moves it there. Sharing a parent also makes the two local positions comparable.
    Engine::GameObject* other = Engine::GameObject::Create("Other", root->transform());
    other->transform()->SetLocalPosition(tile->transform()->localPosition());
    EXPECT_FALSE(tile->PlayTranslationTween(other->transform(), nullptr)) << "already there";
    other->transform()->SetLocalPosition({200, 50, 0});
    int done = 0;
    ASSERT_TRUE(tile->PlayTranslationTween(other->transform(), [&] { ++done; }));
    EXPECT_EQ(tile->transform()->GetSiblingIndex(), root->transform()->childCount() - 1);
    Frames(40);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tile->transform()->localPosition(), other->transform()->localPosition());

    tile->OnClickTile();
    tile->OnClickLinkGo();
    // The clips were last reset in SetUp, so this exact list also shows that neither the refused
    // slide nor the real one made a sound.
    EXPECT_EQ(Heard(), (std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1,
                                                 OrvCore::OrvSoundPlayer::kClickClip2}));
    tile->TinatAllImages(Engine::Color(0.5f, 0.1f, 0.1f));
    EXPECT_EQ(tile->Background->color(), Engine::Color(0.5f, 0.1f, 0.1f));
}

} // namespace

namespace {

// The live feed plays each entry's groups in their order: in, the loser's defeat, the ticker (for
// a win twice, the second time with the score), out; a new tile starts reset.
TEST(FeudLiveFeedPresentation, EachEntryPlaysItsGroupsInOrderForAWinAndALoss) {
    Engine::Testing::World world;
    world.AddScene("S", nullptr);
    world.LoadSceneNow("S");
    Engine::GameObject* go = Engine::GameObject::Create("LiveFeed");
    // The object stays off until every tween field is set, because switching it on is what plays
    // ResetTween.
    go->SetActive(false);
    go->AddComponent<Engine::RectTransform>();
    auto* feed = go->AddComponent<FactionFeudLiveFeedTileScript>();
    Engine::Transform* t = go->transform();
    // Each pair joins a field's address to the name that its tween leaves in the history. The
    // braced list needs all pairs to have one type, so a field of a different type can't simply be
    // added to it.
    for (auto [field, name] : {std::pair{&feed->ResetTween, "ResetTween"}, std::pair{&feed->ShowTween, "ShowTween"},
                               std::pair{&feed->HideTween, "HideTween"},
                               std::pair{&feed->AllyDefeatedTween, "AllyDefeatedTween"},
                               std::pair{&feed->OppDefeatedTween, "OppDefeatedTween"},
                               std::pair{&feed->TickerShowTween, "TickerShowTween"},
                               std::pair{&feed->TickerHideTween, "TickerHideTween"}}) {
        field->Reset(ScreenLayout::Fade(go, t, name, true, 0.1f, false));
    }
    UITweenController::PlayHistory().clear();
    go->SetActive(true);
    world.StepSeconds(0.05f);
    EXPECT_EQ(UITweenController::PlayHistory(), std::vector<std::string>{"ResetTween"});

    UITweenController::PlayHistory().clear();
    feed->AddToLiveFeed("Ann", "Rex", "", "", true, 30);
    // Long enough for the entry to run through to HideTween, yet short of the next round's
    // ResetTween, which would break the exact match. The next step then opens with that
    // ResetTween, so the two durations depend on each other and on the feed's timing.
    world.StepSeconds(10.45f);
    EXPECT_EQ(UITweenController::PlayHistory(),
              (std::vector<std::string>{"ResetTween", "ShowTween", "OppDefeatedTween", "TickerShowTween",
                                        "TickerHideTween", "TickerShowTween", "TickerHideTween", "HideTween"}));
    // The entry stays in the list after it has played and comes round again, so changing it in
    // place is enough to test a loss. The ticker then shows and hides once instead of twice: six
    // tweens in place of eight.
    feed->LiveFeedDataList[0].isAllyWinner = false;
    UITweenController::PlayHistory().clear();
    world.StepSeconds(10.5f);
    EXPECT_EQ(UITweenController::PlayHistory(),
              (std::vector<std::string>{"ResetTween", "ShowTween", "AllyDefeatedTween", "TickerShowTween",
                                        "TickerHideTween", "HideTween"}));
}

} // namespace

namespace {

// A claim mark's tween that cannot play (its strip off) plays on the first frame the strip is on;
// a release before then drops the queued attack and queues itself.
TEST(FeudBrawlStripPresentation, AMarkTweenWaitsForItsStripAndAReleaseDropsAQueuedAttack) {
    Engine::Testing::World world;
    world.AddScene("S", nullptr);
    world.LoadSceneNow("S");
    Engine::GameObject* strip = ScreenLayout::Box("Strip", nullptr, {0, 0}, {200, 100});
    auto* list = strip->AddComponent<FactionFeudBrawlGantrekListScript>();
    Engine::GameObject* mark = ScreenLayout::Box("AttackMark", strip->transform(), {0, 0}, {200, 100});
    mark->SetActive(false);
    list->attackMark.Reset(mark);
    list->attackTween.Reset(ScreenLayout::Fade(mark, strip->transform(), "attackTween", true, 0.2f, false));
    list->releaseTween.Reset(ScreenLayout::Fade(mark, strip->transform(), "releaseTween", false, 0.2f, true));
    // Switched off only after the mark and both tweens are wired, so the calls below find their
    // fields set but cannot play yet.
    strip->SetActive(false);

    // The claim state changes at once even though the strip is off; only the tween is put off, so
    // its play count stays 0.
    list->Attack(0);
    EXPECT_TRUE(list->IsClaimDisplayed);
    EXPECT_TRUE(list->queueAttackTween);
    EXPECT_EQ(list->attackTween->timesPlayed, 0);
    list->Release();
    EXPECT_FALSE(list->queueAttackTween) << "the queued attack is dropped";
    EXPECT_TRUE(list->queueReleaseTween);
    // The newest call wins in this direction too: the release queued just before must not play
    // once the strip is on, hence its count of 0 below.
    list->Attack(1);
    strip->SetActive(true);
    world.Step();
    EXPECT_EQ(list->attackTween->timesPlayed, 1) << "played once the strip is on";
    EXPECT_EQ(list->releaseTween->timesPlayed, 0);
    list->Attack(2); // already shown: no second play
    world.Step();
    EXPECT_EQ(list->attackTween->timesPlayed, 1);
    // The colour index still follows the latest Attack, 2 here, although the tween is not played
    // again.
    EXPECT_EQ(list->claimColorIndex, 2);

    list->Release();
    // With the strip on, the release plays within the call itself; no frame has to pass first.
    EXPECT_EQ(list->releaseTween->timesPlayed, 1);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(mark->activeSelf()) << "the mark goes off as its release ends";
    // The strip was made without a parent, so the test destroys it itself.
    Engine::Object::Destroy(strip);
}

} // namespace
