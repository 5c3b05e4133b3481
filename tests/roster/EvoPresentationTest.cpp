// The evolution presentation over the superstar hub: the hub starts it for a pending promotion,
// once per stored before-state, and its finish lifts the pause of the activate and promote
// notices; a change that leaves nothing to present lifts the pause on the hub's refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "battle/abilities/AbilityDataManager.h"
#include "characters/CharacterItem.h"
#include "content/audio/OrvMusicController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/UnlockFeatureTileController.h"
#include "social/GameNoticeManager.h"
#include "support/FakeAnalyticsHost.h"
#include "tutorial/TutorialController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace RosterTest {
namespace {

class EvoPresentation : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
        evo = Engine::GameObject::Create("Evo", root->transform())->AddComponent<EvoSequenceController>();
        Frames(1);
    }
    bool Paused() const { return notices->isPauseActivatePromoteNotices; }
    // Plays the presentation to its prompt, taps it and lets the finish run.
    void RunOut() {
        world.StepSeconds(EvoSequenceController::kPresentationSeconds);
        evo->OnClickAdvance();
        world.StepSeconds(3.0f);
    }

    GameNoticeManager* notices = nullptr;
    EvoSequenceController* evo = nullptr;
};

TEST_F(EvoPresentation, AFinishRunsTheCallbackAndLiftsTheNoticePause) {
    notices->isPauseActivatePromoteNotices = true;
    int finished = 0;
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote, [&] { ++finished; }));
    EXPECT_TRUE(evo->IsEvoActive());
    EXPECT_FALSE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote)) << "one at a time";
    EXPECT_FALSE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::LevelUp));
    EXPECT_TRUE(Paused());
    RunOut();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(evo->IsEvoActive());
    EXPECT_EQ(evo->CurrentEvoMode(), EvoSequenceMode::None);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(JourneyWith("presentation"),
              (std::vector<std::string>{"presentation start promote", "presentation star sound", "presentation wait tap",
                                        "presentation end promote"}));

    // An activation presentation leaves the activation queue; an early tap ends it once.
    evo->QueueActivatePresentation("SSGroup_3");
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Activate, [&] { ++finished; }));
    EXPECT_TRUE(evo->NewActivates().empty());
    evo->OnClickAdvance();
    evo->OnClickAdvance();
    RunOut();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(JourneyWith("presentation").size(), 6u); // an early tap: no star sound, no wait line
}

TEST_F(EvoPresentation, TheHubPresentsAPendingPromotionOnceAndItsFinishResumesTheNotices) {
    evo->QueuePromotePresentation(*one);
    notices->isPauseActivatePromoteNotices = true;
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    EXPECT_TRUE(evo->IsEvoActive());
    EXPECT_EQ(JourneyWith("presentation"), (std::vector<std::string>{"presentation start promote"}));
    RunOut();
    EXPECT_FALSE(Paused());

    // Later refreshes of the same before-state present nothing more.
    notices->isPauseActivatePromoteNotices = true;
    EXPECT_TRUE(hub->RefreshStats());
    EXPECT_FALSE(evo->IsEvoActive());
    EXPECT_FALSE(Paused()) << "nothing to present: the refresh lifts the pause";
    EXPECT_EQ(JourneyWith("presentation").size(), 4u);

    // A new promotion of the group is presented again.
    evo->QueuePromotePresentation(*one);
    EXPECT_TRUE(hub->RefreshStats());
    EXPECT_TRUE(evo->IsEvoActive());
    RunOut();
    EXPECT_EQ(JourneyWith("presentation").size(), 8u);
}

TEST_F(EvoPresentation, AFlowWithNothingPendingLiftsThePauseWhenTheHubShows) {
    evo->QueueActivatePresentation("SSGroup_1"); // an activation is no pending presentation
    notices->isPauseActivatePromoteNotices = true;
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    EXPECT_FALSE(evo->IsEvoActive());
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(JourneyWith("presentation").empty());
}

