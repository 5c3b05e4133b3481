// The tutorial presenter plays a gesture by trigger name and then its idle clip, stepped on real
// time while the game's time stands still.
#include <gtest/gtest.h>

#include "characters/visuals/components/AnimOffsets.h"
#include "characters/visuals/components/BoneOffsets.h"
#include "engine/components/Animation.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "tutorial/presentation/TutorialActor.h"

namespace {

// Holds a presenter with named clips and the script that drives them. The world is a member, so it
// exists before SetUp creates objects and lasts until after TearDown.
class ActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        actor = Engine::GameObject::Create("Presenter");
        clips = actor->AddComponent<Engine::Animation>();
        clips->AddClip("Idle", 1.0f, Engine::WrapMode::Loop);
        clips->AddClip("Point", 0.5f);
        clips->AddClip("Point_Idle", 1.0f, Engine::WrapMode::Loop);
        clips->AddClip("Clap", 0.5f);
        script = actor->AddComponent<TutorialActorAnimScript>();
        script->source_anim.Reset(clips);
        // Order matters here: a gesture's idle clip is the entry right after it, so "Point" at
        // index 2 leads to "Point_Idle" at index 3, and "Clap" at index 4 has no successor.
        script->anim_name_list = {"Idle", "Idle", "Point", "Point_Idle", "Clap"};
        script->ignore_time_scale = true;
    }
    // The time scale is global, and tests here set it to 0; restoring it in TearDown also covers a
    // test that stops early at a failed ASSERT.
    void TearDown() override { Engine::Time::SetTimeScale(1); }
    Engine::Testing::World world;
    Engine::GameObject* actor = nullptr;
    Engine::Animation* clips = nullptr;
    TutorialActorAnimScript* script = nullptr;
};

TEST_F(ActorTest, AGestureRunsOnRealTimeThenItsIdleClipLoops) {
    Engine::Time::SetTimeScale(0);
    world.Step();
    script->TriggerAnim("Actor_BasicFingerPoint");
    EXPECT_EQ(script->current_anim, "Point");
    EXPECT_TRUE(clips->IsPlaying("Point"));
    // 0.2 of the clip's 0.5 seconds is a normalized time of about 0.4, well clear of the 0.2 bound
    // checked next.
    world.StepSeconds(0.2f);
    EXPECT_GT((*clips)["Point"]->normalizedTime, 0.2f) << "the gesture moves while game time stands";
    // Brings the total to 0.7 seconds, past the gesture's 0.5, so the switch to the idle clip must
    // have happened.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(clips->IsPlaying("Point"));
    EXPECT_EQ(script->current_anim, "Point_Idle");
    EXPECT_TRUE(clips->IsPlaying("Point_Idle"));
    // Two and a half lengths of the one-second idle clip; a clip that played once would have
    // stopped by now.
    world.StepSeconds(2.5f);
    EXPECT_TRUE(clips->IsPlaying("Point_Idle")) << "the idle clip loops";
    // The index stays on the gesture's entry, 2, while current_anim already names the idle clip at
    // 3.
    EXPECT_EQ(script->current_index, 2);
}

