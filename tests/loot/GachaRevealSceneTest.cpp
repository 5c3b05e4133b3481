// The reveal scene on the code-built front end: a pull's rewards shown behind a tapped box through
// the tray, skipped to the results screen; the input locks it takes given back however the reveal
// is stopped; a box that cannot be placed; the canvases it fades and those it leaves; the music
// lowered and restored; the tutorial's backstage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/OrvMusicController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/PersistentObject.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Physics.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaSequenceController.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/reveal/GachaResultController.h"
#include "loot/reveal/GachaRevealContainers.h"
#include "loot/reveal/GachaRevealLayout.h"
#include "home/MenusFixture.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/widgets/RarityStarTileScript.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/FullscreenBlocker.h"
#include "ui/input/InputLock.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

namespace {

using MenusTest::MenusFixture;

// The two pull events that Start looks up by ID. They share currency, cost and weights table, so
// those cannot account for a difference between the reveals.
const char* kEvents = R"([
  {"ID": "Box", "Name": "!!GACHA_STARTER_BOX", "Currency": "HardCurrency", "Cost": 1, "GachaPullOption_1": 1,
   "WeightsTable": "T1", "GachaBoxPrefab": "StarterBox"},
  {"ID": "NoBox", "Name": "!!GACHA_WINTER_BOX", "Currency": "HardCurrency", "Cost": 1, "GachaPullOption_1": 1,
   "WeightsTable": "T1", "GachaBoxPrefab": ""}
])";

// Shared steps of the reveal tests: Start shows a pull, RevealEnded waits for the sequence to
// stop, and ExpectHandedOver checks what the reveal must leave behind. Locks, tables and the
// active sequence are global state, so each test has to end with them given back.
class GachaRevealScene : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(GachaEventDataManager::Instance(), kEvents);
        // The scene is built once per test and plays every pull the test starts; the frames after
        // it let its components start before the locks are counted.
        reveal = GachaRevealLayout::BuildRevealScene();
        Frames(2);
        // The placed scene holds nothing until a reveal starts.
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
    // The event table belongs to a singleton and would outlive the test, so it is emptied here
    // before the base fixture goes.
    void TearDown() override {
        GachaEventDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }

    // Alternates two currencies with amounts rising from 10, so each reward can be told apart in
    // the journey: 3 gives SoftCurrency 10, HardCurrency 11, SoftCurrency 12.
    static GachaSequenceController::RewardList Rewards(int count) {
        GachaSequenceController::RewardList rewards;
        for (int i = 0; i < count; ++i) {
            rewards.push_back(std::make_shared<RewardEntry>(i % 2 ? "HardCurrency" : "SoftCurrency", 10 + i, 0));
        }
        return rewards;
    }
    // A failed ASSERT here leaves this helper, not the test that called it. The status is a local
    // whose address goes to Show, and the reveal runs on after this returns, so it must not hold
    // on to that pointer.
    void Start(const std::string& eventId, int count = 3) {
        GachaEventStatus status;
        status.Event = GachaEventDataManager::Instance().GetData(eventId, true);
        ASSERT_NE(status.Event, nullptr);
        GachaSequenceController::Show(Rewards(count), count, &status);
        Frames(1);
    }
    // Gives an empty text when the label is missing, so waits on "NEXT" or "SKIP" simply go on
    // until their limit.
    std::string SkipLabel() const { return reveal->SkipButtonLabel ? reveal->SkipButtonLabel->text() : ""; }
    // The scene counts as shown when its camera exists, is enabled and sits on an active object;
    // any one of them missing means hidden.
    bool Shown() const { return reveal->RayCastTargetCam && reveal->RayCastTargetCam->enabled() &&
                                reveal->RayCastTargetCam->gameObject()->activeSelf(); }
    // Gives false if the sequence is still active at the limit of 600, so a reveal that hangs
    // fails the caller's assert and does not block the run.
    bool RevealEnded() {
        return world.StepUntil([this] { return !GachaSequenceController::GachaSequenceActive(); }, 600);
    }
    // After the reveal: nothing locked, the back key free again, the results on top.
    void ExpectHandedOver() {
        // The results screen is pushed as the reveal ends, so the manager has to finish before the
        // top screen is read.
        Settle();
        EXPECT_FALSE(GachaSequenceController::GachaSequenceActive());
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_TRUE(BackButtonManager::canProcess());
        // A back action left behind would go on swallowing the back key on the screens that
        // follow.
        for (const auto& call : back->backCalls()) {
            EXPECT_NE(call.target, reveal) << "the reveal's back action is gone";
        }
        ASSERT_NE(manager->TopScreen(), nullptr);
        EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, GachaResultController::PREFAB_NAME);
    }

    // Tests that destroy the scene set this to null and build a new one before the next round,
    // since the destroyed object must not be used again.
    GachaSequenceController* reveal = nullptr;
};

