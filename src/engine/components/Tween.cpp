/*
 * Moves, scales, rotates, fades, punches and shakes objects over time, or hands a blended value to
 * a callback. The functions of the Tween namespace pick a kind, a property channel and a family
 * and pass them to Start, which puts a TweenState on the current runtime's Manager. The runtime's
 * animation stage then calls Step, which runs Advance for each live tween: it waits out the delay,
 * captures the start values in Begin, writes the eased state in Apply and ends in Finish. Stopping
 * just sets a tween's done flag, and the sweep at the end of Step removes it. Shared state is the
 * one remembered Manager, so a call that makes a tween needs a current Runtime.
 */
#include "engine/components/Tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// --- easing -----------------------------------------------------------------------------------------

namespace {

constexpr float kPi = Mathf::PI;

// Four parabolas of one steepness (7.5625 is 2.75 squared), each shifted so that neighbours meet
// at 1. The first reaches 1 at t = 1/2.75; at t = 0.5 the second gives 7.5625 * 0.04545^2 + 0.75,
// about 0.766.
float BounceOut(float t) {
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// A sine under a falling exponential: the first peak is near 0.59 at t = 0.075. At t = 1 the
// formula would still leave a small remainder, so the ends are cut to exactly 0 and a punched
// property lands back on its start.
float Punch(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return 0.0f;
    }
    constexpr float period = 0.3f;
    return std::pow(2.0f, -10.0f * t) * std::sin(t * (2.0f * kPi) / period);
}

// Indexed by the EaseType's integer value in both directions (Name and FromName), so the order
// here must stay that of the enum; a new ease needs its name at the same position.
constexpr std::string_view kEaseNames[Easing::kCount] = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

} // namespace

// Maps progress 0..1 to eased progress. Except for punch, which ends at 0, the curves run from 0
// to 1; the back, elastic and spring ones leave that range on the way, so callers must accept
// results below 0 or above 1.
float Easing::Evaluate(EaseType type, float t) {
    switch (type) {
    case EaseType::linear:
        return t;
    case EaseType::easeInQuad:
        return t * t;
    case EaseType::easeOutQuad:
        return -t * (t - 2.0f);
    case EaseType::easeInOutQuad:
        // The in-out curves double t and join two halves at 0.5. For t = 0.75: t becomes 1.5, then
        // 0.5, and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t;
        }
        t -= 1.0f;
        return -0.5f * (t * (t - 2.0f) - 1.0f);
    case EaseType::easeInCubic:
        return t * t * t;
    case EaseType::easeOutCubic:
        t -= 1.0f;
        return t * t * t + 1.0f;
    case EaseType::easeInOutCubic:
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t;
        }
        t -= 2.0f;
        return 0.5f * (t * t * t + 2.0f);
    case EaseType::easeInQuart:
        return t * t * t * t;
    case EaseType::easeOutQuart:
        t -= 1.0f;
        return -(t * t * t * t - 1.0f);
    case EaseType::easeInOutQuart:
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t * t;
        }
        t -= 2.0f;
        return -0.5f * (t * t * t * t - 2.0f);
    case EaseType::easeInQuint:
        return t * t * t * t * t;
    case EaseType::easeOutQuint:
        t -= 1.0f;
        return t * t * t * t * t + 1.0f;
    case EaseType::easeInOutQuint:
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t * t * t;
        }
        t -= 2.0f;
        return 0.5f * (t * t * t * t * t + 2.0f);
    case EaseType::easeInSine:
        return 1.0f - std::cos(t * (kPi / 2.0f));
    case EaseType::easeOutSine:
        return std::sin(t * (kPi / 2.0f));
    case EaseType::easeInOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    // The exponential curves are pinned at their ends, so a finished tween sits exactly on its end.
    case EaseType::easeInExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case EaseType::easeOutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case EaseType::easeInOutExpo:
        if (t <= 0.0f) {
            return 0.0f;
        }
        if (t >= 1.0f) {
            return 1.0f;
        }
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
        }
        t -= 1.0f;
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * t));
    case EaseType::easeInCirc:
        // Rounding can carry t slightly past 1, which would make the root's argument negative and
        // the result NaN; the max holds it at 0.
        return -(std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
    case EaseType::easeOutCirc:
        t -= 1.0f;
        return std::sqrt(std::max(0.0f, 1.0f - t * t));
    case EaseType::easeInOutCirc:
        t *= 2.0f;
        if (t < 1.0f) {
            return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
        }
        t -= 2.0f;
        return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) + 1.0f);
    case EaseType::spring: {
        // Needs t of at most 1, since pow of a negative base with the exponent 2.2 is NaN. At t =
        // 1 the wobble term is 0 and the result exactly 1.
        float s = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t;
        return s * (1.0f + 1.2f * (1.0f - t));
    }
    case EaseType::easeInBounce:
        // The ease-in is the ease-out turned around in both time and value; the in-out form below
        // squeezes each of the two into half the time and half the height.
        return 1.0f - BounceOut(1.0f - t);
    case EaseType::easeOutBounce:
        return BounceOut(t);
    case EaseType::easeInOutBounce:
        if (t < 0.5f) {
            return (1.0f - BounceOut(1.0f - t * 2.0f)) * 0.5f;
        }
        return BounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    case EaseType::easeInBack: {
        constexpr float s = 1.70158f;
        // The constant sets how far the curve pulls back first: it dips to about -0.1 near t =
        // 0.42 before rising to 1.
        return t * t * ((s + 1.0f) * t - s);
    }
    case EaseType::easeOutBack: {
        constexpr float s = 1.70158f;
        t -= 1.0f;
        return t * t * ((s + 1.0f) * t + s) + 1.0f;
    }
    case EaseType::easeInOutBack: {
        constexpr float s = 1.70158f * 1.525f;
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * (t * t * ((s + 1.0f) * t - s));
        }
        t -= 2.0f;
        return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case EaseType::easeInElastic: {
        // The decaying wave does not meet both ends exactly, so they are pinned; s is a quarter
        // period, the phase shift that puts the wave's crest on the end value.
        if (t <= 0.0f || t >= 1.0f) {
            return t <= 0.0f ? 0.0f : 1.0f;
        }
        constexpr float p = 0.3f, s = p / 4.0f;
        t -= 1.0f;
        return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
    }
    case EaseType::easeOutElastic: {
        if (t <= 0.0f || t >= 1.0f) {
            return t <= 0.0f ? 0.0f : 1.0f;
        }
        constexpr float p = 0.3f, s = p / 4.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
    }
    case EaseType::easeInOutElastic: {
        if (t <= 0.0f || t >= 1.0f) {
            return t <= 0.0f ? 0.0f : 1.0f;
        }
        constexpr float p = 0.3f * 1.5f, s = p / 4.0f;
        t = t * 2.0f - 1.0f;
        if (t < 0.0f) {
            return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p);
        }
        return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) * 0.5f + 1.0f;
    }
    case EaseType::punch:
        return Punch(t);
    }
    // Reached only by a value outside the enum, such as one cast from an integer; it behaves as
    // linear, which is also the name Name gives it.
    return t;
}

