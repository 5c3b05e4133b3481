// The pointing half of the tutorial panel: hands on the displayed step's targets in whatever camera
// draws them, arrows that follow targets, and the forced tap on a named button.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "city/views/CityCamController.h"
#include "core/OrvUtils.h"
#include "core/SceneFlowManager.h"
#include "core/data/DataTables.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialObjectFollower.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialPositionUpdater.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using Scene = OrvCore::SceneFlowManager::Scene;

// Without a running runtime the answer is Scene::None, which gives ByScene a null name, so the
// camera lookups built on it find nothing instead of touching a missing flow manager.
Scene CurrentScene() {
    OrvCore::SceneFlowManager* flow = Engine::Runtime::Current() ? OrvCore::SceneFlowManager::Instance() : nullptr;
    return flow ? flow->GetCurrentScene() : Scene::None;
}

// Takes a null name as "no such camera for this scene" and returns null. An inactive camera is
// passed over even when its name matches, so the answer can change as cameras are switched on and
// off; with two active ones of the same name, the first in allCameras wins.
Engine::Camera* ActiveCameraNamed(const char* name) {
    if (!name) {
        return nullptr;
    }
    for (Engine::Camera* camera : Engine::Camera::allCameras()) {
        if (camera->gameObject()->activeInHierarchy() && camera->gameObject()->name == name) {
            return camera;
        }
    }
    return nullptr;
}

// Picks the camera name for the running scene. Null means the scene has no such camera: the gacha
// lookup passes null for battle, and scenes other than these two get null as well.
const char* ByScene(const char* frontEnd, const char* battle) {
    switch (CurrentScene()) {
    case Scene::FrontEnd:
        return frontEnd;
    case Scene::Battle:
        return battle;
    default:
        return nullptr;
    }
}

// The match is exact and case-sensitive, so callers trim first: "TapEnhancedBottomToTop" after a
// comma and a space would otherwise be refused.
std::optional<TutorialPanel::HandAnimationType> HandAnimationNamed(std::string_view name) {
    using Type = TutorialPanel::HandAnimationType;
    for (const auto& [text, type] : {std::pair{"Classic", Type::Classic},
                                     std::pair{"TapEnhancedBottomToTop", Type::TapEnhancedBottomToTop},
                                     std::pair{"TapEnhancedTopToBottom", Type::TapEnhancedTopToBottom}}) {
        if (name == text) {
            return type;
        }
    }
    return std::nullopt;
}

// A world point seen by one camera, as the other camera sees that screen point.
Engine::Vector3 Reproject(Engine::Vector3 point, const Engine::Camera& from, const Engine::Camera& to) {
    Engine::Vector3 screen = from.WorldToScreenPoint(point);
    // Depth is dropped so that only the place on the screen carries over. The result's z is
    // therefore not the target's own, and a caller that needs a certain plane sets z itself.
    screen.z = 0;
    return to.ScreenToWorldPoint(screen);
}

} // namespace

Engine::Camera* TutorialPanel::mUICam() const {
    return ActiveCameraNamed(ByScene(kFrontEndUICamera, kBattleUICamera));
}

Engine::Camera* TutorialPanel::m3DCam() const {
    return ActiveCameraNamed(ByScene(kFrontEnd3DCamera, kBattle3DCamera));
}

Engine::Camera* TutorialPanel::mGachaCam() const {
    return ActiveCameraNamed(ByScene(kGachaCamera, nullptr));
}

bool TutorialPanel::SetHandAnimation(const std::string& name, int index) {
    // Falls back to Classic before the name is read, so an empty name means Classic, and a refused
    // one leaves Classic set without bringing up a hand.
    mHandAnimationType = HandAnimationType::Classic;
    if (!name.empty()) {
        const auto type = HandAnimationNamed(Engine::Trim(name));
        if (!type) {
            Engine::Debug::LogError("\"" + name + "\" is not a hand animation");
            return false;
        }
        mHandAnimationType = *type;
    }
    SetHandPointerVisibility(index);
    return true;
}