TEST_F(GachaRevealScene, TheBoxIsTappedThenEachRewardShowsAndTheResultsTakeTheRegroupedList) {
    Start("Box");
    // The number is the count of rewards handed to Show.
    EXPECT_EQ(JourneyWith("reveal start"), (std::vector<std::string>{"reveal start 3"}));
    EXPECT_TRUE(GachaSequenceController::GachaSequenceActive());
    // The cover is gone: the box waits for its tap, with nothing locked.
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(reveal->GachaBoxCollider);
    EXPECT_TRUE(reveal->GachaBoxCollider->enabled());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    ASSERT_TRUE(reveal->GachaBoxAnimator);
    ASSERT_FALSE(back->backCalls().empty());
    EXPECT_EQ(back->backCalls().back().target, reveal) << "the back key answers the reveal's do-nothing action";

    // Checked with no frame in between: the tap itself turns the collider off, so a second tap
    // cannot open the box twice, and takes one lock.
    reveal->OnTapBox();
    EXPECT_FALSE(reveal->GachaBoxCollider->enabled());
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    // The trigger fires in a later frame than the tap, and the spin flag has to be set as soon as
    // it has fired; a gap between them would let a wait on the flag end too early.
    Frames(2);
    EXPECT_EQ(reveal->GachaBoxAnimator->firedTriggers(), (std::vector<std::string>{"GachaBox_Open"}));
    EXPECT_TRUE(reveal->IsGachaSpinning) << "the spin state was entered in the frame of the trigger";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(reveal->IsGachaSpinning);
    EXPECT_EQ(InputLock::lockInputCount(), 1) << "held until the first card shows";
    // The lock is given up when the first card shows, and the button reads SKIP because more
    // rewards are to come.
    ASSERT_TRUE(world.StepUntil([] { return InputLock::lockInputCount() == 0; }, 300));
    EXPECT_EQ(SkipLabel(), "SKIP");

    // Both conditions are needed: the third item line is written as its reveal starts, and the
    // label turns to NEXT once there is nothing left to skip.
    ASSERT_TRUE(world.StepUntil([this] { return JourneyWith("reveal item").size() == 3 && SkipLabel() == "NEXT"; }, 900));
    // Rewards show in the order of the pull; the results screen further down sorts them anew.
    EXPECT_EQ(JourneyWith("reveal item"), (std::vector<std::string>{"reveal item SoftCurrency 10 New",
                                                                    "reveal item HardCurrency 11 New",
                                                                    "reveal item SoftCurrency 12 New"}));
    EXPECT_TRUE(GachaSequenceController::GachaSequenceActive()) << "the scene waits for the button";

    // The same handler serves SKIP and NEXT. Pressed after the last reward it ends the reveal
    // without a "reveal skip" line.
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    ExpectHandedOver();
    EXPECT_TRUE(JourneyWith("reveal skip").empty()) << "after the last reward the button only goes on";
    EXPECT_FALSE(Shown());
    // Asks for activity in the hierarchy because the group's own flag may stay on while a parent
    // above it is switched off.
    EXPECT_FALSE(reveal->GachaBoxTitleBarGroup->activeInHierarchy()) << "the scene's own canvas goes with it";
    EXPECT_EQ(reveal->GachaBoxSpawnPoint->transform()->childCount(), 0) << "the box goes with the reset";
    // Plain rewards sorted by type, then id, in one tile.
    EXPECT_EQ(JourneyWith("gacha result"), (std::vector<std::string>{"gacha result HardCurrency 11",
                                                                     "gacha result SoftCurrency 10",
                                                                     "gacha result SoftCurrency 12"}));
}