// With an ease that overshoots, the result passes beyond end; with punch it comes back to start at
// t = 1.
float Easing::Evaluate(EaseType type, float start, float end, float t) {
    return start + (end - start) * Evaluate(type, t);
}

std::string_view Easing::Name(EaseType type) {
    int i = int(type);
    return i >= 0 && i < kCount ? kEaseNames[i] : std::string_view("linear");
}

// Ignores case. The sizes are compared first because std::equal reads as many characters of name
// as the table entry has.
std::optional<EaseType> Easing::FromName(std::string_view name) {
    // Takes an unsigned char because std::tolower is undefined for negative values, which a plain
    // char may hold.
    auto lower = [](unsigned char c) { return char(std::tolower(c)); };
    for (int i = 0; i < kCount; ++i) {
        std::string_view n = kEaseNames[i];
        if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(),
                                                  [&](char a, char b) { return lower(a) == lower(b); })) {
            return EaseType(i);
        }
    }
    return std::nullopt;
}

// --- helpers ------------------------------------------------------------------------------------------

Vector3 EulerAngles(Quaternion q) {
    // Rounding can push the sine just past 1 when looking straight up or down, and asin would then
    // give NaN.
    float sinX = std::clamp(2 * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = std::atan2(2 * (q.w * q.y + q.x * q.z), 1 - 2 * (q.x * q.x + q.y * q.y));
    float z = std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.x * q.x + q.z * q.z));
    // Brings the angles into 0..360, so -30 comes out as 330. Begin relies on DeltaAngle to undo
    // the jump at 360 when it picks a turning direction.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

