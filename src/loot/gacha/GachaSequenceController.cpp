/*
 * Runs the reveal of drawn rewards on top of the game's screens, from a black cover through the
 * box and the tray to the results. Show claims the scene and locks input, InitGachaBox sets the
 * room up under the cover, and a tap on the box starts the opening routine, which starts the tray
 * routine. The skip button stops both and hands over to ShowGachaResultScreen and
 * StartGachaEndSequence, which undo the setup. active_ spans all of this and turns a second reveal
 * away. Fade callbacks hold a Ref, because the controller may be destroyed before they run.
 */
#include "loot/gacha/GachaSequenceController.h"

#include <algorithm>
#include <string>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "core/PersistentObject.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/reveal/GachaRevealContainers.h"
#include "loot/reveal/GameRevealFacts.h"
#include "navigation/BottomMenuController.h"
#include "session/tutorial/TutorialHooks.h"
#include "gear/economy/RewardEntry.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/FullscreenBlocker.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Adding and removing the back call must use the same owner and name, so both removals below share
// this constant.
constexpr const char* kBackCallName = "GachaRevealBackKey";

const char* UsageName(const RewardEntry& entry) {
    const PosterUsageType usage = entry.ItemRewarded ? entry.ItemRewarded->PosterUsage : PosterUsageType::None;
    switch (usage) {
    case PosterUsageType::New:
        return "New";
    case PosterUsageType::Dupe:
        return "Dupe";
    default:
        return "None";
    }
}

// The rewards in the order the tray will show them, as the journey reads them.
void TellRevealOrder(const GachaSequenceController::RewardList& entries) {
    std::vector<std::shared_ptr<RewardEntry>> present;
    std::vector<GachaReveal::RevealReward> rewards;
    for (const auto& entry : entries) {
        if (entry) {
            present.push_back(entry);
            rewards.push_back(GachaReveal::ToRevealReward(*entry));
        }
    }
    // The indices refer to the lists without nulls: entries {A, null, B} leave A at 0 and B at 1.
    // present and rewards grow together so that one index fits both.
    for (const std::size_t i : GachaReveal::ShardReSort(rewards)) {
        const RewardEntry& entry = *present[i];
        Engine::Journey::Log("gacha reward " + entry.GetItemID() + " " + std::to_string(entry.Amount) + " " +
                             UsageName(entry));
    }
}

// The scene is searched only when no instance is registered. Null means there is no controller at
// all, and ShowBlack and HideBlack then skip the fade.
ScreenFadeController* Fades() {
    return ScreenFadeController::HasInstance() || Engine::FindObjectOfType<ScreenFadeController>()
               ? ScreenFadeController::Instance()
               : nullptr;
}

// Black cover over the screen, then the callback; without a fade controller the callback runs at once.
void ShowBlack(std::function<void()> then) {
    if (ScreenFadeController* fades = Fades()) {
        fades->ShowBlackFade(std::move(then), false);
    } else if (then) {
        then();
    }
}

// The callback still runs without a controller, at once. InitGachaBox depends on that to unlock
// the box or start the tray.
void HideBlack(std::function<void()> then) {
    if (ScreenFadeController* fades = Fades()) {
        fades->HideBlackFade(std::move(then), false);
    } else if (then) {
        then();
    }
}

FullscreenBlocker* Blocker() {
    return FullscreenBlocker::HasInstance() || Engine::FindObjectOfType<FullscreenBlocker>() ? FullscreenBlocker::Instance()
                                                                                            : nullptr;
}

// The walk starts at the object itself and goes up to the root; a null object gives false.
template <class T> bool OnSelfOrParent(const Engine::GameObject* go) {
    for (const Engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject()->GetComponent<T>()) {
            return true;
        }
    }
    return false;
}

} // namespace

// --- entry ------------------------------------------------------------------------------------------------

GachaSequenceController* GachaSequenceController::Scene() {
    // Also finds a controller that is in the scene but not registered yet. GachaSequenceActive
    // does not search and only asks the registered one.
    return HasInstance() || Engine::FindObjectOfType<GachaSequenceController>() ? Instance() : nullptr;
}

bool GachaSequenceController::GachaSequenceActive() {
    GachaSequenceController* scene = HasInstance() ? Instance() : nullptr;
    return sceneLessActive || (scene && scene->active_);
}