// Shows the hand in slot index, growing the list to reach it. Slot 0 is the template itself and
// later slots are copies of it. With an empty list and index 2, the template takes slot 0, copies
// take 1 and 2, and only slot 2 is turned on here. A negative index, or no template, does nothing.
void TutorialPanel::SetHandPointerVisibility(int index) {
    if (!PointerObject || index < 0) {
        return;
    }
    if (PointerObjects.empty()) {
        PointerObjects.emplace_back(PointerObject.Get());
    }
    while (static_cast<int>(PointerObjects.size()) < index + 1) {
        Engine::GameObject* copy =
            Engine::Instantiate(PointerObject->gameObject(), PointerObject->parent(), false);
        // A place kept for an expander's mark shows no hand.
        copy->SetActive(false);
        PointerObjects.emplace_back(copy->transform());
    }
    Engine::Transform* pointer = PointerObjects[std::size_t(index)].Get();
    if (pointer) {
        pointer->gameObject()->SetActive(true);
    }
    // The glow is shared by the hands, so bringing up another one hides it and starts its wait
    // again from zero. Stopping the earlier routine keeps an old wait from showing the glow too
    // early.
    if (FXIconFingerGlowObject) {
        FXIconFingerGlowObject->SetActive(false);
    }
    if (auto* view = pointer ? pointer->GetComponent<TutorialHandPointerView>() : nullptr) {
        view->StartAnimation(mHandAnimationType);
    }
    if (FXIconFingerGlow) {
        if (fingerGlow_) {
            StopRoutine(fingerGlow_);
        }
        fingerGlow_ = StartRoutine(FingerGlow(), "FingerGlow");
    }
}

Engine::Routine TutorialPanel::FingerGlow() {
    co_await Engine::WaitForSeconds{FXIconFingerGlowInitialWait};
    if (FXIconFingerGlow) {
        FXIconFingerGlow->Play(kFingerGlowState);
    }
    if (FXIconFingerGlowObject) {
        FXIconFingerGlowObject->SetActive(true);
    }
    // Clears the handle once the routine is through, so the next hand doesn't try to stop one that
    // has already ended.
    fingerGlow_ = {};
}

void TutorialHandPointerView::StartAnimation(TutorialPanel::HandAnimationType type) {
    mHandAnimationType = type;
    // Stops and resets every group before one is played, so that a pointer changing its animation
    // doesn't keep the motion or the pose of the last one.
    for (const auto& tween : mHandPointerTweens) {
        if (tween) {
            tween->StopAndReset();
        }
    }
    // The enum's value is the place in the tween list: TapEnhancedTopToBottom is 2 and needs a
    // third entry. A shorter list or an empty entry plays nothing, but the hand's first child is
    // still shown below.
    const auto index = static_cast<std::size_t>(type);
    if (index < mHandPointerTweens.size() && mHandPointerTweens[index]) {
        mHandPointerTweens[index]->Play();
    }
    if (transform()->childCount() > 0) {
        transform()->GetChild(0)->gameObject()->SetActive(true);
    }
}

void TutorialPanel::ResetPointers() {
    if (PointerObject) {
        PointerObject->gameObject()->SetActive(false);
    }
    for (auto& pointer : PointerObjects) {
        // Slot 0 holds the template, which later hands are copied from, so it is hidden and kept
        // while the copies are destroyed.
        if (pointer && pointer.Get() != PointerObject.Get()) {
            Engine::Object::Destroy(pointer->gameObject());
        }
    }
    PointerObjects.clear();
    // Puts the template back as slot 0, so slot numbers keep their meaning for the next step.
    if (PointerObject) {
        PointerObjects.emplace_back(PointerObject.Get());
    }
}

bool TutorialPanel::SetTapObjectOffset(const std::string& text) {
    // Parsed into a local array first and written to the member only after the pieces have passed,
    // so a bad piece keeps the old offset whole. "1, 2" gives (1, 2, 0); a fourth piece is neither
    // read nor checked.
    float xyz[3] = {0, 0, 0};
    const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(text, ',', true);
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) {
        const std::string piece(Engine::Trim(pieces[i]));
        char* end = nullptr;
        xyz[i] = std::strtof(piece.c_str(), &end);
        // strtof stops at the first character it can't use, so the end pointer must reach the end
        // of the piece: "3px" would otherwise pass as 3. An empty piece is refused as well.
        if (piece.empty() || end != piece.c_str() + piece.size()) {
            Engine::Debug::LogError("SetTapObjectOffset: \"" + text + "\" is not an offset");
            return false;
        }
    }
    // An offset of exactly zero counts as "not set" in UpdatePointers, which then fills in the
    // step's own TargetOffset.
    mTapObjectOffset = Engine::Vector3(xyz[0], xyz[1], xyz[2]);
    return true;
}