// The before-state is written from the record the reply replaced, with every member it was read
// with, so gear, trainers and skin come back with it and the count-up starts from its full power.
TEST_F(EvoPresentation, TheStoredBeforeStateKeepsGearTrainersAndSkin) {
    Engine::Json::Object record;
    record["ID"] = "Character_1";
    record["UniqueID"] = "u-1";
    record["Level"] = 7;
    record["Talent"] = 512;
    record["Gear"] = Engine::Json::Array{"Gear_1"};
    record["Trainers"] = Engine::Json::Array{"Trainer_1"};
    record["Skin"] = "Skin_1";
    auto before = CharacterItem::Create();
    before->Populate(record, false, false);
    evo->QueuePromotePresentation(*before);

    std::shared_ptr<CharacterItem> read;
    ASSERT_TRUE(evo->TryGetPrevWrestler(before->SSGroupID, read));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Talent, before->GetPower()) << "the power it was read with, not the record's figure";
    EXPECT_EQ(read->Level, 7);
    Engine::Json::Object written;
    read->SaveToDict(written);
    for (const char* member : {"Gear", "Trainers", "Skin"}) {
        ASSERT_TRUE(written.contains(member)) << member;
        EXPECT_EQ(written.at(member), record.at(member)) << member;
    }
}

// The presentation's course with the default timings: the shard flight, fifteen bursts 0.112857 s
// apart whose energy reaches the stars about 2.7 s after the first burst, the new stars, then the
// continue prompt; input is held until the prompt shows.
// The game's music goes down to the presentation's volume while it plays and back to where it was
// after the tap; an activation after the first run sends its marketing trigger at the tap.
TEST_F(EvoPresentation, TheMusicDipsWhileItPlaysAndAnActivationSendsItsTrigger) {
    Engine::GameObject* musicObject = Engine::GameObject::Create("Music", root->transform());
    auto* source = musicObject->AddComponent<Engine::AudioSource>();
    source->volume = 0.8f;
    musicObject->AddComponent<OrvCore::ZUMusicController>();
    Frames(1);
    TutorialController::sFTUEComplete = true;
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
    Frames(1);

    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote));
    world.StepSeconds(EvoSequenceController::kPresentationSeconds);
    EXPECT_LE(source->volume, evo->TargetVolume + 0.001f);
    evo->OnClickAdvance();
    world.StepSeconds(3.0f);
    EXPECT_NEAR(source->volume, 0.8f, 0.001f);
    EXPECT_EQ(JourneyWith("presentation music"), (std::vector<std::string>{"presentation music down 0.8 to 0.3",
                                                                          "presentation music up to 0.8"}));
    EXPECT_TRUE(JourneyWith("presentation marketing").empty()) << "a promotion sends none";

    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Activate));
    world.StepSeconds(EvoSequenceController::kPresentationSeconds);
    evo->OnClickAdvance();
    world.StepSeconds(3.0f);
    EXPECT_EQ(JourneyWith("presentation marketing"),
              (std::vector<std::string>{"presentation marketing trigger.interstitial_recruit"}));
    TutorialController::sFTUEComplete.reset();
}

// The first energy to land starts every star's glow, each after its own wait of up to 0.2 s,
// so the stars light one after another rather than all on one frame.
TEST_F(EvoPresentation, EachStarGlowsAfterItsOwnShortWait) {
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote));
    ASSERT_TRUE(world.StepUntil([&] { return evo->EnergyShotCount() > 0; }, 2000));
    ASSERT_EQ(evo->EnergyShotCount(), 1);
    const std::vector<float> delays = evo->GlowDelays();
    ASSERT_FALSE(delays.empty());
    for (float delay : delays) {
        EXPECT_GE(delay, 0.0f);
        EXPECT_LE(delay, 0.2f);
    }
    if (delays.size() > 1) {
        EXPECT_NE(delays.front(), delays.back()) << "each star draws its own wait";
    }
    EXPECT_LT(evo->GlowsStarted(), int(delays.size())) << "no glow starts on the frame the energy lands";
    world.StepSeconds(0.25f);
    EXPECT_EQ(evo->GlowsStarted(), int(delays.size()));
    EXPECT_EQ(evo->GlowDelays(), delays) << "later energies start no glow";
}

