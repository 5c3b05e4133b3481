/*
 * Checks how tweens turn elapsed time into a factor, shape that factor, write it to their parts
 * and report their end. A test either calls Sample with a chosen factor, which needs no clock, or
 * steps frames so that delay, duration and finishing come into play. Probe is used where just the
 * factor and the number of samples matter; tests of the concrete kinds read back the component
 * that was written. A world is set up before the first object is created in each test. With a
 * duration of 0 a tween finishes inside Play, which the callback tests use to compare results
 * without stepping a frame.
 */
#include <gtest/gtest.h>

#include "engine/components/Render.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "ui/lists/SortTypeTileScript.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweener.h"
#include "ui/widgets/UIComponentTypes.h"
#include "ui/widgets/UIWidthFillBar.h"

using namespace Engine;

namespace {

// A tween that records what it is asked to write.
struct Probe : UITweener {
    // Starts outside the 0 to 1 range of the expected factors, so a probe that was never sampled
    // cannot pass for one that was sampled at 0.
    float last = -1.0f;
    int samples = 0;
    // Counted apart from samples: a sample at factor 1 is not by itself a finishing one, since the
    // caller passes isFinished separately.
    int finishedSamples = 0;
    void OnUpdate(float factor, bool isFinished) override {
        last = factor;
        ++samples;
        // The bool adds 1 for a finishing sample and 0 otherwise.
        finishedSamples += isFinished;
    }
};

// After the RectTransform is added, go->transform() is that RectTransform;
// KindsWriteTheirPartsAndRestoreWhatTheyFound casts it on that ground. Tests that need an object
// without a rectangle call GameObject::Create directly.
GameObject* UiObject(const std::string& name, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

// --- easing ------------------------------------------------------------------------------------

struct MethodCase {
    // Its integer value also picks the name in MethodCaseName.
    UITweener::Method method;
    bool steeper;
    // Expected results for the factors 0, 0.5 and 1, compared within 0.0001.
    float at0, atHalf, at1;
};

// The array is indexed by the enum's value, so its order has to match UITweener::Method and a new
// method needs an entry here. GoogleTest wants unique parameter names made of letters, digits and
// underscores; the suffix keeps apart the two cases of one easing, as in EaseIn and EaseInSteeper.
std::string MethodCaseName(const ::testing::TestParamInfo<MethodCase>& info) {
    static const char* names[] = {"Linear", "EaseIn", "EaseOut", "EaseInOut", "BounceIn", "BounceOut"};
    return std::string(names[int(info.param.method)]) + (info.param.steeper ? "Steeper" : "");
}

class UITweenerEasing : public ::testing::TestWithParam<MethodCase> {
protected:
    Testing::World world;
};

// Passes false even at factor 1, so that just the shape of the curve is tested and no finish is
// involved.
TEST_P(UITweenerEasing, ValuesAtStartMiddleAndEnd) {
    const MethodCase& c = GetParam();
    auto* probe = UiObject("probe")->AddComponent<Probe>();
    probe->method = c.method;
    probe->steeperCurves = c.steeper;
    probe->Sample(0.0f, false);
    EXPECT_NEAR(probe->last, c.at0, 1e-4f);
    probe->Sample(0.5f, false);
    EXPECT_NEAR(probe->last, c.atHalf, 1e-4f);
    probe->Sample(1.0f, false);
    EXPECT_NEAR(probe->last, c.at1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Methods, UITweenerEasing,
                         ::testing::Values(MethodCase{UITweener::Method::Linear, false, 0, 0.5f, 1},
                                           MethodCase{UITweener::Method::EaseIn, false, 0, 0.2928932f, 1},
                                           MethodCase{UITweener::Method::EaseIn, true, 0, 0.25f, 1},
                                           MethodCase{UITweener::Method::EaseOut, false, 0, 0.7071068f, 1},
                                           MethodCase{UITweener::Method::EaseOut, true, 0, 0.75f, 1},
                                           MethodCase{UITweener::Method::EaseInOut, false, 0, 0.5f, 1},
                                           MethodCase{UITweener::Method::EaseInOut, true, 0, 0.5f, 1},
                                           MethodCase{UITweener::Method::BounceIn, false, 0, 0.765625f, 1},
                                           MethodCase{UITweener::Method::BounceOut, false, 0, 0.234375f, 1}),
                         MethodCaseName);

// The two factors lie less than 0.00004 apart, yet the results differ by 0.0006, six times the
// tolerance. Rounding the constants of the bounce, or moving the join, would therefore show up
// here.
TEST(UITweenerBounce, FirstPieceOvershootsJustBeforeItsJoin) {
    Testing::World world;
    auto* probe = UiObject("probe")->AddComponent<Probe>();
    probe->method = UITweener::Method::BounceIn;
    probe->animationCurve = AnimationCurve(); // the default curve would clamp the overshoot
    probe->Sample(0.3636f, false);
    EXPECT_NEAR(probe->last, 1.0006f, 1e-4f);
    probe->Sample(0.363636f, false);
    EXPECT_NEAR(probe->last, 1.0f, 1e-4f);
}

// --- the per-frame update ------------------------------------------------------------------------

class UITweenerTest : public ::testing::Test {
protected:
    Testing::World world;
    // Frames shorter than MaxDelta, so that each applies in full.
    void Frame(float dt = 0.05f) { world.Step(1, dt); }
};

// The delay still counts when the duration is 0. Two frames reach 0.1 s of the 0.2 s delay, so
// nothing is sampled; five more reach 0.35 s and bring exactly one sample, which is also the
// finishing one.
TEST_F(UITweenerTest, ZeroDurationFinishesAtItsFirstUpdateAfterTheDelay) {
    auto* probe = UiObject("zero")->AddComponent<Probe>();
    probe->duration = 0.0f;
    probe->delay = 0.2f;
    int finishes = 0;
    probe->AddOnFinished([&] { ++finishes; });
    Frame();
    Frame();
    EXPECT_EQ(probe->samples, 0);
    world.StepSeconds(0.25f, 0.05f);
    EXPECT_EQ(probe->last, 1.0f);
    EXPECT_EQ(probe->finishedSamples, 1);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(finishes, 1);
    // The finished tween has disabled itself, so a further frame must not call the callback again.
    Frame();
    EXPECT_EQ(finishes, 1);

    // In reverse it finishes at 0.
    auto* back = UiObject("back")->AddComponent<Probe>();
    back->duration = 0.0f;
    back->mFactor = 1.0f;
    // Without a delay or a frame in between, Play itself writes the end value and disables the
    // tween. Starting from factor 1 makes the 0 a real change.
    back->Play(false);
    EXPECT_EQ(back->last, 0.0f);
    EXPECT_FALSE(back->enabled());
}

// A long frame must not make a tween jump. The duration of 10 s keeps the factor far from its end,
// so the clamped step can be read from it directly.
TEST_F(UITweenerTest, AStallAdvancesByAtMostMaxDeltaAlsoDuringTheDelay) {
    auto* moving = UiObject("moving")->AddComponent<Probe>();
    moving->duration = 10.0f;
    // Starts the tween without moving it: had this frame counted, the factor below would be larger
    // by 0.05 / 10 = 0.005, far beyond the tolerance.
    Frame();
    Frame(2.0f);
    EXPECT_NEAR(moving->mFactor, UITweener::MaxDelta / 10.0f, 1e-5f);

    auto* waiting = UiObject("waiting")->AddComponent<Probe>();
    waiting->delay = 1.0f;
    Frame();
    // Read after one frame, once the tween has begun to wait, as the base for the shift below.
    float start = waiting->mStartTime;
    Frame(2.0f);
    // While waiting, the clamp works by moving the start time back. Of the 2 s that passed, the
    // start is postponed by 2 - MaxDelta, so the remaining delay shrinks by MaxDelta alone.
    EXPECT_NEAR(waiting->mStartTime, start + 2.0f - UITweener::MaxDelta, 1e-4f);
    EXPECT_EQ(waiting->mFactor, 0.0f);
}

// The factor is set beyond an end by hand, so the excess is known exactly and does not depend on
// how many frames ran.
TEST_F(UITweenerTest, PingPongReflectsAtBothEnds) {
    auto* probe = UiObject("pp")->AddComponent<Probe>();
    probe->style = UITweener::Style::PingPong;
    probe->duration = 1.0f;
    Frame();
    // With a duration of 1 s the frame adds 0.05: 1.2 becomes 1.25, which is 0.25 past the end and
    // reflects to 1 - 0.25 = 0.75. The direction turns to reverse.
    probe->mFactor = 1.2f;
    Frame(0.05f);
    EXPECT_NEAR(probe->mFactor, 0.75f, 1e-4f);
    EXPECT_EQ(probe->direction(), AnimationOrTween::Direction::Reverse);
    // Now running backwards, the frame subtracts 0.05: -0.2 becomes -0.25 and reflects to 0.25,
    // and the direction turns forward again.
    probe->mFactor = -0.2f;
    Frame(0.05f);
    EXPECT_NEAR(probe->mFactor, 0.25f, 1e-4f);
    EXPECT_EQ(probe->direction(), AnimationOrTween::Direction::Forward);
}

// Six frames of 0.05 s cover the duration of 0.2 s with room to spare, so the first play has
// surely ended before the second begins.
TEST_F(UITweenerTest, PlayingAFinishedTweenAgainFinishesItAgain) {
    auto* probe = UiObject("again")->AddComponent<Probe>();
    probe->duration = 0.2f;
    int finishes = 0;
    probe->AddOnFinished([&] { ++finishes; });
    for (int i = 0; i < 6; ++i) {
        Frame();
    }
    ASSERT_EQ(finishes, 1);
    probe->Play(true);
    // Play does not rewind: the factor stays at the end it had reached. Unlike a tween with a
    // duration of 0, this one stays enabled after Play and finishes at the next frame.
    EXPECT_EQ(probe->mFactor, 1.0f);
    EXPECT_EQ(probe->last, 1.0f);
    EXPECT_TRUE(probe->enabled());
    Frame();
    EXPECT_EQ(finishes, 2);
    EXPECT_FALSE(probe->enabled());
}

// Contrasts two ways to stop a running tween. Deactivating its object jumps to the end value and
// calls the finish callbacks; disabling the tween component leaves the value where it is and calls
// nothing.
TEST_F(UITweenerTest, DeactivatingTheObjectEndsThePlayButDisablingTheTweenDoesNot) {
    auto* shown = UiObject("shown");
    auto* pos = shown->AddComponent<TweenPosition>();
    pos->to = Vector3(100, 0, 0);
    int finishes = 0;
    pos->AddOnFinished([&] { ++finishes; });
    Frame();
    Frame();
    Frame();
    // Both asserts make sure the tween is really under way, as otherwise the checks after
    // SetActive could pass without it having been cut short.
    ASSERT_GT(pos->mFactor, 0.0f);
    ASSERT_LT(pos->mFactor, 1.0f);
    // Within the frame of its last update: no clock step, and still it ends.
    shown->SetActive(false);
    // The callback and the end value arrive inside SetActive, before another frame runs.
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(pos->value(), Vector3(100, 0, 0));

    auto* other = UiObject("other");
    auto* pos2 = other->AddComponent<TweenPosition>();
    pos2->to = Vector3(100, 0, 0);
    int finishes2 = 0;
    pos2->AddOnFinished([&] { ++finishes2; });
    Frame();
    Frame();
    // Moves the real-time clock without a frame, so the tween is disabled at a later time than its
    // last update and must still not be taken as ended.
    world.AdvanceRealtime(0.03);
    pos2->SetEnabled(false);
    EXPECT_EQ(finishes2, 0);
    EXPECT_LT(pos2->value().x, 100.0f);
}

// A duration of 0 lets each Play run the whole finish list at once, so the order of calls can be
// compared directly afterwards.
TEST_F(UITweenerTest, FinishRecordsAreHeldOnceOneShotsRunOnceAndNewOnesGoFirst) {
    auto* probe = UiObject("records")->AddComponent<Probe>();
    probe->duration = 0.0f;
    std::vector<std::string> calls;
    // Kept in a variable because the same callback has to be passed twice; the second add must not
    // make a second record.
    EventDelegate::Callback persistent([&] { calls.push_back("persistent"); });
    probe->AddOnFinished(persistent);
    probe->AddOnFinished(persistent);
    // The last argument makes the record a one-shot: it is called in the first play and is absent
    // from the second.
    EventDelegate::Add(
        &probe->onFinished, [&] { calls.push_back("once"); }, true);
    bool added = false;
    // Adds a record while the list is being run. The flag limits that to the first call, as
    // otherwise each play would add another one.
    probe->AddOnFinished([&] {
        calls.push_back("adder");
        if (!added) {
            added = true;
            probe->AddOnFinished([&] { calls.push_back("new"); });
        }
    });
    // Four additions leave three records, since persistent is held once.
    EXPECT_EQ(probe->onFinished.size(), 3u);

    probe->Play(true);
    // The record added during this run is not called in it.
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "once", "adder"}));
    calls.clear();
    probe->Play(true);
    // "new" comes first although it was added last, and "once" is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "persistent", "adder"}));
}