// However many rewards came (none, one, more than the tray's seven slots), each shows once and the
// reveal hands over with nothing locked; a single reward is revealed as a single pull.
// The scene is heard and seen as well: its entry and the box opening sound, both open effects
// spark, the tray's containers sound as they reveal, and a single shard comes in with its own
// sound and the hologram's.
TEST_F(GachaRevealScene, TheSceneSoundsAndSparksAsItReveals) {
    // Counts how often a clip was heard since the last reset, so one clip can be checked for
    // exactly one play or for none.
    const auto heard = [](const std::string& clip) {
        int n = 0;
        for (const std::string& name : OrvCore::OrvSoundPlayer::heardClips()) {
            n += name == clip ? 1 : 0;
        }
        return n;
    };
    // Reset before Start, because the entry sound comes as the reveal is shown and would otherwise
    // be lost.
    OrvCore::OrvSoundPlayer::ResetCounts();
    Start("Box");
    EXPECT_EQ(heard("SFX_Gacha_Entry"), 1);
    // Opening the scene must not play the box sound; it belongs to the tap.
    EXPECT_EQ(heard("SFX_Gacha_BoxOpen"), 0);
    reveal->OnTapBox();
    ASSERT_TRUE(world.StepUntil([&] { return heard("SFX_Gacha_BoxOpen") == 1; }, 300));
    ASSERT_TRUE(reveal->GachaBoxOpenVFXSpawnPoint);
    Engine::Transform* sceneSparks = reveal->GachaBoxOpenVFXSpawnPoint->transform();
    // One effect under the scene's own spawn point; the box has a second point with an effect of
    // its own, checked below.
    ASSERT_EQ(sceneSparks->childCount(), 1);
    EXPECT_NE(sceneSparks->GetChild(0)->gameObject()->GetComponent<Engine::ParticleEffect>(), nullptr);
    auto* box = reveal->GachaBoxSpawnPoint->GetComponentInChildren<GachaBoxScript>(true);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->GachaOpenVFXSpawnPoint);
    EXPECT_EQ(box->GachaOpenVFXSpawnPoint->transform()->childCount(), 1) << "the box's own effect";
    ASSERT_TRUE(world.StepUntil([&] { return JourneyWith("reveal item").size() == 3 && SkipLabel() == "NEXT"; }, 2400));
    // At least one sound for each of the three rewards; more are allowed, as the tray has more
    // containers than rewards.
    EXPECT_GE(heard("SFX_Gacha_LootReveal"), 3) << "each container of the tray as it reveals";
    EXPECT_EQ(heard("SFX_Gacha_SinglePull"), 0) << "a tray pull has no single card";
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    ExpectHandedOver();
    // The results of the first pull are closed so that the second pull starts with nothing above
    // it.
    manager->TopScreen()->CloseScreen();
    Settle();

    // The second pull needs a shard currency, and the group has to be set again on the freshly
    // loaded row.
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
               {"CurrencyID": "Shard_G", "CurrencyCategory": "CharacterShard"}])");
    CurrencyDataManager::Instance().GetData("Shard_G", true)->SetCharacterShardGroupId("G");
    journey.clear();
    GachaEventStatus status;
    status.Event = GachaEventDataManager::Instance().GetData("Box", true);
    // A list of one reward is shown as a single pull, with its own card in place of the tray. The
    // clip counts are not reset here, so the counts of 1 below cover both pulls.
    GachaSequenceController::Show({std::make_shared<RewardEntry>("Shard_G", 5, 0)}, 1, &status);
    Frames(1);
    reveal->OnTapBox();
    ASSERT_TRUE(world.StepUntil([&] { return heard("SFX_Gacha_Reveal") == 1; }, 2400));
    EXPECT_EQ(heard("SFX_Gacha_SinglePull"), 1);
    ASSERT_TRUE(reveal->HologramWhiteFlashTween);
    // The flash goes with the hologram and plays once for the single shard.
    EXPECT_EQ(reveal->HologramWhiteFlashTween->timesPlayed, 1);
}

// While a reveal runs the hub under it takes no taps, the full-screen blocker is up and toasts
// wait; the end of the reveal gives all three back.
TEST_F(GachaRevealScene, TheHubIsBlockedAndToastsWaitWhileARevealRuns) {
    Engine::GameObject* blockerObject = Engine::GameObject::Create("Blocker");
    auto* blocker = blockerObject->AddComponent<FullscreenBlocker>();
    Engine::GameObject* cover = Engine::GameObject::Create("Cover", blockerObject->transform());
    // The cover stands for what the blocker switches: it is listed as a root and then turned off,
    // so finding it active later shows the reveal raised the blocker.
    blocker->mRoots.emplace_back(cover);
    blocker->SetActive(false);
    auto* toasts = Engine::GameObject::Create("Toasts")->AddComponent<OrvCore::ToastController>();

    // Without the hub open there is no raycaster to switch; the rest still holds.
    Start("Box");
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_TRUE(toasts->block);
    reveal->OnTapBox();
    // Skipped straight after the tap, so blocker and toasts have to be released on the short way
    // out as well.
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    ExpectHandedOver();
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(toasts->block);
    manager->TopScreen()->CloseScreen();
    Settle();

    manager->QueuePush(GachaMainController::kShortName, nullptr);
    Settle();
    auto* hub = manager->GetScreen<GachaMainController>();
    ASSERT_NE(hub, nullptr);
    auto* raycaster = hub->GetComponent<Engine::GraphicRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    // If the raycaster were off already, finding it off during the reveal would prove nothing.
    ASSERT_TRUE(raycaster->enabled());
    Start("Box");
    EXPECT_FALSE(raycaster->enabled());
    EXPECT_TRUE(cover->activeSelf());
    reveal->OnTapBox();
    // Two seconds in, the opening is under way and its own locks come and go; the block on the hub
    // must not follow them.
    world.StepSeconds(2.0f);
    EXPECT_FALSE(raycaster->enabled()) << "still blocked mid-reveal";
    EXPECT_TRUE(toasts->block);
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    Settle();
    // The hub is still the same object, so its raycaster has to come back on without the hub being
    // opened again.
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(toasts->block);
}