// The hub's quick show can end while a newer presentation runs: that presentation stays active and
// its tap still ends it; on an idle controller the clean-up drops the flag.
TEST_F(EvoPresentation, AQuickShowEndingMidPresentationLeavesItRunning) {
    int finished = 0;
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote, [&] { ++finished; }));
    world.StepSeconds(1.0f);
    evo->CleanupAfterSequence();
    EXPECT_TRUE(evo->IsEvoActive());
    RunOut();
    EXPECT_EQ(finished, 1) << "the tap ended the presentation";
    EXPECT_FALSE(evo->IsEvoActive());
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(EvoPresentation, TheSequenceRunsItsStepsOnTheDefaultTimingsAndHoldsInputUntilThePrompt) {
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote));
    EXPECT_NEAR(evo->BurstInterval, 0.112857f, 1e-5f);
    EXPECT_EQ(evo->TokenCount(), EvoSequenceController::kTokenCount);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(InputLock::IsLocked());
    EXPECT_EQ(evo->FlyingCount(), 1) << "the shard token is in flight";
    world.StepSeconds(4.0f);
    EXPECT_EQ(evo->FlyingCount(), 0);
    EXPECT_LT(evo->EnergyShotCount(), EvoSequenceController::kTokenCount) << "at 5 s the last energy is on its way";
    EXPECT_FALSE(evo->IsTapToContinueShown());
    world.StepSeconds(0.7f);
    EXPECT_EQ(evo->EnergyShotCount(), EvoSequenceController::kTokenCount);
    world.StepSeconds(2.0f);
    EXPECT_TRUE(evo->IsTapToContinueShown());
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_EQ(evo->Stars(), (std::vector<bool>{true, true})) << "the new rarity's stars are in";
    EXPECT_TRUE(evo->IsWaitingForAdvance());

    evo->OnClickAdvance();
    EXPECT_TRUE(evo->IsFinishingEvoSequence());
    evo->OnClickAdvance(); // a tap while finishing only clears the flags
    world.StepSeconds(2.0f);
    EXPECT_FALSE(evo->IsFinishingEvoSequence());
    EXPECT_EQ(evo->CurrentEvoMode(), EvoSequenceMode::None);
    EXPECT_EQ(JourneyWith("presentation"),
              (std::vector<std::string>{"presentation start promote", "presentation star sound", "presentation wait tap",
                                        "presentation end promote"}));
}