// Run on the panel, not the controller: it marks the target and points the panel's hand at it, so
// it must not outlive the panel; the owner check below ends it with its step.
Engine::Routine TutorialPanel::AttachTutorialObjectToTapTarget(std::string text) {
    // The wait belongs to the step that asked for it: once another step (or none) is active, a
    // late target must not be restricted, marked or pointed at for someone else.
    TutorialState* const owner = TutorialController::GetActiveState();
    if (owner) {
        // Set before the wait begins; TargetReady follows only when the targets are found and, in
        // battle, input is accepted. In between, the step reads as needing a target it doesn't
        // have yet.
        owner->TargetRequired = true;
    }
    // Drops the forced object of an earlier call, so it isn't held as this step's target during
    // the wait.
    mTapForcedObject.Reset();
    const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(text, ',', true);
    const std::string name = pieces.empty() ? std::string() : std::string(Engine::Trim(pieces[0]));
    std::vector<Engine::GameObject*> found = TutorialController::FindTargetObj(name);
    while (found.empty()) {
        Engine::Debug::Log("Waiting for Tap Taret object to active.");
        co_await Engine::NextFrame{};
        if (TutorialController::GetActiveState() != owner) {
            co_return;
        }
        found = TutorialController::FindTargetObj(name);
    }
    if (CurrentScene() == Scene::Battle) {
        // In battle, finding the target isn't enough: the game must also take ability input. With
        // no registry or no game there is nothing to wait for, and the answer is yes.
        auto accepts = [] {
            const BattleSceneRegistry* registry =
                BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
            const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
            return !game || game->OKToAcceptInputForAbility();
        };
        while (!accepts()) {
            co_await Engine::NextFrame{};
            if (TutorialController::GetActiveState() != owner) {
                co_return;
            }
        }
    }
    // From here taps are limited to these objects. It happens before the animation name is
    // checked, so a bad name after the comma still leaves the targets restricted and the step
    // ready; it only skips the hands and marks below.
    for (Engine::GameObject* object : found) {
        TutorialController::ColliderRestrictionList.emplace_back(object);
    }
    TutorialState* active = TutorialController::GetActiveState();
    if (active) {
        active->TargetReady = true;
    }
    if (pieces.size() > 1) {
        const auto type = HandAnimationNamed(Engine::Trim(pieces[1]));
        if (!type) {
            Engine::Debug::LogError("\"" + pieces[1] + "\" is not a hand animation");
            co_return;
        }
        mHandAnimationType = *type;
    }
    // One hand per object found, the k-th in slot k. The forced object is overwritten on each
    // pass, so with several matches the last one stays.
    for (std::size_t k = 0; k < found.size(); ++k) {
        SetHandPointerVisibility(static_cast<int>(k));
        mTapForcedObject.Reset(found[k]);
        // The mark belongs on the object that gets the click: a button in the target or below it
        // first, else one above it. A target with no button gets its hand but no mark from here.
        Engine::Button* button = found[k]->GetComponentInChildren<Engine::Button>();
        if (!button) {
            button = found[k]->GetComponentInParent<Engine::Button>();
        }
        if (button) {
            AttachTutorialObjectForTapForcedObject(button->gameObject(), active ? active->ID() : std::string());
        }
    }
}

void TutorialPanel::AttachTutorialObjectForTapForcedObject(Engine::GameObject* object, const std::string& stepId) {
    if (!object) {
        return;
    }
    TutorialObject::Attach(object, stepId, false);
    Engine::Button* button = object->GetComponentInChildren<Engine::Button>();
    if (!button) {
        return;
    }
    // One click: the mark goes, and the panel's next frame puts a new one on while the object is
    // still the forced one.
    auto token = std::make_shared<Engine::SubscriptionToken>();
    // The listener outlives this call, so it holds a Ref that turns empty if the button is
    // destroyed. The token is shared because its value exists only after AddListener returns,
    // while the listener must already hold it to remove itself later.
    Engine::Ref<Engine::Button> self(button);
    *token = button->onClick.AddListener([self, token] {
        if (!self) {
            return;
        }
        self->onClick.RemoveListener(*token);
        if (auto* marker = self->gameObject()->GetComponent<TutorialObject>()) {
            Engine::Object::Destroy(marker);
        }
    });
}

