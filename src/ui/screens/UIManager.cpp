/*
 * Turns requests to open and close screens into one transition at a time. QueuePush parks a
 * request in pendingPushes until the top screen has given up focus, then QueuePushImmediate moves
 * it to queue; QueuePop writes to queue directly. Once Init has run, Update starts PerformPush or
 * PerformPop for the front entry whenever isScreenBusy_ is clear. pseudoStack holds the open
 * screens with the top at index 0, cache holds one screen per type, and frontEndScreenStack
 * records names and parameters with the newest at the back. ClearStackImmediate saves that record
 * before a battle and RecoverPreviousScreens replays it.
 */
#include "ui/screens/UIManager.h"

#include <algorithm>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/SessionView.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {
// BindBack and UnbindBack must use the same screen and method name, or a back call would stay
// registered after its screen has closed.
constexpr const char* kBackMethod = "Back";

// Dereferencing gives the screen's actual class, not UIScreen; that class is the key of cache. The
// pointer must not be null: typeid would throw std::bad_typeid.
std::type_index TypeOf(const UIScreen* screen) {
    return std::type_index(typeid(*screen));
}

void BindBack(UIScreen* screen) {
    // The callback holds a Ref and not the bare pointer, so a back press after the screen is
    // destroyed does nothing.
    Engine::Ref<UIScreen> ref(screen);
    BackButtonManager::AddBackCall({screen, kBackMethod, [ref] {
                                        if (ref) {
                                            ref->Back();
                                        }
                                    }});
}
void UnbindBack(UIScreen* screen) {
    BackButtonManager::RemoveBackCall(screen, kBackMethod);
}

bool IsPopup(const UIScreen* screen) {
    return dynamic_cast<const PopupContentScreen*>(screen) != nullptr;
}
} // namespace

// --- set-up ---------------------------------------------------------------------------------------

void UIManager::Init() {
    // Runs once until OnDestroy clears the flag, so a second call cannot wipe a stack that is in
    // use.
    if (m_InitDone) {
        return;
    }
    queue.clear();
    pseudoStack.clear();
    cache.clear();
    m_CacheByPrefabShortName.clear();
    screensAreCached = false;
    try {
        UIPrefabs::Initialize({"Prefabs/prefabs_ui.json"});
        UIPrefabs::UpdatePathsByGates();
    } catch (const std::exception& e) {
        // A registry that fails to load does not stop the set-up; QueuePush then logs and refuses
        // each name it cannot find.
        Engine::Debug::LogError(std::string("The screen registry did not load: ") + e.what());
    }
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        // The threshold is 0.06 inch in whole pixels, rounded down: at 320 dpi, 19.2 becomes 19.
        events->pixelDragThreshold = int(Engine::Screen::dpi() * 0.06f);
    }
    m_InitDone = true;
}

void UIManager::Awake() {
    Singleton::Awake();
    // A manager made after the session became ready has missed the session's Init.
    sceneLoadedToken_ =
        Engine::SceneManager::sceneLoaded().Subscribe([this](Engine::Scene* scene, Engine::LoadSceneMode) {
            if (!m_InitDone && SessionView::Current().IsReady()) {
                Engine::Debug::LogWarning("Reinitializing UIManager after loading level: " + scene->name());
                Init();
            }
        });
}

void UIManager::OnDestroy() {
    // The handler captured this as a bare pointer, so it must be removed before the manager is
    // gone.
    Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
    if (mInstance.Get() == this) {
        m_InitDone = false;
    }
    Singleton::OnDestroy();
}

// --- requests ---------------------------------------------------------------------------------------

