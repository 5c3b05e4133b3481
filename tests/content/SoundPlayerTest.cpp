// The placed sound player: the pool's limits and its least-recently-used reuse and trimming,
// one-shots beside the pool, the random pitch's reset, loops, pitch groups, the package clip
// registries, and the event-driven audio source component.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/OrvPrefabManager.h"
#include "content/audio/OrvAudioSource.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Physics.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Random.h"

using Engine::GameObject;
using OrvCore::OrvSoundPlayer;

namespace {

// The prefix is part of the clip's name, so expectations spell out "SoundTest/A" for Clip("A").
// Asking again for a registered name is expected to give the same clip object; the template test
// relies on that when it compares pointers.
std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float length = 1.0f) {
    return Engine::AudioClip::Register("SoundTest/" + name, length);
}

// One front-end player in a small world. The tests mostly drive it through static functions and
// then look at the player's own lists, so a single player must exist while a test runs.
class SoundPlayer : public ::testing::Test {
protected:
    SoundPlayer() {
        // The counts are static and outlast a test, so they are reset both here and in the
        // destructor.
        OrvSoundPlayer::ResetCounts();
        // The scene is registered by name so that a test can load it again later.
        world.AddScene("FrontEndScene", nullptr);
        host = GameObject::Create("SoundPlayer");
        Engine::DontDestroyOnLoad(host); // the player lives for the whole run
        player = host->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
        // One frame passes before a test plays anything, so the component's first-frame work is
        // done.
        world.Step();
    }
    ~SoundPlayer() override {
        // A forced value that a test did not use up would otherwise be drawn by a later test.
        Engine::Random::ClearForcedValues();
        OrvSoundPlayer::ResetCounts();
    }
    // Starts n pooled sounds of distinct clips that play their own clip.
    void Fill(int n, const std::string& prefix = "Busy") {
        for (int i = 0; i < n; ++i) {
            // Each index makes a new clip name, because one clip does not start twice in a frame.
            // The 10 s length keeps the sounds playing through the checks, and the count of -1
            // lifts the cap so that more than 20 can start. A failed assertion here leaves only
            // this helper, not the calling test.
            ASSERT_NE(OrvSoundPlayer::PlaySound(Clip(prefix + std::to_string(i), 10.0f), false, false, false, 1.0f, -1,
                                                1.0f),
                      nullptr);
        }
    }
    // Counts the pool alone: the default source, the GUI source and the loop sources are not in
    // this list. References whose source is gone are skipped.
    int Playing() const {
        int n = 0;
        for (const auto& s : player->AudioSources) {
            n += s && s->isPlaying() ? 1 : 0;
        }
        return n;
    }

    Engine::Testing::World world;
    GameObject* host = nullptr;
    OrvSoundPlayer* player = nullptr;
};

TEST_F(SoundPlayer, TwentyPooledSoundsOnTheObjectSilenceTheNextButNotAOneShotOrAnUncappedSound) {
    Fill(OrvSoundPlayer::default_maxPlayingCount);
    const auto next = Clip("Next");
    // The cap is reached, not passed, at this point: 20 are playing and 20 are allowed, so the
    // call gives null.
    EXPECT_EQ(OrvSoundPlayer::PlaySound(next, false, false, false, 1.0f, 20, 1.0f), nullptr);
    OrvSoundPlayer::Play(next);
    EXPECT_EQ(Playing(), 20) << "Play keeps the cap of 20 too";

    Engine::AudioSource* flat = OrvSoundPlayer::PlaySound(next, true, false, false, 1.0f, 20, 1.0f);
    ASSERT_NE(flat, nullptr) << "a one-shot sounds on the default source, outside the pool";
    EXPECT_EQ(flat, player->defaultAudioSource.Get());
    EXPECT_FLOAT_EQ(flat->spatialBlend, 0.0f) << "and always flat";
    EXPECT_EQ(flat->lastOneShot(), next);

    EXPECT_NE(OrvSoundPlayer::PlaySound(next, false, false, false, 1.0f, -1, 1.0f), nullptr)
        << "a negative count has no cap";
    // 20 from the fill plus the uncapped one; the one-shot in between added nothing to the pool.
    EXPECT_EQ(Playing(), 21);
}

