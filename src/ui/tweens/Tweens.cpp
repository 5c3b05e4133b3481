/*
 * Moves single properties of UI objects between a start and an end value. OnUpdate receives the
 * progress factor, computes the value in between and hands it to the setter; getters and setters
 * look up the target's components on first use and keep the references. The Begin functions take
 * the present state as the start, except for TweenTransform, which works from transforms, and
 * finish at once when the duration is not positive. TweenEvent interpolates nothing: it waits in a
 * coroutine of its own and then calls its listeners.
 */
#include "ui/tweens/Tweens.h"

#include <cmath>

#include "engine/components/Render.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// The factor is not limited to 0..1, so a curve that overshoots carries the value past its end:
// from 100 to 200 at 1.1 gives -10 + 220 = 210. At 0 and 1 the ends come out exactly.
float LerpUnclamped(float a, float b, float f) {
    return a * (1.0f - f) + b * f;
}
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float f) {
    return a * (1.0f - f) + b * f;
}

// Gives null for a missing object and for one with a plain Transform; the rectangle tweens then
// read a default and write nothing.
RectTransform* RectOf(GameObject* go) {
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

// Sets a size along one axis about the pivot, the other dimension kept.
void SetSize(RectTransform* rt, RectTransform::Axis axis, float size) {
    rt->SetSizeWithCurrentAnchors(axis, size);
}

} // namespace

// --- alpha --------------------------------------------------------------------------------------

void UIAlphaExtension::SetAlpha(CanvasGroup* group, float alpha) {
    // Null is accepted so that TweenAlpha can pass each of its parts without checking which ones
    // exist.
    if (group) {
        group->SetAlpha(alpha);
    }
}

void UIAlphaExtension::SetAlpha(RichLabel* label, float alpha) {
    if (label) {
        // The colour is read, changed in its alpha alone and written back, so red, green and blue
        // stay as they are.
        Color c = label->color();
        c.a = alpha;
        label->SetColor(c);
    }
}

void UIAlphaExtension::SetAlpha(Image* image, float alpha) {
    if (image) {
        Color c = image->color();
        c.a = alpha;
        image->SetColor(c);
    }
}

// Looks up every part that can carry an alpha. The flag is set even if nothing is found, so a
// component added later goes unnoticed until Cache runs again.
void TweenAlpha::Cache() {
    mCached = true;
    GameObject* go = TargetObject();
    mCanvasGroup = go ? go->GetComponent<CanvasGroup>() : nullptr;
    mText = go ? go->GetComponent<RichLabel>() : nullptr;
    mImage = go ? go->GetComponent<Image>() : nullptr;
    mRawImage = go ? go->GetComponent<RawImage>() : nullptr;
}
float TweenAlpha::value() {
    if (!mCached) {
        Cache();
    }
    // The first part present decides the reading, while SetValue writes to all of them. With a
    // group at 0.5 and an image at 1 the value is 0.5, and the next write makes both equal.
    if (CanvasGroup* g = mCanvasGroup.Get()) {
        return g->alpha();
    }
    if (RichLabel* l = mText.Get()) {
        return l->color().a;
    }
    if (Image* i = mImage.Get()) {
        return i->color().a;
    }
    if (RawImage* r = mRawImage.Get()) {
        return r->color().a;
    }
    return 0.0f;
}
void TweenAlpha::SetValue(float v) {
    if (!mCached) {
        Cache();
    }
    UIAlphaExtension::SetAlpha(mCanvasGroup.Get(), v);
    UIAlphaExtension::SetAlpha(mText.Get(), v);
    UIAlphaExtension::SetAlpha(mImage.Get(), v);
    if (RawImage* r = mRawImage.Get()) {
        Color c = r->color();
        c.a = v;
        r->SetColor(c);
    }
}
void TweenAlpha::OnUpdate(float f, bool) {
    SetValue(Mathf::Lerp(from, to, f));
}
TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
    auto* comp = UITweener::Begin<TweenAlpha>(go, duration);
    if (!comp) {
        return nullptr;
    }
    // The start is read from the object itself, so a tween begun in the middle of another change
    // continues from what is shown instead of jumping.
    comp->from = comp->value();
    comp->to = alpha;
    // Without a positive duration the end is sampled immediately and the component disabled, so no
    // later frame is needed to reach it.
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