void GachaSequenceController::Show(const RewardList& entries, int packCount, const GachaEventStatus* gachaEvent) {
    Engine::Journey::Log("gacha reveal " + std::to_string(entries.size()) + " of " + std::to_string(packCount));
    TellRevealOrder(entries);
    GachaSequenceController* scene = Scene();
    if (!scene) {
        // No scene to show it in: the reveal is over at once.
        for (const auto& entry : entries) {
            if (!entry) {
                Engine::Debug::LogError("NULL REWARD ENTRY");
            }
        }
        return;
    }
    // The running reveal keeps its rewards and its lock; the new entries are dropped, not queued.
    if (scene->active_) {
        Engine::Debug::LogWarning("A reveal is already running; the new rewards are not revealed", scene);
        return;
    }
    scene->active_ = true;
    // Holds input from here until UnlockInputBox, or until the tray starts when there is no box.
    scene->mShowLock.emplace();
    // The back key does nothing until the reveal ends.
    BackButtonManager::AddBackCall({scene, kBackCallName, [] {}});
    // Remembered so that the end of the reveal and OnDestroy remove the call once between them.
    scene->mBackCallAdded = true;
    scene->TriggerGachaOpen(entries, gachaEvent);
}

void GachaSequenceController::TriggerGachaOpen(const RewardList& entries, const GachaEventStatus* gachaEvent) {
    GachaMode = GachaModeEnum::Gacha;
    // Nulls are dropped here, and the code after this relies on it: InitCurrencyCounters
    // dereferences each entry. The counters are set up only once the list is filled.
    mRewardEntries.clear();
    for (const auto& entry : entries) {
        if (entry) {
            mRewardEntries.push_back(entry);
        } else {
            Engine::Debug::LogError("NULL REWARD ENTRY");
        }
    }
    InitCurrencyCounters();
    mGachaEvent.reset();
    if (gachaEvent) {
        // The status is copied, so the caller's object need not outlive this call. The Event
        // pointer inside it is still shared.
        mGachaEvent = *gachaEvent;
    }
    Engine::Journey::Log("reveal start " + std::to_string(mRewardEntries.size()));
    GachaSceneStart();
    StartRoutine(LowerMusicVolume(2.0f), "LowerMusicVolume");
}

void GachaSequenceController::InitCurrencyCounters() {
    std::vector<GachaReveal::RevealReward> rewards;
    for (const auto& entry : mRewardEntries) {
        rewards.push_back(GachaReveal::ToRevealReward(*entry));
    }
    const GachaReveal::GameRevealFacts facts;
    currencyCounters = GachaReveal::InitCurrencyCounters(rewards, facts);
}

// --- the scene and the box --------------------------------------------------------------------------------

void GachaSequenceController::GachaSceneStart() {
    // With a fade controller InitGachaBox runs once the cover is down. Without one it runs inside
    // ShowBlack, before the blocker is turned on and the entry sound plays, so it must not count
    // on either.
    Engine::Ref<GachaSequenceController> self(this);
    ShowBlack([self] {
        if (self) {
            self->InitGachaBox();
        }
    });
    if (GachaMode == GachaModeEnum::Gacha) {
        if (FullscreenBlocker* blocker = Blocker()) {
            blocker->SetActive(true);
        }
        DisableGachaMainPanel(true);
        OrvCore::OrvSoundPlayer::PlayOneShot(GachaEntrySound);
    }
}

// Only the hub's raycaster is switched: the panel stays visible but takes no taps. Each call with
// true needs a later one with false, which ResetGachaBoxScene makes.
void GachaSequenceController::DisableGachaMainPanel(bool disable) {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    auto* hub = screens ? screens->GetScreen<GachaMainController>() : nullptr;
    if (!hub) {
        return;
    }
    if (auto* raycaster = hub->GetComponent<Engine::GraphicRaycaster>()) {
        raycaster->SetEnabled(!disable);
    }
}