void UIManager::QueuePush(const std::string& shortName, UIScreen::InfoPtr info) {
    if (shortName.empty()) {
        return;
    }
    if (!info) {
        // From here on the request has parameters, even if empty, so the calls on info need no
        // check.
        info = std::make_shared<UIScreen::ScreenInfo>();
    }
    UIScreen* screen = GetScreenPrefab(shortName);
    if (!screen) {
        Engine::Debug::LogError("UIManager.QueuePush(): no screen is registered as " + shortName);
        return;
    }
    info->TweenOutStart();
    // Stored before the top screen is asked to leave, because QueuePushImmediate takes its request
    // from this list, and may be called further down in this very function.
    pendingPushes.push_back({Engine::Ref<UIScreen>(screen), info, false});
    screenToPush.Reset(screen);
    UIScreen* top = TopScreen();
    ScreenChrome::Current().HideTitleBar(false, shortName);
    // A screen that keeps what is under it needs no outro from the top one, unless that top one is
    // an overlay popup, which is still asked to go first.
    const bool keepsUnder = screen->KeepUnderlyingScreen && (!top || !top->OverlayPopup);
    OutroTweenActive = true;
    if (!top || keepsUnder) {
        QueuePushImmediate();
        return;
    }
    // The focus callback may come after the manager has been destroyed, so it checks a Ref and
    // does not use this.
    Engine::Ref<UIManager> self(this);
    top->OnLosingFocus([self] {
        if (self) {
            self->QueuePushImmediate();
        }
    });
    // A full screen opening over a popup also covers the screen visible behind that popup, so that
    // one plays its outro too. Nothing waits for it: the callback is null.
    if (!IsPopup(screen) && !screen->OverlayPopup && IsPopup(top)) {
        if (UIScreen* under = UnderFullScreen()) {
            under->ActivateOutroLostTween(nullptr, true);
        }
    }
}

// Each call moves at most one live request, oldest first. With A and B pending, the first
// completion releases A and the second B, whichever of them it was started for. OutroTweenActive
// stays true while requests remain.
void UIManager::QueuePushImmediate() {
    if (pendingPushes.empty()) {
        OutroTweenActive = false;
        return;
    }
    // A request whose screen has gone (a scene change took it) is passed over, so the next one
    // is not left waiting for a completion that will not come.
    while (!pendingPushes.empty() && !pendingPushes.front().screen) {
        pendingPushes.pop_front();
    }
    if (pendingPushes.empty()) {
        OutroTweenActive = false;
        return;
    }
    QueuedScreen request = std::move(pendingPushes.front());
    pendingPushes.pop_front();
    OutroTweenActive = !pendingPushes.empty();
    // The type is read before the move below empties the request.
    const std::type_index type = TypeOf(request.screen.Get());
    queue.push_back(std::move(request));
    onScreenQueued(type, false);
}

// Counts how many screens at the top of the stack are already due to go, which is also the index
// of the next one to pop. With the stack [C, B, A] and one pop queued, the result is 1 and
// QueuePop picks B.
std::size_t UIManager::PendingPops() const {
    auto pops = std::size_t(std::count_if(queue.begin(), queue.end(), [](const QueuedScreen& q) { return q.popIt; }));
    // A pop asked for while another pop's listeners run must not take that same screen again.
    if (popping_ && !pseudoStack.empty() && pseudoStack.front().Get() == popping_.Get()) {
        ++pops;
    }
    return pops;
}

UIScreen* UIManager::QueuePop(bool overlapTransition) {
    const std::size_t pops = PendingPops();
    // Every stacked screen is already spoken for, or the stack is empty. Loops over QueuePop rely
    // on this nullptr to end.
    if (pops >= pseudoStack.size()) {
        return nullptr;
    }
    UIScreen* target = pseudoStack[std::size_t(pops)].Get();
    if (!target) {
        return nullptr;
    }
    target->PreventTweens = true;
    target->overlapTransition = overlapTransition;
    queue.push_back({Engine::Ref<UIScreen>(target), nullptr, true});
    onScreenQueued(TypeOf(target), true);
    return target;
}

UIScreen* UIManager::QueuePop(std::type_index type) {
    if (!cache.contains(type) || !cache[type]) {
        return nullptr;
    }
    // Queues pops from the top down to and including the first screen of the type: for [C, B, A]
    // and B's type, C and B are queued and B is returned.
    while (UIScreen* popped = QueuePop(false)) {
        if (TypeOf(popped) == type) {
            return popped;
        }
    }
    return nullptr;
}

