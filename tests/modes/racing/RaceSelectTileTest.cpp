/*
 * Checks the tile that stands for one race: what it shows after a fill, what a tap opens and how a
 * newly reached race unlocks. Tests first write the player's progress, balances or table rows,
 * then call Populate, which reads them, and then look at the tile's parts. The furthest race
 * reached is kept in the device settings, so a fill can change what the next fill does. Whether
 * the tile is awake during the fill matters too: a sleeping tile keeps its unlock for the wake-up,
 * while an awake one starts it immediately. The unlock is followed by stepping the world to just
 * before and just after each of its moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "RaceScreensTesting.h"
#include "battle/model/BattleBackgroundDataManager.h"
#include "campaign/CampaignFeatureHooks.h"
#include "campaign/screens/LootInfoController.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "modes/racing/screens/ZUUIRaceSelectTile.h"
#include "session/tiles/ItemTileScript.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

using namespace RaceScreensTest;

namespace {

// A bare tile with only the parts bound that the simpler tests read. Other parts stay unset, so
// Populate has to cope without them, and tests that need more bind them before filling.
class RaceSelectTile : public RaceScreens {
protected:
    void SetUp() override {
        RaceScreens::SetUp();
        Engine::GameObject* go = Engine::GameObject::Create("Tile");
        go->AddComponent<Engine::RectTransform>();
        tile = go->AddComponent<ZUUIRaceSelectTile>();
        tile->questButton.Reset(go->AddComponent<Engine::Button>());
        tile->bestTimeText.Reset(
            ScreenLayout::Label(ScreenLayout::Box("Best", go->transform(), {0, 0}, {400, 60}), ""));
        // Hidden at first, so a visible label later proves that the fill turned it on.
        tile->bestTimeText->gameObject()->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            tile->progressFlags.emplace_back(Engine::GameObject::Create("Flag", go->transform()));
        }
        tile->nextRaceObjs.emplace_back(Engine::GameObject::Create("Next", go->transform()));
        // Off at first for the same reason: only the tile's own code can make the mark appear.
        tile->nextRaceObjs.front()->SetActive(false);
        tile->lockedOverlay.Reset(Engine::GameObject::Create("Locked", go->transform()));
    }
    // The quest played and completed, with the stats the server stored (none when stats is empty).
    void Complete(const std::string& questId, const std::string& stats) {
        // The 2 here does not light any flags. A race completed this way without stats shows none,
        // since the flags follow the stored playerScore.
        progress().AddQuestToCompList(0, Quest(questId), 2, -1);
        // The entry exists only after the quest has been added, so the lookup has to come second.
        auto* entry = progress().GetQuestDictObject(0, Quest(questId));
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(entry, nullptr);
        (*entry)["completed"] = true;
        // With empty stats the key is left out altogether, which is the case of a race the server
        // stored nothing for.
        if (!stats.empty()) {
            (*entry)["stats"] = Engine::Json::Parse(stats);
        }
    }
    // Counts each flag's own switch, which does not depend on whether the tile itself is awake.
    int FlagsShown() const {
        int shown = 0;
        for (const auto& flag : tile->progressFlags) {
            shown += flag->activeSelf() ? 1 : 0;
        }
        return shown;
    }
    ZUUIRaceSelectTile* tile = nullptr;
};

} // namespace

TEST(RaceSelectTileText, BestTimesAboveOneSecondShowTwoDecimalsAndTheRestNoTime) {
    struct Case {
        float time;
        const char* text;
    };
    // The one-second limit is itself excluded, so 1.0 gives dashes and 1.25 gives a time. The
    // largest float and infinity stand for no time at all and must not be printed as numbers; 42.5
    // is padded to "42.50".
    const Case cases[] = {{0.5f, "---"},
                          {1.0f, "---"},
                          {1.25f, "1.25"},
                          {42.5f, "42.50"},
                          {std::numeric_limits<float>::max(), "---"},
                          {std::numeric_limits<float>::infinity(), "---"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZUUIRaceSelectTile::BestTimeValue(c.time), c.text) << c.time;
    }
}

TEST_F(RaceSelectTile, ACompletedRaceShowsItsBestTimeAndOneFlagPerStar) {
    // A playerScore of 2 lights two of the three flags, and 31.25 is above one second, so it is
    // printed with its two decimals.
    Complete("Q1", R"({"playerScore": 2, "opponentScore": 0, "bestTime": 31.25})");
    tile->Populate(Quest("Q1"), false);
    EXPECT_TRUE(tile->bestTimeText->gameObject()->activeSelf());
    EXPECT_EQ(tile->bestTimeText->text(), "Best: <color=#fba31e>31.25");
    EXPECT_EQ(FlagsShown(), 2);
    // A completed race can still be tapped, to race it again.
    EXPECT_TRUE(tile->questButton->IsInteractable());
}

TEST_F(RaceSelectTile, ACompletedRaceWithoutStoredStatsShowsNoTimeRatherThanTheLargestFloat) {
    Complete("Q1", "");
    tile->Populate(Quest("Q1"), false);
    EXPECT_EQ(tile->bestTimeText->text(), "Best: <color=#fba31e>---");
    EXPECT_EQ(FlagsShown(), 0);
}

TEST_F(RaceSelectTile, ALockedLeagueLocksEveryRaceAndMarksNoNextRace) {
    // Q1 is open and not yet raced, so it would be the next race. Only the locked league, passed
    // as true below, keeps the tile shut.
    progress().AddQuestToCompList(0, Quest("Q1"), -1, -1);
    tile->Populate(Quest("Q1"), true);
    EXPECT_FALSE(tile->questButton->IsInteractable());
    EXPECT_TRUE(tile->lockedOverlay->activeSelf());
    EXPECT_FALSE(tile->nextRaceObjs.front()->activeSelf());
    // The key must stay unwritten here, because a stored Q1 would count its unlock as already
    // played when the league opens.
    EXPECT_FALSE(Engine::SettingsStore::HasKey(ZUUIRaceSelectTile::kFurthestQuestKey));
}

TEST_F(RaceSelectTile, TheFrontierRaceIsMarkedAndItsDeviceKeyWrittenOncePerNewFrontier) {
    // Q1 completed and Q2 listed but not raced make Q2 the frontier, which the ASSERT confirms
    // before the tile is involved.
    Complete("Q1", "");
    progress().AddQuestToCompList(0, Quest("Q2"), -1, -1);
    ASSERT_EQ(ZUUIRaceSelectTile::FindFrontierQuest(), Quest("Q2"));

    // Asleep, so that playUnlock can still be seen after the fill; an awake tile would use it up
    // at once.
    tile->gameObject()->SetActive(false);
    tile->Populate(Quest("Q2"), false);
    EXPECT_TRUE(tile->nextRaceObjs.front()->activeSelf());
    EXPECT_TRUE(tile->playUnlock) << "held for the wake-up of a tile filled asleep";
    EXPECT_EQ(Engine::SettingsStore::GetString(ZUUIRaceSelectTile::kFurthestQuestKey), "Q2");

    // Cleared by hand because this tile is not woken. The second fill finds Q2 already stored and
    // so must not set it again.
    tile->playUnlock = false;
    tile->Populate(Quest("Q2"), false);
    EXPECT_FALSE(tile->playUnlock) << "the same frontier plays its unlock once";

    // Filling a tile with an earlier race must not move the stored frontier back from Q2 to Q1.
    tile->Populate(Quest("Q1"), false);
    EXPECT_EQ(Engine::SettingsStore::GetString(ZUUIRaceSelectTile::kFurthestQuestKey), "Q2");
}

TEST_F(RaceSelectTile, EveryRaceCompletedMakesTheFirstRaceTheFrontier) {
    // With no race left to do, the search falls back to the first race instead of returning null.
    for (const char* id : {"Q1", "Q2", "Q3", "Q4"}) {
        Complete(id, "");
    }
    EXPECT_EQ(ZUUIRaceSelectTile::FindFrontierQuest(), Quest("Q1"));
}

// A race that asks for a racer of group G, whose base racer costs 120 shards of S.
class RaceRequirementTile : public RaceSelectTile {
protected:
    void SetUp() override {
        RaceSelectTile::SetUp();
        TableRows::Reload(CurrencyDataManager::Instance(),
                          R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
                              {"CurrencyID": "S", "CurrencyCategory": "CharacterShard"}])");
        TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "a0": "!!NAME_G", "d4": "1"}])");
        TableRows::Reload(CharacterDataManager::Instance(),
                          R"([{"ID": "G1", "a0": "1", "e8": "G", "f1": "S", "f2": "120"}])");
        // The requirement names the group G and not the racer G1, so what counts is a character of
        // that group.
        Quest("Q3")->SetQuestRequirements({std::string("G")});
        // Q3 is opened here so that the missing racer is the only thing that can keep the tile
        // from being tapped.
        progress().AddQuestToCompList(0, Quest("Q3"), -1, -1);
        tile->shardText.Reset(
            ScreenLayout::Label(ScreenLayout::Box("Shards", tile->transform(), {0, 0}, {200, 40}), ""));
        tile->shardBarFill.Reset(ScreenLayout::Box("Fill", tile->transform(), {0, 0}, {200, 20}));
        tile->storeButton.Reset(ScreenLayout::Box("Store", tile->transform(), {0, 0}, {80, 40}));
    }
    void TearDown() override {
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        RaceSelectTile::TearDown();
    }
};

TEST_F(RaceRequirementTile, WithoutTheRacerTheTileShowsTheShardProgressAndCannotBeTapped) {
    // 30 shards of the 120 needed give the text "30 / 120" and a bar scaled to 30 / 120 = 0.25 of
    // its width.
    SetBalances({{"S", 30}});
    tile->Populate(Quest("Q3"), false);
    EXPECT_EQ(tile->shardText->text(), "30 / 120");
    EXPECT_FLOAT_EQ(tile->shardBarFill->transform()->localScale().x, 0.25f);
    EXPECT_TRUE(tile->storeButton->activeSelf());
    EXPECT_FALSE(tile->questButton->IsInteractable());
}

TEST_F(RaceRequirementTile, WithTheRacerOwnedTheTileTapsWithThatRacerAsTheCurrentOne) {
    // Another character comes first, so the required racer is not simply the first one owned when
    // the tap has to pick it.
    Own("A");
    auto racer = Own("G1");
    // Own sets only the IDs, so the group that the requirement is matched against has to be given
    // here.
    racer->SSGroupID = "G";
    tile->Populate(Quest("Q3"), false);
    EXPECT_TRUE(tile->questButton->IsInteractable());
    // A store button that is unset and one that is switched off both count as not offered.
    EXPECT_FALSE(tile->storeButton && tile->storeButton->activeSelf());
    // There is no Settle after the tap: the tap itself has to make the racer current, without
    // waiting for the screen it opens.
    tile->OnClick();
    EXPECT_EQ(resources().GetCurrentCharacter(), racer);
}

TEST_F(RaceSelectTile, ATapOpensThePreRaceScreenOfItsRace) {
    Own("A");
    progress().AddQuestToCompList(0, Quest("Q3"), -1, -1);
    tile->Populate(Quest("Q3"), false);
    tile->OnClick();
    // The tap only queues the screen, which can be found once the stack has settled.
    Settle();
    ASSERT_NE(manager->GetScreen<PreRaceController>(), nullptr);
    EXPECT_EQ(manager->GetScreen<PreRaceController>()->currentPvEQuest, Quest("Q3"));
    // The race the screen starts is the match context's active quest.
    EXPECT_EQ(holder->StateData.CurrentActiveQuest(), Quest("Q3"));
    // Q3 has one opponent, which with the player makes two racers, and it asks no entry cost,
    // hence cost=ok.
    EXPECT_EQ(JourneyWith("prerace quest="),
              std::vector<std::string>{"prerace quest=Q3 mode=pve racers=2 cost=ok"});
}

// A newly reached next race wakes locked, lets its unlock effects go a second later and opens
// half a second after that; the race's featured reward shows as a tile without an amount.
TEST_F(RaceSelectTile, ANewFrontierPlaysItsUnlockAndTheFeaturedRewardShowsAsATile) {
    Complete("Q1", "");
    progress().AddQuestToCompList(0, Quest("Q2"), -1, -1);
    // The amount of 5 must not reach the tile, so the checks below expect a count of 0 and no
    // place for a number.
    Quest("Q2")->fr = "HardCurrency:5";
    tile->unlockParticles.Reset(Engine::GameObject::Create("UnlockParticles", tile->transform()));
    tile->unlockParticles->SetActive(false);
    auto* tween = Engine::GameObject::Create("UnlockTween", tile->transform())->AddComponent<UITweenController>();
    tile->unlockTween.Reset(tween);
    tile->rewardTileParent.Reset(Engine::GameObject::Create("Reward", tile->transform())->transform());
    auto* rewardTemplate = Engine::GameObject::Create("RewardTemplate")->AddComponent<ItemTileScript>();
    tile->rewardPrefab.Reset(rewardTemplate);

    // The order matters: filled while asleep, the tile keeps the unlock pending until SetActive
    // wakes it further down.
    tile->gameObject()->SetActive(false);
    tile->Populate(Quest("Q2"), false);
    ASSERT_EQ(tile->rewardTileParent->childCount(), 1);
    const auto* reward = tile->rewardTileParent->GetChild(0)->gameObject()->GetComponent<ItemTileScript>();
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(reward->rewardEntry, nullptr);
    EXPECT_EQ(reward->itemNumberOrientation, ItemNumberOrientation::None);
    EXPECT_EQ(reward->itemCount, 0);

    ASSERT_TRUE(tile->playUnlock);
    tile->gameObject()->SetActive(true);
    // The steps add up to 0.9, 1.1 and 1.6 seconds after the wake-up. The effects are due at 1.0
    // and the opening at 1.5, so each check stands 0.1 seconds clear of its moment.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(tile->lockedOverlay->activeSelf());
    EXPECT_FALSE(tile->unlockParticles->activeSelf());
    EXPECT_EQ(tween->timesPlayed, 0);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(tile->unlockParticles->activeSelf());
    EXPECT_EQ(tween->timesPlayed, 1);
    // The effects are already playing, but the lock stays on for another half second.
    EXPECT_TRUE(tile->lockedOverlay->activeSelf());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(tile->lockedOverlay->activeSelf());
    EXPECT_TRUE(tile->nextRaceObjs.front()->activeSelf());
}

// The tile the league screen makes: every part of it there, and made asleep so that a newly
// reached next race, once the screen wakes it, runs its unlock (burst, swell and sound) and opens.
TEST_F(RaceSelectTile, TheLeagueScreensTilePlaysTheUnlockOfANewlyReachedRaceWhenItWakes) {
    // Progress is set before the tile is made, because the hook fills the tile as it makes it.
    Complete("Q1", "");
    progress().AddQuestToCompList(0, Quest("Q2"), -1, -1);
    Quest("Q2")->fr = "HardCurrency:5";
    Engine::GameObject* slot = ScreenLayout::Box("Slot", root->transform(), {0, 0}, {300, 160});
    // The hook that makes the tile is set by this call, so it has to come before the first use of
    // defaultRaceTile.
    CampaignFeatureHooks::EnsureInstalled();
    ASSERT_TRUE(CampaignFeatureHooks::defaultRaceTile);
    Engine::GameObject* made = CampaignFeatureHooks::defaultRaceTile(slot->transform(), Quest("Q2"), false);
    ASSERT_NE(made, nullptr);
    auto* built = made->GetComponent<ZUUIRaceSelectTile>();
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(made->activeSelf()) << "filled while asleep";
    EXPECT_EQ(built->difficultyStars.size(), 5u);
    EXPECT_EQ(built->secondaryDifficultyStars.size(), 5u);
    EXPECT_EQ(built->progressFlags.size(), 3u);
    // Checked here because the first of these objects is read further down without another test.
    EXPECT_FALSE(built->nextRaceObjs.empty());
    // Gathered under their common base so that one loop can check them all; a failure gives the
    // index in this list.
    const std::vector<const Engine::Object*> parts = {built->raceImage.Get(),
                                                      built->lockedOverlay.Get(),
                                                      built->lockedOverlayLockImage.Get(),
                                                      built->requirementOverlay.Get(),
                                                      built->requirementOverlayTint.Get(),
                                                      built->requirementOverlayLockImage.Get(),
                                                      built->requiredKartImage.Get(),
                                                      built->requiredKartName.Get(),
                                                      built->shardText.Get(),
                                                      built->shardBarFill.Get(),
                                                      built->shardBar.Get(),
                                                      built->storeButton.Get(),
                                                      built->bottomHolder.Get(),
                                                      built->difficultyStarsHolder.Get(),
                                                      built->secondaryDifficultyStarsHolder.Get(),
                                                      built->rewardTileParent.Get(),
                                                      built->unlockParticles.Get(),
                                                      built->unlockTween.Get()};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_NE(parts[i], nullptr) << "part " << i;
    }
    // This one stops the test when it fails, as the clip's name is read below.
    ASSERT_NE(built->unlockSound, nullptr);
    EXPECT_EQ(built->rewardTileParent->childCount(), 1) << "the featured reward";
    EXPECT_TRUE(built->playUnlock);

    // The list of heard clips is shared, so it is emptied just before the wake-up and what it
    // holds afterwards comes from the unlock.
    OrvCore::OrvSoundPlayer::ResetCounts();
    made->SetActive(true); // as the league screen does
    world.StepSeconds(0.9f);
    EXPECT_TRUE(built->lockedOverlay->activeSelf());
    // The wake-up covers the tile again: the mark of the next race is hidden while the lock is
    // shown and returns only with the opening.
    EXPECT_FALSE(built->nextRaceObjs.front()->activeSelf());
    world.StepSeconds(0.2f);
    auto* burst = built->unlockParticles->GetComponent<Engine::ParticleEffect>();
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(built->unlockParticles->activeSelf());
    // Exactly one burst: an effect that is merely switched on, or one played twice, would fail.
    EXPECT_EQ(burst->playCount(), 1);
    EXPECT_EQ(built->unlockTween->timesPlayed, 1);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    EXPECT_NE(std::find(heard.begin(), heard.end(), built->unlockSound->name), heard.end());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(built->lockedOverlay->activeSelf());
    EXPECT_TRUE(built->difficultyStarsHolder->activeSelf());
    EXPECT_TRUE(built->bottomHolder->activeSelf());
    EXPECT_TRUE(built->nextRaceObjs.front()->activeSelf());
}

// A tile that is already awake when its race becomes the next one (filled again in place, as the
// home's tile is) plays the unlock there and then: its wake-up is long past, and the device key
// written by the fill would keep the unlock from ever playing later.
TEST_F(RaceSelectTile, AnAwakeTileWhoseRaceBecomesTheNextOnePlaysItsUnlockAtOnce) {
    Engine::GameObject* slot = ScreenLayout::Box("Slot", root->transform(), {0, 0}, {300, 160});
    CampaignFeatureHooks::EnsureInstalled();
    ASSERT_TRUE(CampaignFeatureHooks::defaultRaceTile);
    // Q1 is not completed yet, so this fill finds Q2 locked and leaves no unlock waiting.
    Engine::GameObject* made = CampaignFeatureHooks::defaultRaceTile(slot->transform(), Quest("Q2"), false);
    ASSERT_NE(made, nullptr);
    auto* built = made->GetComponent<ZUUIRaceSelectTile>();
    made->SetActive(true);
    // Two seconds are longer than the whole unlock of 1.5, so nothing from the wake-up can be
    // mistaken for the effects checked later.
    world.StepSeconds(2.0f);
    EXPECT_TRUE(built->lockedOverlay->activeSelf()) << "Q1 is still to race";

    Complete("Q1", "");
    progress().AddQuestToCompList(0, Quest("Q2"), -1, -1);
    OrvCore::OrvSoundPlayer::ResetCounts();
    // This fill, not a SetActive, starts the unlock, so the same 0.9, 1.1 and 1.6 second marks are
    // counted from here.
    built->Populate(Quest("Q2"), false);
    EXPECT_EQ(Engine::SettingsStore::GetString(ZUUIRaceSelectTile::kFurthestQuestKey), "Q2");
    // Already used up: left set, it would play the unlock a second time at the next wake-up.
    EXPECT_FALSE(built->playUnlock);
    world.StepSeconds(0.9f);
    EXPECT_TRUE(built->lockedOverlay->activeSelf());
    EXPECT_FALSE(built->nextRaceObjs.front()->activeSelf());
    world.StepSeconds(0.2f);
    EXPECT_EQ(built->unlockParticles->GetComponent<Engine::ParticleEffect>()->playCount(), 1);
    EXPECT_EQ(built->unlockTween->timesPlayed, 1);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    EXPECT_NE(std::find(heard.begin(), heard.end(), built->unlockSound->name), heard.end());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(built->lockedOverlay->activeSelf());
    EXPECT_TRUE(built->nextRaceObjs.front()->activeSelf());
}

// The tile's loot button shows the race's loot at its difficulty, also for a race the player may
// simulate (the simulation opens from the where-to-get links). A tap on the tile clicks.
TEST_F(RaceSelectTile, TheLootButtonShowsTheLootEvenOfARaceThatCanBeSimulated) {
    // Registered before the first tap so that the stack has a template to build the loot screen
    // from.
    LootInfoController::RegisterTemplate();
    const auto opened = [this] {
        tile->OnClickLoot();
        Settle();
        auto* loot = manager->GetScreen<LootInfoController>();
        // If no loot screen opened, a mode other than LOOT is returned, so the comparison fails
        // without reading a null pointer.
        const LootInfoMode mode = loot ? loot->Mode : LootInfoMode::SIM_NOT_AVAILABLE;
        if (loot) {
            // The screen is popped again so that the second call cannot find the one left by the
            // first.
            manager->QueuePop();
            Settle();
        }
        return mode;
    };
    progress().AddQuestToCompList(0, Quest("Q1"), -1, -1);
    tile->Populate(Quest("Q1"), false);
    // This and its counterpart below make sure that the two taps really differ in whether the race
    // can be simulated.
    ASSERT_FALSE(progress().CanSim(Quest("Q1"), Quest("Q1")->Difficulty()));
    EXPECT_EQ(opened(), LootInfoMode::LOOT);

    // Adding Q1 again with 3 and marking it completed is what turns CanSim from false to true.
    progress().AddQuestToCompList(0, Quest("Q1"), 3, -1);
    auto* entry = progress().GetQuestDictObject(0, Quest("Q1"));
    ASSERT_NE(entry, nullptr);
    (*entry)["completed"] = true;
    ASSERT_TRUE(progress().CanSim(Quest("Q1"), Quest("Q1")->Difficulty()));
    EXPECT_EQ(opened(), LootInfoMode::LOOT);

    // Forgets the sounds of the loot screens, so the list must hold exactly one click after the
    // tap.
    OrvCore::OrvSoundPlayer::ResetCounts();
    tile->OnClick();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
}

// The tile shows its track: the thumbnail loads into the race picture and the track's difficulty
// lights that many stars on both layouts.
TEST_F(RaceSelectTile, TheTilesPictureAndStarsComeFromItsTrack) {
    BattleBackgroundDataManager& tracks = BattleBackgroundDataManager::Instance();
    // Puts the quest's track back and unloads the track table when the test ends, also when an
    // ASSERT returns early. The members are set in the order they are declared, so quest is
    // already valid when its old track is copied.
    struct Restore {
        BattleBackgroundDataManager& tracks;
        QuestData* quest;
        std::string track = quest->trk;
        ~Restore() {
            quest->trk = track;
            tracks.Unload();
        }
    } restore{tracks, Quest("Q1")};
    tracks.Load(std::optional<std::string>(
        R"([{"id": "T1", "prfbs": ["track_t1"], "img": "UI/Tracks/T1", "diff": 2}])"));
    Quest("Q1")->trk = "T1";
    // The full template is needed here, as the bare tile has neither a race picture nor stars.
    ZUUIRaceSelectTile* built =
        RaceScreenLayouts::BuildRaceSelectTile("Tile", root->transform(), {0, 0}, {300, 160}, true);
    built->Populate(Quest("Q1"), false);
    // Only the start of the load for this very image is checked; no frame is stepped, so the
    // picture need not have arrived.
    EXPECT_TRUE(
        OrvCore::OrvResourceManager::Instance()->IsODLLoading("UI/Tracks/T1", built->raceImage.Get()));
    // The track's difficulty of 2 lights the stars at index 0 and 1 and leaves 2 to 4 dark, the
    // same in both rows.
    for (const auto* stars : {&built->difficultyStars, &built->secondaryDifficultyStars}) {
        ASSERT_EQ(stars->size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ((*stars)[i]->activeSelf(), i < 2) << i;
        }
    }
}