void GachaSequenceController::InitGachaBox() {
    if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
        for (const auto* image : {&img_GachaBlast, &img_GachaBlast2}) {
            if (*image) {
                resources->LoadOnDemandLooseTextureToImage(kBlastTexture, image->Get(), {}, {}, false, true, {}, 0.25f);
            }
        }
    }
    UIUtils::SetShown(GachaRoomSpawnPoint, true);
    // The box is placed while the cover is still down; the result decides what happens once the
    // cover is gone.
    const bool placed = PopulateGachaBox();
    show(true);
    Engine::Ref<GachaSequenceController> self(this);
    HideBlack([self, placed] {
        if (!self) {
            return;
        }
        if (placed) {
            self->UnlockInputBox();
            return;
        }
        // Without a box there is nothing to tap: the rewards show at once.
        self->mShowLock.reset();
        UIUtils::SetShown(self->GachaBigTrayPanel, true);
        // No tap has made a lock to hand on, so the tray gets a fresh one. The handle and the name
        // let the skip see the routine and stop it, just as after a tap.
        self->mTrayRoutine = self->StartRoutine(self->NewGachaTrayRevealSequence(InputLock::Scope()), kTrayRoutine);
    });
    CanvasFadeOut();
}

// True only if an animator was found. A box without one stays placed, but the reveal goes on as if
// there were none, since nothing could play its opening.
bool GachaSequenceController::PopulateGachaBox() {
    const GachaEventData* event = mGachaEvent ? mGachaEvent->Event : nullptr;
    const std::string path = event ? event->GachaBoxPrefab() : std::string();
    Engine::GameObject* tmpl = path.empty() ? nullptr : OrvCore::OrvResourceManager::LoadResource(path);
    // Cleared first, so the test below speaks of this box and not of one from an earlier reveal.
    GachaBoxAnimator.Reset();
    if (tmpl && GachaBoxSpawnPoint) {
        Engine::GameObject* box = Engine::Instantiate(tmpl, GachaBoxSpawnPoint->transform());
        OrvCore::OrvUtils::SetLayerRecursive(box, GachaBoxSpawnPoint->layer);
        Engine::Animator* animator = box->GetComponent<Engine::Animator>();
        // The animator may sit on the box itself or on one of its children, inactive ones
        // included.
        GachaBoxAnimator.Reset(animator ? animator : box->GetComponentInChildren<Engine::Animator>(true));
    }
    if (event) {
        UIUtils::SetText(GachaBoxName, OrvCore::OrvLocalization::Get(event->Name()));
    }
    UIUtils::SetShown(GachaBoxTitleBarGroup, true);
    if (!GachaBoxAnimator) {
        Engine::Debug::LogError("DATA ERROR: db_GachaEvents row " + (event ? event->ID() : std::string("(none)")) +
                                ": the box \"" + path + "\" cannot be placed or has no animator; the rewards show without it");
        return false;
    }
    UIUtils::SetShown(TapToContinue, true);
    return true;
}

void GachaSequenceController::show(bool doShow) {
    if (RayCastTargetCam) {
        RayCastTargetCam->SetEnabled(doShow);
        RayCastTargetCam->gameObject()->SetActive(doShow);
    }
    // Toasts are blocked for as long as the room is shown and let through again when it is hidden.
    if (OrvCore::ToastController::HasInstance() || Engine::FindObjectOfType<OrvCore::ToastController>()) {
        OrvCore::ToastController::Instance()->block = doShow;
    }
}

void GachaSequenceController::UnlockInputBox() {
    // The collider is switched on before the lock from Show is released, so the box is ready when
    // input comes back.
    if (GachaBoxCollider) {
        GachaBoxCollider->SetEnabled(true);
    }
    mBoxWaiting = true;
    mShowLock.reset();
}

