/*
 * Checks how a tween group plays its tweens, locks input and reports completion, and how
 * TweenVisibility shows and hides an element through two such groups. A play takes one input lock
 * and ends with the longest non-looping tween, which releases the lock and runs the callback. The
 * tests then end, restart, stop, disable or destroy the group midway and check that the lock count
 * returns to its earlier value and that no callback runs twice. Groups are built inactive and
 * activated when complete, because the group gathers its tweens on creation. Time passes only when
 * a test steps the world.
 */
#include <gtest/gtest.h>

#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/TweenGroupTesting.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

using namespace Engine;
using namespace TweenGroupTest;

namespace {

TEST_F(GroupTest, TheLongestTweenEndsTheGroupAndATieGoesToTheLaterOne) {
    auto* group = MakeGroup({{0, 0.5f}, {0.25f, 0.25f}, {0.1f, 0.3f}});
    // Delay plus duration gives ends at 0.5, 0.5 and 0.4 seconds, so the first two tie and the
    // later one is chosen.
    EXPECT_EQ(group->mLongestTween.Get(), tweens[1]);
    for (auto* t : tweens) {
        EXPECT_FALSE(t->enabled());
    }
    EXPECT_FALSE(group->AnyTweenPlaying());
}

TEST_F(GroupTest, ReleasesTheLockExactlyOnceWhenItsLongestTweenEnds) {
    auto* group = MakeGroup({{0, 0.3f}, {0.2f, 0.4f}});
    InputLock::Lock(); // another sequence's count stays untouched
    int done = 0;
    group->PlayWithCallback([&] { ++done; }, true);
    EXPECT_EQ(InputLock::lockInputCount(), 2);
    EXPECT_TRUE(group->didLockInput);
    // The tweens end at 0.3 and 0.6 seconds, so 0.45 falls between them.
    Seconds(0.45f);
    EXPECT_EQ(InputLock::lockInputCount(), 2); // the short tween ended; the longest has not
    EXPECT_EQ(done, 0);
    Seconds(0.3f);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    EXPECT_FALSE(group->didLockInput);
    EXPECT_EQ(done, 1);
    // The play is over, so none of these ways to end or reset a group may release a second lock.
    // That would take away the one held by the other sequence.
    group->End();
    group->ForceEnd();
    group->StopAndReset();
    group->ResetToBeginning();
    root->SetActive(false);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    EXPECT_EQ(done, 1);
}

TEST_F(GroupTest, PlayingAgainCompletesTheRunningPlayFirst) {
    auto* group = MakeGroup({{0, 0.5f}});
    std::vector<std::string> calls;
    group->PlayWithCallback([&] { calls.push_back("first"); }, false);
    Seconds(0.2f);
    // In the same frame as the tweens' last update.
    group->PlayWithCallback([&] { calls.push_back("second"); }, false);
    // The first play's callback has run before the second call returns. Its lock was released and
    // a new one taken, so the count is 1 and not 2.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    // Without ResetOnPlay the tweens go on from where they stand: at their end.
    Seconds(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    group->ResetOnPlay = true;
    group->PlayWithCallback([&] { calls.push_back("third"); }, false);
    // With the reset the tween runs its full 0.5 seconds again: unfinished after 0.3, finished by
    // 0.6.
    Seconds(0.3f);
    EXPECT_EQ(calls.size(), 2u);
    Seconds(0.3f);
    EXPECT_EQ(calls.back(), "third");
}

TEST_F(GroupTest, CallbackWithParamRunsAfterTheConfiguredOnes) {
    root = UiObject("group");
    root->SetActive(false);
    auto* group = root->AddComponent<UITweenController>();
    std::vector<std::string> calls;
    // The configured callback is added before activation, which is why this test builds its group
    // by hand: MakeGroup returns one that is already active.
    EventDelegate::Add(&group->OnFinished, [&] { calls.push_back("configured"); });
    auto* t = root->AddComponent<TweenScale>();
    t->target = static_cast<RectTransform*>(root->transform());
    t->duration = 0.1f;
    root->SetActive(true);
    // The parameter is wrapped as a std::string because any_cast<std::string> throws for any other
    // held type, a plain literal included.
    group->PlayWithCallbackAndParam(
        [&](const std::any& p) { calls.push_back(std::any_cast<std::string>(p)); }, std::string("param"),
        false);
    Seconds(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"configured", "param"}));
}