TEST_F(UITweenerTest, RemovingARawRecordRemovesOnlyThatOne) {
    auto* probe = UiObject("remove")->AddComponent<Probe>();
    probe->duration = 0.0f;
    int a = 0, b = 0;
    probe->AddOnFinished([&] { ++a; });
    // Add returns the record it made, and that handle is what RemoveOnFinished takes here; the
    // lambda itself could not be compared for equality.
    auto second = EventDelegate::Add(&probe->onFinished, [&] { ++b; });
    probe->RemoveOnFinished(second);
    probe->Play(true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

// A tween with a non-zero group belongs to somebody else's play, so Begin must leave it and add
// its own. The second Begin then finds that ungrouped tween and returns the same pointer.
TEST_F(UITweenerTest, BeginReusesOnlyUngroupedTweens) {
    auto* go = UiObject("alpha");
    go->AddComponent<CanvasGroup>();
    auto* grouped = go->AddComponent<TweenAlpha>();
    grouped->tweenGroup = 3;
    auto* made = TweenAlpha::Begin(go, 0.5f, 0.0f);
    EXPECT_NE(made, grouped);
    EXPECT_EQ(go->GetComponents<TweenAlpha>().size(), 2u);
    EXPECT_EQ(TweenAlpha::Begin(go, 0.5f, 1.0f), made);
    // No start value is passed to Begin; it comes out as 1, the alpha of the untouched
    // CanvasGroup.
    EXPECT_EQ(made->from, 1.0f);

    // A duration of 0 writes the end value at once.
    auto* instant = TweenAlpha::Begin(UiObject("instant"), 0.0f, 0.25f);
    EXPECT_FALSE(instant->enabled());
    EXPECT_EQ(instant->value(), 0.0f); // no alpha part: reads 0
}

TEST_F(UITweenerTest, AnOvershootingCurveMovesPositionsButNotAlphaBeyondTheirEnd) {
    // A key starts with its time and value, so the curve passes through 1.2 at 0.5. Sampling
    // exactly at that key gives 1.2 whatever the tangents are.
    AnimationCurve overshoot{{0, 0, 0, 1}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}};
    auto* go = UiObject("over");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* pos = go->AddComponent<TweenPosition>();
    pos->to = Vector3(100, 0, 0);
    pos->animationCurve = overshoot;
    auto* alpha = go->AddComponent<TweenAlpha>();
    alpha->from = 0.0f;
    alpha->to = 1.0f;
    alpha->animationCurve = overshoot;
    pos->Sample(0.5f, false);
    alpha->Sample(0.5f, false);
    // The position follows the curve past its end, 0 + 100 * 1.2 = 120, while the alpha of the
    // same curve is held at 1.
    EXPECT_NEAR(pos->value().x, 120.0f, 1e-3f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

// A transform tween that leaves the scale to a scale tween on the same object moves and turns it
// only, whichever of the two writes last; by default it takes the target's scale too.
TEST_F(UITweenerTest, ATransformTweenCanLeaveTheScaleToAScaleTween) {
    auto* target = UiObject("target");
    target->transform()->SetPosition(Vector3(100, 0, 0));
    // The target's scale differs from both ends of the scale tween, so it can be told which tween
    // wrote last.
    target->transform()->SetLocalScale(Vector3(2, 2, 1));
    for (bool affectsScale : {false, true}) {
        SCOPED_TRACE(affectsScale);
        // A new object per round, so that the position and scale of the first round do not carry
        // over.
        auto* go = UiObject("flying");
        auto* shrink = go->AddComponent<TweenScale>();
        shrink->from = Vector3::one();
        shrink->to = Vector3(0.5f, 0.5f, 1.0f);
        auto* move = go->AddComponent<TweenTransform>();
        move->to = target->transform();
        move->affectsScale = affectsScale;
        shrink->Sample(0.5f, false);
        // Sampled second on purpose: if the transform tween wrote the scale, it would replace the
        // 0.75 that the scale tween has just set.
        move->Sample(0.5f, false);
        EXPECT_NEAR(go->transform()->position().x, 50.0f, 1e-3f);
        if (affectsScale) {
            // Half way to 2 from any positive start is more than 1, while the scale tween alone
            // would give 0.75.
            EXPECT_GT(go->transform()->localScale().x, 1.0f) << "on its way to the target's scale";
        } else {
            EXPECT_NEAR(go->transform()->localScale().x, 0.75f, 1e-3f);
        }
    }
}

// An alpha fade writes alpha and nothing else: whether its part catches taps is the part's own
// business, for a fade in or out, one that switches its part off at its end or not, at its end and
// when it stops early.
TEST_F(UITweenerTest, AnAlphaFadeLeavesItsPartsTapBlockingAlone) {
    const struct {
        const char* name;
        float from, to;
        bool switchOff;
        bool blocks;
    } cases[] = {
        {"fade out, switched off", 1, 0, true, true},
        {"fade out, kept on", 1, 0, false, true},
        {"fade in, switched off", 0, 1, true, true},
        {"fade out of a part that never blocked", 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = UiObject(c.name);
        auto* group = go->AddComponent<CanvasGroup>();
        // Set before the tween is added, so the tween meets the part's own setting from the
        // beginning.
        group->SetBlocksRaycasts(c.blocks);
        auto* alpha = go->AddComponent<TweenAlpha>();
        alpha->from = c.from;
        alpha->to = c.to;
        alpha->disableWhenFinished = c.switchOff;
        alpha->Sample(0.5f, false);
        // Both directions pass 0.5 at half time, so one check serves the fades in and out.
        EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
        EXPECT_EQ(group->blocksRaycasts(), c.blocks) << "while it runs";
        alpha->Sample(1.0f, true);
        EXPECT_FLOAT_EQ(group->alpha(), c.to);
        EXPECT_EQ(group->blocksRaycasts(), c.blocks) << "at the end";
        // Takes the fade back to its middle, so that disabling it stops it short of its end.
        alpha->Sample(0.5f, false);
        alpha->SetEnabled(false);
        EXPECT_EQ(group->blocksRaycasts(), c.blocks) << "stopped early";
    }
}

TEST_F(UITweenerTest, KindsWriteTheirPartsAndRestoreWhatTheyFound) {
    auto* go = UiObject("kinds");
    auto* image = go->AddComponent<Image>();
    // Red is neither end of the colour tween below. That way restoring red shows that the value
    // found was kept, and not the tween's own start, which is black.
    image->SetColor(Color(1, 0, 0, 1));
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetSizeDelta({50, 20});

    auto* color = go->AddComponent<TweenColor>();
    color->from = Color(0, 0, 0, 1);
    color->to = Color(0, 0, 1, 1);
    auto* width = go->AddComponent<TweenWidth>();
    width->from = 50;
    width->to = 150;
    auto* scale = go->AddComponent<TweenScale>();
    scale->to = Vector3(2, 2, 2);
    auto* rot = go->AddComponent<TweenRotation>();
    rot->to = Vector3(0, 0, 90);
    auto* fill = go->AddComponent<TweenImageFill>();

    // The kinds write different properties of one object, so they can run together. Half way gives
    // blue 0.5, width 50 + 0.5 * 100 = 100, scale 1.5, a turn of 45 degrees and a fill of 0.5; the
    // height of 20 stays as it was.
    for (UITweener* t : std::vector<UITweener*>{color, width, scale, rot, fill}) {
        t->Sample(0.5f, false);
    }
    EXPECT_EQ(image->color(), Color(0, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(rect->rect().width, 100.0f);
    EXPECT_FLOAT_EQ(rect->rect().height, 20.0f);
    EXPECT_EQ(rect->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_NEAR(EulerAngles(rect->localRotation()).z, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);

    for (UITweener* t : std::vector<UITweener*>{color, width, scale, rot, fill}) {
        t->RestorePrevious();
    }
    EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(rect->rect().width, 50.0f);
    EXPECT_EQ(rect->localScale(), Vector3::one());
    // The fill goes back to the 1 the image had, although the tween ran from 0.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);

    // Without a rectangle the rectangle kinds act on nothing.
    auto* plain = GameObject::Create("plain");
    auto* plainScale = plain->AddComponent<TweenScale>();
    plainScale->to = Vector3(3, 3, 3);
    plainScale->Sample(1.0f, true);
    EXPECT_EQ(plain->transform()->localScale(), Vector3::one());
    EXPECT_EQ(plainScale->value(), Vector3::one());
}

TEST_F(UITweenerTest, MaterialNumberIsReadFromTheFirstPartAndWrittenOnEveryPartsOwnCopy) {
    auto* go = UiObject("glow");
    auto* image = go->AddComponent<Image>();
    image->material = "GlowMat";
    auto* raw = go->AddComponent<RawImage>();
    raw->material = "GlowMat";
    // Only the image's copy gets 0.2. The RawImage's copy keeps its own number, so a reading of
    // 0.2 can come from no other part.
    image->GetMaterialCopy()->SetFloat("_Glow", 0.2f);
    auto* other = UiObject("other")->AddComponent<Image>();
    other->material = "GlowMat";

    auto* tween = go->AddComponent<TweenMaterialFloat>();
    tween->PropertyName = "_Glow";
    tween->from = 0.0f;
    tween->to = 1.0f;
    EXPECT_FLOAT_EQ(tween->value(), 0.2f) << "read from the image, the first present part";
    tween->Sample(0.5f, false);
    // Both parts on the object now read 0.5, although the value was read from the image alone.
    EXPECT_FLOAT_EQ(image->GetMaterialCopy()->GetFloat("_Glow"), 0.5f);
    EXPECT_FLOAT_EQ(raw->GetMaterialCopy()->GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(raw->GetMaterialCopy()->name, "GlowMat (Instance)");
    // The shared material and another image naming it are left alone.
    EXPECT_FLOAT_EQ(Material::Shared("GlowMat")->GetFloat("_Glow"), 0.0f);
    EXPECT_FLOAT_EQ(other->GetMaterialCopy()->GetFloat("_Glow"), 0.0f);
    // Brings back the 0.2 found on the image, not the tween's start of 0.
    tween->RestorePrevious();
    EXPECT_FLOAT_EQ(image->GetMaterialCopy()->GetFloat("_Glow"), 0.2f);

    // Without any part the number reads 0.
    auto* bare = UiObject("bare")->AddComponent<TweenMaterialFloat>();
    bare->Sample(1.0f, true);
    EXPECT_FLOAT_EQ(bare->value(), 0.0f);
}

TEST_F(UITweenerTest, TweenEventFiresAfterItsDelayOnce) {
    auto* go = UiObject("event");
    auto* ev = go->AddComponent<TweenEvent>();
    // Two frames reach 0.1 s, before the delay ends; the 0.3 s after them pass 0.25 s, and the
    // event has fired once by then.
    ev->delay = 0.25f;
    int fired = 0, finished = 0;
    ev->callback.AddListener([&] { ++fired; });
    ev->AddOnFinished([&] { ++finished; });
    // No target was set: it defaults to the transform of the tween's own object.
    EXPECT_EQ(ev->target.Get(), go->transform());
    Frame();
    Frame();
    EXPECT_EQ(fired, 0);
    world.StepSeconds(0.3f, 0.05f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ev->enabled());
}

struct FinishReceiver : Behaviour {
    std::vector<UITweener*> got;
    // Keeps the pointers it is given, so that a test can check both the number of calls and which
    // tween was passed.
    void OnTweenDone(UITweener* t) { got.push_back(t); }
};

TEST_F(UITweenerTest, TheFinishMessageGoesToEveryComponentOfTheReceiverWithTheTween) {
    // The static initialiser registers the method once per process, even when the test is repeated
    // in the same run. The string has to match callWhenFinished below, since the method is found
    // by that name.
    static const bool registered = [] {
        Methods::Register("UITweenerTest_OnTweenDone", &FinishReceiver::OnTweenDone);
        return true;
    }();
    (void)registered;
    auto* probe = UiObject("sender")->AddComponent<Probe>();
    probe->duration = 0.0f;
    auto* receiver = GameObject::Create("receiver");
    auto* a = receiver->AddComponent<FinishReceiver>();
    auto* b = receiver->AddComponent<FinishReceiver>();
    probe->eventReceiver = receiver;
    probe->callWhenFinished = "UITweenerTest_OnTweenDone";
    probe->Play(true);
    // Two components of one type on the receiver: both must be called, once each, and get the
    // sending tween as argument.
    EXPECT_EQ(a->got, std::vector<UITweener*>{probe});
    EXPECT_EQ(b->got, std::vector<UITweener*>{probe});
}

// --- named callbacks ------------------------------------------------------------------------------

struct Tally : Behaviour {
    std::vector<std::string> calls;
    void Plain() { calls.push_back("plain"); }
    // Writes both arguments into one string, so that a single comparison covers their values and
    // their order.
    void Pair(int index, float share) {
        calls.push_back(std::to_string(index) + "/" + std::to_string(share));
    }
};

TEST_F(UITweenerTest, NamedCallbacksTakeOneBoundArgumentPerParameterReadFromObjectsOrTheirFields) {
    static const bool registered = [] {
        Methods::Register("EventDelegateTest_Plain", &Tally::Plain);
        Methods::Register("EventDelegateTest_Pair", &Tally::Pair);
        return true;
    }();
    (void)registered;
    // The bound arguments below name their fields by string, so the component types are registered
    // before the first of those lookups.
    OrvCore::RegisterUIUtilityComponentTypes();
    auto* tally = GameObject::Create("tally")->AddComponent<Tally>();
    auto* tile = UiObject("tile")->AddComponent<SortTypeTileScript>();
    tile->ButtonIndex = 4;
    auto* bar = UiObject("bar")->AddComponent<UIWidthFillBar>();
    bar->fillPercent = 0.25f;

    EventDelegate plain(tally, "EventDelegateTest_Plain");
    EXPECT_TRUE(plain.Execute());
    EXPECT_EQ(tally->calls, std::vector<std::string>{"plain"});
    tally->calls.clear();

    // One argument bound for a method of two: the list grows to the method's parameters, each
    // expecting its type, and a call without a fitting second argument is refused and logged.
    EventDelegate pair(tally, "EventDelegateTest_Pair");
    pair.mParameters.emplace_back(tile);
    pair.mParameters[0].field = "ButtonIndex";
    LogCapture log;
    // Execute returns true even though the method is not called; the refusal shows in the log and
    // in the empty list of calls.
    EXPECT_TRUE(pair.Execute());
    // An assert, because the next lines index the second parameter, which exists only after
    // Execute has extended the list.
    ASSERT_EQ(pair.mParameters.size(), 2u);
    EXPECT_EQ(pair.mParameters[0].expectedType, TypeFullName(typeid(int)));
    EXPECT_EQ(pair.mParameters[1].expectedType, TypeFullName(typeid(float)));
    EXPECT_TRUE(tally->calls.empty());
    const std::string expected =
        "Expected: " + TypeFullName(typeid(int)) + ", " + TypeFullName(typeid(float));
    EXPECT_TRUE(log.Contains("Error calling " + tally->TypeFullName() + ".EventDelegateTest_Pair: "));
    EXPECT_TRUE(log.Contains(expected));

    // Both bound: the tile's index and the bar's fill are read when the record runs.
    pair.mParameters[1] = EventDelegate::Parameter(bar);
    pair.mParameters[1].field = "fillPercent";
    EXPECT_TRUE(pair.Execute());
    // Changed between two runs without binding again: the second call must report 0.5, so the
    // field is read at each Execute and not when it is bound.
    bar->fillPercent = 0.5f;
    EXPECT_TRUE(pair.Execute());
    EXPECT_EQ(tally->calls,
              (std::vector<std::string>{"4/" + std::to_string(0.25f), "4/" + std::to_string(0.5f)}));

    // A field the object's type does not declare is reported and reads as nothing.
    EventDelegate::Parameter missing(bar);
    missing.field = "noSuchField";
    // Drops the messages of the refused call, so the next check sees just what the missing field
    // reports.
    log.Clear();
    EXPECT_FALSE(missing.value().has_value());
    EXPECT_TRUE(log.Contains("Could not find property or field 'noSuchField'"));
}

} // namespace