void UIManager::QueuePopToScreen(std::type_index type) {
    auto it = cache.find(type);
    if (it == cache.end() || !it->second) {
        return;
    }
    const bool toMainRoot = it->second->m_PrefabShortName == kMainMenuRoot;
    for (;;) {
        // Looks past the pops already queued and stops before the wanted screen, which stays open:
        // for [C, B, A] and A's type, C and B are queued. The end of the stack ends the loop too.
        UIScreen* next = GetScreen(int(PendingPops()));
        if (!next || TypeOf(next) == type) {
            break;
        }
        QueuePop(false);
    }
    if (toMainRoot) {
        // With the record empty, PerformPop finds no earlier screen to push back over the main
        // menu.
        frontEndScreenStack.clear();
    }
}

void UIManager::QueuePopToClearStack() {
    for (auto& screen : pseudoStack) {
        if (screen) {
            screen->PreventTweens = true;
        }
    }
    while (QueuePop(false)) {
    }
}

void UIManager::ForceClearQueue() {
    // Drops requests and running routines only; the screens in pseudoStack stay open.
    queue.clear();
    // Pushes waiting on a transition go too: their completion may never come.
    pendingPushes.clear();
    OutroTweenActive = false;
    // This also ends a running RecoverRoutine, which is why its progress flag is reset below.
    StopAllRoutines();
    // A push or pop cut off midway must not leave the manager refusing every later request.
    isScreenBusy_ = false;
    bMenuRecoveryInProgress = false;
}

void UIManager::ClearStackImmediate(OrvCore::SceneFlowManager::Scene scene) {
    if (scene == OrvCore::SceneFlowManager::Scene::Battle && !frontEndScreenStack.empty()) {
        savedFrontEndScreenStack.clear();
        const std::string topName = frontEndScreenStack.back().screenShortName;
        // Copies the record newest first and stops before an earlier visit to the screen that is
        // on top now. [A, B, C] is saved as [C, B, A], but [A, C, B, C] only as [C, B], so the
        // same screen is not reopened on its own trail.
        for (std::size_t i = frontEndScreenStack.size(); i-- > 0;) {
            if (i + 1 != frontEndScreenStack.size() && frontEndScreenStack[i].screenShortName == topName) {
                break;
            }
            savedFrontEndScreenStack.push_back(frontEndScreenStack[i]);
        }
    }
    frontEndScreenStack.clear();
    queue.clear();
    // A push that waited on a transition of the old stack must not open in the next scene.
    pendingPushes.clear();
    OutroTweenActive = false;
    if (performing) {
        // The transition is stopped before the screens it works on are destroyed. It will not
        // reach its own reset of the busy flag, so the next line does that; otherwise Update would
        // start nothing more.
        StopRoutine(performing);
        isScreenBusy_ = false;
    }
    // Works on a copy, because listeners to onScreenPopped may change pseudoStack during the loop.
    auto stacked = pseudoStack;
    for (auto& ref : stacked) {
        if (UIScreen* screen = ref.Get()) {
            UnbindBack(screen);
            onScreenPopped(screen);
            Engine::Journey::Log("screen pop " + screen->m_PrefabShortName);
            Destroy(screen->gameObject());
        }
    }
    // The caches are emptied together with the stack, so the next push makes a new screen and does
    // not find one that was just destroyed.
    pseudoStack.clear();
    cache.clear();
    m_CacheByPrefabShortName.clear();
}

void UIManager::WarmupScreen(const std::string& shortName) {
    if (auto it = m_CacheByPrefabShortName.find(shortName);
        it != m_CacheByPrefabShortName.end() && it->second) {
        // The screen already exists, so it is only marked to be kept.
        it->second->destroyOnPop = false;
        return;
    }
    UIScreen* prefab = UIPrefabs::GetPrefabComponent<UIScreen>(shortName);
    if (!prefab) {
        Engine::Debug::LogError("Prefab not loaded: " + shortName);
        return;
    }
    prefab->m_PrefabShortName = shortName;
    UIScreen* screen = UIScreen::Create(prefab, false);
    if (!screen) {
        return;
    }
    screen->m_PrefabShortName = shortName;
    // PerformPop only switches such a screen off, so it stays in the cache for the next push.
    screen->destroyOnPop = false;
    // It stays hidden until PerformPush finds it in the cache, activates it and runs its set-up.
    screen->gameObject()->SetActive(false);
    cache[TypeOf(prefab)].Reset(screen);
    m_CacheByPrefabShortName[shortName].Reset(screen);
}