TEST_F(GroupTest, DeactivatingTheGroupMidPlayReleasesTheLockWithAWarning) {
    auto* group = MakeGroup({{0, 1.0f}});
    int done = 0;
    group->PlayWithCallback([&] { ++done; }, false);
    Seconds(0.2f);
    // The capture starts after the play, so the warning found below comes from the deactivation.
    LogCapture log;
    root->SetActive(false);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_TRUE(log.Contains("Name[group]"));
    EXPECT_EQ(done, 1); // the longest tween jumped to its end
    EXPECT_EQ(tweens[0]->value(), Vector3(100, 0, 0));
}

TEST_F(GroupTest, APlayWhoseLongestTweenIsStoppedFromOutsideStillCompletes) {
    struct Case {
        const char* name;
        // A plain function pointer cannot capture, so each stop step is handed the test and the
        // group.
        void (*stop)(GroupTest& t, UITweenController* group);
        // With 0 the completion must come from within the stop itself; with 1 the group has one
        // update in which to notice that its tween is gone.
        int frames; // frames stepped after the stop
    };
    const Case cases[] = {
        {"switched off", [](GroupTest& t, UITweenController*) { t.tweens[1]->SetEnabled(false); }, 1},
        {"destroyed", [](GroupTest& t, UITweenController*) { Object::DestroyImmediate(t.tweens[1]); }, 1},
        {"switched off, then the group ended",
         [](GroupTest& t, UITweenController* group) {
             t.tweens[1]->SetEnabled(false);
             group->End();
         },
         0},
    };
    for (const Case& c : cases) {
        // MakeGroup appends to this list. Without the clearing, tweens[1] would still point into
        // the previous case's destroyed group.
        tweens.clear();
        auto* group = MakeGroup({{0, 0.5f}, {0, 1.0f}});
        int done = 0;
        group->PlayWithCallback([&] { ++done; }, false);
        Seconds(0.2f);
        ASSERT_EQ(InputLock::lockInputCount(), 1) << c.name;
        c.stop(*this, group);
        world.Step(c.frames);
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_EQ(InputLock::lockInputCount(), 0) << c.name;
        // This goes well past the moment the longest tween would have ended by itself, to catch a
        // late second call.
        Seconds(1.5f);
        EXPECT_EQ(done, 1) << c.name << ": once";
        Object::DestroyImmediate(root);
    }

    // Played again in the frame it was switched off: the first play completes before the second.
    tweens.clear();
    auto* group = MakeGroup({{0, 1.0f}});
    std::vector<int> order;
    group->PlayWithCallback([&] { order.push_back(1); }, false);
    tweens[0]->SetEnabled(false);
    group->PlayWithCallback([&] { order.push_back(2); }, false);
    // The second call finds the longest tween off but the first play still open, and closes that
    // one first. The order would otherwise be lost, as no frame ran in between.
    EXPECT_EQ(order, std::vector<int>{1});
    Seconds(1.2f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(GroupTest, DestroyingTheGroupMidPlayReleasesTheLock) {
    auto* group = MakeGroup({{0, 1.0f}});
    group->Play(false);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    Object::Destroy(root);
    // The object is destroyed through the deferred call, so a step comes before the count is read.
    world.Step();
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(GroupTest, ForceEndLeavesEveryElementAtItsEndWithoutCompleting) {
    auto* group = MakeGroup({{0, 1.0f}, {0.5f, 1.0f}});
    int done = 0;
    group->PlayWithCallback([&] { ++done; }, false);
    // At 0.2 seconds the second tween is still in its 0.5 second delay, yet ForceEnd must bring it
    // to its end as well.
    Seconds(0.2f);
    group->ForceEnd();
    for (auto* t : tweens) {
        EXPECT_EQ(t->value(), Vector3(100, 0, 0));
        EXPECT_FALSE(t->enabled());
    }
    // This differs from deactivating the group, which does run the callback: ForceEnd drops it but
    // still gives the lock back.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(GroupTest, StopAndResetPutsElementsBackAndReleasesTheLock) {
    auto* group = MakeGroup({{0, 1.0f}});
    group->Play(false);
    Seconds(0.3f);
    group->StopAndReset();
    // The element had moved for 0.3 seconds and returns to zero, where its tween begins.
    EXPECT_EQ(tweens[0]->value(), Vector3::zero());
    EXPECT_FALSE(group->AnyTweenPlaying());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(GroupTest, LoopingOnlyGroupsComplainAndNeverLock) {
    // The capture must exist before the group, because the first message is logged while the group
    // is being set up.
    LogCapture log;
    auto* group = MakeGroup({{0, 0.5f}}, UITweener::Style::Loop);
    EXPECT_TRUE(
        log.Contains("UITweenController group was set to disable input, but has no non-looping tweens"));
    int done = 0;
    group->PlayWithCallback([&] { ++done; }, false);
    EXPECT_TRUE(log.Contains(
        "UITweenController group was given an onFinished callback, but has no non-looping tweens"));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_TRUE(group->AnyTweenPlaying());
    // Nothing to wait for: the caller hears back at once, and only once.
    EXPECT_EQ(done, 1);
    Seconds(1.2f);
    EXPECT_EQ(done, 1);
}

TEST_F(GroupTest, APlayWhoseLongestElementStaysHiddenCallsBackAtOnce) {
    auto* group = MakeGroup({{0, 0.5f}});
    // With this off the group does not show the hidden element, so its tween cannot run and no
    // later end would ever report back. The callback therefore has to come during the play call.
    group->EnableOnPlayIfDisabled = false;
    tweens[0]->target->gameObject()->SetActive(false);
    int done = 0;
    group->PlayWithCallback([&] { ++done; }, false);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // A zero-length longest tween finishes inside the play: still one call.
    tweens[0]->target->gameObject()->SetActive(true);
    tweens[0]->duration = 0.0f;
    group->PlayWithCallback([&] { ++done; }, false);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(GroupTest, TweensWithoutTargetNeverPlayAndInactiveElementsAreShown) {
    root = UiObject("group");
    root->SetActive(false);
    auto* group = root->AddComponent<UITweenController>();
    // This tween gets no target, and the group must pass over it both at setup and at play.
    auto* untargeted = root->AddComponent<TweenScale>();
    auto* element = UiObject("hidden", root->transform());
    element->SetActive(false);
    auto* targeted = root->AddComponent<TweenScale>();
    targeted->target = static_cast<RectTransform*>(element->transform());
    root->SetActive(true);
    EXPECT_FALSE(untargeted->enabled());
    group->Play(false);
    EXPECT_FALSE(untargeted->enabled());
    EXPECT_TRUE(targeted->enabled());
    EXPECT_TRUE(element->activeSelf());
}

TEST_F(GroupTest, SoundsStartWithThePlayAndMissingListsAreReported) {
    root = UiObject("group");
    root->SetActive(false);
    auto* group = root->AddComponent<UITweenController>();
    auto* source = root->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>(AudioClip{"whoosh", 1.0f});
    root->SetActive(true);
    group->Play(true);
    EXPECT_TRUE(source->isPlaying());
    group->Play(false);
    // The flag of Play governs the sounds: the second play passes false, so the count stays at 1.
    EXPECT_EQ(source->playCount(), 1);

    // A group not yet created has no lists.
    auto* unborn = UiObject("unborn");
    // The object is switched off before the controller is added, so the controller's creation step
    // has not run and its tween list does not exist. End and ForceEnd must each log one warning
    // instead of using it.
    unborn->SetActive(false);
    auto* pending = unborn->AddComponent<UITweenController>();
    LogCapture log;
    pending->End();
    pending->ForceEnd();
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Contains("Warning!! : mTweens List is NULL. Name[unborn]"));
}

TEST_F(GroupTest, DisableWhenFinishedHidesEachElementAtItsEnd) {
    root = UiObject("group");
    root->SetActive(false);
    auto* group = root->AddComponent<UITweenController>();
    group->DisableWhenFinished = true;
    auto* element = UiObject("element", root->transform());
    auto* t = root->AddComponent<TweenScale>();
    t->target = static_cast<RectTransform*>(element->transform());
    t->duration = 0.1f;
    root->SetActive(true);
    int done = 0;
    group->PlayWithCallback([&] { ++done; }, false);
    Seconds(0.3f);
    // Hiding the element as its tween ends must not cost the group its completion, so the callback
    // is checked as well.
    EXPECT_FALSE(element->activeSelf());
    EXPECT_EQ(done, 1);
}

// A listener reached by object and registered method name. A callback bound this way can be
// pointed at the copied listener when a layout is copied, which a lambda holding a pointer would
// not allow.
struct GroupListener : Behaviour {
    int calls = 0;
    void OnGroupDone() { ++calls; }
};

TEST_F(GroupTest, ACopiedGroupAnimatesAndCallsItsOwnCopy) {
    // The static initialiser registers the name once per process, even if the test is repeated.
    static const bool registered = [] {
        Methods::Register("GroupTest_OnGroupDone", &GroupListener::OnGroupDone);
        return true;
    }();
    (void)registered;
    root = UiObject("layout");
    root->SetActive(false);
    auto* group = root->AddComponent<UITweenController>();
    auto* listener = root->AddComponent<GroupListener>();
    group->OnFinished.push_back(std::make_shared<EventDelegate>(listener, "GroupTest_OnGroupDone"));
    auto* element = UiObject("element", root->transform());
    auto* t = root->AddComponent<TweenScale>();
    t->target = static_cast<RectTransform*>(element->transform());
    t->to = Vector3(2, 2, 2);
    t->duration = 0.1f;

    // The copy is made from a layout that was never activated, so only the copy's group is set up
    // and plays.
    GameObject* copy = Instantiate(root);
    copy->SetActive(true);
    auto* copiedGroup = copy->GetComponent<UITweenController>();
    auto* copiedListener = copy->GetComponent<GroupListener>();
    auto* copiedElement = copy->transform()->Find("element")->gameObject();
    EXPECT_EQ(copiedGroup->OnFinished.at(0)->target(), copiedListener);
    copiedGroup->Play(false);
    Seconds(0.3f);
    EXPECT_EQ(copiedListener->calls, 1);
    // A copy that kept references to its source would count here and scale the source's element
    // instead of its own.
    EXPECT_EQ(listener->calls, 0);
    EXPECT_EQ(copiedElement->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(element->transform()->localScale(), Vector3::one());
}

// --- TweenVisibility ---------------------------------------------------------------------------

TEST_F(GroupTest, VisibilityHidesOnlyWhenTheHideGroupCompletes) {
    auto* owner = UiObject("owner");
    auto* target = UiObject("panel", owner->transform());
    auto* linked = UiObject("linked", owner->transform());

    // Both groups scale the same panel but live on objects beside it, so hiding the panel does not
    // deactivate the group that is playing.
    auto makeGroup = [&](const std::string& name, Vector3 to) {
        auto* go = UiObject(name, owner->transform());
        go->SetActive(false);
        auto* g = go->AddComponent<UITweenController>();
        auto* t = go->AddComponent<TweenScale>();
        t->target = static_cast<RectTransform*>(target->transform());
        t->to = to;
        t->duration = 0.5f;
        go->SetActive(true);
        return g;
    };
    auto* vis = owner->AddComponent<TweenVisibility>();
    vis->target = target;
    vis->linkedTargets = {Ref<GameObject>(linked)};
    vis->ShowTween = makeGroup("show", Vector3::one());
    vis->HideTween = makeGroup("hide", Vector3::zero());
    world.Step();
    ASSERT_TRUE(vis->isVisible);

    vis->SetVisible(false);
    // Half of the 0.5 second hide has passed, and the panel and its linked object must still be
    // shown.
    Seconds(0.25f);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(linked->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(linked->activeSelf());
    world.Step();
    EXPECT_FALSE(vis->isVisible);

    vis->SetVisible(true);
    // Showing takes effect within the call, before any tween time passes, whereas hiding waits for
    // the end of its group.
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(linked->activeSelf());
}

// A change of mind while the other group plays is kept: shown again mid-hide the element ends
// shown, hidden again mid-show it ends hidden (the flag alone would drop the second request).
TEST_F(GroupTest, VisibilityFollowsTheLastRequestWhenItComesMidTween) {
    auto* owner = UiObject("owner");
    auto* target = UiObject("panel", owner->transform());
    auto makeGroup = [&](const std::string& name, Vector3 to) {
        auto* go = UiObject(name, owner->transform());
        go->SetActive(false);
        auto* g = go->AddComponent<UITweenController>();
        g->DisableInput = false;
        auto* t = go->AddComponent<TweenScale>();
        t->target = static_cast<RectTransform*>(target->transform());
        t->to = to;
        t->duration = 0.5f;
        go->SetActive(true);
        return g;
    };
    auto* vis = owner->AddComponent<TweenVisibility>();
    vis->target = target;
    vis->ShowTween = makeGroup("show", Vector3::one());
    vis->HideTween = makeGroup("hide", Vector3::zero());
    world.Step();
    ASSERT_TRUE(vis->isVisible);

    vis->SetVisible(false);
    Seconds(0.2f);
    vis->SetVisible(true);
    // The hide group has to stop here: if it ran on, its completion would hide the panel that was
    // just asked to show.
    EXPECT_FALSE(vis->HideTween->AnyTweenPlaying());
    EXPECT_TRUE(vis->ShowTween->AnyTweenPlaying());
    Seconds(0.7f);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(target->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(vis->isVisible);

    // This puts the panel into the hidden state for the second half, and the step lets isVisible
    // follow.
    vis->SetTargetActive(false);
    world.Step();
    ASSERT_FALSE(vis->isVisible);
    vis->SetVisible(true);
    Seconds(0.2f);
    vis->SetVisible(false);
    EXPECT_FALSE(vis->ShowTween->AnyTweenPlaying());
    // The wait outlasts the 0.5 second hide, so the final state is the one the last request asked
    // for.
    Seconds(0.7f);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(vis->isVisible);
}

} // namespace
