/*
 * Checks the easing curves as plain functions, then the tweens that use them inside a world
 * stepped by hand. The curve part feeds a table of expected values to one parameterised test. The
 * rest creates objects, starts tweens on them and advances frames of 0.25 s, so a linear
 * one-second tween sits at exact quarters and can be compared with fixed numbers. Callbacks arrive
 * as lambdas or as method names, and a name has to be registered before a tween refers to it. A
 * tween test builds its own world, so only the method registrations outlast it.
 */
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/components/Tween.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

// --- easing table ------------------------------------------------------------------------------

struct EaseCase {
    EaseType type;
    // Expected results at t = 0, 0.5 and 1. The end value is stored too because not every curve
    // ends at 1: punch comes back to 0.
    float at0, atHalf, at1;
};

class EasingTable : public ::testing::TestWithParam<EaseCase> {};

// Runs once per table row. Besides the three samples it sends the type through Name and back
// through FromName, so a curve whose name is missing or shared with another fails here.
TEST_P(EasingTable, ValuesAtStartMiddleAndEnd) {
    const EaseCase& c = GetParam();
    SCOPED_TRACE(std::string(Easing::Name(c.type)));
    // The tolerance covers table values rounded to seven decimals, such as 1 - cos(pi/4) written
    // as 0.2928932.
    EXPECT_NEAR(Easing::Evaluate(c.type, 0.0f), c.at0, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.type, 0.5f), c.atHalf, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.type, 1.0f), c.at1, 1e-5f);
    EXPECT_EQ(Easing::FromName(Easing::Name(c.type)), c.type);
}

// An "in" curve and its "out" partner mirror each other, so their middle values add up to 1: cubic
// gives 0.5^3 = 0.125 and 1 - 0.125 = 0.875. Back, elastic and spring may leave the range 0 to 1
// on the way, so evaluation must not clamp. For expo, 2^(10(t-1)) gives 0.03125 at half way but
// about 0.001 at t = 0, which is outside the tolerance, so the start has to be exactly 0. The
// closing lambda names each test after its curve, and gtest demands unique names, so a curve can
// have one row only.
INSTANTIATE_TEST_SUITE_P(
    AllCurves, EasingTable,
    ::testing::Values(
        EaseCase{EaseType::linear, 0, 0.5f, 1}, EaseCase{EaseType::easeInQuad, 0, 0.25f, 1},
        EaseCase{EaseType::easeOutQuad, 0, 0.75f, 1}, EaseCase{EaseType::easeInOutQuad, 0, 0.5f, 1},
        EaseCase{EaseType::easeInCubic, 0, 0.125f, 1}, EaseCase{EaseType::easeOutCubic, 0, 0.875f, 1},
        EaseCase{EaseType::easeInOutCubic, 0, 0.5f, 1}, EaseCase{EaseType::easeInQuart, 0, 0.0625f, 1},
        EaseCase{EaseType::easeOutQuart, 0, 0.9375f, 1}, EaseCase{EaseType::easeInOutQuart, 0, 0.5f, 1},
        EaseCase{EaseType::easeInQuint, 0, 0.03125f, 1}, EaseCase{EaseType::easeOutQuint, 0, 0.96875f, 1},
        EaseCase{EaseType::easeInOutQuint, 0, 0.5f, 1}, EaseCase{EaseType::easeInSine, 0, 0.2928932f, 1},
        EaseCase{EaseType::easeOutSine, 0, 0.7071068f, 1}, EaseCase{EaseType::easeInOutSine, 0, 0.5f, 1},
        EaseCase{EaseType::easeInExpo, 0, 0.03125f, 1}, EaseCase{EaseType::easeOutExpo, 0, 0.96875f, 1},
        EaseCase{EaseType::easeInOutExpo, 0, 0.5f, 1}, EaseCase{EaseType::easeInCirc, 0, 0.1339746f, 1},
        EaseCase{EaseType::easeOutCirc, 0, 0.8660254f, 1}, EaseCase{EaseType::easeInOutCirc, 0, 0.5f, 1},
        EaseCase{EaseType::spring, 0, 1.0510158f, 1}, EaseCase{EaseType::easeInBounce, 0, 0.234375f, 1},
        EaseCase{EaseType::easeOutBounce, 0, 0.765625f, 1}, EaseCase{EaseType::easeInOutBounce, 0, 0.5f, 1},
        EaseCase{EaseType::easeInBack, 0, -0.0876975f, 1}, EaseCase{EaseType::easeOutBack, 0, 1.0876975f, 1},
        EaseCase{EaseType::easeInOutBack, 0, 0.5f, 1}, EaseCase{EaseType::easeInElastic, 0, -0.015625f, 1},
        EaseCase{EaseType::easeOutElastic, 0, 1.015625f, 1}, EaseCase{EaseType::easeInOutElastic, 0, 0.5f, 1},
        EaseCase{EaseType::punch, 0, -0.0270633f, 0}),
    [](const auto& info) { return std::string(Easing::Name(info.param.type)); });