TEST_F(SoundPlayer, OneClipStartsOnceAFrameAsASourcesClipButEveryOneShotSounds) {
    const auto pop = Clip("Pop");
    // Plays are compared with a count taken here, so the check does not depend on what played
    // earlier.
    const int before = OrvSoundPlayer::playCount();
    OrvSoundPlayer::PlayOneShot(pop);
    OrvSoundPlayer::PlayOneShot(pop);
    EXPECT_EQ(OrvSoundPlayer::playCount(), before + 2) << "voices do not make a source play";
    EXPECT_EQ(OrvSoundPlayer::InstancesOf(pop->name), 0);

    // No time passes between these two calls, so the second falls inside the 0.01 s window.
    OrvSoundPlayer::Play(pop);
    OrvSoundPlayer::Play(pop);
    EXPECT_EQ(OrvSoundPlayer::InstancesOf(pop->name), 1) << "the second start is within 0.01 s";
    world.Step();
    OrvSoundPlayer::Play(pop);
    EXPECT_EQ(OrvSoundPlayer::InstancesOf(pop->name), 2) << "a frame later it starts again";

    // Stops both sources that hold the clip, taking the instances from 2 to 0.
    OrvSoundPlayer::StopSound(pop);
    EXPECT_EQ(OrvSoundPlayer::InstancesOf(pop->name), 0);
}

TEST_F(SoundPlayer, AFreeSourceIsReusedLeastRecentlyUsedFirstAndStartsClean) {
    for (const char* name : {"A", "B", "C"}) {
        // Started looping and at pitch 1.7 so that there are old settings to clear when a source
        // is reused.
        OrvSoundPlayer::PlaySound(Clip(name), false, true, false, 1.7f, -1, 0.3f);
    }
    ASSERT_EQ(player->AudioSources.size(), 3u);
    // A newly used source goes to the front, so after A, B, C the list runs C, B, A and the back
    // is the oldest.
    Engine::AudioSource* playedA = player->AudioSources.back().Get();
    EXPECT_EQ(playedA->clip->name, "SoundTest/A");
    // With all three stopped, the choice below depends on their order in the list alone.
    for (const auto& source : player->AudioSources) {
        source->Stop();
    }
    Engine::AudioSource* reused = player->GetAvailableSource(Clip("D"), nullptr, true, 20, 1, 0.01f);
    EXPECT_EQ(reused, playedA) << "the free source nearest the end";
    EXPECT_EQ(player->AudioSources.front().Get(), playedA) << "and it moves to the front";
    EXPECT_FALSE(reused->loop);
    EXPECT_FLOAT_EQ(reused->pitch, 1.0f);
    EXPECT_FLOAT_EQ(reused->spatialBlend, 1.0f);
    // Still three: the request was met by reuse, without growing the pool.
    EXPECT_EQ(player->AudioSources.size(), 3u);
}

TEST_F(SoundPlayer, GrowingPastFiftyDropsTheLeastRecentlyUsedButSparesAPlayingLoop) {
    // Started first, so it ends up at the very back, where trimming would reach it before the
    // others.
    Engine::AudioSource* loop = OrvSoundPlayer::PlaySound(Clip("Loop"), false, true, false, 1.0f, -1, 1.0f);
    Fill(49);
    ASSERT_EQ(player->AudioSources.size(), 50u);
    // Index 49 is the loop, so 48 holds the oldest of the others: Busy0, with Busy48 at the front.
    Engine::AudioSource* oldest = player->AudioSources[48].Get();
    EXPECT_EQ(oldest->clip->name, "SoundTest/Busy0");
    // The raw pointer cannot tell that its source was destroyed; this reference turns false when
    // it is.
    Engine::Ref<Engine::AudioSource> oldestRef(oldest);

    // The 51st source forces a trim back to 50. Busy0 is still playing its 10 s clip and is
    // dropped all the same, so only a playing loop is spared. The new prefix gives a clip not yet
    // started in this frame.
    Fill(1, "More");
    EXPECT_EQ(player->AudioSources.size(), 50u);
    EXPECT_EQ(player->AudioSources.back().Get(), loop) << "the playing loop is spared";
    // The source has left the list already; the reference is checked after a frame, once the
    // destruction has taken effect.
    world.Step();
    EXPECT_FALSE(oldestRef) << "the least recently used one is destroyed";
}