// A Catmull-Rom spline through every given point. Each section gets an equal share of t whatever
// its length, so long sections are travelled faster: with 4 points, t = 0.5 is 1.5 sections, the
// middle of the second. No points give a default vector, one point gives itself.
Vector3 Tween::PathPoint(const std::vector<Vector3>& pts, float t) {
    if (pts.empty()) {
        return {};
    }
    if (pts.size() == 1) {
        return pts[0];
    }
    const long n = long(pts.size());
    auto at = [&](long i) {
        if (i < 0) {
            // The curve needs a neighbour on both sides of a section, so the ends get an imagined
            // point, the second one mirrored through the end. With just two points this makes the
            // path a straight line at even speed.
            return pts[0] + (pts[0] - pts[1]);
        }
        if (i >= n) {
            return pts[size_t(n - 1)] + (pts[size_t(n - 1)] - pts[size_t(n - 2)]);
        }
        return pts[size_t(i)];
    };
    const long sections = n - 1;
    // Curves that overshoot (back, elastic) extrapolate the first or last section.
    long section = std::clamp(long(std::floor(t * float(sections))), 0L, sections - 1);
    float u = t * float(sections) - float(section);
    Vector3 a = at(section - 1), b = at(section), c = at(section + 1), d = at(section + 2);
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) +
                   (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) + (-a + c) * u + 2.0f * b);
}

// A function takes precedence over a method name and ignores the receiver; a method name without a
// receiver does nothing.
void TweenCallback::Call(GameObject* receiver, const std::any& arg) const {
    if (fn_) {
        fn_(arg);
    } else if (!method_.empty() && receiver) {
        receiver->SendMessage(method_, arg);
    }
}

// --- the manager ----------------------------------------------------------------------------------------

namespace detail {

// What a tween computes. Begin and Apply both switch over this, so a new kind needs a case in
// each.
enum class Kind {
    Value,
    Move,
    MovePath,
    MoveBy,
    Scale,
    ScaleBy,
    Rotate,
    RotateBy,
    Fade,
    FadeBy,
    Punch,
    Shake
};
// The property a tween writes. Together with the family it decides which running tween a new one
// displaces.
enum class Channel { None, Position, Rotation, Scale, Alpha };
// Tweens displace each other only within a family, so a punch can run beside a move of the same
// property. Both write absolute values, and the one made later is stepped later, so its write is
// what stays for the frame. Value tweens displace nothing.
enum class Family { Value, Motion, Punch, Shake };

// One tween from its making to its removal. The Manager's list owns it; a TweenHandle holds it
// weakly, so a handle kept after the tween has ended is merely empty.
struct TweenState {
    Kind kind = Kind::Value;
    Channel channel = Channel::None;
    Family family = Family::Value;
    Ref<GameObject> target;
    TweenArgs args;
    // Whether a receiver was named at the making. A reference whose object has since gone reads as
    // null, just like one not given, and without these flags the callback would fall back to the
    // tweened object.
    bool hasStartTarget = false, hasUpdateTarget = false, hasCompleteTarget = false;
    // Step skips a tween in the frame it was made, so that frame's time is not counted towards it.
    long long madeFrame = 0;
    // Double, so that a second of 1/60 s frames adds up to a whole second.
    double delayLeft = 0;
    // Seconds into the current pass, not in total: looping subtracts the passes completed.
    double elapsed = 0;
    bool started = false;
    bool done = false;
    bool backwards = false;
    // Captured when the tween starts.
    Vector3 a, b, amount;
    std::vector<Vector3> points;
    // Must not be 0, as the shift generator in NextNoise would then yield 0 forever.
    std::uint32_t rng = 1;
};

} // namespace detail

namespace {

using detail::Channel;
using detail::Family;
using detail::Kind;
using detail::TweenState;

// The shortest turn in degrees, above -180 and up to 180. From 350 to 10: -340, plus 360 is 20.
// From 10 to 350: 340, above 180, so -20.
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) {
        d += 360.0f;
    }
    return d > 180.0f ? d - 360.0f : d;
}

// Presentation noise of its own, so a shake never draws from a stream the rules use.
float NextNoise(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The low 24 bits become a value from -1 to about 1: 0 gives -1 and 0x7FFFFF gives 0.
    return float(s & 0xFFFFFF) / float(0x7FFFFF) - 1.0f;
}

float ReadAlpha(GameObject& go);
void WriteAlpha(GameObject& go, float alpha);

// The tweens of one runtime, in the order they were made. Entries leave the list only in the sweep
// at the end of Step, so callbacks may add or stop tweens while it is being walked.
struct Manager {
    Runtime* runtime = nullptr;
    std::vector<std::shared_ptr<TweenState>> tweens;
    std::uint32_t seed = 0x2545F491u;

    void Step();
    void Advance(TweenState& t, GameObject& go, float frameDelta);
    void Begin(TweenState& t, GameObject& go);
    void Apply(TweenState& t, GameObject& go, float p);
    void Finish(TweenState& t);
};

// Weak, so that it does not keep a manager beyond its runtime; the strong reference is the one
// captured by the stage subscription in CurrentManager.
std::weak_ptr<Manager> gManager;