// A feature tile: its icon only with a sprite, its count badge only above one, and a tap that runs
// the action it was given (none: nothing).
TEST_F(EvoPresentation, AFeatureTileShowsItsIconAndCountAndRunsItsAction) {
    UnlockFeatureTileController::RegisterTemplate();
    Engine::GameObject* made = Engine::Instantiate(
        Engine::Resources::Load(UnlockFeatureTileController::kTemplatePath), root->transform());
    made->SetActive(true);
    auto* tile = made->GetComponent<UnlockFeatureTileController>();
    ASSERT_NE(tile, nullptr);
    const auto sprite = Engine::Sprite::Create("Feature", {4, 4});
    int taps = 0;
    const struct {
        std::shared_ptr<Engine::Sprite> sprite;
        int count;
        bool action, iconShown, badgeShown;
    } cases[] = {
        {sprite, 1, false, true, false},
        {sprite, 2, true, true, true},
        {nullptr, 3, true, false, true},
        {nullptr, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const int before = taps;
        tile->Populate(c.sprite, c.count, c.action ? std::function<void()>([&taps] { ++taps; }) : nullptr);
        EXPECT_EQ(tile->Icon->gameObject()->activeSelf(), c.iconShown);
        EXPECT_EQ(tile->Icon->sprite(), c.sprite);
        EXPECT_EQ(tile->goStack->activeSelf(), c.badgeShown);
        EXPECT_EQ(tile->Stack->text(), std::to_string(c.count));
        made->GetComponent<Engine::Button>()->onClick.Invoke();
        EXPECT_EQ(taps, before + (c.action ? 1 : 0));
    }
    Engine::Object::DestroyImmediate(made);
}

// The features the next rarity unlocks come as tiles, one per icon with its count, each popping in
// with its sound; once the last new star is in, the rising star pitches start over.
TEST_F(EvoPresentation, TheUnlockedFeaturesPopInAsTilesAndTheStarsResetThePitches) {
    Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10"}, {"ID": "Slam", "b0": "10"},
        {"ID": "Spin", "b0": "10"}])");
    // Rarity 2 brings a higher level cap and two new moves.
    Reload(CharacterDataManager::Instance(), R"([
        {"ID": "Character_1", "a0": "1", "e5": "3", "c0": "Kick", "e8": "SSGroup_1"},
        {"ID": "Character_1b", "a0": "2", "e5": "3", "c0": "Kick", "c1": "Slam", "c2": "Spin", "e8": "SSGroup_1"},
        {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])");
    struct Guard {
        ~Guard() { AbilityDataManager::Instance().Unload(); }
    } guard;
    player->SaveData.ResourceData.Characters.clear();
    auto promoted = Own("Character_1b");
    if (!OrvCore::OrvSoundPlayer::HasInstance()) {
        Engine::GameObject::Create("SoundPlayer", root->transform())
            ->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
        Frames(1);
    }
    ASSERT_TRUE(OrvCore::OrvSoundPlayer::HasInstance());
    auto& pitches = OrvCore::OrvSoundPlayer::GetInstance()->SFXPitchGroupList;
    const auto keptPitches = pitches;
    struct PitchGuard {
        std::vector<OrvCore::SFXPitchGroup>& list;
        std::vector<OrvCore::SFXPitchGroup> kept;
        ~PitchGuard() { list = kept; }
    } pitchGuard{pitches, keptPitches};
    pitches.assign(1, OrvCore::SFXPitchGroup{});
    OrvCore::OrvSoundPlayer::GetSFXPitch(0);
    OrvCore::OrvSoundPlayer::GetSFXPitch(0);

    ASSERT_TRUE(evo->StartEvoEnhanceSequence(promoted, EvoSequenceMode::Promote));
    world.StepSeconds(EvoSequenceController::kPresentationSeconds);
    ASSERT_TRUE(evo->IsTapToContinueShown());
    EXPECT_FLOAT_EQ(OrvCore::OrvSoundPlayer::GetSFXPitch(0), 1.0f) << "the pitches start over";

    const auto& features = evo->FeatureTiles();
    const auto& tiles = evo->FeatureTileObjects();
    ASSERT_EQ(tiles.size(), features.size());
    int entries = 0;
    bool grouped = false;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        entries += features[i].count;
        grouped = grouped || features[i].count > 1;
        ASSERT_TRUE(tiles[i]);
        auto* tile = tiles[i]->GetComponent<UnlockFeatureTileController>();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tiles[i]->transform()->parent(), evo->SlotParent->transform());
        EXPECT_EQ(tile->Stack->text(), std::to_string(features[i].count));
        EXPECT_EQ(tile->goStack->activeSelf(), features[i].count > 1);
        EXPECT_EQ(tile->Icon->sprite(), features[i].icon);
        EXPECT_EQ(tile->showEvoTween->timesPlayed, 1) << "each tile pops in once";
        auto* sound = tile->showEvoTween->GetComponent<Engine::AudioSource>();
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(sound->clip, nullptr);
        EXPECT_EQ(sound->clip->name, UnlockFeatureTileController::kShowSound);
        EXPECT_EQ(sound->playCount(), 1) << "with its sound";
    }
    EXPECT_EQ(entries, 3) << "the level cap and the two new moves";
    EXPECT_TRUE(grouped) << "the two new moves share their icon and one tile";
    RunOut();
    EXPECT_TRUE(evo->FeatureTileObjects().empty());
}