TEST_F(SoundPlayer, ARandomPitchIsResetOnceTheClipHasSoundedAtIt) {
    const auto clip = Clip("Pitched", 2.0f);
    // The forced draw, the pitch it gives, and two times in seconds from the start, just before
    // and just after the reset is due. Draws 0 and 1 are the two ends of the pitch range.
    struct Case {
        float draw, pitch, stillAt, backAt;
    };
    // 2 s of clip at 0.5 sound for 4 s, at 1.5 for 1.33 s.
    for (const Case& c : std::vector<Case>{{0.0f, 0.5f, 3.9f, 4.1f}, {1.0f, 1.5f, 1.2f, 1.45f}}) {
        SCOPED_TRACE(c.pitch);
        Engine::Random::ForceNextValues({c.draw});
        OrvSoundPlayer::PlayOneShot(clip, true);
        // The source just taken is at the front of the pool.
        Engine::AudioSource* source = player->AudioSources.front().Get();
        EXPECT_FLOAT_EQ(source->pitch, c.pitch);
        world.StepSeconds(c.stillAt);
        EXPECT_FLOAT_EQ(source->pitch, c.pitch);
        // Steps only the remainder, as the clock already stands at stillAt: 4.1 - 3.9 = 0.2 s in
        // the first case.
        world.StepSeconds(c.backAt - c.stillAt);
        EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    }
}

TEST_F(SoundPlayer, LoopsTakeAFreeLoopSourceAndStopTogether) {
    const auto hum = Clip("Hum");
    OrvSoundPlayer::PlayLoopSound(hum);
    // The same clip starts twice in one frame here: the once-a-frame limit of pooled sounds does
    // not hold for loops.
    OrvSoundPlayer::PlayLoopSound(hum);
    ASSERT_EQ(player->LoopAudioSources.size(), 2u) << "a playing loop source is not taken";
    EXPECT_TRUE(player->LoopAudioSources[0]->loop);
    OrvSoundPlayer::StopLoopSound(hum);
    EXPECT_FALSE(OrvSoundPlayer::IsLooping(hum->name)) << "every loop source holding it stops";
    // The experience bar's loop is a clip set on the player; the flag passed to PlayExpBarSound
    // starts or stops it.
    player->ExpLoopSound = Clip("ExpBar");
    OrvSoundPlayer::PlayExpBarSound(true);
    EXPECT_EQ(player->LoopAudioSources.size(), 2u) << "a stopped loop source is reused";
    EXPECT_TRUE(OrvSoundPlayer::IsLooping("SoundTest/ExpBar"));
    OrvSoundPlayer::PlayExpBarSound(false);
    EXPECT_FALSE(OrvSoundPlayer::IsLooping("SoundTest/ExpBar"));
}