// --- queries ------------------------------------------------------------------------------------------

UIScreen* UIManager::GetScreen(int index) const {
    // Index 0 is the top. Callers may pass an index past the end, as QueuePopToScreen does when
    // every screen is due to go, and get nullptr; an entry whose screen was destroyed gives
    // nullptr as well.
    if (index < 0 || index >= int(pseudoStack.size())) {
        return nullptr;
    }
    return pseudoStack[std::size_t(index)].Get();
}

UIScreen* UIManager::GetScreen(const std::string& shortName) const {
    for (const auto& screen : pseudoStack) {
        if (screen && screen->m_PrefabShortName == shortName) {
            return screen.Get();
        }
    }
    return nullptr;
}

UIScreen* UIManager::UnderFullScreen() const {
    // The search starts at the top and leaves out the bottom entry, so a stack of one gives
    // nullptr.
    for (int i = 0; i + 1 < int(pseudoStack.size()); ++i) {
        UIScreen* screen = pseudoStack[std::size_t(i)].Get();
        if (screen && !IsPopup(screen)) {
            return screen;
        }
    }
    return nullptr;
}

UIScreen* UIManager::UnderTargetScreen(const std::string& shortName) const {
    for (std::size_t i = 0; i < pseudoStack.size(); ++i) {
        if (pseudoStack[i] && pseudoStack[i]->m_PrefabShortName == shortName) {
            return i + 1 < pseudoStack.size() ? pseudoStack[i + 1].Get() : nullptr;
        }
    }
    return nullptr;
}

UIScreen* UIManager::GetNonOverlayPopupTopScreen() const {
    for (const auto& screen : pseudoStack) {
        if (screen && !screen->OverlayPopup) {
            return screen.Get();
        }
    }
    return nullptr;
}

// Returns the live cached screen if there is one and the prefab otherwise, so a request can carry
// either. PerformPush copes with both because it looks its screen up by type.
UIScreen* UIManager::GetScreenPrefab(const std::string& shortName) {
    if (auto it = m_CacheByPrefabShortName.find(shortName);
        it != m_CacheByPrefabShortName.end() && it->second) {
        return it->second.Get();
    }
    UIScreen* prefab = UIPrefabs::GetPrefabComponent<UIScreen>(shortName);
    if (prefab) {
        // PerformPush takes the name for its records from the requested object, so the prefab has
        // to carry it before it is queued.
        prefab->m_PrefabShortName = shortName;
    }
    return prefab;
}

void UIManager::UpdateFocusLeagueInStack(std::any league) {
    static constexpr const char* kModeSelect = "frontEnd_battle_pve";
    // The newest entry is at the back, so the walk runs backwards and only the latest visit is
    // changed. Its parameters are shared, so other holders of the same info see the new value too.
    for (auto entry = frontEndScreenStack.rbegin(); entry != frontEndScreenStack.rend(); ++entry) {
        if (entry->screenShortName == kModeSelect) {
            if (!entry->info) {
                entry->info = std::make_shared<UIScreen::ScreenInfo>();
            }
            entry->info->Set("focusLeague", std::move(league));
            break;
        }
    }
    Engine::Debug::LogError("VRN : MapCylinderController is removed. Need to refactor");
}

void UIManager::DisplayCurrentScreen(bool show) {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    if (!flow || !flow->InFrontEnd()) {
        return;
    }
    UIScreen* top = TopScreen();
    Engine::GameObject* target = nullptr;
    if (!top || top->m_PrefabShortName == kMainMenuRoot) {
        if (!top) {
            Engine::Debug::LogWarning("DisplayCurrentScreen - TopScreen returned null!!! default to main menu");
        }
        // For the main menu root, the object to switch is the one this callback supplies, not the
        // screen's own; without a callback nothing is switched.
        target = mainMenuObject ? mainMenuObject() : nullptr;
    } else {
        target = top->gameObject();
    }
    if (target) {
        target->SetActive(show);
    }
}

