// The kart's sounds: the mode each kart plays in, the opponents' pool of sources, the player's
// kart heard through the shared sound player with the listener moved onto it, and the scene's
// clips standing in for a model's missing ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

namespace {

using Engine::GameObject;
using ZUProto::RacingGameVehicle;
using ZUProto::RacingGameVehicleSound;
using Mode = RacingGameVehicleSound::SoundMode;

// Drives the kart sound component through its public calls and checks what would be heard, on an
// opponent's own sources or in the names and counts of the shared player. The fixture makes a
// settings object with fallback clips, and Kart() assembles a kart and runs Init on it. The shared
// player's counts are static, so they are cleared before and after each test. Clips end and
// sources come back only when a test moves time or steps the world.
struct KartSound : ::testing::Test {
    Engine::Testing::World world;
    ZUProto::RacingGameSettings* scene = nullptr;

    void SetUp() override {
        OrvCore::OrvSoundPlayer::ResetCounts();
        scene = GameObject::Create("Settings")->AddComponent<ZUProto::RacingGameSettings>();
        scene->EngineRaceLoop = "Scene/Loop";
        scene->EnginePeelOutSound = "Scene/PeelOut";
        scene->EngineBoostSound = "Scene/Boost";
        // Of the scene's clips this is the one registered with a length; its two seconds tell the
        // pool test when overlapping boosts have ended.
        Engine::AudioClip::Register("Scene/Boost", 2.0f);
    }
    void TearDown() override { OrvCore::OrvSoundPlayer::ResetCounts(); }