TEST_F(SoundPlayer, APitchGroupRisesInStepsToItsTopThenStartsOver) {
    player->SFXPitchGroupList.resize(1);
    std::vector<float> pitches;
    // Value i is 1.0 + 0.1 * i, so 21 calls climb from 1.0 to about 3.0 and the 22nd shows the
    // restart.
    for (int i = 0; i < 22; ++i) {
        pitches.push_back(OrvSoundPlayer::GetSFXPitch(0));
    }
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    EXPECT_NEAR(pitches[19], 2.9f, 1e-4);
    // The float result stays just short of 3.0, so it still counts as below the top and the
    // restart comes one call later.
    EXPECT_LT(pitches[20], 3.0f) << "21 values below the top";
    EXPECT_NEAR(pitches[20], 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(pitches[21], 1.0f);
    EXPECT_FLOAT_EQ(OrvSoundPlayer::GetSFXPitch(3), 1.0f) << "no such group";

    auto* beep = GameObject::Create("Beep");
    // Kept inactive while it is put together, so the pitch component runs only when its audio
    // source and itself are both in place.
    beep->SetActive(false);
    auto* source = beep->AddComponent<Engine::AudioSource>();
    beep->AddComponent<OrvCore::SFXPitch>();
    beep->SetActive(true);
    // The last call of the loop above handed out 1.0 after the restart, so 1.1 is next in group 0.
    EXPECT_NEAR(source->pitch, 1.1f, 1e-4) << "the group's next pitch";
    OrvSoundPlayer::ResetSFXPitchList();
    // Without the reset this call would go on to 1.2.
    EXPECT_FLOAT_EQ(OrvSoundPlayer::GetSFXPitch(0), 1.0f);
}

TEST_F(SoundPlayer, PackageClipsKeepTheFirstRegistrationUntilTheFrontEndLoadsAgain) {
    OrvSoundPlayer::PackageSoundInit("SS_A", {Clip("First0"), Clip("First1")});
    // This must be ignored. Its list has one clip, so nth 1 below could not sound First1 if it had
    // replaced the first.
    OrvSoundPlayer::PackageSoundInit("SS_A", {Clip("Second0")});
    OrvSoundPlayer::AbilityPackageSoundInit(1, 2, {Clip("Ability")});
    struct Case {
        int nth;
        const char* heard; // empty: nothing plays
    };
    // Two clips are registered, so 1 is the last valid index, 2 is one past the end and -1 lies
    // below the start.
    for (const Case& c : std::vector<Case>{{1, "SoundTest/First1"}, {2, ""}, {-1, ""}}) {
        SCOPED_TRACE(c.nth);
        const int before = OrvSoundPlayer::playCount();
        OrvSoundPlayer::PlayPackageSound("SS_A", c.nth);
        EXPECT_EQ(OrvSoundPlayer::playCount(), before + (*c.heard ? 1 : 0));
        if (*c.heard) {
            EXPECT_EQ(OrvSoundPlayer::lastClipName(), c.heard);
        }
    }
    OrvSoundPlayer::PlayAbilitySoundFromPackage(1, 2, 0);
    EXPECT_EQ(OrvSoundPlayer::lastClipName(), "SoundTest/Ability");

    // The player survives this load because its object is marked to outlive scenes, so the same
    // pointer can be checked for emptied registries.
    world.LoadSceneNow("FrontEndScene");
    EXPECT_TRUE(player->PackageClips.empty());
    // The ability table keeps its shape: registering under index 1 made two outer entries, and
    // only the clips inside are dropped.
    ASSERT_EQ(player->AbilityClips.size(), 2u);
    EXPECT_TRUE(player->AbilityClips[1][2].empty());
}

TEST_F(SoundPlayer, ASequentialAudioSourceWalksItsClipsAndStartsOverOnReset) {
    auto* go = GameObject::Create("Speaker");
    // Inactive until every field is set, so activation sees the finished settings.
    go->SetActive(false);
    auto* speaker = go->AddComponent<OrvAudioSource>();
    speaker->playOnAwake = false;
    speaker->clip = Clip("Main");
    speaker->additionalClips = {Clip("Extra0"), Clip("Extra1")};
    speaker->sequential = true;
    speaker->playType = PlayType::PlayAsGUISound;
    // One-shots escape the once-a-frame limit, which matters because the four plays below happen
    // without a step and repeat Main.
    speaker->oneShot = true;
    go->SetActive(true);
    std::vector<std::string> heard;
    // Three clips and four plays: the main clip, the two extra ones in order, then back to the
    // main clip.
    for (int i = 0; i < 4; ++i) {
        speaker->Play();
        heard.push_back(OrvSoundPlayer::lastClipName());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"SoundTest/Main", "SoundTest/Extra0", "SoundTest/Extra1",
                                               "SoundTest/Main"}));
    // Four plays leave Extra0 next in turn, so hearing Main proves that the reset worked.
    speaker->ResetSequence();
    speaker->Play();
    EXPECT_EQ(OrvSoundPlayer::lastClipName(), "SoundTest/Main");
    EXPECT_EQ(speaker->currAudioSource.Get(), player->guiAudioSource.Get());

    // Placed on itself, a looping sound it started is stopped with it when asked.
    speaker->playType = PlayType::PlayOnSelf;
    speaker->oneShot = false;
    speaker->loop = true;
    speaker->stopSoundWhenDestroyed = true;
    // With no extra clips left, the sequence can only give Main again.
    speaker->additionalClips.clear();
    speaker->Play();
    Engine::Ref<Engine::AudioSource> own(speaker->currAudioSource.Get());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->gameObject(), go);
    EXPECT_TRUE(own->isPlaying());
    speaker->Play();
    EXPECT_NE(speaker->currAudioSource.Get(), nullptr);
    // The second play may reuse the same source, which is then rightly playing. The check fails
    // only if another source took over while the old one still sounds.
    EXPECT_FALSE(own->isPlaying() && own.Get() != speaker->currAudioSource.Get())
        << "the remembered sound stops before the next";
}