bool UIManager::IsRepeatScreen(const std::string& shortName) const {
    // Asks the record of visits, not the open stack. PerformPush uses the answer to set a cached
    // screen up again for its new visit.
    return std::any_of(frontEndScreenStack.begin(), frontEndScreenStack.end(),
                       [&](const ScreenStackInfo& e) { return e.screenShortName == shortName; });
}

// A snapshot, top first, without entries whose screen is gone. Callers can loop over it while the
// calls they make change pseudoStack.
std::vector<UIScreen*> UIManager::ScreenList() const {
    std::vector<UIScreen*> out;
    for (const auto& screen : pseudoStack) {
        if (screen) {
            out.push_back(screen.Get());
        }
    }
    return out;
}

// --- the per-frame step -------------------------------------------------------------------------------

void UIManager::Update() {
    if (!m_InitDone) {
        return;
    }
    // Requests whose screen has gone are skipped within the same frame, but at most one transition
    // is started; the rest wait until it clears isScreenBusy_.
    while (!isScreenBusy_ && !queue.empty()) {
        QueuedScreen request = std::move(queue.front());
        queue.pop_front();
        if (!request.screen) {
            continue; // its screen went with a scene change: nothing to do
        }
        performing =
            StartRoutine(request.popIt ? PerformPop(std::move(request)) : PerformPush(std::move(request)));
        break;
    }
    // Every stacked screen, top first, shown or hidden: a screen the tutorial hides keeps its
    // countdowns and checks running.
    for (UIScreen* screen : ScreenList()) {
        Engine::Ref<UIScreen> alive(screen);
        if (alive) {
            alive->ManagedUpdate();
        }
    }
}

// Tells screens from the given index downwards that they are visible, up to and including the
// first that is not an overlay. For [P, O, F, G] with only P and O overlays, starting at 1 reaches
// O and F but not G. Without includeBottom the last entry is left out.
void UIManager::ShowUnderOverlays(int from, bool includeBottom) {
    const int end = int(pseudoStack.size()) - (includeBottom ? 0 : 1);
    for (int i = from; i < end; ++i) {
        UIScreen* screen = GetScreen(i);
        if (!screen) {
            continue;
        }
        screen->OnShowByOtherScreen();
        if (!screen->OverlayPopup) {
            break;
        }
    }
}

void UIManager::ForEachCached(const std::function<void(UIScreen&)>& visit) {
    // The references are copied first because a visit may add to or erase from cache, and each is
    // checked again because an earlier visit may have destroyed its screen.
    std::vector<Engine::Ref<UIScreen>> screens;
    for (auto& [type, screen] : cache) {
        screens.push_back(screen);
    }
    for (auto& screen : screens) {
        if (screen) {
            visit(*screen);
        }
    }
}

// Entries whose screen no longer exists are cleared out along the way.
void UIManager::RemoveFromStack(UIScreen* screen) {
    pseudoStack.erase(
        std::remove_if(pseudoStack.begin(), pseudoStack.end(),
                       [screen](const Engine::Ref<UIScreen>& s) { return !s || s.Get() == screen; }),
        pseudoStack.end());
}

bool UIManager::QueueRefersTo(const UIScreen* screen) const {
    return std::any_of(queue.begin(), queue.end(),
                       [screen](const QueuedScreen& q) { return q.screen.Get() == screen; });
}

namespace {
// The platform's activity indicator for the length of a push, given back on every way out of it.
class NativeWait {
public:
    NativeWait() {
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->ShowNative();
            // Set only if the indicator was really shown, so that Release hides no more than this
            // object showed.
            held_ = true;
        }
    }
    ~NativeWait() { Release(); }
    NativeWait(const NativeWait&) = delete;
    NativeWait& operator=(const NativeWait&) = delete;
    void Release() {
        if (held_ && KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->HideNative();
        }
        // Makes a second call harmless: PerformPush releases early, and the destructor then has
        // nothing left to hide.
        held_ = false;
    }

private:
    bool held_ = false;
};

void HideDarkPanel() {
    if (KQWaitIndicator::HasInstance() && KQWaitIndicator::Instance()->ShownDarkPanel()) {
        KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
    }
}
} // namespace