// --- colour ---------------------------------------------------------------------------------------

void TweenColor::Cache() {
    // Only a label and an image are looked up; a raw image is not coloured by this tween, although
    // TweenAlpha does fade one.
    mCached = true;
    GameObject* go = TargetObject();
    mText = go ? go->GetComponent<RichLabel>() : nullptr;
    mImage = go ? go->GetComponent<Image>() : nullptr;
}
Color TweenColor::value() {
    if (!mCached) {
        Cache();
    }
    if (RichLabel* l = mText.Get()) {
        return l->color();
    }
    if (Image* i = mImage.Get()) {
        return i->color();
    }
    // Black stands for the colour of an object that has neither part.
    return Color::black();
}
void TweenColor::SetValue(Color v) {
    if (!mCached) {
        Cache();
    }
    // The whole colour is written, alpha included, so a TweenAlpha running on the same part would
    // have its alpha overwritten.
    if (RichLabel* l = mText.Get()) {
        l->SetColor(v);
    }
    if (Image* i = mImage.Get()) {
        i->SetColor(v);
    }
}
void TweenColor::OnUpdate(float f, bool) {
    SetValue(Color::Lerp(from, to, f));
}
TweenColor* TweenColor::Begin(GameObject* go, float duration, Color color) {
    auto* comp = UITweener::Begin<TweenColor>(go, duration);
    if (!comp) {
        return nullptr;
    }
    comp->from = comp->value();
    comp->to = color;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

// --- image fill -----------------------------------------------------------------------------------

void TweenImageFill::Cache() {
    mCached = true;
    GameObject* go = TargetObject();
    mImage = go ? go->GetComponent<Image>() : nullptr;
}
float TweenImageFill::value() {
    if (!mCached) {
        Cache();
    }
    // Without an image the fill reads as 0, and SetValue does nothing.
    return mImage ? mImage->fillAmount() : 0.0f;
}
void TweenImageFill::SetValue(float v) {
    if (!mCached) {
        Cache();
    }
    if (Image* i = mImage.Get()) {
        i->SetFillAmount(v);
    }
}
void TweenImageFill::OnUpdate(float f, bool) {
    SetValue(Mathf::Lerp(from, to, f));
}

// --- material number ------------------------------------------------------------------------------

void TweenMaterialFloat::Cache() {
    mCached = true;
    GameObject* go = TargetObject();
    mText = go ? go->GetComponent<RichLabel>() : nullptr;
    mImage = go ? go->GetComponent<Image>() : nullptr;
    mRawImage = go ? go->GetComponent<RawImage>() : nullptr;
    // Each part gets a material of its own, so that the number changes on that part alone; a part
    // that already has its copy keeps it.
    for (Graphic* g : {static_cast<Graphic*>(mText.Get()), static_cast<Graphic*>(mImage.Get()),
                       static_cast<Graphic*>(mRawImage.Get())}) {
        if (g) {
            g->GetMaterialCopy();
        }
    }
}
float TweenMaterialFloat::value() {
    if (!mCached) {
        Cache();
    }
    // Label, image and raw image are asked in this order and the first one present answers;
    // SetValue writes to all three.
    for (Graphic* g : {static_cast<Graphic*>(mText.Get()), static_cast<Graphic*>(mImage.Get()),
                       static_cast<Graphic*>(mRawImage.Get())}) {
        if (g) {
            return g->GetMaterialCopy()->GetFloat(PropertyName);
        }
    }
    return 0.0f;
}
void TweenMaterialFloat::SetValue(float v) {
    if (!mCached) {
        Cache();
    }
    for (Graphic* g : {static_cast<Graphic*>(mText.Get()), static_cast<Graphic*>(mImage.Get()),
                       static_cast<Graphic*>(mRawImage.Get())}) {
        if (g) {
            g->GetMaterialCopy()->SetFloat(PropertyName, v);
        }
    }
}
// Remembers the number for RestorePrevious. Calling it again replaces the remembered one.
void TweenMaterialFloat::StoreInitialValue() {
    mRestoreValue = value();
    mRestoreValueSet = true;
}
void TweenMaterialFloat::RestorePrevious() {
    // With nothing stored yet the current number becomes the stored one, so a first call keeps it
    // and later calls return to it.
    if (!mRestoreValueSet) {
        StoreInitialValue();
    }
    SetValue(mRestoreValue);
}
void TweenMaterialFloat::OnUpdate(float f, bool) {
    SetValue(Mathf::Lerp(from, to, f));
}
TweenMaterialFloat* TweenMaterialFloat::Begin(GameObject* go, float duration, float v) {
    auto* comp = UITweener::Begin<TweenMaterialFloat>(go, duration);
    if (!comp) {
        return nullptr;
    }
    // The start is read under the PropertyName set at this moment; after a change of the name it
    // no longer belongs to the tweened property.
    comp->from = comp->value();
    comp->to = v;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

// --- rectangle kinds ---------------------------------------------------------------------------

void TweenWidth::Cache() {
    mCached = true;
    mTrans = RectOf(TargetObject());
}
float TweenWidth::value() {
    if (!mCached) {
        Cache();
    }
    // The width comes from the computed rectangle and is written back through
    // SetSizeWithCurrentAnchors, so from and to are actual sizes, also for stretched anchors.
    return mTrans ? mTrans->rect().width : 0.0f;
}
void TweenWidth::SetValue(float v) {
    if (!mCached) {
        Cache();
    }
    if (RectTransform* rt = mTrans.Get()) {
        SetSize(rt, RectTransform::Axis::Horizontal, v);
    }
}
void TweenWidth::OnUpdate(float f, bool) {
    // Unclamped, so an overshooting curve can make the element briefly wider than to.
    SetValue(LerpUnclamped(from, to, f));
}
TweenWidth* TweenWidth::Begin(GameObject* go, float duration, float width) {
    auto* comp = UITweener::Begin<TweenWidth>(go, duration);
    if (!comp) {
        return nullptr;
    }
    comp->from = comp->value();
    comp->to = width;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

// Works as TweenWidth does, but on the vertical axis, so both can run on one object without
// disturbing each other's dimension.
void TweenHeight::Cache() {
    mCached = true;
    mTrans = RectOf(TargetObject());
}
float TweenHeight::value() {
    if (!mCached) {
        Cache();
    }
    return mTrans ? mTrans->rect().height : 0.0f;
}
void TweenHeight::SetValue(float v) {
    if (!mCached) {
        Cache();
    }
    if (RectTransform* rt = mTrans.Get()) {
        SetSize(rt, RectTransform::Axis::Vertical, v);
    }
}
void TweenHeight::OnUpdate(float f, bool) {
    SetValue(LerpUnclamped(from, to, f));
}
TweenHeight* TweenHeight::Begin(GameObject* go, float duration, float height) {
    auto* comp = UITweener::Begin<TweenHeight>(go, duration);
    if (!comp) {
        return nullptr;
    }
    comp->from = comp->value();
    comp->to = height;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

void TweenPosition::Cache() {
    mCached = true;
    mTrans = RectOf(TargetObject());
}
Vector3 TweenPosition::value() {
    if (!mCached) {
        Cache();
    }
    // The position is relative to the anchors, not a world position as in TweenTransform.
    return mTrans ? mTrans->anchoredPosition3D() : Vector3::zero();
}
void TweenPosition::SetValue(Vector3 v) {
    if (!mCached) {
        Cache();
    }
    if (RectTransform* rt = mTrans.Get()) {
        rt->SetAnchoredPosition3D(v);
    }
}
void TweenPosition::OnUpdate(float f, bool) {
    SetValue(LerpUnclamped(from, to, f));
}
TweenPosition* TweenPosition::Begin(GameObject* go, float duration, Vector3 pos) {
    auto* comp = UITweener::Begin<TweenPosition>(go, duration);
    if (!comp) {
        return nullptr;
    }
    comp->from = comp->value();
    comp->to = pos;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

// Reads and writes quaternions but keeps from and to as Euler angles, so the helpers below convert
// in both directions.
void TweenRotation::Cache() {
    mCached = true;
    mTrans = RectOf(TargetObject());
}
Quaternion TweenRotation::value() {
    if (!mCached) {
        Cache();
    }
    return mTrans ? mTrans->localRotation() : Quaternion::identity();
}
void TweenRotation::SetValue(Quaternion q) {
    if (!mCached) {
        Cache();
    }
    if (RectTransform* rt = mTrans.Get()) {
        rt->SetLocalRotation(q);
    }
}
void TweenRotation::SetStartToCurrentValue() {
    // Several angle triples describe one rotation, so the angles read back may differ from those
    // once set, and with them the path of the turn.
    from = EulerAngles(value());
}
void TweenRotation::SetEndToCurrentValue() {
    to = EulerAngles(value());
}
void TweenRotation::SetCurrentValueToStart() {
    SetValue(Quaternion::Euler(from));
}
void TweenRotation::SetCurrentValueToEnd() {
    SetValue(Quaternion::Euler(to));
}
void TweenRotation::StoreInitialValue() {
    mRestoreValue = value();
    mRestoreValueSet = true;
}
void TweenRotation::RestorePrevious() {
    // As in TweenMaterialFloat, a restore without a stored value stores the present rotation
    // first. It is kept as a quaternion and needs no conversion.
    if (!mRestoreValueSet) {
        StoreInitialValue();
    }
    SetValue(mRestoreValue);
}
void TweenRotation::OnUpdate(float f, bool) {
    // Rotation does not overshoot: a factor outside 0..1 is held at the nearer end.
    f = Mathf::Clamp01(f);
    // Each angle is interpolated by itself, so 0 to 360 makes a full turn and passes 180 halfway.
    // Interpolating the quaternions would show no movement, as both ends are the same rotation.
    SetValue(Quaternion::Euler(Mathf::Lerp(from.x, to.x, f), Mathf::Lerp(from.y, to.y, f),
                               Mathf::Lerp(from.z, to.z, f)));
}
TweenRotation* TweenRotation::Begin(GameObject* go, float duration, Quaternion rot) {
    auto* comp = UITweener::Begin<TweenRotation>(go, duration);
    if (!comp) {
        return nullptr;
    }
    comp->from = EulerAngles(comp->value());
    // The target passes through a quaternion, which cannot hold a full turn; for one, from and to
    // have to be set as angles.
    comp->to = EulerAngles(rot);
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

void TweenScale::Cache() {
    mCached = true;
    mTrans = RectOf(TargetObject());
}
Vector3 TweenScale::value() {
    if (!mCached) {
        Cache();
    }
    // A missing rectangle reads as scale one, the neutral scale, rather than zero as with the
    // sizes.
    return mTrans ? mTrans->localScale() : Vector3::one();
}
void TweenScale::SetValue(Vector3 v) {
    if (!mCached) {
        Cache();
    }
    if (RectTransform* rt = mTrans.Get()) {
        rt->SetLocalScale(v);
    }
}
void TweenScale::OnUpdate(float f, bool) {
    // Unclamped like the position, which lets a curve produce a bounce beyond the final scale.
    SetValue(LerpUnclamped(from, to, f));
}
TweenScale* TweenScale::Begin(GameObject* go, float duration, Vector3 scale) {
    auto* comp = UITweener::Begin<TweenScale>(go, duration);
    if (!comp) {
        return nullptr;
    }
    comp->from = comp->value();
    comp->to = scale;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

// --- whole transform -----------------------------------------------------------------------------

void TweenTransform::Cache() {
    mCached = true;
    GameObject* go = TargetObject();
    mTrans = go ? go->transform() : nullptr;
    if (Transform* t = mTrans.Get()) {
        mPos = t->position();
        mRot = t->rotation();
        mScale = t->localScale();
    }
}

void TweenTransform::OnUpdate(float f, bool) {
    // Both ends are read from their transforms on every update, so the object follows an end that
    // moves meanwhile. Without an end nothing is changed.
    Transform* end = to.Get();
    if (!end) {
        return;
    }
    // The pose is captured before the first write below; taken later, it would already contain
    // part of the movement.
    if (!mTrans) {
        Cache();
    }
    Transform* t = mTrans.Get();
    if (!t) {
        return;
    }
    Transform* start = from.Get();
    t->SetPosition(LerpUnclamped(start ? start->position() : mPos, end->position(), f));
    if (affectsScale) {
        t->SetLocalScale(LerpUnclamped(start ? start->localScale() : mScale, end->localScale(), f));
    }
    // Slerp turns directly from one rotation to the other, unlike the angle by angle turn of
    // TweenRotation.
    t->SetRotation(Quaternion::Slerp(start ? start->rotation() : mRot, end->rotation(), f));
}

TweenTransform* TweenTransform::Begin(GameObject* go, float duration, Transform* toTransform) {
    // The null start makes OnUpdate fall back on the pose captured by Cache.
    return Begin(go, duration, nullptr, toTransform);
}

TweenTransform* TweenTransform::Begin(GameObject* go, float duration, Transform* fromTransform,
                                      Transform* toTransform) {
    auto* comp = UITweener::Begin<TweenTransform>(go, duration);
    if (!comp) {
        return nullptr;
    }
    comp->from = fromTransform;
    comp->to = toTransform;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

// --- layout element ------------------------------------------------------------------------------

void TweenLayoutElementPreferredSize::Cache() {
    mCached = true;
    GameObject* go = TargetObject();
    mLayoutElem = go ? go->GetComponent<LayoutElement>() : nullptr;
}
float TweenLayoutElementPreferredSize::width() {
    if (!mCached) {
        Cache();
    }
    return mLayoutElem ? mLayoutElem->preferredWidth() : 0.0f;
}
void TweenLayoutElementPreferredSize::SetWidth(float v) {
    if (!mCached) {
        Cache();
    }
    if (LayoutElement* e = mLayoutElem.Get()) {
        e->SetPreferredWidth(v);
    }
}
float TweenLayoutElementPreferredSize::height() {
    if (!mCached) {
        Cache();
    }
    return mLayoutElem ? mLayoutElem->preferredHeight() : 0.0f;
}
void TweenLayoutElementPreferredSize::SetHeight(float v) {
    if (!mCached) {
        Cache();
    }
    if (LayoutElement* e = mLayoutElem.Get()) {
        e->SetPreferredHeight(v);
    }
}
void TweenLayoutElementPreferredSize::SetStartToCurrentValue() {
    if (useWidth) {
        fromWidth = width();
    }
    if (useHeight) {
        fromHeight = height();
    }
}
void TweenLayoutElementPreferredSize::SetEndToCurrentValue() {
    if (useWidth) {
        toWidth = width();
    }
    if (useHeight) {
        toHeight = height();
    }
}
void TweenLayoutElementPreferredSize::SetCurrentValueToStart() {
    if (useWidth) {
        SetWidth(fromWidth);
    }
    if (useHeight) {
        SetHeight(fromHeight);
    }
}
void TweenLayoutElementPreferredSize::SetCurrentValueToEnd() {
    if (useWidth) {
        SetWidth(toWidth);
    }
    if (useHeight) {
        SetHeight(toHeight);
    }
}
void TweenLayoutElementPreferredSize::StoreInitialValue() {
    if (useWidth) {
        // The stored pair holds the width in x and the height in y. An axis that is off keeps its
        // earlier entry, so the flags should not change between storing and restoring.
        mRestoreValue.x = width();
    }
    if (useHeight) {
        mRestoreValue.y = height();
    }
    mRestoreValueSet = true;
}
void TweenLayoutElementPreferredSize::RestorePrevious() {
    // A restore without a stored size takes the current one first and so leaves the element as it
    // is.
    if (!mRestoreValueSet) {
        StoreInitialValue();
    }
    if (useWidth) {
        SetWidth(mRestoreValue.x);
    }
    if (useHeight) {
        SetHeight(mRestoreValue.y);
    }
}
void TweenLayoutElementPreferredSize::OnUpdate(float f, bool) {
    // Clamped, so the preferred sizes stay between their two ends even if the curve overshoots.
    f = Mathf::Clamp01(f);
    if (useWidth) {
        SetWidth(Mathf::Lerp(fromWidth, toWidth, f));
    }
    if (useHeight) {
        SetHeight(Mathf::Lerp(fromHeight, toHeight, f));
    }
}

// --- timed event ---------------------------------------------------------------------------------

void TweenEventCall::Invoke() const {
    // A snapshot: a listener may change the list.
    auto calls = calls_;
    // A listener added during the calls is first run by the next Invoke, and one removed during
    // them still gets this call.
    for (const auto& c : calls) {
        c();
    }
}

// A target that is already set is kept. Otherwise the object's own rectangle is taken, then that
// of the nearest ancestor that has one; if there is none, target stays empty.
void TweenEvent::Awake() {
    if (!target) {
        if (auto* own = RectOf(gameObject())) {
            target = own;
        } else {
            for (Transform* t = transform()->parent(); t; t = t->parent()) {
                if (auto* rt = dynamic_cast<RectTransform*>(t)) {
                    target = rt;
                    break;
                }
            }
        }
    }
}

void TweenEvent::Start() {
    // OnEnable does nothing until this flag is set, so the first wait begins here; the call below
    // then starts it.
    mEventStarted = true;
    OnEnable();
}

void TweenEvent::OnEnable() {
    // The running check keeps a second call from starting another wait and firing the event twice.
    if (mEventStarted && !mRoutine.IsRunning()) {
        mRoutine = StartRoutine(Run());
    }
}

// Disabling abandons the wait. Enabling again starts Run from the beginning, with the full delay.
void TweenEvent::OnDisable() {
    if (mRoutine.IsRunning()) {
        StopRoutine(mRoutine);
    }
    mRoutine = {};
}

// Empty because the timing lies in Run and there is no value to set.
void TweenEvent::OnUpdate(float, bool) {}

Routine TweenEvent::Run() {
    const float start = Clock();
    float elapsed = 0.0f;
    // A delay of zero skips the loop and fires without waiting a frame. Otherwise the time is
    // measured before the wait, so the event comes one frame after the delay is seen to have
    // passed.
    while (elapsed < delay) {
        elapsed = Clock() - start;
        co_await NextFrame{};
    }
    // Listeners may destroy this component, so the reference is checked after each round of calls
    // before any member is touched again.
    Ref<TweenEvent> self(this);
    callback.Invoke();
    if (!self) {
        co_return;
    }
    CallEvents();
    if (!self) {
        co_return;
    }
    // The handle is emptied before disabling, so that OnDisable finds no running routine and does
    // not stop this one from within itself. Each enabling thus fires the event once.
    mRoutine = {};
    SetEnabled(false);
}