// Makes an arrow and records it in arrows, which is how HideArrows finds it. The whole copy moves
// to the panel's layer so that it is drawn with the panel; ArrowOnObject also uses that layer to
// pick the arrow's camera.
Engine::GameObject* TutorialPanel::CreateArrow() {
    if (!arrowPrefab) {
        return nullptr;
    }
    Engine::GameObject* arrow = Engine::Instantiate(arrowPrefab.Get(), transform(), false);
    arrow->SetActive(true);
    arrows.emplace_back(arrow);
    OrvCore::OrvUtils::SetLayerRecursive(arrow, gameObject()->layer);
    return arrow;
}

// Hands placement over to a follower component on the arrow, which is why the position argument
// goes unused. The displayed step supplies the animation index, or 0 when none is shown.
void TutorialPanel::ShowArrows(Engine::Vector3 /*position*/, Engine::GameObject* target, Engine::Vector2 offset) {
    if (!target) {
        return;
    }
    Engine::GameObject* arrow = CreateArrow();
    if (!arrow) {
        return;
    }
    const TutorialState* shown = mDisplayedState();
    arrow->AddComponent<TutorialObjectFollower>()->StartFollow(target, offset, shown ? shown->AnimationIndex : 0,
                                                               false);
}

Engine::Routine TutorialPanel::ArrowOnObject(Engine::Ref<Engine::GameObject> object) {
    // Runs on the panel, so it ends with it; the panel is still checked after each wait.
    Engine::Ref<TutorialPanel> self(this);
    // No arrow is made for an object that is already gone, so none is left behind without a
    // target.
    Engine::Ref<Engine::GameObject> arrow(object ? CreateArrow() : nullptr);
    if (!arrow) {
        co_return;
    }
    Engine::Camera* from = OrvCore::OrvUtils::FindCameraForLayer(object->layer);
    Engine::Camera* to = OrvCore::OrvUtils::FindCameraForLayer(arrow->layer);
    // A short settling time: the target may still be sliding into place; afterwards the arrow
    // stays where it was last put.
    for (int placement = 0; placement < kArrowPlacements; ++placement) {
        // Checked on every pass because the wait below gives time for the panel, the object or the
        // arrow to be destroyed. An empty list means HideArrows has run.
        if (!self || self->arrows.empty() || !object || !arrow) {
            co_return;
        }
        Engine::Vector3 at = object->transform()->position();
        // When one camera draws both, or either is missing, the world position is used as it
        // stands.
        if (from && to && from != to) {
            at = Reproject(at, *from, *to);
        }
        Engine::Transform* t = arrow->transform();
        t->SetPosition(at);
        if (const TutorialState* shown = mDisplayedState()) {
            // The step's offset is added in local units, after the world position has been set.
            // Since each pass sets that position afresh, the offset doesn't pile up over the ten
            // passes.
            t->SetLocalPosition(t->localPosition() +
                                Engine::Vector3(shown->TargetOffset[0], shown->TargetOffset[1], 0));
        }
        // The first placement comes at once and the tenth after nine waits, about 0.45 s later.
        co_await Engine::WaitForSeconds{kArrowPlacementSeconds};
    }
}

void TutorialPanel::HideArrows() {
    for (auto& arrow : arrows) {
        if (arrow) {
            Engine::Object::Destroy(arrow.Get());
        }
    }
    // Emptying the list also ends an ArrowOnObject still under way, at its next pass.
    arrows.clear();
}

Engine::GameObject* TutorialPanel::GetRootObject(Engine::GameObject* object) {
    if (!object) {
        return nullptr;
    }
    Engine::Transform* t = object->transform();
    while (t->parent()) {
        t = t->parent();
    }
    return t->gameObject();
}

// The climb stops at the first ancestor that fits either condition: a label in a plain container
// inside a button gives the container, not the button. Null comes back when every ancestor draws
// something and has no button.
Engine::GameObject* TutorialPanel::FindNonUIParent(Engine::GameObject* object) {
    if (!object || object->GetComponent<Engine::Button>()) {
        return object;
    }
    for (Engine::Transform* t = object->transform()->parent(); t; t = t->parent()) {
        Engine::GameObject* up = t->gameObject();
        if (!up->GetComponent<Engine::Graphic>() || up->GetComponent<Engine::Button>()) {
            return up;
        }
    }
    return nullptr;
}