void GachaSequenceController::CanvasFadeOut() {
    // Both lists describe one fade only and are filled anew for each reveal.
    CanvasFaders.clear();
    mFadedBlocks.clear();
    for (Engine::Canvas* canvas : Engine::FindObjectsOfType<Engine::Canvas>()) {
        Engine::GameObject* go = canvas->gameObject();
        // Left alone are this object, persistent objects, particle canvases, popups and tutorial
        // objects, whether the marker is on the canvas or on a parent.
        if (go == gameObject() || OnSelfOrParent<OrvCore::PersistentObject>(go) ||
            OnSelfOrParent<ParticleCanvasController>(go) || OnSelfOrParent<GachaSequenceController>(go) ||
            OnSelfOrParent<OrvCore::SimplePopupController>(go) || TutorialHooks::IsTutorialObject(go)) {
            continue;
        }
        auto* fader = go->GetComponent<CanvasFader>();
        // A canvas keeps its fader, so a later reveal finds it here and adds no second one.
        if (!fader) {
            fader = go->AddComponent<CanvasFader>();
        }
        fader->FadeStart(CameraFadeTime);
        CanvasFaders.emplace_back(fader);
        // A faded canvas still covers the room; it takes no taps until it is back.
        if (Engine::CanvasGroup* group = fader->TargetCanvasGroup.Get()) {
            // The old setting is saved before it is overwritten. A group that let taps through
            // before the reveal must do so again afterwards, not start blocking.
            mFadedBlocks.emplace_back(Engine::Ref<Engine::CanvasGroup>(group), group->blocksRaycasts());
            group->SetBlocksRaycasts(false);
        }
    }
}

// Nearly invisible is enough: an alpha of 0.02 still counts as showing, 0.005 does not. Faders or
// groups that are gone do not hold the answer back, and an empty list gives true.
bool GachaSequenceController::CanvasesFaded() const {
    for (const auto& fader : CanvasFaders) {
        if (fader && fader->TargetCanvasGroup && fader->TargetCanvasGroup->alpha() > 0.01f) {
            return false;
        }
    }
    return true;
}

Engine::Routine GachaSequenceController::CanvasFadeBackIn() {
    for (const auto& fader : CanvasFaders) {
        if (fader) {
            fader->FadeBackIn(CameraFadeTime);
        }
    }
    CanvasFaders.clear();
    // Taps come back as the fade starts, not when it ends. Both lists are empty before the wait,
    // so an OnDestroy during it has nothing left to restore.
    for (const auto& [group, blocked] : mFadedBlocks) {
        if (group) {
            group->SetBlocksRaycasts(blocked);
        }
    }
    mFadedBlocks.clear();
    co_await Engine::WaitForSeconds{CameraFadeTime};
}

void GachaSequenceController::OnTapBox() {
    // The box opens once per reveal.
    if (!active_ || mBoxOpening) {
        return;
    }
    // Stays set until StartGachaEndSequence, so more taps do nothing even after the box has
    // opened.
    mBoxOpening = true;
    if (GachaBoxCollider) {
        GachaBoxCollider->SetEnabled(false);
    }
    mBoxWaiting = false;
    Engine::Journey::Log("reveal box");
    // The lock made here moves through the opening routine into the tray routine, so input stays
    // blocked with no gap between the two.
    StartRoutine(NewGachaOpenBoxSequence(InputLock::Scope()), kOpenBoxRoutine);
    UIUtils::SetShown(TapToContinue, false);
}

// The lock is taken by value and so lives in the routine's own frame: stopping the routine
// releases it if it has not been passed on.
Engine::Routine GachaSequenceController::NewGachaOpenBoxSequence(InputLock::Scope tapLock) {
    co_await Engine::NextFrame{};
    if (GachaBoxAnimator) {
        GachaBoxAnimator->SetTrigger("GachaBox_Open");
    }
    co_await Engine::WaitForEndOfFrame{};
    while (IsGachaSpinning) {
        co_await Engine::NextFrame{};
    }
    if (GachaBoxOpenVFX && GachaBoxOpenVFXSpawnPoint) {
        Engine::GameObject* vfx = Engine::Instantiate(GachaBoxOpenVFX.Get(), GachaBoxOpenVFXSpawnPoint->transform());
        OrvCore::OrvUtils::SetLayerRecursive(vfx, GachaBoxOpenVFXSpawnPoint->layer);
    }
    // Tested again because the box may have been destroyed during the waits above.
    if (GachaBoxAnimator) {
        if (auto* boxScript = GachaBoxAnimator->GetComponentInParent<GachaBoxScript>(true)) {
            boxScript->SpawnBoxOpenVFX();
            OrvCore::OrvSoundPlayer::PlayOneShot(GachaBoxOpenSound);
        }
    }
    // The tray panel appears half a second after the burst and its routine starts one second
    // later, 1.5 seconds in all.
    co_await Engine::WaitForSeconds{0.5f};
    UIUtils::SetShown(GachaBigTrayPanel, true);
    co_await Engine::WaitForSeconds{1.0f};
    // The tray routine runs on its own, so that the skip can stop it by name; the tap's lock goes
    // with it.
    mTrayRoutine = StartRoutine(NewGachaTrayRevealSequence(std::move(tapLock)), kTrayRoutine);
    // Keeps the opening routine alive until the tray routine has finished or been stopped.
    while (mTrayRoutine.IsRunning()) {
        co_await Engine::NextFrame{};
    }
}