// A skin the player already had turns into its currency: the counter comes up at the balance
// the pull started from, counts up by what the skin was worth, and goes half a second after.
TEST_F(GachaRevealScene, AConvertedSkinCountsItsCurrencyUpFromTheBalanceBeforeThePull) {
    Reload(SkinDataManager::Instance(), R"([{"SkinID": "Skin_A", "SSGroupID": "G"}])");
    auto skin = std::make_shared<RewardEntry>(
        std::make_shared<InventoryItem>(SkinDataManager::Instance().GetData("Skin_A")), 1);
    // The reward is the skin, but what the player gains is 50 of SoftCurrency; this entry is what
    // the counter is about to count.
    skin->ConvertedToItem = std::make_shared<RewardEntry>("SoftCurrency", 50, 0);
    GachaEventStatus status;
    status.Event = GachaEventDataManager::Instance().GetData("Box", true);
    // Shown directly because Start makes its own list of currencies and cannot carry this skin.
    GachaSequenceController::Show({skin}, 1, &status);
    Frames(1);
    // Read before the tap, while the counter still holds the balance from before the pull. It is a
    // map lookup that adds a zero for a missing key, so a wrong id here would pass unnoticed.
    const int before = reveal->currencyCounters["SoftCurrency"];
    reveal->OnTapBox();
    std::vector<std::string> shown;
    // Notes each new total while the counter is visible and stops once the total has risen by 50.
    // From a balance of 0 the list would start with "0", go through values between and end with
    // "50".
    ASSERT_TRUE(world.StepUntil(
        [&] {
            const std::string total = reveal->val_CounterCurrencyTotal->text();
            if (reveal->isCounterVisible && (shown.empty() || shown.back() != total)) {
                shown.push_back(total);
            }
            return total == std::to_string(before + 50);
        },
        2400));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), std::to_string(before));
    // The start and the end make two entries; a third proves at least one step between them.
    EXPECT_GT(shown.size(), 2u) << "it counts, not jumps";
    ASSERT_TRUE(reveal->HideCounterTween);
    EXPECT_EQ(reveal->HideCounterTween->timesPlayed, 0);
    // Two looks bracket the wait after the count ends: at 0.3 seconds the counter stays, at 0.9
    // its hide tween has played once.
    world.StepSeconds(0.3f);
    EXPECT_EQ(reveal->HideCounterTween->timesPlayed, 0) << "it lingers";
    world.StepSeconds(0.6f);
    EXPECT_EQ(reveal->HideCounterTween->timesPlayed, 1);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(reveal->isCounterVisible);
    // The kept balance has moved on too, so a later reward of the same currency would count from
    // there.
    EXPECT_EQ(reveal->currencyCounters["SoftCurrency"], before + 50);
    // TearDown empties the event table alone, so the skin table is cleared by the test that filled
    // it.
    SkinDataManager::Instance().Unload();
}

// A superstar's shards bring up its display: its name, and the bar and counter filling from where
// the player stood to where the shards take it, against the cost of unlocking it.
TEST_F(GachaRevealScene, AShardFillsTheSuperstarsDisplayAndBar) {
    // Three tables are loaded for this display and meet in group G. The name "Gia" and the 100
    // found here come back in the checks below.
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "a0": "Gia", "d4": "1"}])");
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_G", "a0": "1", "e8": "G", "f2": "100"}])");
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
               {"CurrencyID": "Shard_G", "CurrencyCategory": "CharacterShard"}])");
    CurrencyDataManager::Instance().GetData("Shard_G", true)->SetCharacterShardGroupId("G");
    GachaEventStatus status;
    status.Event = GachaEventDataManager::Instance().GetData("Box", true);
    GachaSequenceController::Show({std::make_shared<RewardEntry>("Shard_G", 30, 0)}, 1, &status);
    Frames(1);
    reveal->OnTapBox();
    ASSERT_TRUE(world.StepUntil([&] { return reveal->ShardDisplayRoot->activeInHierarchy(); }, 2400));
    // The display comes up before its counter has text, so the starting value can be read only
    // after this wait.
    ASSERT_TRUE(world.StepUntil([&] { return !reveal->val_ShardFillCounter->text().empty(); }, 600));
    EXPECT_EQ(reveal->val_GantrekName->text(), "Gia");
    const std::string start = reveal->val_ShardFillCounter->text();
    // NEXT alone is not enough, since the label can turn while the counter still shows its start;
    // the text has to have moved as well.
    ASSERT_TRUE(world.StepUntil([&] { return SkipLabel() == "NEXT" && reveal->val_ShardFillCounter->text() != start; },
                                2400));
    // The counter may be in mid-count when the wait ends, so it gets a second more to reach its
    // last value.
    world.StepSeconds(1.0f);
    const std::string end = reveal->val_ShardFillCounter->text();
    // Splits a text such as "30 / 100" at " / ": the part from there on holds the cost, the part
    // before it the shards.
    const auto slash = end.find(" / ");
    ASSERT_NE(slash, std::string::npos) << end;
    EXPECT_EQ(end.substr(slash), " / 100");
    const int reached = std::stoi(end.substr(0, slash));
    // Compares the difference, not the end value, so the check holds whatever balance the player
    // had: 0 to 30 and 20 to 50 both pass.
    EXPECT_EQ(reached - std::stoi(start.substr(0, start.find(" / "))), 30) << start << " to " << end;
    // The bar is scaled along x by the filled share and stops at full: 30 of 100 gives 0.3, and
    // 130 of 100 would give 1.
    EXPECT_NEAR(reveal->ShardProgressBar->transform()->localScale().x, std::min(reached / 100.0f, 1.0f), 1e-4f);
    SSGroupDataManager::Instance().Unload();
    CharacterDataManager::Instance().Unload();
}