TEST_F(EvoPresentation, TheFeatureCellsAreSquareAndNoLargerThanTheMaximum) {
    const struct {
        int icons, side;
    } cases[] = {{1, 120}, {4, 120}, {5, 116}, {6, 96}, {0, 120}};
    for (const auto& c : cases) {
        EXPECT_EQ(EvoSequenceController::FeatureCellSide(c.icons, 120), c.side) << c.icons;
    }
}

// The developer switch plays the presentation for the hub's racer in its mode; a promotion needs a
// racer above rarity 1, and without a hub racer nothing plays.
TEST_F(EvoPresentation, TheDeveloperSwitchPlaysForTheHubsRacerWhenItsModeAllows) {
    evo->TriggerPromoteSequence = true;
    Frames(3);
    EXPECT_FALSE(evo->TriggerPromoteSequence);
    EXPECT_FALSE(evo->IsEvoActive()) << "no hub, no racer";

    const struct {
        bool rarityTwo;
        EvoSequenceMode mode;
        bool plays;
    } cases[] = {{false, EvoSequenceMode::Promote, false},
                 {false, EvoSequenceMode::Activate, true},
                 {true, EvoSequenceMode::Promote, true}};
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    for (const auto& c : cases) {
        hub->currentCharacter = c.rarityTwo ? three : one;
        evo->DebugMode = c.mode;
        evo->TriggerPromoteSequence = true;
        Frames(3);
        EXPECT_EQ(evo->IsEvoActive(), c.plays) << int(c.mode) << " " << c.rarityTwo;
        EXPECT_EQ(evo->CurrentEvoMode(), c.plays ? c.mode : EvoSequenceMode::None);
        RunOut();
    }
}

} // namespace
} // namespace RosterTest

namespace RosterTest {
namespace {

// The presentation ends only on the player's tap on its prompt: it waits however long nobody
// taps, the prompt's button ends it, and the template's tokens and stars go with it.
class EvoSequenceWaitsForTap : public EvoPresentation {};

TEST_F(EvoSequenceWaitsForTap, ThePromptWaitsUntilItIsTapped) {
    int finished = 0;
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote, [&] { ++finished; }));
    ASSERT_TRUE(evo->canvasRoot);
    EXPECT_EQ(evo->TokenObjects().size(), std::size_t(EvoSequenceController::kTokenCount));
    std::size_t shown = 0;
    for (const auto& token : evo->TokenObjects()) {
        shown += token && token->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1u) << "only the shard token shows before the flight";
    world.StepSeconds(EvoSequenceController::kPresentationSeconds);
    EXPECT_TRUE(evo->canvasRoot->activeInHierarchy());
    EXPECT_EQ(evo->StarObjects().size(), 2u) << "the new rarity's stars";
    EXPECT_EQ(JourneyWith("presentation"),
              (std::vector<std::string>{"presentation start promote", "presentation star sound", "presentation wait tap"}));

    // Nobody taps: it still waits, input free for the tap.
    world.StepSeconds(30.0f);
    EXPECT_TRUE(evo->IsWaitingForAdvance());
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(InputLock::IsLocked());
    ASSERT_TRUE(evo->tapToContinue && evo->tapToContinue->activeInHierarchy());