TEST(Easing, EveryCurveIsInTheTableAndNamesParseWithoutCase) {
    // Typed by hand to match the 33 rows above. A new curve breaks this line, which is the
    // reminder to add its row as well.
    EXPECT_EQ(Easing::kCount, 33);
    EXPECT_EQ(Easing::FromName("EASEINOUTQUAD"), EaseType::easeInOutQuad);
    // A loop type is not an ease, and an unknown name yields no value instead of falling back to
    // some default curve.
    EXPECT_EQ(Easing::FromName("pingPong"), std::nullopt);
    // The overload with a range interpolates between its ends: 10 + (20 - 10) * 0.25 = 12.5.
    EXPECT_FLOAT_EQ(Easing::Evaluate(EaseType::linear, 10.0f, 20.0f, 0.25f), 12.5f);
}

// --- tweens in a running world -----------------------------------------------------------------

// A receiver of named callbacks, as layouts wire them.
struct Receiver : Behaviour {
    // Kept in call order, so a test can compare the whole sequence and notice a missing or extra
    // call.
    std::vector<float> values;
    std::vector<Vector2> vectors;
    int completed = 0;
    GameObject* param = nullptr;
    void OnValue(float v) { values.push_back(v); }
    void OnVector(Vector2 v) { vectors.push_back(v); }
    void OnDone() { ++completed; }
    // Takes the object given as oncompleteparams and keeps it, so a test can check that the
    // argument arrived and not only that the call was made.
    void OnDoneWith(GameObject* go) {
        ++completed;
        param = go;
    }
};

// The static initialiser runs its lambda on the first call only, so the names are registered once
// per process however many tests ask for them. The strings must match those the tests pass as
// onupdate and oncomplete.
void RegisterReceiver() {
    static bool done = [] {
        Methods::Register("TweenTest_OnValue", &Receiver::OnValue);
        Methods::Register("TweenTest_OnVector", &Receiver::OnVector);
        Methods::Register("TweenTest_OnDone", &Receiver::OnDone);
        Methods::Register("TweenTest_OnDoneWith", &Receiver::OnDoneWith);
        return true;
    }();
    (void)done;
}

// gtest builds a new fixture for each test, so tweens left running by one test cannot reach the
// next.
class TweenWorld : public ::testing::Test {
protected:
    void SetUp() override { RegisterReceiver(); }
    // Quarter-second frames keep the arithmetic exact.
    void Frames(int n) { world.Step(n, 0.25f); }
    // Destroyed after the locals of the test body. Callbacks that captured those locals by
    // reference are stale by then, so no frame may be stepped once the body has ended.
    Testing::World world;
};