Engine::Routine UIManager::PerformPush(QueuedScreen request) {
    // Every way out of this routine has to clear the flag, since Update starts no other request
    // while it is set.
    isScreenBusy_ = true;
    NativeWait native;
    UIScreen* requested = request.screen.Get();
    const std::type_index type = TypeOf(requested);
    const std::string shortName = requested->m_PrefabShortName;
    auto cachedIt = cache.find(type);
    const bool cached = cachedIt != cache.end() && cachedIt->second;
    Engine::Ref<UIScreen> top(TopScreen());
    // Pushing the type that is already on top adds no second stack entry and skips the focus
    // calls, but PushRoutine still runs with the new parameters.
    const bool alreadyOnTop = top && TypeOf(top.Get()) == type;

    Engine::Ref<UIScreen> screen;
    if (cached) {
        screen = cachedIt->second;
        // BindBack registers it again once the push is complete, so a reused screen has one back
        // call and none during its transition.
        UnbindBack(screen.Get());
        if (!alreadyOnTop) {
            if (IsRepeatScreen(shortName)) {
                // The name is still on record from an earlier visit, so the screen goes through
                // set-up again instead of only regaining focus.
                screen->HasBeenSetup = false;
            }
            screen->gameObject()->SetActive(true);
            if (screen->HasBeenSetup) {
                // Holds the tweens back while the screen regains focus; the flag is cleared below,
                // before PushRoutine runs.
                screen->PreventTweens = true;
                screen->OnFocus();
            } else {
                UIScreen::RunSetup(screen.Get());
            }
            screen->PreventTweens = false;
        }
    } else {
        screen.Reset(UIScreen::Create(requested, false));
        if (!screen) {
            isScreenBusy_ = false;
            co_return;
        }
        cache[type] = screen;
        m_CacheByPrefabShortName[screen->m_PrefabShortName] = screen;
    }

    // A new screen draws over every stacked one it is meant to cover; a popup covers the popups
    // under it too (a cached one opened again over another popup would otherwise stay beneath it).
    auto* canvas = screen->GetComponent<Engine::Canvas>();
    if (top && canvas && top->GetComponent<Engine::Canvas>()) {
        int highest = 0;
        const bool coversPopups = screen->OverlayPopup || IsPopup(screen.Get());
        // With full screens at orders 0 and 5 and a popup at 9, a new full screen at 2 ignores the
        // popup and moves to 6, while a new popup at 2 counts all three and moves to 10. An order
        // already above the highest one counted is kept.
        for (UIScreen* stacked : ScreenList()) {
            if (!coversPopups && (stacked->OverlayPopup || IsPopup(stacked))) {
                continue;
            }
            if (auto* c = stacked->GetComponent<Engine::Canvas>()) {
                highest = std::max(highest, c->sortingOrder);
            }
        }
        if (highest >= canvas->sortingOrder) {
            canvas->sortingOrder = highest + 1;
        }
    }

    onScreenPushed(screen.Get());
    if (!alreadyOnTop) {
        if (cached) {
            // A cached screen may lie deeper in the stack; it is taken out before being put on
            // top, so it is never listed twice.
            RemoveFromStack(screen.Get());
        }
        pseudoStack.insert(pseudoStack.begin(), screen);
    }
    if (shortName != kMainMenuRoot) {
        // Pushing the newest recorded screen again replaces its entry, so the record keeps the
        // latest parameters without a duplicate.
        if (!frontEndScreenStack.empty() && frontEndScreenStack.back().screenShortName == shortName) {
            frontEndScreenStack.pop_back();
        }
        frontEndScreenStack.push_back({shortName, request.info});
    }

    co_await screen->PushRoutine(request.info);
    // The screen can be destroyed while its push is running, so the Ref is checked before it is
    // used again.
    if (!screen) {
        isScreenBusy_ = false;
        co_return;
    }

    Engine::Journey::Log("screen push " + shortName);
    if (OrvCore::OrvAnalyticsManager::HasInstance()) {
        if (auto* analytics = QFAnalyticsManager::Instance()) {
            analytics->TrackNavActions(shortName, screen->GetAnalyticsProdID());
        }
    }
    ForEachCached([](UIScreen& s) { s.OnScreenUpdateDone(); });
    isScreenBusy_ = false;
    native.Release();
    BindBack(screen.Get());
    if (!alreadyOnTop && top) {
        top->OnLostFocus();
    }
    if (!screen->OverlayPopup) {
        for (UIScreen* stacked : ScreenList()) {
            stacked->OnHideByOtherScreen();
        }
    }
    onScreenPostPushed(screen.Get());
    onScreenPostUpdate(screen.Get());
    if (screen->OverlayPopup) {
        // Index 0 is the new popup. The unbroken run of overlays beneath it is told it is visible;
        // the first other screen ends the run, and the bottom entry is left out.
        for (int i = 1; i < ScreenCount() - 1; ++i) {
            UIScreen* under = GetScreen(i);
            if (!under || !under->OverlayPopup) {
                break;
            }
            under->OnShowByOtherScreen();
        }
    }
    if (!alreadyOnTop && screen) {
        screen->PostPush();
    }
    if (screen) {
        StartTutorialTriggerCheck_Sequence(shortName);
    }
}

