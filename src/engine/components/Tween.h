// The value-tween utility: moves, scales, rotates or fades an object, or drives a value through
// callbacks, from one value to another over a time with a named easing.
//
// One manager per runtime steps every tween once per frame, in the animation stage (after Update
// and the routines, before LateUpdate). A tween begins with the first frame after it was made and
// waits out its delay first; it pauses while its object is inactive in the hierarchy and is dropped,
// without its completion, once its object is destroyed. The completion of a tween that runs to its
// end fires once; looping tweens never complete, and a stopped tween does not complete.
//
// A transform tween that starts replaces a running tween of the same family (to/by/path, punch or
// shake) on the same property of the same object, so the newest move wins; value tweens never
// replace one another.
#pragma once
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/util/Math.h"
#include "engine/objects/Object.h"

namespace Engine {

class GameObject;

enum class EaseType {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};

enum class LoopType { none, loop, pingPong };

namespace Easing {
// The eased progress for t in 0..1: 0 at the start and 1 at the end, except punch, which returns
// to 0 (it is an offset, not a progress).
float Evaluate(EaseType type, float t);
// Blend of start and end by the eased progress.
float Evaluate(EaseType type, float start, float end, float t);
std::string_view Name(EaseType type);
// By name ("linear", "easeInOutQuad"), ignoring case; none for an unknown name.
std::optional<EaseType> FromName(std::string_view name);
inline constexpr int kCount = int(EaseType::punch) + 1;
} // namespace Easing

// The values a value tween drives.
using TweenValue = std::variant<float, Vector2, Vector3, Color>;

// A tween callback: a callable, or the name of a method (registered in Methods.h) sent to a
// receiver object. A callable may take nothing, or the value (float, Vector2, Vector3, Color,
// GameObject*, or const std::any&).
class TweenCallback {
public:
    TweenCallback() = default;
    TweenCallback(const char* method) : method_(method ? method : "") {}
    TweenCallback(std::string method) : method_(std::move(method)) {}
    template <class F>
    requires(!std::convertible_to<F, std::string> && !std::same_as<std::decay_t<F>, TweenCallback>)
        TweenCallback(F f)
        : fn_(Wrap(std::move(f))) {}

    bool empty() const { return !fn_ && method_.empty(); }
    const std::string& method() const { return method_; }
    // Calls the callable with arg, or sends the method with arg to the receiver.
    void Call(GameObject* receiver, const std::any& arg) const;

private:
    template <class T> static T ValueAs(const std::any& a);
    template <class F> static std::function<void(const std::any&)> Wrap(F f) {
        if constexpr (std::invocable<F&>) {
            return [f = std::move(f)](const std::any&) mutable { f(); };
        } else if constexpr (std::invocable<F&, const std::any&>) {
            return [f = std::move(f)](const std::any& a) mutable { f(a); };
        } else if constexpr (std::invocable<F&, float>) {
            return [f = std::move(f)](const std::any& a) mutable { f(ValueAs<float>(a)); };
        } else if constexpr (std::invocable<F&, Vector3>) {
            return [f = std::move(f)](const std::any& a) mutable { f(ValueAs<Vector3>(a)); };
        } else if constexpr (std::invocable<F&, Vector2>) {
            return [f = std::move(f)](const std::any& a) mutable { f(ValueAs<Vector2>(a)); };
        } else if constexpr (std::invocable<F&, Color>) {
            return [f = std::move(f)](const std::any& a) mutable { f(ValueAs<Color>(a)); };
        } else {
            static_assert(std::invocable<F&, GameObject*>, "unsupported tween callback signature");
            return [f = std::move(f)](const std::any& a) mutable { f(ValueAs<GameObject*>(a)); };
        }
    }

    std::string method_;
    std::function<void(const std::any&)> fn_;
};

// The named parameters of a tween. Each kind reads the fields it needs.
struct TweenArgs {
    // Value tweens: start and end, of one kind.
    std::optional<TweenValue> from{};
    std::optional<TweenValue> to{};
    // Transform tweens: the target of a *To (position, Euler rotation in degrees, scale, alpha)...
    std::optional<Vector3> position{};
    std::optional<Vector3> rotation{};
    std::optional<Vector3> scale{};
    std::optional<float> alpha{};
    // ... or the amount of a *By, punch or shake (rotation amounts in degrees).
    std::optional<Vector3> amount{};
    // Path moves: the points the object passes, in order (2 or more). With movetopath the current
    // position is put in front of them.
    std::vector<Vector3> path{};
    float time = 1.0f;
    float delay = 0.0f;
    EaseType easeType = EaseType::easeOutExpo;
    LoopType looptype = LoopType::none;
    bool islocal = false;
    bool movetopath = true;
    bool ignoretimescale = false;
    // Callbacks. A named callback goes to its target object, by default the tween's object.
    TweenCallback onstart{};
    Ref<GameObject> onstarttarget{};
    std::any onstartparams{};
    // Value tweens hand the current value to onupdate; the others hand onupdateparams.
    TweenCallback onupdate{};
    Ref<GameObject> onupdatetarget{};
    std::any onupdateparams{};
    TweenCallback oncomplete{};
    Ref<GameObject> oncompletetarget{};
    std::any oncompleteparams{};
    // A name to stop or query the tween by.
    std::string name{};
};

namespace detail {
struct TweenState;
}

// A started tween; empty when the tween could not be made.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    // True until the tween has completed, been stopped or lost its object.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop() const;

private:
    std::weak_ptr<detail::TweenState> state_;
};