// Compares each component on its own, so a failure shows which axis is off. The tolerance absorbs
// rounding in the interpolation.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Four units in one second is one unit per frame: x is 2 after two frames and 4 after four. The
// first frame already counts as motion.
TEST_F(TweenWorld, MoveRunsOverItsTimeAndCompletesOnce) {
    auto* go = GameObject::Create("mover");
    int completions = 0;
    auto handle = Tween::MoveTo(
        go, {.position = Vector3(4, 0, 0), .time = 1.0f, .easeType = EaseType::linear, .oncomplete = [&] {
                 ++completions;
             }});
    // The tween is registered by the call itself, before a frame has run.
    EXPECT_TRUE(Tween::IsTweening(go));
    Frames(2);
    ExpectNear(go->transform()->position(), {2, 0, 0});
    EXPECT_TRUE(handle.IsRunning());
    Frames(2);
    ExpectNear(go->transform()->position(), {4, 0, 0});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_FALSE(handle.IsRunning());
    // Another full second after the end would expose a tween that restarts or reports completion
    // twice.
    Frames(4);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenWorld, NoCompletionOnceTheObjectHasGoneOrTheTweenWasStopped) {
    auto* doomed = GameObject::Create("doomed");
    auto* stopped = GameObject::Create("stopped");
    int completions = 0;
    auto count = [&] { ++completions; };
    auto a = Tween::ScaleTo(doomed, {.scale = Vector3(2, 2, 2), .time = 1.0f, .oncomplete = count});
    // A move and a rotation are different kinds, so the second does not replace the first and the
    // object carries two tweens.
    Tween::MoveBy(stopped, {.amount = Vector3(1, 0, 0), .time = 1.0f, .oncomplete = count});
    Tween::RotateBy(stopped, {.amount = Vector3(0, 90, 0), .time = 1.0f, .oncomplete = count});
    Frames(1);
    EXPECT_EQ(Tween::Count(stopped), 2);
    // The two ways of ending early are tried together: one object goes away under its tween, the
    // other stays and has its tweens stopped.
    Object::Destroy(doomed);
    Tween::Stop(stopped);
    EXPECT_FALSE(Tween::IsTweening(stopped));
    // Two seconds is longer than any of the one-second tweens, so a survivor would have finished
    // and raised the count.
    Frames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a.IsRunning());
    // Counts over all objects, so it also catches a tween whose object no longer exists and which
    // no per-object query could find.
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(TweenWorld, NamedValueTweenCallsTheReceiverEachStepAndOnceAtTheEnd) {
    // The form layouts use: "from", "to", "time", "onupdate", "oncomplete", "easeType".
    auto* go = GameObject::Create("fader");
    auto* r = go->AddComponent<Receiver>();
    // No callback target is given, so both names are looked up on the tweened object itself, where
    // the Receiver sits.
    Tween::ValueTo(go, {.from = 0.0f,
                        .to = 1.0f,
                        .time = 1.0f,
                        .easeType = EaseType::linear,
                        .onupdate = "TweenTest_OnValue",
                        .oncomplete = "TweenTest_OnDone"});
    Frames(6);
    // Six frames were run but the tween needs four. The list shows that the start value 0 is not
    // reported, that the last call gets exactly 1, and that nothing follows it. Exact comparison
    // works because quarters have an exact float form.
    EXPECT_EQ(r->values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(r->completed, 1);
}

TEST_F(TweenWorld, VectorValueTweenAndCompletionTargetWithParams) {
    auto* go = GameObject::Create("scroller");
    auto* other = GameObject::Create("receiver");
    auto* r = other->AddComponent<Receiver>();
    // Both callbacks are sent to another object. The tweened one has no Receiver, so a call that
    // ignored the targets would leave the lists empty.
    Tween::ValueTo(go, {.from = Vector2(0, 0),
                        .to = Vector2(8, -4),
                        .time = 0.5f,
                        .easeType = EaseType::linear,
                        .onupdate = "TweenTest_OnVector",
                        .onupdatetarget = other,
                        .oncomplete = "TweenTest_OnDoneWith",
                        .oncompletetarget = other,
                        .oncompleteparams = go});
    Frames(3);
    // An assertion that ends the test, because the lines below index into the vector. Half a
    // second holds two frames, hence (4, -2) and then (8, -4).
    ASSERT_EQ(r->vectors.size(), 2u);
    EXPECT_EQ(r->vectors[0], Vector2(4, -2));
    EXPECT_EQ(r->vectors[1], Vector2(8, -4));
    EXPECT_EQ(r->completed, 1);
    EXPECT_EQ(r->param, go);
}

// A refused tween returns a handle that tests as false and logs one error, so three bad calls give
// a count of three. The cases are a number paired with a vector, a missing start value and a null
// object.
TEST_F(TweenWorld, ValueTweenNeedsFromAndToOfOneKind) {
    LogCapture log;
    auto* go = GameObject::Create("bad");
    EXPECT_FALSE(Tween::ValueTo(go, {.from = 0.0f, .to = Vector2(1, 1)}));
    EXPECT_FALSE(Tween::ValueTo(go, {.to = 1.0f}));
    EXPECT_FALSE(Tween::MoveTo(nullptr, Vector3(1, 1, 1), 1.0f));
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST_F(TweenWorld, DelayHoldsTheStartAndOnStartFiresWhenMotionBegins) {
    auto* go = GameObject::Create("late");
    bool begun = false;
    // The delay takes two frames. The second frame uses it up exactly and fires onstart with no
    // motion time left over, so after four frames the move has run 0.5 s and stands at 5 of 10.
    Tween::MoveTo(go, {.position = Vector3(0, 10, 0),
                       .time = 1.0f,
                       .delay = 0.5f,
                       .easeType = EaseType::linear,
                       .onstart = [&] { begun = true; }});
    Frames(1);
    EXPECT_FALSE(begun);
    ExpectNear(go->transform()->position(), {0, 0, 0});
    EXPECT_TRUE(Tween::IsTweening(go)); // waiting counts as running
    Frames(1);
    EXPECT_TRUE(begun);
    Frames(2);
    ExpectNear(go->transform()->position(), {0, 5, 0});
}

// A loop jumps back to the start at the end of each pass, while a ping-pong runs every second pass
// backwards.
TEST_F(TweenWorld, LoopTypesWrapOrTurnAndNeverComplete) {
    auto* looping = GameObject::Create("loop");
    auto* bouncing = GameObject::Create("pingpong");
    int completions = 0;
    auto count = [&] { ++completions; };
    Tween::MoveTo(looping, {.position = Vector3(4, 0, 0),
                            .time = 1.0f,
                            .easeType = EaseType::linear,
                            .looptype = LoopType::loop,
                            .oncomplete = count});
    Tween::MoveTo(bouncing, {.position = Vector3(4, 0, 0),
                             .time = 1.0f,
                             .easeType = EaseType::linear,
                             .looptype = LoopType::pingPong,
                             .oncomplete = count});
    Frames(5); // 1.25 s
    // At 1.25 s both are a quarter into their second pass: the loop is at 4 * 0.25 = 1, the
    // ping-pong on its way back at 4 * 0.75 = 3.
    ExpectNear(looping->transform()->position(), {1, 0, 0});
    ExpectNear(bouncing->transform()->position(), {3, 0, 0});
    Frames(4); // 2.25 s
    ExpectNear(looping->transform()->position(), {1, 0, 0});
    // The third pass runs forward again, so at 2.25 s the ping-pong agrees with the loop.
    ExpectNear(bouncing->transform()->position(), {1, 0, 0});
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Tween::IsTweening(looping));
}

TEST_F(TweenWorld, IgnoreTimeScaleRunsWhileTheGameIsPaused) {
    auto* scaled = GameObject::Create("scaled");
    auto* unscaled = GameObject::Create("unscaled");
    // With a scale of 0 the world still steps frames, but scaled time stands still. Only the tween
    // that reads unscaled time moves: two frames of 0.25 s take it to 0.5.
    Time::SetTimeScale(0);
    Tween::MoveTo(scaled, {.position = Vector3(1, 0, 0), .time = 1.0f, .easeType = EaseType::linear});
    Tween::MoveTo(
        unscaled,
        {.position = Vector3(1, 0, 0), .time = 1.0f, .easeType = EaseType::linear, .ignoretimescale = true});
    Frames(2);
    ExpectNear(scaled->transform()->position(), {0, 0, 0});
    ExpectNear(unscaled->transform()->position(), {0.5f, 0, 0});
}

TEST_F(TweenWorld, InactiveObjectsPauseTheirTweens) {
    auto* go = GameObject::Create("paused");
    Tween::MoveTo(go, {.position = Vector3(4, 0, 0), .time = 1.0f, .easeType = EaseType::linear});
    Frames(1);
    go->SetActive(false);
    // A full second passes while inactive, more than the tween still needs. Finding x at 1
    // afterwards shows that the time was neither applied nor saved up, and the next frame
    // continues to 2.
    Frames(4);
    go->SetActive(true);
    ExpectNear(go->transform()->position(), {1, 0, 0});
    Frames(1);
    ExpectNear(go->transform()->position(), {2, 0, 0});
}

TEST_F(TweenWorld, PathMovesPassThroughEveryPoint) {
    // Two points after the start make a three-point curve: half way is the middle point.
    auto* go = GameObject::Create("ball");
    // The current position becomes the first point of the curve, so the path below lists only the
    // points after it.
    go->transform()->SetPosition({0, 0, 0});
    Tween::MoveTo(go,
                  {.path = {Vector3(2, 3, 0), Vector3(4, 0, 0)}, .time = 1.0f, .easeType = EaseType::linear});
    Frames(2);
    ExpectNear(go->transform()->position(), {2, 3, 0});
    Frames(2);
    ExpectNear(go->transform()->position(), {4, 0, 0});

    // Without movetopath the path starts at its own first point.
    std::vector<Vector3> three{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    ExpectNear(Tween::PathPoint(three, 0.0f), three[0]);
    ExpectNear(Tween::PathPoint(three, 0.5f), three[1]);
    ExpectNear(Tween::PathPoint(three, 1.0f), three[2]);
    auto* local = GameObject::Create("local");
    // The expected position comes from PathPoint, which ties the tween to the same sampling the
    // lines above check: one frame of a linear second is t = 0.25.
    Tween::MoveTo(local, {.path = three, .time = 1.0f, .easeType = EaseType::linear, .movetopath = false});
    Frames(1);
    ExpectNear(local->transform()->position(), Tween::PathPoint(three, 0.25f));
}

TEST_F(TweenWorld, PunchAndShakeReturnToWhereTheyBegan) {
    auto* punched = GameObject::Create("punched");
    auto* shaken = GameObject::Create("shaken");
    // A start away from the origin shows that the shake is an offset from where the object stood,
    // not an absolute position.
    shaken->transform()->SetPosition({5, 5, 0});
    Tween::PunchScale(punched, Vector3(2, 2, 2), 1.0f);
    Tween::ShakePosition(shaken, Vector3(1, 1, 0), 1.0f);
    Frames(1);
    EXPECT_NE(punched->transform()->localScale(), Vector3::one());
    Vector3 s = shaken->transform()->position();
    // The exact shake is not fixed, so only its limits are checked: some motion in x or y, at most
    // the amount in x, and none in z, where the amount is 0.
    EXPECT_TRUE(s.x != 5 || s.y != 5);
    EXPECT_LE(std::fabs(s.x - 5), 1.0f);
    EXPECT_EQ(s.z, 0.0f);
    Frames(3);
    ExpectNear(punched->transform()->localScale(), Vector3::one());
    ExpectNear(shaken->transform()->position(), {5, 5, 0});
}

TEST_F(TweenWorld, ANewMoveReplacesTheRunningOneButValueTweensRunSideBySide) {
    auto* go = GameObject::Create("contested");
    int firstCompleted = 0;
    Tween::ScaleTo(go,
                   {.scale = Vector3(2, 2, 2), .time = 1.0f, .easeType = EaseType::linear, .oncomplete = [&] {
                        ++firstCompleted;
                    }});
    // A delayed tween of the same kind leaves the running one alone until its delay is over, then
    // takes over from the value reached.
    Tween::ScaleTo(
        go, {.scale = Vector3(0.5f, 0.5f, 0.5f), .time = 0.5f, .delay = 0.5f, .easeType = EaseType::linear});
    float a = 0, b = 0;
    Tween::ValueTo(
        go, {.from = 0.0f, .to = 1.0f, .time = 1.0f, .easeType = EaseType::linear, .onupdate = [&](float v) {
                 a = v;
             }});
    Tween::ValueTo(
        go, {.from = 1.0f, .to = 0.0f, .time = 1.0f, .easeType = EaseType::linear, .onupdate = [&](float v) {
                 b = v;
             }});
    Frames(2); // the second scale starts from 1.5 at 0.5 s
    Frames(2);
    ExpectNear(go->transform()->localScale(), {0.5f, 0.5f, 0.5f});
    // Both scales were due to end on this frame, at 1.0 s. A count of 0 shows that the first was
    // dropped, not just overwritten by the second.
    EXPECT_EQ(firstCompleted, 0);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(TweenWorld, RotateToTakesTheShortWayAndRotateByCountsWholeTurns) {
    auto* go = GameObject::Create("dial");
    auto* spinner = GameObject::Create("spinner");
    go->transform()->SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is +20 degrees, not -340. The angles read back are not wrapped,
    // so the path shows as 360 half way and 370 at the end.
    Tween::RotateTo(
        go, {.rotation = Vector3(0, 10, 0), .time = 1.0f, .easeType = EaseType::linear, .islocal = true});
    // An amount of 720 is two full turns and must not be reduced to 0. Half way it stands at 360.
    Tween::RotateBy(
        spinner, {.amount = Vector3(0, 0, 720), .time = 1.0f, .easeType = EaseType::linear, .islocal = true});
    Frames(2);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 360.0f, 1e-3f);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 360.0f, 1e-3f);
    Frames(2);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 370.0f, 1e-3f);
}