    ASSERT_TRUE(Engine::Testing::Tap(evo->tapToContinue.Get()));
    world.StepSeconds(3.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(evo->canvasRoot->activeSelf()) << "the canvas goes off with the finish";
    EXPECT_TRUE(evo->StarObjects().empty());
    EXPECT_TRUE(evo->TokenObjects().empty());
    EXPECT_EQ(JourneyWith("presentation"), (std::vector<std::string>{"presentation start promote",
                                                                    "presentation star sound",
                                                                    "presentation wait tap",
                                                                    "presentation end promote"}));
}

// The energy of each token flies to its star when the grid has one star per token, else to the
// grid itself.
TEST_F(EvoSequenceWaitsForTap, EnergyFliesToTheGrid) {
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote));
    world.StepSeconds(2.0f);
    EXPECT_EQ(evo->GetStarTargetForEnergy(0), evo->RarityStarRoot.Get()) << "two stars for fifteen tokens";
    RunOut();
}

// While it plays, the scene's other canvases fade out (a popup's stays) and come back after the
// tap; the energy and its hits wear the racer's class colour.
TEST_F(EvoPresentation, TheOtherCanvasesFadeWhileItPlaysAndTheEffectsWearTheClassColour) {
    Engine::GameObject* menu = Engine::GameObject::Create("MenuCanvas", root->transform());
    menu->AddComponent<Engine::Canvas>();
    Engine::GameObject* popup = Engine::GameObject::Create("Popup", root->transform());
    popup->AddComponent<OrvCore::SimplePopupController>();
    Engine::GameObject* popupCanvas = Engine::GameObject::Create("PopupCanvas", popup->transform());
    popupCanvas->AddComponent<Engine::Canvas>();
    // The hub's racer has no class in these tables: its colour is transparent black, unlike the
    // effects' own white.
    const Engine::Color classColour = SharedSpritesHolder::ClassColorFor(three->GetClassName());

    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote));
    EXPECT_EQ(evo->ClassColor(), classColour);
    world.StepSeconds(2.5f);
    auto* fader = menu->GetComponent<CanvasFader>();
    ASSERT_NE(fader, nullptr);
    ASSERT_TRUE(fader->TargetCanvasGroup);
    EXPECT_LT(fader->TargetCanvasGroup->alpha(), 0.05f);
    EXPECT_EQ(popupCanvas->GetComponent<CanvasFader>(), nullptr) << "a popup stays over it";
    EXPECT_EQ(evo->canvasRoot->GetComponent<CanvasFader>(), nullptr) << "nor does it fade itself";

    world.StepSeconds(2.5f);
    int tinted = 0;
    for (Engine::Image* image : evo->FlyingTokenParent->GetComponentsInChildren<Engine::Image>(true)) {
        const std::string& name = image->gameObject()->name;
        if (name == "TokenEnergyFX" || name == "EnergyHitFX") {
            const Engine::Color c = image->color();
            EXPECT_EQ(Engine::Color(c.r, c.g, c.b), Engine::Color(classColour.r, classColour.g, classColour.b)) << name;
            ++tinted;
        }
    }
    EXPECT_GT(tinted, 0) << "energy in flight or a hit at 5 s";

    RunOut();
    world.StepSeconds(1.0f);
    EXPECT_EQ(menu->GetComponent<CanvasFader>(), nullptr) << "back, and the fader gone";
    const auto* group = menu->GetComponent<Engine::CanvasGroup>();
    EXPECT_TRUE(!group || group->alpha() > 0.99f);
    EXPECT_TRUE(evo->CanvasFaders.empty());
}

// A presentation torn down while the canvases are out brings them back at once.
TEST_F(EvoPresentation, APresentationGoneMidwayBringsTheFadedCanvasesBack) {
    Engine::GameObject* menu = Engine::GameObject::Create("MenuCanvas", root->transform());
    menu->AddComponent<Engine::Canvas>();
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote));
    world.StepSeconds(2.5f);
    ASSERT_NE(menu->GetComponent<CanvasFader>(), nullptr);
    Engine::Object::Destroy(evo->gameObject());
    evo = nullptr;
    world.Step();
    EXPECT_EQ(menu->GetComponent<CanvasFader>(), nullptr);
    const auto* group = menu->GetComponent<Engine::CanvasGroup>();
    EXPECT_TRUE(!group || group->alpha() > 0.99f);
}

} // namespace
} // namespace RosterTest