// Null without a runtime. A manager remembered from another runtime does not count: with create
// set a new one replaces it, otherwise the result is null, so that queries and stops make no
// manager.
Manager* CurrentManager(bool create) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        return nullptr;
    }
    auto m = gManager.lock();
    if (m && m->runtime == rt) {
        return m.get();
    }
    if (!create) {
        return nullptr;
    }
    // The runtime's stage owns the manager, so it ends with its runtime.
    m = std::make_shared<Manager>();
    m->runtime = rt;
    rt->animationStage().Subscribe([m] { m->Step(); });
    gManager = m;
    return m.get();
}

// Null when the named receiver has gone, rather than the tweened object itself.
GameObject* Receiver(const Ref<GameObject>& explicitTarget, bool hasTarget, GameObject& own) {
    return hasTarget ? explicitTarget.Get() : &own;
}

// Runs once per call of the animation stage. Tweens whose object has gone are dropped without a
// completion; those on inactive objects stand still, delay included, and carry on once the object
// is active again.
void Manager::Step() {
    const long long frame = Time::frameCount();
    // Taken before the loop: tweens added by callbacks lie beyond n and wait for a later step.
    const std::size_t n = tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy of the pointer, not a reference into the list, since a callback that makes a
        // tween can reallocate the vector.
        std::shared_ptr<TweenState> t = tweens[i];
        if (t->done) {
            continue;
        }
        GameObject* go = t->target.Get();
        if (!go) {
            t->done = true;
            continue;
        }
        if (t->madeFrame >= frame || !go->activeInHierarchy()) {
            continue;
        }
        float dt = t->args.ignoretimescale ? Time::unscaledDeltaTime() : Time::deltaTime();
        // A throwing callback must not keep the other tweens from moving. The tween itself is not
        // ended here: if its onupdate throws, it is called again next frame.
        try {
            Advance(*t, *go, dt);
        } catch (const std::exception& e) {
            Debug::LogError("Exception in tween on " + go->name + ": " + e.what());
        } catch (...) {
            Debug::LogError("Unknown exception in tween on " + go->name);
        }
    }
    std::erase_if(tweens, [](const std::shared_ptr<TweenState>& t) { return t->done; });
}

// Takes one tween forward by a frame. Waiting, looping and finishing are decided here; Apply only
// sees the resulting progress.
void Manager::Advance(TweenState& t, GameObject& go, float frameDelta) {
    double dt = frameDelta;
    if (!t.started) {
        // A delay of 0.05 with frames of 0.02 leaves 0.03, 0.01, then -0.01: the tween starts in
        // the third frame with 0.01 s already run. Without a delay the first step counts in full.
        t.delayLeft -= dt;
        if (t.delayLeft > 0) {
            return;
        }
        // Time past the end of the delay counts as running time.
        dt = -t.delayLeft;
        // Set before Begin, so that an onstart callback that throws does not make the tween begin
        // a second time.
        t.started = true;
        Begin(t, go);
        // The onstart callback may have stopped the tween or destroyed its object, so go must not
        // be used before this check.
        if (t.done || !t.target) {
            return;
        }
    }
    t.elapsed += dt;
    const double duration = t.args.time;
    // A duration of 0 or less counts as complete at once: a plain tween jumps to its end in its
    // first running step.
    double p = duration > 0 ? t.elapsed / duration : 1.0;
    // The tolerance keeps summed frame times that fall a rounding error short of the duration from
    // costing another frame. The floor calls below use the same margin, so they count at least one
    // pass.
    if (p >= 1.0 - 1e-6) {
        switch (t.args.looptype) {
        case LoopType::none:
            // Exactly 1 is applied whatever the overrun, so the last write is the end value;
            // oncomplete follows the last onupdate.
            Apply(t, go, 1.0f);
            Finish(t);
            return;
        case LoopType::loop: {
            // Drops whole passes and keeps the rest: with time 1 and elapsed 2.3, two passes go
            // and p is 0.3. The max below catches the tiny negative rest left when the tolerance
            // counts a pass slightly early. Looping tweens do not reach Finish, so they get no
            // oncomplete.
            double passes = duration > 0 ? std::floor(t.elapsed / duration + 1e-6) : 1.0;
            t.elapsed = duration > 0 ? std::max(0.0, t.elapsed - passes * duration) : 0.0;
            p = duration > 0 ? t.elapsed / duration : 1.0;
            break;
        }
        case LoopType::pingPong: {
            double passes = duration > 0 ? std::floor(t.elapsed / duration + 1e-6) : 1.0;
            // An odd number of passes turns the direction, an even number cancels out. With time 1
            // and elapsed 1.25: one pass, now backwards, rest 0.25, so the state at 0.75 is
            // applied.
            if (std::fmod(passes, 2.0) != 0.0) {
                t.backwards = !t.backwards;
            }
            t.elapsed = duration > 0 ? std::max(0.0, t.elapsed - passes * duration) : 0.0;
            p = duration > 0 ? t.elapsed / duration : 1.0;
            break;
        }
        }
    }
    Apply(t, go, float(t.backwards ? 1.0 - p : p));
}