Engine::Routine UIManager::PerformPop(QueuedScreen request) {
    isScreenBusy_ = true;
    Engine::Ref<UIScreen> screen = request.screen;
    const std::string shortName = screen->m_PrefabShortName;
    const std::type_index type = TypeOf(screen.Get());
    UnbindBack(screen.Get());
    if (!screen->OverlayPopup) {
        // What lies beneath is shown before the closing screen plays its way out. That screen is
        // still at index 0, so the walk starts at 1.
        ShowUnderOverlays(1, true);
    }
    co_await screen->PopRoutine();
    if (!screen) {
        isScreenBusy_ = false;
        co_return;
    }

    const bool overlap = screen->overlapTransition;
    popping_ = screen;
    onScreenPopped(screen.Get());
    // A screen named by a waiting request is kept even if it is marked for destruction: Update
    // drops requests whose screen has gone, so a queued push of it would be lost.
    if (screen->destroyOnPop && !QueueRefersTo(screen.Get())) {
        cache.erase(type);
        m_CacheByPrefabShortName.erase(shortName);
        Destroy(screen->gameObject());
    } else {
        screen->gameObject()->SetActive(false);
    }
    RemoveFromStack(screen.Get());
    popping_.Reset();
    Engine::Journey::Log("screen pop " + shortName);

    // Drops entries down to and including the newest one with this name: popping B from [A, B, C]
    // leaves [A]. A name that is not on record, such as the main menu root's, empties it.
    while (!frontEndScreenStack.empty()) {
        const bool match = frontEndScreenStack.back().screenShortName == shortName;
        frontEndScreenStack.pop_back();
        if (match) {
            break;
        }
    }

    UIScreen* top = TopScreen();
    // The record can name a screen that is no longer the open top one, so it is pushed again. This
    // waits until no request is left, so a series of pops does not reopen the screens passed on
    // the way.
    if (!frontEndScreenStack.empty() && queue.empty() && top &&
        frontEndScreenStack.back().screenShortName != top->m_PrefabShortName) {
        // The screen that was under the popped one before is back in front of the player.
        ScreenStackInfo entry = frontEndScreenStack.back();
        // The push is only requested here and runs from a later Update, so removing the old entry
        // below comes before PerformPush adds the new one.
        QueuePush(entry.screenShortName, entry.info);
        frontEndScreenStack.pop_back(); // the push records it again
        top->ActivateOutroLostTween(nullptr, true);
    } else if (!overlap && queue.empty() && top) {
        top->OnFocus();
        if (top->OverlayPopup) {
            ShowUnderOverlays(1, true);
        }
    }
    if (top) {
        StartTutorialTriggerCheck_Sequence(top->m_PrefabShortName);
        top->CleanDanglingTweenBlock();
    }
    onScreenPostUpdate(screen.Get());
    ShowUnderOverlays(0, false);
    isScreenBusy_ = false;
    ForEachCached([](UIScreen& s) { s.OnScreenUpdateDone(); });
}

// --- the record after a match ---------------------------------------------------------------------------

void UIManager::RecoverPreviousScreens(const std::string& shortName) {
    coRecoverPreviousScreens = StartRoutine(RecoverRoutine(shortName), "RecoverPreviousScreens");
}