// Three sizes cover the limits of the seven slots: no reward, a single pull, and ten, which makes
// containers come round again.
TEST_F(GachaRevealScene, AnyNumberOfRewardsRunsThroughTheTray) {
    for (const int count : {0, 1, 10}) {
        SCOPED_TRACE(count);
        // The journey lines are counted per round, so those of the round before have to go.
        journey.clear();
        Start("Box", count);
        reveal->OnTapBox();
        world.StepSeconds(2.0f);
        ASSERT_TRUE(world.StepUntil([] { return InputLock::lockInputCount() == 0; }, 300));
        // With no reward or one there is nothing to skip to, so the button reads NEXT as soon as
        // the lock is gone.
        EXPECT_EQ(SkipLabel(), count < 2 ? "NEXT" : "SKIP");
        // For a count of 0 the first condition holds at once and the label alone decides.
        ASSERT_TRUE(world.StepUntil(
            [&] { return JourneyWith("reveal item").size() == std::size_t(count) && SkipLabel() == "NEXT"; }, 2400));
        // Four more seconds would reveal a container that came round and showed a reward a second
        // time.
        world.StepSeconds(4.0f);
        EXPECT_EQ(JourneyWith("reveal item").size(), std::size_t(count));
        // Pressed twice in the same frame, before the first press has taken effect; the end must
        // still be queued once.
        reveal->OnClickSkipTraySequence();
        reveal->OnClickSkipTraySequence();
        ASSERT_TRUE(RevealEnded());
        ExpectHandedOver();
        EXPECT_EQ(JourneyWith("reveal end").size(), 1u) << "a second press queues nothing more";
        EXPECT_EQ(JourneyWith("gacha result").size(), std::size_t(count));
        manager->TopScreen()->CloseScreen();
        Settle();
    }
}

// A pull with a shard shows no small tray: the tray's containers, kept from an earlier pull, stay
// where they are and empty, rather than turning round and taking this pull's rewards.
TEST_F(GachaRevealScene, APullWithAShardLeavesTheKeptTrayAlone) {
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
                                                 {"CurrencyID": "Shard_G", "CurrencyCategory": "CharacterShard"}])");
    CurrencyDataManager::Instance().GetData("Shard_G", true)->SetCharacterShardGroupId("G");
    // Plays a whole pull up to the last reward and stops there, leaving the tray as it stands for
    // the caller to look at.
    const auto runThrough = [&](const GachaSequenceController::RewardList& rewards) {
        journey.clear();
        GachaEventStatus status;
        status.Event = GachaEventDataManager::Instance().GetData("Box", true);
        GachaSequenceController::Show(rewards, int(rewards.size()), &status);
        Frames(1);
        reveal->OnTapBox();
        ASSERT_TRUE(world.StepUntil(
            [&] { return JourneyWith("reveal item").size() == rewards.size() && SkipLabel() == "NEXT"; },
            2400));
    };
    // Names of the small containers that are switched on, so a comparison shows which of them
    // appeared or vanished, not just how many.
    const auto shownSmall = [&] {
        std::vector<std::string> shown;
        for (const auto& tile : reveal->GachaTraySmallTiles) {
            if (tile && tile->gameObject()->activeSelf()) {
                shown.push_back(tile->gameObject()->name);
            }
        }
        return shown;
    };
    // A pull without shards comes first because it is what sets up the seven small containers.
    runThrough(Rewards(3));
    ASSERT_EQ(reveal->GachaTraySmallTiles.size(), 7u);
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    ExpectHandedOver();
    manager->TopScreen()->CloseScreen();
    Settle();
    // The slot of each container as the first pull left it, with -1 for one that is missing, so a
    // lost container shows up as a difference too.
    std::vector<int> slots;
    for (const auto& tile : reveal->GachaTraySmallTiles) {
        slots.push_back(tile ? tile->Slot : -1);
    }
    const std::vector<std::string> before = shownSmall();

    runThrough({std::make_shared<RewardEntry>("Shard_G", 5, 0),
                std::make_shared<RewardEntry>("SoftCurrency", 7, 0),
                std::make_shared<RewardEntry>("HardCurrency", 8, 0)});
    // The flag is true although two of the three rewards are plain currencies; one shard in the
    // pull is enough here to do without the small tray.
    EXPECT_TRUE(reveal->IsShardOnlyGacha);
    std::vector<int> after;
    for (const auto& tile : reveal->GachaTraySmallTiles) {
        after.push_back(tile ? tile->Slot : -1);
    }
    // Three rewards have been revealed by now, so a tray that still advanced would have moved its
    // containers by this point.
    EXPECT_EQ(after, slots) << "no container moved down a slot";
    EXPECT_EQ(shownSmall(), before) << "no container came round with a reward of this pull";
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    ExpectHandedOver();
}

