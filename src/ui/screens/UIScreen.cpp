/*
 * Takes a screen from template to pop: Create copies it and binds its canvases to the UI camera,
 * then Setup runs at once or is left for a later RunSetup. The lifecycle methods lead into
 * ActivateIntroFocusTween and ActivateOutroLostTween, which hand a callback to a transition or run
 * it directly when none can play, so the next step does not depend on an animation existing.
 * Closing goes from CloseScreen through the outro to Close, which steps the chrome back or queues
 * a pop. Flags such as screenClosed and flagFromOverlay carry state between these calls.
 */
#include "ui/screens/UIScreen.h"

#include "core/GameHost.h"
#include "core/features/MenuType.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include <optional>

namespace {
bool Playing(const Engine::Ref<UITweenController>& tween) {
    return tween && tween->AnyTweenPlaying();
}
const char* Flag(bool value) {
    return value ? "True" : "False";
}
} // namespace

// --- ScreenInfo ---------------------------------------------------------------------------------

const std::any* UIScreen::ScreenInfo::Find(const std::string& key) const {
    // Linear scan in insertion order. The pointer refers into dict, so it must not be kept across
    // an insertion, which may move the entries.
    for (const auto& [k, v] : dict) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

void UIScreen::ScreenInfo::Add(const std::string& key, std::any obj) {
    if (Find(key)) {
        throw std::invalid_argument("ScreenInfo already contains an entry with the key: " + key);
    }
    dict.emplace_back(key, std::move(obj));
}

// A missing key throws. The value is overwritten in place, so the entry keeps its position; the
// const_cast is legal because the object itself is not const here.
void UIScreen::ScreenInfo::Replace(const std::string& key, std::any obj) {
    if (!Find(key)) {
        throw std::out_of_range("ScreenInfo does not contain an entry with the key: " + key);
    }
    *const_cast<std::any*>(Find(key)) = std::move(obj);
}

void UIScreen::ScreenInfo::Set(const std::string& key, std::any obj) {
    if (Find(key)) {
        Replace(key, std::move(obj));
    } else {
        dict.emplace_back(key, std::move(obj));
    }
}

void UIScreen::ScreenInfo::TweenOutStart() {
    PushStartTime = Engine::Time::realtimeSinceStartup();
}
void UIScreen::ScreenInfo::TweenInFinished() {
    PushEndTime = Engine::Time::realtimeSinceStartup();
}

namespace {
// The text of a value as the info's log shows it; a value of a kind it cannot spell shows its
// type's name.
std::string ValueText(const std::any& value) {
    // The pointer form of any_cast yields null unless the stored type matches exactly, with no
    // numeric conversion. So int, long and long long each need their own test, and an unsigned
    // value ends at the type name.
    if (!value.has_value()) {
        return "null";
    }
    if (const auto* v = std::any_cast<std::string>(&value)) {
        return *v;
    }
    if (const auto* v = std::any_cast<const char*>(&value)) {
        return *v ? *v : "null";
    }
    if (const auto* v = std::any_cast<bool>(&value)) {
        return *v ? "True" : "False";
    }
    if (const auto* v = std::any_cast<int>(&value)) {
        return std::to_string(*v);
    }
    if (const auto* v = std::any_cast<long long>(&value)) {
        return std::to_string(*v);
    }
    if (const auto* v = std::any_cast<long>(&value)) {
        return std::to_string(*v);
    }
    if (const auto* v = std::any_cast<float>(&value)) {
        return Engine::ToString(*v);
    }
    if (const auto* v = std::any_cast<double>(&value)) {
        return Engine::ToString(*v);
    }
    return value.type().name();
}

// The elements of a collection value, or nothing when the value is not one.
std::optional<std::vector<std::string>> Elements(const std::any& value) {
    // nullopt means "not a collection", which differs from an empty one: for an empty vector
    // PrintContent still logs the key line, followed by no elements.
    std::vector<std::string> out;
    if (const auto* list = std::any_cast<std::vector<std::string>>(&value)) {
        return *list;
    }
    if (const auto* list = std::any_cast<std::vector<int>>(&value)) {
        for (int v : *list) {
            out.push_back(std::to_string(v));
        }
        return out;
    }
    if (const auto* list = std::any_cast<std::vector<std::any>>(&value)) {
        for (const std::any& v : *list) {
            out.push_back(ValueText(v));
        }
        return out;
    }
    return std::nullopt;
}
} // namespace

void UIScreen::ScreenInfo::PrintContent() const {
    for (const auto& [key, value] : dict) {
        if (const auto elements = Elements(value)) {
            Engine::Debug::LogWarning("k: " + key);
            for (const auto& element : *elements) {
                Engine::Debug::LogWarning(element);
            }
        } else {
            Engine::Debug::LogWarning("k: " + key + " v: " + ValueText(value));
        }
    }
}

// --- lifecycle ----------------------------------------------------------------------------------

void UIScreen::Awake() {
    // Create sets this flag on the template before copying it, so the copy can hide itself here
    // before its Setup has run.
    if (deactivateOnAwake) {
        gameObject()->SetActive(false);
    }
}

// Clearing screenClosed lets CloseScreen work again on an instance that is pushed a second time.
// InfoParam shares the caller's object, so the end time PostTween writes is visible to the other
// holders.
Engine::Routine UIScreen::PushRoutine(InfoPtr info) {
    screenClosed = false;
    InfoParam = std::move(info);
    co_await Engine::NextFrame{};
}

// A screen that keeps the one below visible blocks that screen's tweens before the pop ends, and
// its OnShowByOtherScreen lifts the block. A screen below marked OverlayPopup is left alone.
Engine::Routine UIScreen::PopRoutine() {
    if (KeepUnderlyingScreen && UIManager::HasInstance()) {
        UIScreen* under = UIManager::Instance()->PendingTopScreen();
        if (under && !under->OverlayPopup) {
            under->SetOverlayPop();
        }
    }
    co_await Engine::NextFrame{};
}

void UIScreen::PostPush() {
    if (TweenAutomatically && IntroTween) {
        ActivateIntroFocusTween([this] { PostTween(); }, false);
    }
    ScreenChrome& chrome = ScreenChrome::Current();
    if (!NoTitleBarTrigger) {
        chrome.ShowTitleBar(m_PrefabShortName, TitleBarShownCallback(), false);
    }
    chrome.UpdateBottomButtons();
}

// The title bar may call back after the screen is gone; capturing a Ref instead of this turns that
// late call into a no-op.
std::function<void()> UIScreen::TitleBarShownCallback() {
    Engine::Ref<UIScreen> self(this);
    return [self] {
        if (self) {
            self->OnTitleBarShown();
        }
    };
}

void UIScreen::PostTween() {
    if (InfoParam) {
        InfoParam->PushEndTime = Engine::Time::realtimeSinceStartup();
    }
}

void UIScreen::OnMenuChange(Callback completionCallback) {
    ActivateOutroLostTween(std::move(completionCallback), true);
}

// closeScreenActive blocks repeats while the outro runs; screenClosed blocks them after Close
// until PushRoutine clears it.
void UIScreen::CloseScreen() {
    if (closeScreenActive || screenClosed) {
        return; // one close per push
    }
    closeScreenActive = true;
    UIManager* manager = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    UIScreen* under = manager ? manager->PendingTopScreen() : nullptr;
    if (under && under->m_PrefabShortName == UIManager::kMainMenuRoot &&
        GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    ScreenChrome& chrome = ScreenChrome::Current();
    if (!under) {
        chrome.UpdateTopIcon(MenuType::Main);
    }
    chrome.HideTitleBar(true, "");
    if (!TweenAutomatically || !OutroTween) {
        Close();
        return;
    }
    // The outro may end after the screen has been destroyed, hence the Ref. If the helper plays
    // nothing it runs the callback at once, so Close can already be done when the popup below gets
    // its tween.
    Engine::Ref<UIScreen> self(this);
    ActivateOutroLostTween(
        [self] {
            if (self) {
                self->Close();
            }
        },
        false);
    if (auto* popup = dynamic_cast<PopupContentScreen*>(under)) {
        popup->PlayOnFocusTween();
    }
}

// A back step is dropped, not deferred, while the manager is busy or has queued work. Without a
// manager the screen closes directly.
void UIScreen::Back() {
    if (!UIManager::HasInstance()) {
        CloseScreen();
        return;
    }
    UIManager* manager = UIManager::Instance();
    if (!manager->isScreenBusy() && manager->QueueCount() == 0) {
        CloseScreen();
    }
}

void UIScreen::OnFocus() {
    if (!dynamic_cast<PopupContentScreen*>(this)) {
        ActivateIntroFocusTween([this] { OnFocusCallback(); }, true);
    }
    ScreenChrome& chrome = ScreenChrome::Current();
    chrome.ShowTitleBar(m_PrefabShortName, TitleBarShownCallback(), false);
    chrome.UpdateBottomButtons();
}

void UIScreen::Home() {
    ScreenChrome::Current().GoHome();
}

void UIScreen::FocusTweens() {
    if (!PreventTweens) {
        ActivateIntroFocusTween([this] { OnFocusCallback(); }, true);
    }
}

// The caller waits on callback, so it is passed on even when tweens are not allowed. That direct
// call leaves the focus root as it is, while the helper hides the root if it finds nothing to
// play.
void UIScreen::OnLosingFocus(Callback callback) {
    if (TweenAutomatically && !PreventTweens) {
        ActivateOutroLostTween(std::move(callback), true);
    } else if (callback) {
        callback();
    }
}

void UIScreen::OnLostFocus() {
    if (!PreventTweens) {
        SetFocusRootState(false);
    }
}

void UIScreen::OnShowByOtherScreen() {
    SetFocusRootState(true);
    ScreenChrome& chrome = ScreenChrome::Current();
    if (!NoTitleBarTrigger) {
        chrome.ShowTitleBar(m_PrefabShortName, TitleBarShownCallback(), true);
    }
    // A block from SetOverlayPop lasts for one uncovering and is lifted without a tween. When the
    // screen set PreventTweens itself, flagFromOverlay is false and the setting stays.
    if (PreventTweens) {
        if (flagFromOverlay) {
            RestoreTweenState();
        }
        return;
    }
    if (!chrome.HasTopMenu() || chrome.IsHeadingHome() || flagFromOverlay) {
        return;
    }
    UIScreen* requested = UIManager::HasInstance() ? UIManager::Instance()->GetScreenToPush() : nullptr;
    if (m_PrefabShortName == UIManager::kMainMenuRoot && requested != this) {
        return;
    }
    if (dynamic_cast<PopupContentScreen*>(requested) || dynamic_cast<PopupContentScreen*>(this)) {
        return;
    }
    ActivateIntroFocusTween(nullptr, true);
}

void UIScreen::OnHideByOtherScreen() {
    SetFocusRootState(false);
}

std::string UIScreen::GetTitle() {
    return UIPrefabs::GetTitle(m_PrefabShortName);
}

// --- creation -------------------------------------------------------------------------------------

UIScreen* UIScreen::Create(UIScreen* screenPrefab, bool deactivate) {
    if (!screenPrefab) {
        return nullptr;
    }
    const std::string name = screenPrefab->m_PrefabShortName;
    Engine::Debug::LogWarning("UIScreen.Create() " + name + ", deactivate: " + Flag(deactivate));
    // The copy takes over the flag that Awake reads, so the template carries it just for the
    // Instantiate call and is reset before the null check can return.
    screenPrefab->deactivateOnAwake = deactivate;
    UIScreen* screen = Engine::Instantiate(screenPrefab);
    screenPrefab->deactivateOnAwake = false;
    if (!screen) {
        return nullptr;
    }
    screen->m_PrefabShortName = name;
    OrvCore::GetGameHost().ApplyFastUIShaderToChildren(screen->gameObject());
    auto canvases = screen->GetComponentsInChildren<Engine::Canvas>(true);
    for (Engine::Canvas* canvas : canvases) {
        if (!AttachCamera(canvas)) {
            Engine::Debug::LogError("UIScreen.Create() could not set Canvas worldCamera for: " + name +
                                    ", deactivate: " + Flag(deactivate) +
                                    ", sceenCanvas: " + canvas->gameObject()->name);
        }
    }
    if (canvases.empty()) {
        Engine::Debug::LogWarning("UIScreen.Create() could not find a Canvas in: " + name +
                                  ", deactivate: " + Flag(deactivate));
    }
    // A deactivated copy comes back without Setup; HasBeenSetup stays false to mark that RunSetup
    // is still due before the screen is used.
    if (deactivate) {
        screen->HasBeenSetup = false;
    } else {
        RunSetup(screen);
    }
    return screen;
}

bool UIScreen::AttachCamera(Engine::Canvas* sceenCanvas) {
    if (!sceenCanvas) {
        return true;
    }
    Engine::Camera* camera = nullptr;
    // The lookup by object name happens only when there is no controller; a controller whose
    // camera is unset gives false, with no fallback.
    if (FrontEndCameraController::HasInstance()) {
        camera = FrontEndCameraController::Instance()->FrontEndUICam.Get();
    } else if (Engine::GameObject* holder = Engine::GameObject::Find("PopupCamera")) {
        camera = holder->GetComponent<Engine::Camera>();
    }
    if (!camera) {
        return false;
    }
    sceenCanvas->SetWorldCamera(camera);
    // Layers are set per object, so the whole hierarchy is moved along. If the canvas's own layer
    // already matches, its children are not checked.
    if (sceenCanvas->gameObject()->layer != camera->gameObject()->layer) {
        const int layer = camera->gameObject()->layer;
        sceenCanvas->gameObject()->ForEachInHierarchy([layer](Engine::GameObject& go) { go.layer = layer; });
    }
    return true;
}

void UIScreen::RunSetup(UIScreen* screen) {
    screen->Setup();
    screen->HasBeenSetup = true;
}

void UIScreen::Close() {
    // The bottom menu takes the back step when there is one; else the screen pops itself.
    if (!ScreenChrome::Current().HandleBack() && UIManager::HasInstance()) {
        UIManager::Instance()->QueuePop(false);
    }
    closeScreenActive = false;
    screenClosed = true;
}

// --- transitions ------------------------------------------------------------------------------------

void UIScreen::ActivateIntroFocusTween(Callback callback, bool useFocusTween) {
    // A tween plays when neither the intro nor the focus tween is running and the root is not
    // fully shown. An active root at alpha 0.4 plays it; at alpha 1, or without a CanvasGroup, it
    // does not; with no root assigned it does. The callback is either handed to the tween or run
    // here, never both.
    bool played = false;
    if (!Playing(IntroTween) && !Playing(FocusTween)) {
        Engine::GameObject* root = hideFocusRoot.Get();
        bool fullyShown = false;
        if (root && root->activeInHierarchy()) {
            auto* group = root->GetComponent<Engine::CanvasGroup>();
            fullyShown = !group || group->alpha() >= 1.0f;
        }
        if (!fullyShown) {
            // A screen without a FocusTween falls back to its IntroTween; with neither, the direct
            // callback below takes over.
            UITweenController* tween = useFocusTween && FocusTween ? FocusTween.Get() : IntroTween.Get();
            if (tween) {
                tween->PlayWithCallback(callback, true);
                played = true;
            }
        }
    }
    if (!played && callback) {
        if (hideFocusRoot) {
            hideFocusRoot->SetActive(true);
        }
        callback();
    }
}

// Counterpart of ActivateIntroFocusTween with the opposite test: an active root at alpha 0.4, or
// no assigned root, plays the tween; alpha 0 or an inactive root does not. If an outro is already
// running, the root is switched off and the callback runs at once.
void UIScreen::ActivateOutroLostTween(Callback callback, bool useLostFocusTween) {
    bool played = false;
    if (!Playing(OutroTween) && !Playing(LostFocusTween)) {
        Engine::GameObject* root = hideFocusRoot.Get();
        bool shown = true;
        if (root) {
            auto* group = root->GetComponent<Engine::CanvasGroup>();
            shown = root->activeInHierarchy() && group && group->alpha() > 0.0f;
        }
        if (shown) {
            UITweenController* tween =
                useLostFocusTween && LostFocusTween ? LostFocusTween.Get() : OutroTween.Get();
            if (tween) {
                tween->PlayWithCallback(callback, true);
                played = true;
            }
        }
    }
    if (!played && callback) {
        if (hideFocusRoot) {
            hideFocusRoot->SetActive(false);
        }
        callback();
    }
}

void UIScreen::OnFocusCallback() {
    SetFocusRootState(true);
    if (IntroTween) {
        PostTween();
    }
}

// hideOnFocusLost gates both directions: with it off, the roots are neither hidden nor shown here.
void UIScreen::SetFocusRootState(bool _tf) {
    if (!hideOnFocusLost) {
        return;
    }
    if (hideFocusRoot) {
        hideFocusRoot->SetActive(_tf);
    }
    for (auto& root : hideFocusRootArray) {
        if (root) {
            root->SetActive(_tf);
        }
    }
}

// PreventTweens is saved before it is overwritten, so a screen that had blocked its own tweens
// still blocks them after RestoreTweenState.
void UIScreen::SetOverlayPop() {
    previousState = PreventTweens;
    flagFromOverlay = true;
    PreventTweens = true;
}

void UIScreen::RestoreTweenState() {
    PreventTweens = previousState;
    flagFromOverlay = false;
    previousState = false;
}

void UIScreen::CleanDanglingTweenBlock() {
    if (flagFromOverlay) {
        RestoreTweenState();
    }
}

// One inactive root, directly or through a parent, makes the screen count as hidden. Unassigned
// roots are skipped, so a screen with none reports true.
bool UIScreen::IsShowing() const {
    if (hideFocusRoot && !hideFocusRoot->activeInHierarchy()) {
        return false;
    }
    for (const auto& root : hideFocusRootArray) {
        if (root && !root->activeInHierarchy()) {
            return false;
        }
    }
    return true;
}

bool UIScreen::AnyIntroFocusTweensPlaying() const {
    return Playing(IntroTween) || Playing(FocusTween);
}
bool UIScreen::AnyOutroLostFocusTweensPlaying() const {
    return Playing(OutroTween) || Playing(LostFocusTween);
}