TEST_F(TweenWorld, ScaleByMultipliesAndMoveByAdds) {
    auto* go = GameObject::Create("grow");
    go->transform()->SetLocalScale({2, 2, 2});
    go->transform()->SetPosition({1, 1, 1});
    // The tweens last a single frame, so the easing plays no part in the result: scale gives (2*3,
    // 2*1, 2*0.5) and position (1+1, 1+2, 1+3).
    Tween::ScaleBy(go, Vector3(3, 1, 0.5f), 0.25f);
    Tween::MoveBy(go, Vector3(1, 2, 3), 0.25f);
    Frames(1);
    ExpectNear(go->transform()->localScale(), {6, 2, 1});
    ExpectNear(go->transform()->position(), {2, 3, 4});
}

TEST_F(TweenWorld, FadesReachTheCanvasGroupOrElseEveryGraphicBelow) {
    auto* grouped = GameObject::Create("grouped");
    grouped->AddComponent<RectTransform>();
    auto* group = grouped->AddComponent<CanvasGroup>();
    auto* panel = GameObject::Create("panel");
    panel->AddComponent<RectTransform>();
    auto* own = panel->AddComponent<Image>();
    auto* child = GameObject::Create("icon", panel->transform());
    child->AddComponent<RectTransform>();
    auto* icon = child->AddComponent<Image>();
    icon->SetColor(Color(1, 0, 0, 1));
    // The icon is switched off on purpose: the fade on the panel has to reach inactive children
    // too.
    child->SetActive(false);

    Tween::FadeTo(grouped, {.alpha = 0.0f, .time = 1.0f, .easeType = EaseType::linear});
    Tween::FadeTo(panel, {.alpha = 0.5f, .time = 0.5f, .easeType = EaseType::linear});
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(own->color().a, 0.5f);
    // Only alpha may change. The red set above proves that the fade keeps the rest of the colour.
    EXPECT_EQ(icon->color(), Color(1, 0, 0, 0.5f));
    Tween::Stop(grouped);
    // FadeBy reads its amount from x. Stop left alpha at 0.5, so adding 0.5 gives 1.
    Tween::FadeBy(grouped, {.amount = Vector3(0.5f, 0, 0), .time = 0.25f});
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(TweenWorld, AThrowingCallbackIsLoggedAndOtherTweensGoOn) {
    LogCapture log;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    Tween::MoveTo(a, {.position = Vector3(1, 0, 0), .time = 0.25f, .oncomplete = [] {
                          throw std::runtime_error("boom");
                      }});
    Tween::MoveTo(b, {.position = Vector3(1, 0, 0), .time = 0.25f, .easeType = EaseType::linear});
    // Both moves end on this frame, so the exception is thrown while the other tween is due in the
    // same pass.
    Frames(1);
    EXPECT_TRUE(log.Contains("boom"));
    ExpectNear(b->transform()->position(), {1, 0, 0});
    // The tween is retired although its callback threw. If it stayed, it would throw again on the
    // next frame.
    EXPECT_FALSE(Tween::IsTweening(a));
}

// Written without the fixture, because it needs two worlds one after the other in a single test. A
// manager kept from the first world would fail the second pass.
TEST(TweenRuntime, EachRuntimeGetsItsOwnManager) {
    for (int i = 0; i < 2; ++i) {
        Testing::World world;
        auto* go = GameObject::Create("again");
        Tween::MoveTo(go, {.position = Vector3(1, 0, 0), .time = 0.25f, .easeType = EaseType::linear});
        EXPECT_EQ(Tween::RunningCount(), 1);
        world.Step(1, 0.25f);
        ExpectNear(go->transform()->position(), {1, 0, 0});
    }
}

} // namespace