// A stop at each wait of the opening and the tray: the skip stops the tray routine by name, or the
// scene goes away; either way no lock is left and the back key works.
TEST_F(GachaRevealScene, EveryStopGivesBackTheLocks) {
    // One moment to stop at, counted from the tap, and the way of stopping: the skip button, or
    // the scene object destroyed.
    struct Case {
        const char* name;
        float secondsAfterTap;
        bool destroyScene;
    };
    // The times are matched to the waits of the opening and the tray. If those waits change in
    // length, a case still passes but may no longer stop where its name says.
    const Case cases[] = {
        {"before the trigger", 0.0f, false},   {"while spinning", 0.3f, false},
        {"before the tray panel", 0.9f, false}, {"before the tray", 1.8f, false},
        {"before the first card", 2.5f, false}, {"between cards", 4.0f, false},
        {"scene gone while spinning", 0.3f, true}, {"scene gone in the tray", 2.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that destroys the scene leaves none behind, so the next round builds its own and
        // lets it start first.
        if (!reveal) {
            reveal = GachaRevealLayout::BuildRevealScene();
            Frames(2);
        }
        // Five rewards keep the tray busy beyond the latest stop, at 4 seconds.
        Start("Box", 5);
        reveal->OnTapBox();
        world.StepSeconds(c.secondsAfterTap);
        if (c.destroyScene) {
            // The pointer is dropped with the object, and the frames after it let the removal run,
            // which is when the locks have to be given back.
            Engine::Object::Destroy(reveal->gameObject());
            reveal = nullptr;
            Frames(2);
            EXPECT_EQ(InputLock::lockInputCount(), 0);
            EXPECT_FALSE(GachaSequenceController::GachaSequenceActive());
            // With the scene gone there is no button to press and no results screen to expect.
            continue;
        }
        reveal->OnClickSkipTraySequence();
        ASSERT_TRUE(RevealEnded());
        ExpectHandedOver();
        // A routine that outlived the stop would take its lock after the handover, when the first
        // check has already passed, so the count is read again two seconds later.
        world.StepSeconds(2.0f);
        EXPECT_EQ(InputLock::lockInputCount(), 0) << "nothing the stopped routines started takes one later";
        manager->TopScreen()->CloseScreen();
        Settle();
    }
}

TEST_F(GachaRevealScene, ABoxThatCannotBePlacedShowsTheRewardsWithoutIt) {
    Start("NoBox", 2);
    // No box was placed, so there is no animator and nothing under the collider, which has to stay
    // off or it would wait for a tap that does nothing.
    EXPECT_FALSE(reveal->GachaBoxAnimator);
    EXPECT_FALSE(reveal->GachaBoxCollider->enabled()) << "nothing to tap";
    // No tap is made in this test: the rewards have to come by themselves, or the player would be
    // stuck in the scene.
    ASSERT_TRUE(world.StepUntil([this] { return JourneyWith("reveal item").size() == 2; }, 600));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_TRUE(JourneyWith("reveal box").empty());
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    ExpectHandedOver();
}

TEST_F(GachaRevealScene, OtherCanvasesFadeOutAndComeBackButTheExemptOnesStay) {
    // Three canvases of the same order: one with nothing special, one marked as persistent, and
    // one whose parent holds the tutorial panel. The last carries no mark itself, so the exemption
    // has to look at the objects above it.
    Engine::GameObject* plain = ScreenLayout::ScreenRoot("PlainScreen", 3);
    Engine::GameObject* kept = ScreenLayout::ScreenRoot("KeptScreen", 3);
    kept->AddComponent<OrvCore::PersistentObject>();
    Engine::GameObject* panelParent = Engine::GameObject::Create("TutorialHolder");
    panelParent->AddComponent<TutorialPanel>();
    Engine::GameObject* panel = ScreenLayout::ScreenRoot("TutorialCanvas", 3);
    panel->transform()->SetParent(panelParent->transform(), false);
    Frames(1);
    // Asks for the alpha a canvas is drawn with, which also works for a canvas with no group; the
    // plain screen has none before the reveal and none after it.
    auto alpha = [](Engine::GameObject* go) { return Engine::CanvasGroup::EffectiveAlpha(go); };

    Start("Box");
    // A little longer than the fade, which takes a second.
    world.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(alpha(plain), 0.0f);
    auto* group = plain->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts()) << "a faded screen does not cover the box";
    EXPECT_FLOAT_EQ(alpha(kept), 1.0f);
    EXPECT_FLOAT_EQ(alpha(panel), 1.0f);
    // Full alpha alone could also mean a fade that did not run; no fader at all shows these
    // canvases were passed over.
    EXPECT_EQ(kept->GetComponent<CanvasFader>(), nullptr);
    EXPECT_EQ(panel->GetComponent<CanvasFader>(), nullptr);
    EXPECT_EQ(reveal->GetComponentInChildren<CanvasFader>(true), nullptr) << "the reveal's own canvas stays";

    // The box has not been tapped yet: the skip has to end the reveal from this wait too.
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    world.StepSeconds(0.5f);
    EXPECT_GT(alpha(plain), 0.0f);
    EXPECT_LT(alpha(plain), 1.0f) << "it comes back over a second";
    // 1.2 seconds after the end in all, past the one-second fade, so the screen is fully back.
    world.StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(alpha(plain), 1.0f);
    EXPECT_EQ(plain->GetComponent<CanvasFader>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Engine::CanvasGroup>(), nullptr) << "the group it added goes with the fader";
}