// Captures the start and end values when the delay is over rather than when the tween is made, so
// a delayed tween sets out from where the object is by then.
void Manager::Begin(TweenState& t, GameObject& go) {
    if (t.family != Family::Value) {
        // The newest move of a property wins over a running one.
        for (auto& other : tweens) {
            // Only tweens that have started are displaced; one still waiting out its delay
            // survives and displaces this one when it begins. Local and world moves count as the
            // same channel. The displaced tween gets no oncomplete.
            if (other.get() != &t && !other->done && other->started && other->family == t.family &&
                other->channel == t.channel && other->target.Get() == &go) {
                other->done = true;
            }
        }
    }
    Transform* tr = go.transform();
    const TweenArgs& args = t.args;
    auto currentPosition = [&] { return args.islocal ? tr->localPosition() : tr->position(); };
    auto currentRotation = [&] {
        return args.islocal ? tr->localEulerAngles() : EulerAngles(tr->rotation());
    };
    switch (t.kind) {
    case Kind::Value:
        break;
    case Kind::Move:
        t.a = currentPosition();
        // Without a target value the end equals the start and the property is held in place;
        // Scale, Rotate and Fade do the same.
        t.b = args.position.value_or(t.a);
        break;
    case Kind::MovePath:
        t.points = args.path;
        if (args.movetopath) {
            t.points.insert(t.points.begin(), currentPosition());
        }
        break;
    case Kind::MoveBy:
        t.a = currentPosition();
        // The offset is amount, or position when no amount is given.
        t.amount = args.amount.value_or(args.position.value_or(Vector3::zero()));
        t.b = t.a + t.amount;
        break;
    case Kind::Scale:
        t.a = tr->localScale();
        t.b = args.scale.value_or(t.a);
        break;
    case Kind::ScaleBy:
        t.a = tr->localScale();
        // The amount multiplies the current scale, so the default of one leaves it unchanged,
        // where the other relative kinds default to zero.
        t.b = Vector3::Scale(t.a, args.amount.value_or(args.scale.value_or(Vector3::one())));
        break;
    case Kind::Rotate: {
        t.a = currentRotation();
        Vector3 to = args.rotation.value_or(t.a);
        // Each axis turns the short way: from 350 to 10 the end becomes 370, and the blend runs
        // 350..370 instead of back through 180.
        t.b = t.a + Vector3(DeltaAngle(t.a.x, to.x), DeltaAngle(t.a.y, to.y), DeltaAngle(t.a.z, to.z));
        break;
    }
    case Kind::RotateBy:
        t.a = currentRotation();
        // Added as it is, without shortening, so an amount of 720 makes two full turns.
        t.b = t.a + args.amount.value_or(args.rotation.value_or(Vector3::zero()));
        break;
    case Kind::Fade:
        // Fades use only the x component of a and b.
        t.a.x = ReadAlpha(go);
        t.b.x = args.alpha.value_or(t.a.x);
        break;
    case Kind::FadeBy:
        t.a.x = ReadAlpha(go);
        t.b.x = t.a.x + (args.amount ? args.amount->x : args.alpha.value_or(0.0f));
        break;
    case Kind::Punch:
    case Kind::Shake:
        t.amount = args.amount.value_or(Vector3::zero());
        if (t.channel == Channel::Position) {
            t.a = currentPosition();
        } else if (t.channel == Channel::Scale) {
            t.a = tr->localScale();
        } else {
            t.a = currentRotation();
        }
        break;
    }
    // Called last, once the start values are captured, so what the callback does to the object
    // does not shift them.
    if (!args.onstart.empty()) {
        args.onstart.Call(Receiver(args.onstarttarget, t.hasStartTarget, go), args.onstartparams);
    }
}

// Both values must hold the same alternative, else std::get throws; ValueTo checks this before a
// tween is made. Values of e outside 0..1 extrapolate.
TweenValue Blend(const TweenValue& from, const TweenValue& to, float e) {
    return std::visit(
        [&](const auto& f) -> TweenValue {
            using T = std::decay_t<decltype(f)>;
            const T& g = std::get<T>(to);
            if constexpr (std::is_same_v<T, float>) {
                return f + (g - f) * e;
            } else if constexpr (std::is_same_v<T, Color>) {
                return Color(f.r + (g.r - f.r) * e, f.g + (g.g - f.g) * e, f.b + (g.b - f.b) * e,
                             f.a + (g.a - f.a) * e);
            } else {
                return f + (g - f) * e;
            }
        },
        from);
}

