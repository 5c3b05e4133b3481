// The kinds of UI tween: each moves one property of its element (the object of `target`, or its
// own object) between `from` and `to`. Element parts are looked up once (Cache); a missing part
// makes the tween write nothing and read a neutral value.
#pragma once
#include <string>
#include <vector>

#include "engine/util/Math.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweener.h"

// Sets only the alpha of a group, a text label or an image (red, green and blue kept).
struct UIAlphaExtension {
    static void SetAlpha(Engine::CanvasGroup* group, float alpha);
    static void SetAlpha(Engine::RichLabel* label, float alpha);
    static void SetAlpha(Engine::Image* image, float alpha);
};

// The value kinds share their capture and restore operations; each reads and writes its value.
template <class T> class UIValueTween : public UITweener {
public:
    virtual T value() = 0;
    virtual void SetValue(T v) = 0;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }
    void StoreInitialValue() override {
        mRestoreValue = value();
        mRestoreValueSet = true;
    }
    void RestorePrevious() override {
        if (!mRestoreValueSet) {
            StoreInitialValue();
        }
        SetValue(mRestoreValue);
    }

    T from{};
    T to{};
    bool mCached = false;
    T mRestoreValue{};
};

class TweenAlpha : public UIValueTween<float> {
public:
    TweenAlpha() {
        from = 1.0f;
        to = 1.0f;
    }
    float value() override;
    void SetValue(float v) override;
    Engine::Ref<Engine::CanvasGroup> mCanvasGroup;
    Engine::Ref<Engine::RichLabel> mText;
    Engine::Ref<Engine::Image> mImage;
    Engine::Ref<Engine::RawImage> mRawImage;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenAlpha* Begin(Engine::GameObject* go, float duration, float alpha);
};

class TweenColor : public UIValueTween<Engine::Color> {
public:
    TweenColor() {
        from = Engine::Color::white();
        to = Engine::Color::white();
    }
    Engine::Color value() override;
    void SetValue(Engine::Color v) override;
    Engine::Ref<Engine::RichLabel> mText;
    Engine::Ref<Engine::Image> mImage;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenColor* Begin(Engine::GameObject* go, float duration, Engine::Color color);
};

class TweenWidth : public UIValueTween<float> {
public:
    TweenWidth() {
        from = 100.0f;
        to = 100.0f;
    }
    float value() override;
    void SetValue(float v) override;
    Engine::Ref<Engine::RectTransform> mTrans;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenWidth* Begin(Engine::GameObject* go, float duration, float width);
};

class TweenHeight : public UIValueTween<float> {
public:
    TweenHeight() {
        from = 100.0f;
        to = 100.0f;
    }
    float value() override;
    void SetValue(float v) override;
    Engine::Ref<Engine::RectTransform> mTrans;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenHeight* Begin(Engine::GameObject* go, float duration, float height);
};

class TweenPosition : public UIValueTween<Engine::Vector3> {
public:
    Engine::Vector3 value() override;
    void SetValue(Engine::Vector3 v) override;
    Engine::Ref<Engine::RectTransform> mTrans;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenPosition* Begin(Engine::GameObject* go, float duration, Engine::Vector3 pos);
};

// from and to are Euler angles; the value is the rotation.
class TweenRotation : public UITweener {
public:
    Engine::Quaternion value();
    void SetValue(Engine::Quaternion q);
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;
    void SetCurrentValueToStart();
    void SetCurrentValueToEnd();
    void StoreInitialValue() override;
    void RestorePrevious() override;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenRotation* Begin(Engine::GameObject* go, float duration, Engine::Quaternion rot);

    Engine::Vector3 from{};
    Engine::Vector3 to{};
    bool mCached = false;
    Engine::Ref<Engine::RectTransform> mTrans;
    Engine::Quaternion mRestoreValue{};
};

class TweenScale : public UIValueTween<Engine::Vector3> {
public:
    TweenScale() {
        from = Engine::Vector3::one();
        to = Engine::Vector3::one();
    }
    Engine::Vector3 value() override;
    void SetValue(Engine::Vector3 v) override;
    Engine::Ref<Engine::RectTransform> mTrans;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenScale* Begin(Engine::GameObject* go, float duration, Engine::Vector3 scale);
};

// Blends between the poses of two other transforms (from, when unset, the pose it found first).
class TweenTransform : public UITweener {
public:
    Engine::Ref<Engine::Transform> from;
    Engine::Ref<Engine::Transform> to;
    Engine::Ref<Engine::Transform> mTrans;
    Engine::Vector3 mPos{};
    Engine::Quaternion mRot{};
    Engine::Vector3 mScale{};
    bool mCached = false;
    // Off when another tween on the same object drives its scale.
    bool affectsScale = true;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenTransform* Begin(Engine::GameObject* go, float duration, Engine::Transform* to);
    static TweenTransform* Begin(Engine::GameObject* go, float duration, Engine::Transform* from,
                                 Engine::Transform* to);
};

class TweenImageFill : public UIValueTween<float> {
public:
    TweenImageFill() { to = 1.0f; }
    float value() override;
    void SetValue(float v) override;
    Engine::Ref<Engine::Image> mImage;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenLayoutElementPreferredSize : public UITweener {
public:
    float width();
    void SetWidth(float v);
    float height();
    void SetHeight(float v);
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;
    void SetCurrentValueToStart();
    void SetCurrentValueToEnd();
    void StoreInitialValue() override;
    void RestorePrevious() override;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;

    float fromWidth = 0.0f;
    float toWidth = 0.0f;
    float fromHeight = 0.0f;
    float toHeight = 0.0f;
    bool useWidth = false;
    bool useHeight = false;
    bool mCached = false;
    Engine::Ref<Engine::LayoutElement> mLayoutElem;
    Engine::Vector2 mRestoreValue{};
};

// The named number of its parts' materials; each part gets a material of its own first.
class TweenMaterialFloat : public UITweener {
public:
    float value();
    void SetValue(float v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void StoreInitialValue() override;
    void RestorePrevious() override;
    void Cache() override;
    void OnUpdate(float factor, bool isFinished) override;
    static TweenMaterialFloat* Begin(Engine::GameObject* go, float duration, float value);

    std::string PropertyName = "_PropertyName";
    float from = 1.0f;
    float to = 1.0f;
    bool mCached = false;
    Engine::Ref<Engine::RichLabel> mText;
    Engine::Ref<Engine::Image> mImage;
    Engine::Ref<Engine::RawImage> mRawImage;
    float mRestoreValue = 0.0f;
};

// The parameterless callbacks a timed event fires.
class TweenEventCall {
public:
    void AddListener(EventDelegate::Callback callback) { calls_.push_back(std::move(callback)); }
    void RemoveAllListeners() { calls_.clear(); }
    void Invoke() const;
    int listenerCount() const { return int(calls_.size()); }

private:
    std::vector<EventDelegate::Callback> calls_;
};

// Nothing but a timed event: after its delay it fires `callback` and its finish callbacks.
class TweenEvent : public UITweener {
public:
    TweenEventCall callback;
    bool mEventStarted = false;
    Engine::RoutineHandle mRoutine;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Replaces the base's switching off: a timed event is not ended on deactivation.
    void OnDisable() override;
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::Routine Run();
};