void UIManager::StopRecoverPreviousScreens() {
    // Without a recovery under way the saved record is left alone, so that a later
    // RecoverPreviousScreens can still use it.
    if (!bMenuRecoveryInProgress) {
        return;
    }
    StopRoutine(coRecoverPreviousScreens);
    savedFrontEndScreenStack.clear();
    bMenuRecoveryInProgress = false;
    HideDarkPanel();
}

// The name is taken by value because the routine lives on after its caller's string may be gone.
Engine::Routine UIManager::RecoverRoutine(std::string shortName) {
    bMenuRecoveryInProgress = true;
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->ShowDarkPanelWithoutInputlock();
    }
    co_await Engine::WaitWhile{[] { return InputLock::IsLocked(); }};
    Engine::Debug::LogWarning(
        "DeepLinkManager Waiting on BottomMenuController.Instance.IsAnimationActiveForCurrentFocusedMenu ");
    co_await Engine::WaitWhile{[] { return ScreenChrome::Current().IsFocusedMenuAnimating(); }};
    // Oldest first: the deepest saved screen, up to the one that was on top when the match began.
    std::vector<ScreenStackInfo> entries(savedFrontEndScreenStack.rbegin(), savedFrontEndScreenStack.rend());
    co_await Engine::WaitUntil{
        [this] { return TopScreen() && TopScreen()->m_PrefabShortName == kMainMenuRoot; }};
    // Both conditions are waited for a second time, since a lock or an animation may have begun
    // while the main menu was coming up.
    co_await Engine::WaitWhile{[] { return InputLock::IsLocked(); }};
    co_await Engine::WaitWhile{[] { return ScreenChrome::Current().IsFocusedMenuAnimating(); }};
    if (!shortName.empty()) {
        // The replay ends at the named screen: with [A, B, C] and the name B, C is dropped and A
        // and B are pushed. A name that is not found leaves the list whole.
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const ScreenStackInfo& e) { return e.screenShortName == shortName; });
        if (it != entries.end()) {
            entries.erase(std::next(it), entries.end());
        }
    }
    for (const ScreenStackInfo& entry : entries) {
        co_await Engine::WaitWhile{[this] { return isScreenBusy_; }};
        if (!GetScreenPrefab(entry.screenShortName)) {
            continue; // a screen the registry no longer knows would never reach the top
        }
        QueuePush(entry.screenShortName, entry.info);
        co_await Engine::NextFrame{};
        // Captures stay trivially copyable: a non-trivial capture in a wait's temporary is
        // destroyed twice by this compiler's coroutine code.
        const std::string* name = &entry.screenShortName;
        // The next entry waits until this one is on top, so the screens open in their old order.
        co_await Engine::WaitUntil{
            [this, name] { return TopScreen() && TopScreen()->m_PrefabShortName == *name; }};
    }
    savedFrontEndScreenStack.clear();
    bMenuRecoveryInProgress = false;
    HideDarkPanel();
}

void UIManager::SetCallbackWhenMenuClosed(const std::string& shortName, std::function<void()> callback) {
    UIScreen* top = TopScreen();
    // The callback is dropped if the named screen is not on top at the time of the call.
    if (!top || top->m_PrefabShortName != shortName) {
        return;
    }
    // The lambda captures nothing and takes all it needs as parameters. Those are copied into the
    // coroutine and last as long as it does, while captures would end with this function's local
    // lambda.
    auto watch = [](UIManager* self, std::string name, std::function<void()> cb) -> Engine::Routine {
        const std::string* menu = &name;
        co_await Engine::WaitUntil{
            [self, menu] { return !self->TopScreen() || self->TopScreen()->m_PrefabShortName != *menu; }};
        // Runs as soon as another screen, or none, is on top, so a screen opened over the named
        // one counts as its closing too.
        if (cb) {
            cb();
        }
    };
    StartRoutine(watch(this, shortName, std::move(callback)));
}

void UIManager::CacheScreens() {
    // Passes the manager as a parameter for the same reason as the watcher above; the flag turns
    // true a frame after the call, not at once.
    auto wait = [](UIManager* self) -> Engine::Routine {
        co_await Engine::NextFrame{};
        self->screensAreCached = true;
    };
    StartRoutine(wait(this));
}