// Wraps the bare value, not the variant, so a receiver casts the any to the type given as from and
// to.
std::any AsAny(const TweenValue& v) {
    return std::visit([](const auto& x) { return std::any(x); }, v);
}

// Writes the state for progress p, then reports it through onupdate, which therefore sees the new
// property value.
void Manager::Apply(TweenState& t, GameObject& go, float p) {
    const TweenArgs& args = t.args;
    Transform* tr = go.transform();
    auto writePosition = [&](Vector3 v) {
        if (args.islocal) {
            tr->SetLocalPosition(v);
        } else {
            tr->SetPosition(v);
        }
    };
    auto writeRotation = [&](Vector3 e) {
        if (args.islocal) {
            tr->SetLocalEulerAngles(e);
        } else {
            tr->SetRotation(Quaternion::Euler(e));
        }
    };
    auto writeChannel = [&](Vector3 v) {
        switch (t.channel) {
        case Channel::Position:
            writePosition(v);
            break;
        case Channel::Scale:
            tr->SetLocalScale(v);
            break;
        case Channel::Rotation:
            writeRotation(v);
            break;
        default:
            break;
        }
    };
    const float e = Easing::Evaluate(args.easeType, p);
    switch (t.kind) {
    case Kind::Value: {
        // Both optionals are known to be set, as ValueTo refuses a tween without them.
        TweenValue v = Blend(*args.from, *args.to, e);
        // A value tween passes the blended value in place of onupdateparams, and returns so that
        // the general onupdate call below does not run as well.
        args.onupdate.Call(Receiver(args.onupdatetarget, t.hasUpdateTarget, go), AsAny(v));
        return;
    }
    case Kind::Move:
    case Kind::MoveBy:
    case Kind::Scale:
    case Kind::ScaleBy:
    case Kind::Rotate:
    case Kind::RotateBy:
        // With the punch ease e is 0 at the end, so even a move returns to its start.
        writeChannel(t.a + (t.b - t.a) * e);
        break;
    case Kind::MovePath:
        writePosition(Tween::PathPoint(t.points, e));
        break;
    case Kind::Fade:
    case Kind::FadeBy:
        WriteAlpha(go, t.a.x + (t.b.x - t.a.x) * e);
        break;
    case Kind::Punch: {
        // A punch has its own curve whatever the ease; it ends back where it began.
        float k = Easing::Evaluate(EaseType::punch, p);
        writeChannel(t.a + t.amount * k);
        break;
    }
    case Kind::Shake:
        if (p >= 1.0f) {
            writeChannel(t.a);
        } else {
            // The strength fades evenly: at p = 0.75 the offset is at most about a quarter of the
            // amount on each axis. The ease plays no part.
            float k = 1.0f - p;
            Vector3 offset(t.amount.x * NextNoise(t.rng), t.amount.y * NextNoise(t.rng),
                           t.amount.z * NextNoise(t.rng));
            writeChannel(t.a + offset * k);
        }
        break;
    }
    if (!args.onupdate.empty()) {
        args.onupdate.Call(Receiver(args.onupdatetarget, t.hasUpdateTarget, go), args.onupdateparams);
    }
}

// The onupdate of the last Apply may have stopped the tween; the guard then keeps it from
// completing as well.
void Manager::Finish(TweenState& t) {
    if (t.done) {
        return;
    }
    // Set before the callback, so that inside oncomplete the tween already counts as over, and an
    // exception there does not run it again.
    t.done = true;
    GameObject* go = t.target.Get();
    // An object that has gone gets no completion, nor does a receiver that has gone.
    if (!go || t.args.oncomplete.empty()) {
        return;
    }
    GameObject* receiver = Receiver(t.args.oncompletetarget, t.hasCompleteTarget, *go);
    if (t.hasCompleteTarget && !receiver) {
        return;
    }
    t.args.oncomplete.Call(receiver, t.args.oncompleteparams);
}