std::optional<Engine::Vector3> TutorialPanel::GetObjectPosition(Engine::GameObject* object,
                                                                Engine::Vector3 offset,
                                                                const std::string& targetCamera) const {
    if (!object) {
        return offset;
    }
    Engine::Vector3 position = object->transform()->position();
    // Aims at the middle of what the button draws, not at its pivot. With the pivot on the left
    // edge of a 200-wide graphic, the rect runs from 0 to 200 and the hand goes to 100. The layer
    // used below is still the object's own.
    if (auto* button = object->GetComponent<Engine::Button>(); button && button->targetGraphic()) {
        const Engine::Graphic* graphic = button->targetGraphic();
        if (const Engine::RectTransform* rect = graphic->rectTransform()) {
            const Engine::Rect r = rect->rect();
            position = rect->TransformPoint(Engine::Vector3(r.center().x, r.center().y, 0));
        } else {
            position = graphic->transform()->position();
        }
    }
    Engine::Camera* ui = mUICam();
    const int layer = object->layer;
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    // On a 1920 by 1080 screen k is about 3.56, so an offset of 0.1 becomes about 0.36. The sizes
    // are made floats first so the ratio keeps its fraction, and a zero height gives 0 instead of
    // a division by zero.
    const float k = height > 0 ? 2 * width / height : 0;
    // A screen target's offset is tuned for the aspect: y is scaled, or x on the city's screens.
    const Engine::Vector3 scaled = targetCamera == "CityUI"
                                       ? Engine::Vector3(offset.x * k, offset.y, offset.z)
                                       : Engine::Vector3(offset.x, offset.y * k, offset.z);
    // A target drawn by another camera has no place in the panel's space without both cameras.
    if (layer == mLayerWrestlerInBattle) {
        // These two steps look through the gacha camera instead of the scene's 3D camera, and
        // their position comes back without the offset, both here and when a camera is missing.
        const bool gachaStep = CurrentScene() == Scene::FrontEnd &&
                               (TutorialController::IsStateActive("Backstage2_DailyGachaTapBox") ||
                                TutorialController::IsStateActive("Backstage3_QuestGacha"));
        Engine::Camera* from = gachaStep ? mGachaCam() : m3DCam();
        if (!from || !ui) {
            // The screens' own elements are on this layer too; without the scene cameras they
            // are already in the panel's space. The other layers' root shift would not do here:
            // the panel hangs under the loader, at the origin, and each screen under its own
            // canvas at the screen's centre, so it would put the hand half a screen off.
            if (dynamic_cast<Engine::RectTransform*>(object->transform())) {
                return gachaStep ? position : position + scaled;
            }
            return std::nullopt;
        }
        return gachaStep ? Reproject(position, *from, *ui) : Reproject(position, *from, *ui) + offset;
    }
    if (layer == mLayerCylinderMap) {
        Engine::Debug::LogError("VRN : MapCylinderController is removed");
        return offset;
    }
    if (layer == mLayerGacha || layer == mLayerCity) {
        Engine::Camera* from = nullptr;
        if (layer == mLayerGacha) {
            from = mGachaCam();
        } else if (CityCamController::HasInstance()) {
            from = CityCamController::Instance()->CityCamWorld.Get();
        }
        if (!from || !ui) {
            return std::nullopt;
        }
        Engine::Vector3 p = Reproject(position, *from, *ui);
        // Flattened before the offset is added, so the hand lies at z 0 plus the offset's own z.
        p.z = 0;
        return p + offset;
    }
    // Carries the target from its root's space into the panel's by the distance between the two
    // roots. A target at x 12 under a root at x 10, with the panel's root at 0, lands at 12 - 10 =
    // 2.
    const Engine::Vector3 d = GetRootObject(const_cast<TutorialPanel*>(this)->gameObject())->transform()->position() -
                              GetRootObject(object)->transform()->position();
    if (layer == 5 && targetCamera == "CityUI") {
        return position + d + scaled;
    }
    // The scaled value isn't used here because a "CityUI" target on another layer still has its y
    // stretched, not its x.
    return position + d + Engine::Vector3(offset.x, offset.y * k, offset.z);
}