namespace Tween {
// Drives a value from args.from to args.to, handing each step's value to args.onupdate.
TweenHandle ValueTo(GameObject* target, const TweenArgs& args);

// Moves to args.position, or along args.path; world space unless args.islocal.
TweenHandle MoveTo(GameObject* target, const TweenArgs& args);
TweenHandle MoveTo(GameObject* target, Vector3 position, float time);
// Moves by args.amount (or args.position), in the space args.islocal names.
TweenHandle MoveBy(GameObject* target, const TweenArgs& args);
TweenHandle MoveBy(GameObject* target, Vector3 amount, float time);
// Scales to args.scale; ScaleBy multiplies the scale by args.amount.
TweenHandle ScaleTo(GameObject* target, const TweenArgs& args);
TweenHandle ScaleTo(GameObject* target, Vector3 scale, float time);
TweenHandle ScaleBy(GameObject* target, const TweenArgs& args);
TweenHandle ScaleBy(GameObject* target, Vector3 amount, float time);
// Rotates to the Euler angles args.rotation by the shortest way round each axis; RotateBy turns by
// args.amount degrees (whole turns included). World space unless args.islocal.
TweenHandle RotateTo(GameObject* target, const TweenArgs& args);
TweenHandle RotateTo(GameObject* target, Vector3 rotation, float time);
TweenHandle RotateBy(GameObject* target, const TweenArgs& args);
TweenHandle RotateBy(GameObject* target, Vector3 amount, float time);
// Fades the object's UI alpha (its canvas group when it has one, else the colour of its graphics
// and those of its children) to args.alpha; FadeBy adds args.amount.x (or args.alpha).
TweenHandle FadeTo(GameObject* target, const TweenArgs& args);
TweenHandle FadeTo(GameObject* target, float alpha, float time);
TweenHandle FadeBy(GameObject* target, const TweenArgs& args);
// Punches the property by args.amount and lets it spring back to where it was.
TweenHandle PunchPosition(GameObject* target, const TweenArgs& args);
TweenHandle PunchPosition(GameObject* target, Vector3 amount, float time);
TweenHandle PunchScale(GameObject* target, const TweenArgs& args);
TweenHandle PunchScale(GameObject* target, Vector3 amount, float time);
TweenHandle PunchRotation(GameObject* target, const TweenArgs& args);
TweenHandle PunchRotation(GameObject* target, Vector3 amount, float time);
// Shakes the property by up to args.amount, dying away, and puts it back at the end.
TweenHandle ShakePosition(GameObject* target, const TweenArgs& args);
TweenHandle ShakePosition(GameObject* target, Vector3 amount, float time);
TweenHandle ShakeScale(GameObject* target, const TweenArgs& args);
TweenHandle ShakeScale(GameObject* target, Vector3 amount, float time);
TweenHandle ShakeRotation(GameObject* target, const TweenArgs& args);
TweenHandle ShakeRotation(GameObject* target, Vector3 amount, float time);

// Whether a tween (started or still in its delay) runs on the object.
bool IsTweening(const GameObject* target);
int Count(const GameObject* target);
// Stops every tween on the object; none of them completes.
void Stop(const GameObject* target);
// Stops the tweens of that name on the object.
void Stop(const GameObject* target, std::string_view name);
void StopByName(std::string_view name);
void StopAll();
// Tweens running in the current runtime, for tests and benchmarks.
int RunningCount();

// The point at t (0..1) of the spline through the points: a uniform Catmull-Rom curve with
// mirrored end points, one equal share of t per section, starting at the first point and ending at
// the last.
Vector3 PathPoint(const std::vector<Vector3>& points, float t);
} // namespace Tween

// Euler angles (degrees, 0..360) of a rotation, in the order Quaternion::Euler takes them.
Vector3 EulerAngles(Quaternion q);

template <class T> T TweenCallback::ValueAs(const std::any& a) {
    if (const T* v = std::any_cast<T>(&a)) {
        return *v;
    }
    if constexpr (std::is_same_v<T, Vector3>) {
        if (const Vector2* v = std::any_cast<Vector2>(&a)) {
            return Vector3(*v);
        }
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (const Vector3* v = std::any_cast<Vector3>(&a)) {
            return Vector2(*v);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (const double* v = std::any_cast<double>(&a)) {
            return float(*v);
        }
        if (const int* v = std::any_cast<int>(&a)) {
            return float(*v);
        }
    }
    return T{};
}

} // namespace Engine