// The single way into the list. The arguments are copied, so later changes to the caller's do not
// reach the tween. On failure it logs and returns an empty handle, on which IsRunning is false and
// Stop does nothing.
TweenHandle Start(Kind kind, Channel channel, Family family, GameObject* target, const TweenArgs& args) {
    if (!target) {
        Debug::LogError("Tween: no target object");
        return {};
    }
    Manager* m = CurrentManager(true);
    if (!m) {
        Debug::LogError("Tween: no engine runtime");
        return {};
    }
    auto t = std::make_shared<TweenState>();
    t->kind = kind;
    t->channel = channel;
    t->family = family;
    t->target = target;
    t->args = args;
    t->hasStartTarget = bool(args.onstarttarget);
    t->hasUpdateTarget = bool(args.onupdatetarget);
    t->hasCompleteTarget = bool(args.oncompletetarget);
    t->madeFrame = Time::frameCount();
    // A negative delay counts as none; left negative, it would be added to the running time.
    t->delayLeft = std::max(0.0f, args.delay);
    // Moves the shared seed on, so each tween gets a noise sequence of its own; the lowest bit is
    // set to keep the state from being 0.
    m->seed = m->seed * 1664525u + 1013904223u;
    t->rng = m->seed | 1u;
    m->tweens.push_back(t);
    return TweenHandle(t);
}

// Builds the arguments for the short overloads: the chosen vector field and the time, all else at
// its default.
TweenArgs With(std::optional<Vector3> TweenArgs::*field, Vector3 v, float time) {
    TweenArgs a;
    a.*field = v;
    a.time = time;
    return a;
}

// Alpha of a UI object, for fades: its canvas group's, else that of its graphics (its own and its
// children's, inactive ones included, so that a fade-in reaches them too).
float ReadAlpha(GameObject& go) {
    if (auto* group = go.GetComponent<CanvasGroup>()) {
        return group->alpha();
    }
    // Only the first graphic found is read, while WriteAlpha sets all of them, so graphics of
    // differing alpha become equal at a fade's first write.
    if (auto* graphic = go.GetComponentInChildren<Graphic>(true)) {
        return graphic->color().a;
    }
    // With neither a group nor a graphic the object counts as opaque, and WriteAlpha then changes
    // nothing.
    return 1.0f;
}

void WriteAlpha(GameObject& go, float alpha) {
    if (auto* group = go.GetComponent<CanvasGroup>()) {
        group->SetAlpha(alpha);
        return;
    }
    for (Graphic* graphic : go.GetComponentsInChildren<Graphic>(true)) {
        Color c = graphic->color();
        c.a = alpha;
        graphic->SetColor(c);
    }
}

} // namespace

// --- the public face ----------------------------------------------------------------------------------

bool TweenHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done && s->target;
}

// Leaves the property where it is and gives no oncomplete.
void TweenHandle::Stop() const {
    if (auto s = state_.lock()) {
        s->done = true;
    }
}