TEST_F(SoundPlayer, PlacedSoundComponentsTakeEverySettingFromTheirTemplate) {
    OrvCore::RegisterContentComponentTypes();
    // Registered ahead so that the template finds it by name. Hit2 is not, and the template is
    // still expected to give a clip of that name.
    Clip("Hit", 0.5f);
    const char* doc = R"({"name": "Crate", "components": [
        {"type": "OrvAudioSource", "fields": {"clip": "SoundTest/Hit", "additionalClips": ["SoundTest/Hit2", null],
          "sequential": true, "playType": 2, "playOnObject": "Speaker", "playOnAwake": false,
          "playOnEnable": false, "playOnDisable": true, "oneShot": true, "minPitch": 0.8, "maxPitch": 0.8,
          "dontPlayIfAlreadyPlaying": true, "maxInstanceCount": 3, "loop": true,
          "playSoundOnCollisionEnter": true, "playSoundOnCollisionExit": true, "collisionLayerMask": 4,
          "playSoundWhenDestroyed": true, "stopSoundWhenDestroyed": true, "spatialBlend": 0.25,
          "soundSettings3D": {"dopplerLevel": 0.5, "spread": 90, "rolloffMode": 1, "minDistance": 2,
                              "maxDistance": 40, "spreadCustomCurve": [[0, 0.5]]}}}],
      "children": [{"name": "Speaker"},
                   {"name": "Beep", "components": [{"type": "Engine.AudioSource"},
                                                   {"type": "OrvCore.SFXPitch", "fields": {"pitch_group": 1}}]}]})";
    // Built under an inactive holder, as a stored template is, so none of its events run.
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    GameObject* crate =
        Engine::ComponentFactory::Build(Engine::Json::Parse(doc), "Crate", shelf->transform());
    auto* sound = crate->GetComponent<OrvAudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip, Clip("Hit"));
    // The null in the template keeps its place in the list, so positions match what was written.
    ASSERT_EQ(sound->additionalClips.size(), 2u);
    EXPECT_EQ(sound->additionalClips[0]->name, "SoundTest/Hit2");
    EXPECT_EQ(sound->additionalClips[1], nullptr);
    EXPECT_TRUE(sound->sequential);
    EXPECT_EQ(sound->playType, PlayType::PlayOnObject);
    // The template gives a name, and it resolves to the child of the built object that bears it.
    EXPECT_EQ(sound->playOnObject.Get(), crate->transform()->Find("Speaker")->gameObject());
    EXPECT_FALSE(sound->playOnAwake);
    EXPECT_TRUE(sound->playOnDisable && sound->oneShot && sound->dontPlayIfAlreadyPlaying && sound->loop);
    EXPECT_FLOAT_EQ(sound->minPitch, 0.8f);
    EXPECT_EQ(sound->maxInstanceCount, 3);
    EXPECT_TRUE(sound->playSoundOnCollisionEnter && sound->playSoundOnCollisionExit);
    // The mask has a bit for each layer: 4 is 1 << 2, so it admits layer 2 alone.
    EXPECT_EQ(sound->collisionLayerMask, 4);
    EXPECT_TRUE(sound->playSoundWhenDestroyed && sound->stopSoundWhenDestroyed);
    EXPECT_FLOAT_EQ(sound->spatialBlend, 0.25f);
    EXPECT_FLOAT_EQ(sound->soundSettings3D.dopplerLevel, 0.5f);
    EXPECT_FLOAT_EQ(sound->soundSettings3D.spread, 90.0f);
    EXPECT_EQ(sound->soundSettings3D.rolloffMode, Engine::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(sound->soundSettings3D.maxDistance, 40.0f);
    EXPECT_FLOAT_EQ(sound->soundSettings3D.spreadCustomCurve.Evaluate(0), 0.5f);
    EXPECT_FLOAT_EQ(sound->soundSettings3D.rolloffCustomCurve.Evaluate(0), 1.0f)
        << "an absent setting keeps its default";
    // An unknown setting, here "pan", is an error even inside the nested 3D settings, so a
    // misspelt field cannot pass unnoticed.
    EXPECT_THROW(
        Engine::ComponentFactory::Build(
            Engine::Json::Parse(
                R"({"components": [{"type": "OrvAudioSource", "fields": {"soundSettings3D": {"pan": 1}}}]})"),
            "Bad"),
        Engine::TemplateError);

    // A copy placed in the scene: the pitch group's next pitch for its source, and a collision
    // on a layer of the mask sounds the clip on the object named.
    player->SFXPitchGroupList.resize(2);
    OrvSoundPlayer::GetSFXPitch(1);
    // The copy is not under the inactive shelf, so its components run, while the template itself
    // stays silent.
    GameObject* copy = Engine::Instantiate(crate);
    auto* beep = copy->transform()->Find("Beep")->gameObject()->GetComponent<Engine::AudioSource>();
    EXPECT_NEAR(beep->pitch, 1.1f, 1e-4);
    auto* placed = copy->GetComponent<OrvAudioSource>();
    GameObject* other = GameObject::Create("Other");
    Engine::Collision hit;
    hit.gameObject = other;
    other->layer = 0;
    const int before = OrvSoundPlayer::playCount();
    // The handler is called directly with a hand-made collision, so no physics takes part and only
    // the other object's layer decides.
    placed->OnCollisionEnter(hit);
    EXPECT_EQ(OrvSoundPlayer::playCount(), before) << "layer 0 is not in the mask";
    other->layer = 2;
    placed->OnCollisionEnter(hit);
    EXPECT_EQ(OrvSoundPlayer::lastClipName(), "SoundTest/Hit");
    // The template's Speaker child has no components, so this source was added when the sound was
    // played.
    auto* speaker = copy->transform()->Find("Speaker")->gameObject()->GetComponent<Engine::AudioSource>();
    ASSERT_NE(speaker, nullptr) << "played on the object the template names";
    EXPECT_EQ(speaker->lastOneShot(), Clip("Hit"));
    // The least and greatest pitch are both 0.8, so a random choice between them has one result.
    EXPECT_FLOAT_EQ(speaker->pitch, 0.8f);
    // Enter and exit share one sequence: the blocked collision did not advance it, the second
    // sounded Hit, and this one moves on to Hit2.
    placed->OnCollisionExit(hit);
    EXPECT_EQ(OrvSoundPlayer::lastClipName(), "SoundTest/Hit2") << "then the next in turn";
}

} // namespace