// --- skip and hand-over -----------------------------------------------------------------------------------

void GachaSequenceController::OnClickSkipTraySequence() {
    // A second press while the cover comes down would queue the results twice.
    if (!active_ || mSkipping) {
        return;
    }
    mSkipping = true;
    // After the last reward the same button only goes on to the results.
    if (mTrayRoutine.IsRunning()) {
        Engine::Journey::Log("reveal skip");
    }
    // The opening goes too, with its lock: left running it would start the tray after the end.
    StopRoutine(kOpenBoxRoutine);
    // Only the two routines are stopped here. The room, the flags and the back call stay as they
    // are until StartGachaEndSequence runs under the cover.
    StopRoutine(kTrayRoutine);
    if (ShardDisplayRoot && ShardDisplayRoot->activeInHierarchy()) {
        if (HideShardDisplayTween) {
            HideShardDisplayTween->Play();
        }
    }
    Engine::Ref<GachaSequenceController> self(this);
    // The big container's children are destroyed only after the hide tween, so they remain visible
    // while it plays. The cover comes down in the meantime without waiting for the tween.
    UITweenController::PlayThen(HideBigContainerTween.Get(), this, [self] {
        if (self) {
            UIUtils::DestroyChildren(self->GachaBigAttachPoint);
        }
    });
    ShowBlack([self] {
        if (self) {
            self->ShowGachaResultScreen();
        }
    });
}

// Runs while the screen is covered: the result screen is queued first, then the room is taken down
// and the cover lifted.
void GachaSequenceController::ShowGachaResultScreen() {
    Engine::Journey::Log("reveal end");
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("rewards", mRewardEntries);
        // The name goes over as the table holds it, without the localization lookup that
        // PopulateGachaBox makes. Without an event it is empty.
        info->Add("gachaName", mGachaEvent && mGachaEvent->Event ? mGachaEvent->Event->Name() : std::string());
        UIManager::Instance()->QueuePush(kResultScreen, info);
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->OverrideCurrentFocusedMenuForTopIcon = true;
    }
    StartRoutine(CanvasFadeBackIn(), "CanvasFadeBackIn");
    StartGachaEndSequence();
}

void GachaSequenceController::StartGachaEndSequence() {
    if (GachaMode == GachaModeEnum::Gacha) {
        // Clears the room before the cover is lifted, so the player does not see it vanish.
        ResetGachaBoxScene();
    }
    HideBlack(nullptr);
    // The lowering must stop first; otherwise the two routines would pull the volume in opposite
    // directions.
    StopRoutine("LowerMusicVolume");
    StartRoutine(RestoreMusicVolume(2.0f), "RestoreMusicVolume");
    if (mBackCallAdded) {
        BackButtonManager::RemoveBackCall(this, kBackCallName);
        mBackCallAdded = false;
    }
    mShowLock.reset();
    mSkipping = false;
    mBoxOpening = false;
    mBoxWaiting = false;
    mItemPresented = true;
    // Last, so that Show turns new rewards away until the other state has been reset.
    active_ = false;
}

void GachaSequenceController::ResetGachaBoxScene() {
    show(false);
    UIUtils::DestroyChildren(GachaBoxSpawnPoint);
    UIUtils::DestroyChildren(GachaResultTileSpawnPoint);
    // The animator went with the box destroyed above, so the reference is dropped too.
    GachaBoxAnimator.Reset();
    IsGachaSpinning = false;
    UIUtils::SetShown(GachaRoomSpawnPoint, false);
    // Undoes what GachaSceneStart did in the same mode: the hub takes taps again and the blocker
    // goes off.
    if (GachaMode == GachaModeEnum::Gacha) {
        DisableGachaMainPanel(false);
        if (FullscreenBlocker* blocker = Blocker()) {
            blocker->SetActive(false);
        }
        ResetGachaTrays();
    }
}