    // A kart with a model whose references name the given engine loop.
    RacingGameVehicleSound* Kart(bool player, const std::string& ownLoop = {}) {
        GameObject* root = GameObject::Create(player ? "Player" : "Opponent");
        auto* refs = GameObject::Create("Model", root->transform())->AddComponent<ZUProto::RacingGameVehicleReferences>();
        // Set before the sound component exists, so the model's own clip is in place when empty
        // names are filled from the scene.
        refs->EngineRaceLoop = ownLoop;
        auto* sound = root->AddComponent<RacingGameVehicleSound>();
        // The flag has to be set before Init: the mode read afterwards is Player for true and
        // Opponent for false.
        root->AddComponent<RacingGameVehicle>()->IsUserControlled = player;
        sound->Init();
        return sound;
    }
};

TEST_F(KartSound, AnOpponentsPoolGrowsForAFifthOverlappingClipAndTakesAllFiveBack) {
    RacingGameVehicleSound* sound = Kart(false);
    ASSERT_EQ(sound->Mode(), Mode::Opponent);
    EXPECT_EQ(sound->FreeSources().size(), 4u);
    for (int i = 0; i < 5; ++i) {
        // Four free sources take the first four boosts. The fifth finds none left, so a source is
        // added and no playing clip is cut short.
        sound->OnUseTurbo();
    }
    EXPECT_EQ(sound->SourcesInUse().size(), 5u);
    EXPECT_TRUE(sound->FreeSources().empty());
    EXPECT_EQ(sound->gameObject()->GetComponents<Engine::AudioSource>().size(), 5u);
    world.Step();
    EXPECT_EQ(sound->SourcesInUse().size(), 5u) << "the clips still play";
    // 2.5 seconds is past the boost clip's 2, so the frame that follows finds all five finished
    // and returns them.
    world.AdvanceRealtime(2.5);
    world.Step();
    EXPECT_TRUE(sound->SourcesInUse().empty());
    EXPECT_EQ(sound->FreeSources().size(), 5u);
    for (const auto& source : sound->FreeSources()) {
        EXPECT_FALSE(source->enabled());
    }
    // This counts starts, not clips still playing, so it stays at five after the sources have come
    // back.
    EXPECT_EQ(sound->SoundsStarted(), 5);
}

TEST_F(KartSound, TheEngineLoopIsTheModelsOwnElseTheScenes) {
    struct Case {
        const char* ownLoop;
        const char* heard;
    };
    for (const Case& c : {Case{"", "Scene/Loop"}, Case{"Kart/OwnLoop", "Kart/OwnLoop"}}) {
        SCOPED_TRACE(c.heard);
        RacingGameVehicleSound* opponent = Kart(false, c.ownLoop);
        opponent->OnStartRacing();
        ASSERT_NE(opponent->EngineLoopSource(), nullptr);
        EXPECT_EQ(opponent->EngineLoopSource()->clip->name, c.heard);
        EXPECT_TRUE(opponent->EngineLoopSource()->loop);
        EXPECT_EQ(opponent->SoundsStarted(), 2) << "peel-out and loop";

        // The player's loop runs in the shared player, so it is looked up there by clip name and
        // not through a source on the kart.
        RacingGameVehicleSound* player = Kart(true, c.ownLoop);
        player->OnStartRacing();
        EXPECT_TRUE(OrvCore::OrvSoundPlayer::IsLooping(c.heard));
        player->StopEngineLoop();
        EXPECT_FALSE(OrvCore::OrvSoundPlayer::IsLooping(c.heard));
    }
}

TEST_F(KartSound, TheModelsEmptyEngineClipsTakeTheScenes) {
    scene->ShiftUpSound = "Scene/ShiftUp";
    scene->ShiftDownSound = "Scene/ShiftDown";
    scene->ShiftGearSound = "Scene/Gear";
    RacingGameVehicleSound* sound = Kart(false, "Kart/OwnLoop");
    // The scene's names are written into the model's own references, so later readers of those
    // references see the filled-in clips.
    const auto* refs = sound->gameObject()->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>();
    EXPECT_EQ(refs->EngineRaceLoop, "Kart/OwnLoop") << "its own clip stays";
    EXPECT_EQ(refs->EnginePeelOutSound, "Scene/PeelOut");
    EXPECT_EQ(refs->ShiftUpSound, "Scene/ShiftUp");
    EXPECT_EQ(refs->ShiftDownSound, "Scene/ShiftDown");
    EXPECT_EQ(refs->ShiftGearSound, "Scene/Gear");
    EXPECT_EQ(refs->EngineRevDownSound, "") << "the scene has none either";
}

TEST_F(KartSound, AStoppedOpponentLoopGoesBackToThePoolTheNextFrame) {
    RacingGameVehicleSound* sound = Kart(false);
    sound->StartEngineLoop();
    sound->StartEngineLoop();
    EXPECT_EQ(sound->SourcesInUse().size(), 1u) << "a running loop is not started twice";
    // Stopping drops the loop's handle at once, while the source is looked for among the free ones
    // only after a frame has run.
    sound->StopEngineLoop();
    EXPECT_EQ(sound->EngineLoopSource(), nullptr);
    world.Step();
    EXPECT_TRUE(sound->SourcesInUse().empty());
    EXPECT_EQ(sound->FreeSources().size(), 4u);
}

TEST_F(KartSound, ThePlayersKartCarriesTheListenerUntilItIsDestroyed) {
    // Made before the kart, so there is already a listener for the kart to switch off and later
    // give back.
    auto* sceneListener = GameObject::Create("Camera")->AddComponent<Engine::AudioListener>();
    RacingGameVehicleSound* sound = Kart(true);
    EXPECT_EQ(sound->Mode(), Mode::Player);
    EXPECT_FALSE(sceneListener->enabled());
    ASSERT_NE(sound->KartListener(), nullptr);
    EXPECT_TRUE(sound->FreeSources().empty()) << "the player plays through the shared player";
    sound->OnUseTurbo();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Scene/Boost");
    // At most twenty of one clip sound at once through the shared player.
    const auto screech = Engine::AudioClip::Register("Kart/Screech", 1.0f);
    for (int i = 0; i < 25; ++i) {
        sound->PlayClipBasedOnPlayer(screech);
    }
    EXPECT_EQ(OrvCore::OrvSoundPlayer::InstancesOf("Kart/Screech"), RacingGameVehicleSound::kPlayerMaxInstances);
    // The extra one is the boost played above. Of the 25 screeches the five past the limit start
    // nothing and are not counted.
    EXPECT_EQ(sound->SoundsStarted(), 1 + RacingGameVehicleSound::kPlayerMaxInstances);
    Engine::Object::Destroy(sound->gameObject());
    // The frame lets the destruction run before the camera's listener is checked.
    world.Step();
    EXPECT_TRUE(sceneListener->enabled());
}

TEST_F(KartSound, MissingClipsAndASilencedKartPlayNothing) {
    // Cleared before the kart is built, so neither the model nor the scene has a boost clip to
    // offer.
    scene->EngineBoostSound.clear();
    RacingGameVehicleSound* sound = Kart(false);
    sound->OnUseTurbo();
    sound->OnDrift(); // no race: no draw, and the lists are empty
    sound->OnJumpLand();
    EXPECT_EQ(sound->SoundsStarted(), 0);
    EXPECT_TRUE(sound->SourcesInUse().empty());

    GameObject* root = GameObject::Create("Off");
    auto* off = root->AddComponent<RacingGameVehicleSound>();
    // Switched off before Init, so the kart ends in no mode and is given no sources, not even idle
    // ones.
    off->recording = false;
    root->AddComponent<RacingGameVehicle>();
    off->Init();
    EXPECT_EQ(off->Mode(), Mode::None);
    off->OnStartRacing();
    EXPECT_EQ(off->SoundsStarted(), 0);
    EXPECT_EQ(root->GetComponents<Engine::AudioSource>().size(), 0u);
}

} // namespace
