// The base of every screen and popup the screen manager pushes: a component on the root object of
// the screen's template. The manager calls the virtual lifecycle in a fixed order (push, focus,
// losing focus, covered and uncovered, pop); the screen plays its four transitions and shows and
// hides its focus roots with focus.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

namespace Engine {
class Canvas;
class GameObject;
} // namespace Engine
class UITweenController;

class UIScreen : public Engine::Behaviour {
public:
    // The named push parameters of a screen. Queue items, record entries and the screen's
    // InfoParam share one object.
    class ScreenInfo {
    public:
        using Dict = std::vector<std::pair<std::string, std::any>>;
        ScreenInfo() = default;
        explicit ScreenInfo(int capacity) { dict.reserve(std::size_t(capacity > 0 ? capacity : 0)); }
        // A copy of the entries: later changes to either side do not reach the other.
        explicit ScreenInfo(const Dict& d) : dict(d) {}

        void Add(const std::string& key, std::any obj);
        void Replace(const std::string& key, std::any obj);
        void Set(const std::string& key, std::any obj);
        bool KeyExists(const std::string& key) const { return Find(key) != nullptr; }

        template <class T> T Get(const std::string& key) const {
            const std::any* value = Find(key);
            if (!value) {
                throw std::out_of_range("ScreenInfo does not contain an entry for key: " + key);
            }
            return Convert<T>(*value);
        }
        template <class T> T TryGet(const std::string& key) const {
            const std::any* value = Find(key);
            return value ? Convert<T>(*value) : DefaultOf<T>();
        }

        void TweenOutStart();
        void TweenInFinished();
        // One warning per entry (collections: the key, then one per element).
        void PrintContent() const;

        Dict dict;
        float PushStartTime = 0;
        float PushEndTime = 0;

    private:
        const std::any* Find(const std::string& key) const;
        // A missing entry reads as the type's zero; for a colour that is four zeros, where a
        // default-made colour is opaque black.
        template <class T> static T DefaultOf() {
            if constexpr (std::is_same_v<T, Engine::Color>) {
                return Engine::Color::clear();
            } else {
                return T{};
            }
        }
        template <class T> static T Convert(const std::any& value) {
            if (!value.has_value()) {
                return T{};
            }
            if (const T* typed = std::any_cast<T>(&value)) {
                return *typed;
            }
            throw std::bad_any_cast();
        }
    };
    using InfoPtr = std::shared_ptr<ScreenInfo>;
    using Callback = std::function<void()>;

    bool destroyOnPop = true;
    bool hideOnFocusLost = false;
    Engine::Ref<Engine::GameObject> hideFocusRoot;
    std::vector<Engine::Ref<Engine::GameObject>> hideFocusRootArray;
    bool OverlayPopup = false;
    bool overlapTransition = false;
    bool HasBeenSetup = false;
    bool deactivateOnAwake = false;
    bool TweenAutomatically = true;
    bool PreventTweens = false;
    bool KeepUnderlyingScreen = false;
    Engine::Ref<UITweenController> IntroTween;
    Engine::Ref<UITweenController> OutroTween;
    Engine::Ref<UITweenController> FocusTween;
    Engine::Ref<UITweenController> LostFocusTween;
    InfoPtr InfoParam;
    bool flagFromOverlay = false;
    bool previousState = false;
    bool closeScreenActive = false;
    bool screenClosed = false;
    std::string m_PrefabShortName;
    bool NoTitleBarTrigger = false;

    bool usesTitleBar() const { return usesTitleBar_; }

    // --- the lifecycle the manager drives -------------------------------------------------------
    void Awake() override;
    // Builds the screen; once per instance, again when re-pushed as a repeat screen.
    virtual void Setup() = 0;
    virtual Engine::Routine PushRoutine(InfoPtr info);
    virtual Engine::Routine PopRoutine();
    virtual void PostPush();
    virtual void PostTween();
    virtual void OnMenuChange(Callback completionCallback);
    virtual void CloseScreen();
    virtual void Back();
    // The top menu's home action.
    virtual void Home();
    virtual void OnFocus();
    virtual void OnScreenUpdateDone() {}
    virtual void FocusTweens();
    virtual void OnLosingFocus(Callback callback);
    virtual void OnLostFocus();
    virtual void OnShowByOtherScreen();
    virtual void OnHideByOtherScreen();
    virtual void ManagedUpdate() {}
    virtual void SetupFromCallback(InfoPtr info) { (void)info; }
    virtual bool CustomClose() { return false; }
    virtual std::string GetAnalyticsProdID() { return {}; }
    virtual std::string GetTitle();

    // --- other operations -------------------------------------------------------------------------
    // A live instance made from a template (a new root object); set up unless deactivate.
    static UIScreen* Create(UIScreen* screenPrefab, bool deactivate);
    // Binds a canvas to the UI camera; false when there is none.
    static bool AttachCamera(Engine::Canvas* sceenCanvas);
    static void RunSetup(UIScreen* screen);

    void Close();
    void ActivateIntroFocusTween(Callback callback, bool useFocusTween);
    void ActivateOutroLostTween(Callback callback, bool useLostFocusTween);
    void OnFocusCallback();
    void OnLostFocusCallback() { SetFocusRootState(false); }
    void OnTitleBarShown() { usesTitleBar_ = true; }
    void SetFocusRootState(bool _tf);
    void SetOverlayPop();
    void RestoreTweenState();
    void CleanDanglingTweenBlock();
    bool IsShowing() const;
    bool AnyIntroFocusTweensPlaying() const;
    bool AnyOutroLostFocusTweensPlaying() const;

private:
    // OnTitleBarShown, for as long as this screen lives.
    std::function<void()> TitleBarShownCallback();
    bool usesTitleBar_ = false;
};