void GachaSequenceController::ResetGachaTrays() {
    UIUtils::SetShown(GachaBigTrayPanel, false);
    UIUtils::SetShown(GachaContainerParentBig, false);
    for (const auto* tween : {&HideSmallTrayTween, &HideSmallTrayButtonsTween}) {
        if (*tween) {
            (*tween)->Play();
        }
    }
    mLastRewardIdxSmall = 0;
    mLastRewardIdxBig = 0;
}

// --- music ------------------------------------------------------------------------------------------------

Engine::Routine GachaSequenceController::LowerMusicVolume(float fadespeed) {
    OrvCore::ZUMusicController* music = OrvCore::ZUMusicController::Instance();
    // Kept in a member for RestoreMusicVolume. When there is no source it is null, and the restore
    // ends without doing anything.
    mMusicAudioSource.Reset(music ? music->GetComponent<Engine::AudioSource>() : nullptr);
    if (!mMusicAudioSource) {
        co_return;
    }
    // Saved before the first step, as this is the level RestoreMusicVolume climbs back to.
    mOriginalVolume = mMusicAudioSource->volume;
    while (mMusicAudioSource && mMusicAudioSource->volume > TargetVolume) {
        // The volume is a plain float: the last step stops at the target, never below it.
        mMusicAudioSource->volume =
            std::max(TargetVolume, mMusicAudioSource->volume - Engine::Time::deltaTime() / fadespeed);
        co_await Engine::NextFrame{};
    }
}

Engine::Routine GachaSequenceController::RestoreMusicVolume(float fadespeed) {
    // The source is tested on each frame, since it may be destroyed between two steps.
    while (mMusicAudioSource && mMusicAudioSource->volume < mOriginalVolume) {
        mMusicAudioSource->volume += Engine::Time::deltaTime() / fadespeed;
        co_await Engine::NextFrame{};
    }
}

// --- the tutorial's backstage -----------------------------------------------------------------------------

void GachaSequenceController::OpenBackstage() {
    // The room is already showing, so there is no second cover and the title stays as it is.
    if (RayCastTargetCam && RayCastTargetCam->enabled() && RayCastTargetCam->gameObject()->activeSelf()) {
        return;
    }
    // No box is placed here, so the name and title bar of an earlier one are taken away.
    // PopulateGachaBox shows the bar again.
    UIUtils::SetText(GachaBoxName, std::string());
    UIUtils::SetShown(GachaBoxTitleBarGroup, false);
    if (FullscreenBlocker* blocker = Blocker()) {
        blocker->SetActive(true);
    }
    Engine::Ref<GachaSequenceController> self(this);
    // Held while the cover is up, released once it is gone.
    auto lock = std::make_shared<InputLock::Scope>();
    ShowBlack([self, lock] {
        if (!self) {
            return;
        }
        self->show(true);
        HideBlack([lock] { lock->Release(); });
    });
}

// The blocker and the room are switched off only under the cover. It does not check that the
// backstage was open; closing twice just repeats the fade.
void GachaSequenceController::CloseBackstage() {
    Engine::Ref<GachaSequenceController> self(this);
    ShowBlack([self] {
        if (!self) {
            return;
        }
        if (FullscreenBlocker* blocker = Blocker()) {
            blocker->SetActive(false);
        }
        self->show(false);
        HideBlack(nullptr);
    });
}

void GachaSequenceController::OnDestroy() {
    mShowLock.reset();
    // Gone mid-reveal: nothing else would bring the faded screens back.
    for (const auto& fader : CanvasFaders) {
        if (fader) {
            // Restores at once instead of fading, as this object will not be there to run
            // CanvasFadeBackIn. After a normal end the lists are already empty and this does
            // nothing.
            fader->RestoreNow();
        }
    }
    CanvasFaders.clear();
    for (const auto& [group, blocked] : mFadedBlocks) {
        if (group) {
            group->SetBlocksRaycasts(blocked);
        }
    }
    mFadedBlocks.clear();
    // False after a normal end, when StartGachaEndSequence has already taken the back call away.
    if (mBackCallAdded) {
        BackButtonManager::RemoveBackCall(this, kBackCallName);
        mBackCallAdded = false;
    }
    active_ = false;
    Singleton::OnDestroy();
}