// The scene goes away mid-reveal (mid-fade and after it): the screens it faded are back at once,
// as they were, and take taps again; a group the screen had keeps its own alpha.
TEST_F(GachaRevealScene, ASceneGoneMidRevealGivesTheFadedScreensBack) {
    // The scene is destroyed once while the fade is running and once after it has finished, since
    // a running fade and a finished one have to be undone from different states.
    for (const bool fadedOut : {false, true}) {
        SCOPED_TRACE(fadedOut ? "faded out" : "mid-fade");
        if (!reveal) {
            reveal = GachaRevealLayout::BuildRevealScene();
            Frames(2);
        }
        Engine::GameObject* plain = ScreenLayout::ScreenRoot("PlainScreen", 3);
        Engine::GameObject* grouped = ScreenLayout::ScreenRoot("GroupedScreen", 3);
        // This screen brings its own group at 0.8. The reveal may fade it but must return that
        // value and leave the group in place, unlike the one it adds to the plain screen.
        auto* own = grouped->AddComponent<Engine::CanvasGroup>();
        own->SetAlpha(0.8f);
        Frames(1);
        Start("Box");
        // Mid-fade means just below full, under 0.99; faded out means under 0.001.
        ASSERT_TRUE(world.StepUntil([&] { return Engine::CanvasGroup::EffectiveAlpha(plain) < (fadedOut ? 0.001f : 0.99f); },
                                    300));
        Engine::Object::Destroy(reveal->gameObject());
        reveal = nullptr;
        Frames(2);
        EXPECT_FLOAT_EQ(Engine::CanvasGroup::EffectiveAlpha(plain), 1.0f);
        EXPECT_EQ(plain->GetComponent<CanvasFader>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Engine::CanvasGroup>(), nullptr);
        // Compares the pointer, so a group that was removed and replaced would fail even with the
        // right alpha.
        ASSERT_EQ(grouped->GetComponent<Engine::CanvasGroup>(), own);
        EXPECT_FLOAT_EQ(own->alpha(), 0.8f);
        EXPECT_TRUE(own->blocksRaycasts()) << "it takes taps again";
        world.StepSeconds(1.5f);
        EXPECT_FLOAT_EQ(own->alpha(), 0.8f) << "no fade left running drags it down later";
        // Both screens go before the second round, which makes its own under the same names.
        Engine::Object::Destroy(plain);
        Engine::Object::Destroy(grouped);
        Frames(1);
    }
}

TEST_F(GachaRevealScene, TheMusicFadesToTheTargetAndBack) {
    Engine::GameObject* musicObject = Engine::GameObject::Create("Music");
    auto* source = musicObject->AddComponent<Engine::AudioSource>();
    // Set before the controller is added, so full volume is the level the music starts from and
    // has to return to.
    source->volume = 1.0f;
    musicObject->AddComponent<OrvCore::ZUMusicController>();
    Frames(1);
    ASSERT_NE(OrvCore::ZUMusicController::Instance(), nullptr);

    // The box is left untapped, so the fade is seen to start with the reveal and not with the
    // opening.
    Start("Box");
    world.StepSeconds(1.0f);
    EXPECT_NEAR(source->volume, 0.5f, 0.05f) << "half a unit a second";
    // At half a unit a second, 2.2 seconds would take the volume from 1 to -0.1 if nothing stopped
    // it; the exact comparison below needs it set to the target, not just near it.
    world.StepSeconds(1.2f);
    EXPECT_EQ(source->volume, reveal->TargetVolume) << "the lowering stops at the target, never below";
    reveal->OnClickSkipTraySequence();
    ASSERT_TRUE(RevealEnded());
    world.StepSeconds(1.0f);
    // Half a unit after one second again, so the way back runs at the same rate.
    EXPECT_NEAR(source->volume, 0.5f, 0.06f);
    world.StepSeconds(1.2f);
    EXPECT_GE(source->volume, 1.0f);
    // The climb ends on the first step that reaches 1, so the last step may carry it slightly
    // over.
    EXPECT_LT(source->volume, 1.05f) << "one step past at most";
}