void TutorialPanel::UpdatePointers() {
    const TutorialState* shown = mDisplayedState();
    if (!shown) {
        return;
    }
    // The step's marks, not its row's names: a forced tap or the board marks targets no row names.
    const std::vector<Engine::Ref<TutorialObject>>& marks = shown->ObjectList;
    Engine::Canvas* canvas = TUTORIAL_CANVAS();
    Engine::Camera* canvasCamera = canvas ? canvas->EventCamera() : nullptr;
    // Mark i belongs to hand i, and the shorter list sets the end. Skipping an expander keeps its
    // slot: for a target, an expander and a target, hands 0 and 2 are placed and hand 1 is left
    // alone.
    for (std::size_t i = 0; i < marks.size() && i < PointerObjects.size(); ++i) {
        const TutorialObject* mark = marks[i].Get();
        Engine::Transform* pointer = PointerObjects[i].Get();
        if (!mark || mark->isExpander || !pointer) {
            continue;
        }
        Engine::GameObject* object = mark->gameObject();
        if (mTapObjectOffset == Engine::Vector3()) {
            mTapObjectOffset = Engine::Vector3(shown->TargetOffset[0], shown->TargetOffset[1], 0);
        }
        // The lit copy of this mark's own object, when it has one: the marks list holds expanders
        // too, so a place in it is not a place among the copies.
        Engine::GameObject* aim = object;
        for (const auto& copy : highlights) {
            // The updater on a lit copy names the object it was made from, and that link ties a
            // copy to its mark. Without a match the hand aims at the object itself.
            const auto* updater = copy ? copy->GetComponent<TutorialPositionUpdater>() : nullptr;
            if (updater && updater->target.Get() == object) {
                aim = copy.Get();
                break;
            }
        }
        // The top-to-bottom hand sits one unit higher. The lift goes in with the offset, so for a
        // target whose y offset is scaled by the aspect it is scaled too.
        const Engine::Vector3 lift =
            mHandAnimationType == HandAnimationType::TapEnhancedTopToBottom ? Engine::Vector3(0, 1, 0)
                                                                             : Engine::Vector3();
        const std::optional<Engine::Vector3> placed =
            GetObjectPosition(aim, mTapObjectOffset + lift, shown->TargetCamera);
        // A camera the target needs is missing for now, so the hand keeps its last place and the
        // other hands are still handled.
        if (!placed) {
            continue;
        }
        const Engine::Vector3 p = *placed;
        pointer->SetPosition(p);
        if (PointerObject) {
            Engine::Vector3 local = PointerObject->localPosition();
            local.z = 0;
            PointerObject->SetLocalPosition(local);
        }
        if (mHandAnimationType != HandAnimationType::Classic) {
            pointer->SetLocalEulerAngles(Engine::Vector3());
            continue;
        }
        const Engine::Vector3 at = pointer->position();
        // The angle is taken about the world origin, from the x axis, and ranges from 0 to 180, so
        // a point below the axis is mirrored into 180 to 360. A hand at (0, 3) gives 90 and a turn
        // of 0; one at (0, -3) gives 270 and a turn of 180. The origin has no direction and takes
        // 360.
        float a = at == Engine::Vector3() ? 360.0f : Engine::Vector3::Angle(Engine::Vector3(1, 0, 0), at);
        if (at.y < 0) {
            a = 360.0f - a;
        }
        float r = a - 90.0f;
        if (canvasCamera && canvas) {
            const Engine::Vector3 screen = canvasCamera->WorldToScreenPoint(p);
            const Engine::Rect pixels = canvas->pixelRect();
            const float w = pixels.width, h = pixels.height;
            // Both distances are fractions of the half size, 0 at the centre and 1 at the edge. On
            // a 1920-pixel-wide canvas the hand turns half round when x is below 336 or above
            // 1584. Without an event camera or a canvas size this step is left out.
            if (w > 0 && h > 0 &&
                (std::abs((screen.x - w / 2) / (w / 2)) > 0.65f || std::abs((screen.y - h / 2) / (h / 2)) > 0.65f)) {
                r += 180.0f;
            }
        }
        pointer->SetLocalEulerAngles(Engine::Vector3(0, 0, r));
    }
}