// Without the real-time stepping the gesture plays on game time: it stands while the game's time
// stands, and once it has stopped its idle clip follows, said once with a warning.
TEST_F(ActorTest, OnGameTimeTheIdleClipFollowsOnceTheGestureStops) {
    script->ignore_time_scale = false;
    // The capture opens before the trigger, so the counts below cover the whole run of the
    // gesture.
    Engine::LogCapture log;
    script->TriggerAnim("Actor_BasicFingerPoint");
    ASSERT_TRUE(clips->IsPlaying("Point"));
    Engine::Time::SetTimeScale(0);
    // Twice the gesture's length in real time, which would end it if the script were still
    // stepping it by hand.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(clips->IsPlaying("Point")) << "the game's time stands";
    EXPECT_EQ(script->current_anim, "Point");

    const std::string said = "TUTORIAL - Anim Point is done, now we play Point_Idle";
    // Counts lines that match in both type and full text, from the start of the capture on each
    // call, so the same lambda can prove 0 before the switch and 1 at the end.
    const auto saidCount = [&] {
        int n = 0;
        for (const auto& line : log.lines) {
            n += line.type == Engine::LogType::Warning && line.message == said;
        }
        return n;
    };
    EXPECT_EQ(saidCount(), 0);
    Engine::Time::SetTimeScale(1);
    // The gesture made no progress while time stood, so 0.7 seconds of game time are needed to
    // pass its full 0.5.
    world.StepSeconds(0.7f);
    EXPECT_FALSE(clips->IsPlaying("Point"));
    EXPECT_EQ(script->current_anim, "Point_Idle");
    EXPECT_TRUE(clips->IsPlaying("Point_Idle"));
    world.StepSeconds(2.5f);
    EXPECT_TRUE(clips->IsPlaying("Point_Idle")) << "the idle clip loops";
    // Checked after the idle clip has looped, so a warning repeated on each step would show up as
    // a higher count.
    EXPECT_EQ(saidCount(), 1);
    // isPlaying tracks the script's own stepping, not whether a clip runs: it is false here
    // although "Point_Idle" is playing.
    EXPECT_FALSE(script->isPlaying) << "nothing is stepped by hand";
}

TEST_F(ActorTest, AnUnknownTriggerChangesNothingAndTheLastClipPlaysOnce) {
    Engine::LogCapture log;
    script->TriggerAnim("Actor_Dance");
    EXPECT_TRUE(log.Contains("UNKNOWN TUTORIAL ACTOR TRIGGER"));
    // SetUp plays nothing, so an empty name means the unknown trigger did not select a clip.
    EXPECT_TRUE(script->current_anim.empty());
    // The state is set by hand to the last list entry, index 4, to reach the case where no
    // following clip exists.
    script->current_index = 4;
    script->PlayAnimation("Clap");
    script->current_anim = "Clap";
    // Twice the length of "Clap", so the script has met the end of the clip and had to cope with
    // there being no index 5.
    world.StepSeconds(1.0f);
    EXPECT_FALSE(script->isPlaying);
    EXPECT_EQ(script->current_anim, "Clap") << "nothing comes after the list's last clip";
}

TEST(ActorParts, APresenterTakesItsPartsFromItsObject) {
    Engine::Testing::World world;
    Engine::GameObject* object = Engine::GameObject::Create("Presenter");
    auto* animator = object->AddComponent<Engine::Animator>();
    auto* script = object->AddComponent<TutorialActorAnimScript>();
    auto* offsets = object->AddComponent<WrestlerAnimOffset>();
    auto* mirror = object->AddComponent<SimpleMirrorAnimation>();
    // The components are added before the actor is built, since its constructor is what looks them
    // up; the checks compare pointers, so each part must be the very component on this object.
    const TutorialActor actor(object, "Presenter_A");
    EXPECT_EQ(actor.animator.Get(), animator);
    EXPECT_EQ(actor.anim_script.Get(), script);
    EXPECT_EQ(actor.offset_script.Get(), offsets);
    EXPECT_EQ(actor.mirror_script.Get(), mirror);
    // A part the object lacks stays empty.
    Engine::GameObject* plain = Engine::GameObject::Create("Plain");
    plain->AddComponent<Engine::Animator>();
    const TutorialActor bare(plain, "Presenter_B");
    EXPECT_EQ(bare.offset_script.Get(), nullptr);
    EXPECT_EQ(bare.mirror_script.Get(), nullptr);
    EXPECT_EQ(bare.anim_script.Get(), nullptr);
    // A null object is accepted as well and leaves the animator empty.
    const TutorialActor none(nullptr, "Missing");
    EXPECT_EQ(none.animator.Get(), nullptr);
}

} // namespace