TEST_F(GachaRevealScene, TheBackstageShowsTheEmptySceneAndDoesNothingWhileARevealShowsIt) {
    // Opens the scene without a pull: it is shown with no box and no gacha mode, and the lock held
    // while the cover is up has to be gone within the second.
    reveal->OpenBackstage();
    world.StepSeconds(1.0f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "the cover's lock goes with the cover";
    EXPECT_EQ(reveal->GachaBoxSpawnPoint->transform()->childCount(), 0) << "no box";
    EXPECT_EQ(reveal->GachaMode, GachaSequenceController::GachaModeEnum::None);
    reveal->CloseBackstage();
    world.StepSeconds(1.0f);
    EXPECT_FALSE(Shown());

    Start("Box");
    // The title is checked not to be empty first, or finding it unchanged after OpenBackstage
    // would say nothing.
    const std::string title = reveal->GachaBoxName->text();
    EXPECT_FALSE(title.empty());
    reveal->OpenBackstage();
    Frames(1);
    EXPECT_EQ(reveal->GachaBoxName->text(), title) << "the reveal's scene is left as it is";
    EXPECT_TRUE(reveal->GachaBoxTitleBarGroup->activeSelf());
}

// The big card turns into the reward's tile: a shard goes under the shard point and any other
// currency under the item point, each point transparent until the reveal fades it in, with no
// stars for a currency. Its flip brings the tile's amount in and takes half a second, also for a
// tile that has no item tile.
TEST_F(GachaRevealScene, TheBigCardPutsEachRewardUnderItsPointAndItsFlipTakesHalfASecond) {
    Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
                                                 {"CurrencyID": "Shard_G", "CurrencyCategory": "CharacterShard"}])");
    ASSERT_TRUE(reveal->GachaContainerPrefabBig);
    // Works on a copy of the card's prefab, so the scene's own cards and the prefab stay as they
    // are.
    Engine::GameObject* copy = Engine::Instantiate(reveal->GachaContainerPrefabBig.Get(), reveal->transform());
    copy->SetActive(true);
    auto* big = copy->GetComponent<GachaTrayBigContainerScript>();
    ASSERT_NE(big, nullptr);
    // The star row offers its stars to the rarity presentations: the main star first, then the
    // evolution star, each the copy's own image.
    auto* starRow =
        big->RarityStarParent ? big->RarityStarParent->GetComponent<RarityStarTileScript>() : nullptr;
    ASSERT_NE(starRow, nullptr);
    ASSERT_GE(big->RarityStars.size(), 2u);
    EXPECT_EQ(starRow->MainStar(), big->RarityStars[0]->GetComponent<Engine::Image>());
    // The screen's stars are compared by pointer with the copy's own images; a reference still
    // aimed at the prefab would draw on the wrong object.
    EXPECT_EQ(starRow->EvoStar(), big->RarityStars[1]->GetComponent<Engine::Image>());
    using Point = Engine::Ref<Engine::GameObject> GachaTrayBigContainerScript::*;
    // Each case names the attach point as a pointer to member, so one loop can check both points
    // on the same card.
    const struct Case {
        const char* id;
        Point point;
    } cases[] = {
        {"Shard_G", &GachaTrayBigContainerScript::ShardAttachPoint},
        {"SoftCurrency", &GachaTrayBigContainerScript::ItemAttachPoint},
    };
    for (const Case& c : cases) {
        // The same card is filled twice, so the second Populate also has to put its tile under the
        // other point.
        big->Populate(std::make_shared<RewardEntry>(c.id, 5, 0), true, true);
        Engine::GameObject* point = (big->*c.point).Get();
        ASSERT_TRUE(big->mTileObj) << c.id;
        EXPECT_EQ(big->mTileObj->transform()->parent(), point->transform()) << c.id;
        ASSERT_NE(point->GetComponent<Engine::CanvasGroup>(), nullptr) << c.id;
        // The point starts at alpha 0 because the reveal fades it in; without the group there
        // would be nothing to fade.
        EXPECT_EQ(point->GetComponent<Engine::CanvasGroup>()->alpha(), 0.0f) << c.id;
        EXPECT_EQ(big->shownStars(), 0) << c.id;
        EXPECT_FALSE(big->UIContainerObject->activeSelf()) << c.id;
    }

    auto* tile = big->mTileObj->GetComponent<ItemTileScript>();
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->numRoot);
    // The tile gets a 0.3 second fade made here, so there is a tween of known length to catch in
    // the middle of the flip.
    tile->RevealAmountTween.Reset(ScreenLayout::Fade(tile->numRoot.Get(), tile->transform(), "RevealAmount", true, 0.3f, false));
    // Measures a flip by stepping frames until the card has no routine left, then multiplies by
    // the length of a frame. It counts every routine on the card, so nothing else may run there;
    // the limit of 600 frames ends a flip that hangs.
    const auto flipTakes = [&] {
        big->StartRoutine(big->ShowCardFlipSequence());
        int frames = 0;
        while (big->RunningRoutineCount() > 0 && frames < 600) {
            Frames(1);
            ++frames;
        }
        return float(frames) * Engine::Testing::World::kFrame;
    };
    big->StartRoutine(big->ShowCardFlipSequence());
    // 0.15 seconds lies after the wait of a tenth and well inside the 0.3 second fade, so the
    // tween has to be playing.
    world.StepSeconds(0.15f);
    EXPECT_TRUE(tile->RevealAmountTween->AnyTweenPlaying()) << "the amount comes in after a tenth of a second";
    // 0.65 seconds in all, past the half second of the flip. The card has to be idle before
    // flipTakes runs, or the routine still going would be measured too.
    world.StepSeconds(0.5f);
    EXPECT_EQ(big->RunningRoutineCount(), 0);
    EXPECT_NEAR(flipTakes(), 0.5f, 0.05f);
    Engine::Object::Destroy(big->mTileObj.Get());
    // Destroying the tile is followed by clearing the card's reference, so the next flip meets a
    // card with no tile at all and has to keep the same length.
    big->mTileObj.Reset();
    EXPECT_NEAR(flipTakes(), 0.5f, 0.05f) << "no item tile: the same waits";
}

} // namespace