namespace Tween {

// Changes no property itself, but still needs a target: the tween lives and pauses with that
// object, which also receives onupdate when no other receiver is named.
TweenHandle ValueTo(GameObject* target, const TweenArgs& args) {
    if (!args.from || !args.to || args.from->index() != args.to->index()) {
        Debug::LogError("Tween.ValueTo: \"from\" and \"to\" must both be given, of one kind");
        return {};
    }
    return Start(Kind::Value, Channel::None, Family::Value, target, args);
}

// A path takes precedence over position.
TweenHandle MoveTo(GameObject* target, const TweenArgs& args) {
    if (!args.path.empty()) {
        // A curve needs two points. A lone point without movetopath becomes a plain move from the
        // current position to that point; with movetopath, Begin adds the current position as the
        // first of two.
        if (args.path.size() + (args.movetopath ? 1 : 0) < 2) {
            TweenArgs single = args;
            single.position = args.path.back();
            single.path.clear();
            return Start(Kind::Move, Channel::Position, Family::Motion, target, single);
        }
        return Start(Kind::MovePath, Channel::Position, Family::Motion, target, args);
    }
    return Start(Kind::Move, Channel::Position, Family::Motion, target, args);
}
TweenHandle MoveTo(GameObject* target, Vector3 position, float time) {
    return MoveTo(target, With(&TweenArgs::position, position, time));
}
TweenHandle MoveBy(GameObject* target, const TweenArgs& args) {
    return Start(Kind::MoveBy, Channel::Position, Family::Motion, target, args);
}
TweenHandle MoveBy(GameObject* target, Vector3 amount, float time) {
    return MoveBy(target, With(&TweenArgs::amount, amount, time));
}
TweenHandle ScaleTo(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Scale, Channel::Scale, Family::Motion, target, args);
}
TweenHandle ScaleTo(GameObject* target, Vector3 scale, float time) {
    return ScaleTo(target, With(&TweenArgs::scale, scale, time));
}
TweenHandle ScaleBy(GameObject* target, const TweenArgs& args) {
    return Start(Kind::ScaleBy, Channel::Scale, Family::Motion, target, args);
}
TweenHandle ScaleBy(GameObject* target, Vector3 amount, float time) {
    return ScaleBy(target, With(&TweenArgs::amount, amount, time));
}
TweenHandle RotateTo(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Rotate, Channel::Rotation, Family::Motion, target, args);
}
TweenHandle RotateTo(GameObject* target, Vector3 rotation, float time) {
    return RotateTo(target, With(&TweenArgs::rotation, rotation, time));
}
TweenHandle RotateBy(GameObject* target, const TweenArgs& args) {
    return Start(Kind::RotateBy, Channel::Rotation, Family::Motion, target, args);
}
TweenHandle RotateBy(GameObject* target, Vector3 amount, float time) {
    return RotateBy(target, With(&TweenArgs::amount, amount, time));
}
TweenHandle FadeTo(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Fade, Channel::Alpha, Family::Motion, target, args);
}
// Fills the arguments by hand because With sets vector fields only, and alpha is a single number.
TweenHandle FadeTo(GameObject* target, float alpha, float time) {
    TweenArgs a;
    a.alpha = alpha;
    a.time = time;
    return FadeTo(target, a);
}
TweenHandle FadeBy(GameObject* target, const TweenArgs& args) {
    return Start(Kind::FadeBy, Channel::Alpha, Family::Motion, target, args);
}
TweenHandle PunchPosition(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Punch, Channel::Position, Family::Punch, target, args);
}
TweenHandle PunchPosition(GameObject* target, Vector3 amount, float time) {
    return PunchPosition(target, With(&TweenArgs::amount, amount, time));
}
TweenHandle PunchScale(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Punch, Channel::Scale, Family::Punch, target, args);
}
TweenHandle PunchScale(GameObject* target, Vector3 amount, float time) {
    return PunchScale(target, With(&TweenArgs::amount, amount, time));
}
TweenHandle PunchRotation(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Punch, Channel::Rotation, Family::Punch, target, args);
}
TweenHandle PunchRotation(GameObject* target, Vector3 amount, float time) {
    return PunchRotation(target, With(&TweenArgs::amount, amount, time));
}
TweenHandle ShakePosition(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Shake, Channel::Position, Family::Shake, target, args);
}
TweenHandle ShakePosition(GameObject* target, Vector3 amount, float time) {
    return ShakePosition(target, With(&TweenArgs::amount, amount, time));
}
TweenHandle ShakeScale(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Shake, Channel::Scale, Family::Shake, target, args);
}
TweenHandle ShakeScale(GameObject* target, Vector3 amount, float time) {
    return ShakeScale(target, With(&TweenArgs::amount, amount, time));
}
TweenHandle ShakeRotation(GameObject* target, const TweenArgs& args) {
    return Start(Kind::Shake, Channel::Rotation, Family::Shake, target, args);
}
TweenHandle ShakeRotation(GameObject* target, Vector3 amount, float time) {
    return ShakeRotation(target, With(&TweenArgs::amount, amount, time));
}

// Includes tweens still in their delay or paused by an inactive object. The null check matters: a
// tween whose object has gone also reads as null and would match.
int Count(const GameObject* target) {
    Manager* m = CurrentManager(false);
    if (!m || !target) {
        return 0;
    }
    int n = 0;
    for (const auto& t : m->tweens) {
        n += !t->done && t->target.Get() == target;
    }
    return n;
}

bool IsTweening(const GameObject* target) {
    return Count(target) > 0;
}

// Only marks the tweens, as the call may come from a callback while Step walks the list. No
// oncomplete follows, and properties stay as they are. A null target matches just those whose
// object has gone, which Step drops anyway.
void Stop(const GameObject* target) {
    if (Manager* m = CurrentManager(false)) {
        for (auto& t : m->tweens) {
            if (t->target.Get() == target) {
                t->done = true;
            }
        }
    }
}

// Both must match; the name is compared exactly, case included.
void Stop(const GameObject* target, std::string_view name) {
    if (Manager* m = CurrentManager(false)) {
        for (auto& t : m->tweens) {
            if (t->target.Get() == target && t->args.name == name) {
                t->done = true;
            }
        }
    }
}

void StopByName(std::string_view name) {
    if (Manager* m = CurrentManager(false)) {
        for (auto& t : m->tweens) {
            if (t->args.name == name) {
                t->done = true;
            }
        }
    }
}

// Ends the tweens of the current runtime's manager, including those still in their delay.
void StopAll() {
    if (Manager* m = CurrentManager(false)) {
        for (auto& t : m->tweens) {
            t->done = true;
        }
    }
}

// Leaves out tweens whose object has gone but which Step has not yet swept away.
int RunningCount() {
    Manager* m = CurrentManager(false);
    if (!m) {
        return 0;
    }
    int n = 0;
    for (const auto& t : m->tweens) {
        n += !t->done && t->target;
    }
    return n;
}

} // namespace Tween

} // namespace Engine
