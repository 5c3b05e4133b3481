/*
 * Opens, places, animates and closes one reusable bubble. The Show overloads narrow down to a text
 * path or a content path; both run SetTargetAndConfig first and, unless the content refuses the
 * tip, end in BeginShow. BeginShow and OnClickClose mostly raise flags: Update starts the tweens
 * on a later pass, and a routine places the bubble one frame after the show. A finished hide tween
 * calls CleanUp, which drops the content and runs the close action. The isHidden flag picks
 * between two pairs of tweens, and the shows_ count stops a late hide from closing a newer tip.
 */
#include "ui/popups/UIToolTipController.h"

#include <cmath>

#include "core/CountdownText.h"
#include "core/RJUtils.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/Time.h"
#include "engine/platform/Screen.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ContentSizeFitterMaxHeight.h"

using Engine::Vector2;
using Engine::Vector3;
using TailDirection = UIToolTipController::TailDirection;

namespace {

// Used on all four sides of a text tip; content tips set the padding to 0 instead.
constexpr int kTextMargin = 12;
// Together with the controller's pointer this is the key of the back call, so adding and removing
// must both use it.
constexpr const char* kCloseIfOpen = "CloseIfOpen";

bool IsHiddenKind(TailDirection direction) {
    return direction == TailDirection::HiddenUp || direction == TailDirection::HiddenDown;
}

// Gives null both for a null object and for one whose transform is not a RectTransform.
Engine::RectTransform* RectOf(Engine::GameObject* go) {
    return go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
}

} // namespace

// --- the placement rules -----------------------------------------------------------------------------

TailDirection UIToolTipController::ResolveDirection(TailDirection direction, Vector2 screenPoint,
                                                    float pixelWidth, float pixelHeight,
                                                    Vector3 worldPosition) {
    // Only the three automatic kinds are worked out here, so resolving an already resolved
    // direction changes nothing.
    switch (direction) {
    case TailDirection::Auto: {
        // The screen's two diagonals, in a square frame of the screen's height.
        const float x = pixelWidth > 0 ? screenPoint.x * pixelHeight / pixelWidth : 0.0f;
        // With a 1920x1080 screen, the point (192, 540) has x scaled to 108. It lies above the
        // rising diagonal (540 > 108) and below the falling one (540 < 972), so the result is
        // Left. The point (960, 1000) scales to x = 540, lies above both diagonals and gives Up.
        const bool aboveRising = screenPoint.y > x;
        const bool belowFalling = screenPoint.y < pixelHeight - x;
        if (aboveRising && belowFalling) {
            return TailDirection::Left;
        }
        if (aboveRising) {
            return TailDirection::Up;
        }
        if (belowFalling) {
            return TailDirection::Down;
        }
        // Both comparisons are strict, so the exact centre of the screen passes neither and ends
        // up here.
        return TailDirection::Right;
    }
    case TailDirection::AutoUpDown:
        // The sign of the world position decides, not the pixel position, so this splits the
        // screen in half only where world zero is at its centre. Zero itself counts as Down.
        return worldPosition.y > 0 ? TailDirection::Up : TailDirection::Down;
    case TailDirection::AutoLeftRight:
        return worldPosition.x > 0 ? TailDirection::Right : TailDirection::Left;
    default:
        return direction;
    }
}

// The angles imply a tail drawn pointing right at 0 degrees. An empty result tells
// SetTailDirection to leave the rotation alone.
std::optional<float> UIToolTipController::TailAngle(TailDirection direction) {
    switch (direction) {
    case TailDirection::Left:
        return -180.0f;
    case TailDirection::Right:
        return 0.0f;
    case TailDirection::Up:
        return 90.0f;
    case TailDirection::Down:
        return -90.0f;
    default:
        return std::nullopt;
    }
}

UIToolTipController::Placement
UIToolTipController::PlaceBubble(TailDirection direction, Engine::Rect bodyRect, Engine::RectOffset margins,
                                 Vector2 currentPivot, Vector2 currentAnchored, Vector2 tailSize,
                                 Vector2 rootScreenPoint, float pixelWidth, float pixelHeight,
                                 Vector2 rootLocal, float screenWidth, float screenHeight) {
    using Engine::Mathf::Clamp;
    using Engine::Mathf::Clamp01;
    using Engine::Mathf::Lerp;
    // Half the tail's width is kept free at each end, so that the whole tail fits between the
    // margins and not just its middle.
    const float t = tailSize.x / 2;
    const float w = tailSize.x;
    const float h = tailSize.y;
    // The fraction of the bubble's side the tail sits at, kept clear of the margins. A bubble
    // without a size yet has no margins to keep: the fraction alone (never a division by zero).
    auto along = [&](float fraction, float length, float low, float high) {
        if (length <= 0) {
            // Dividing by the length comes only after this test.
            return Clamp01(fraction);
        }
        // For a side of 200 with margins of 12 and a tail 20 wide, the limits are (10 + 12) / 200
        // = 0.11 and (200 - 12 - 10) / 200 = 0.89. A target at 0.05 of the screen therefore gets
        // 0.11.
        return Clamp(fraction, (t + low) / length, (length - high - t) / length);
    };
    // The pivot fraction follows the target: a target near the left edge gives a small pivot, so
    // most of the bubble extends to the right, towards the middle of the screen.
    const float px = along(pixelWidth > 0 ? rootScreenPoint.x / pixelWidth : 0.5f, bodyRect.width,
                           float(margins.left), float(margins.right));
    const float py = along(pixelHeight > 0 ? rootScreenPoint.y / pixelHeight : 0.5f, bodyRect.height,
                           float(margins.bottom), float(margins.top));
    // The local position is taken as measured from the centre of the screen, so half the width is
    // added first. With a width of 1000, a local x of 250 gives 0.75.
    const float u = screenWidth > 0 ? Clamp01((rootLocal.x + screenWidth / 2) / screenWidth) : 0.5f;
    const float v = screenHeight > 0 ? Clamp01((rootLocal.y + screenHeight / 2) / screenHeight) : 0.5f;
    switch (direction) {
    case TailDirection::Left:
        // Pivot x 0 is the bubble's left edge, and the offset moves it one tail width to the right
        // of the root. The sideways shift is 0 when v is 0.5 and reaches half the tail's height at
        // the screen's edges.
        return {{0, py}, {w, Lerp(-h / 2, h / 2, v)}};
    case TailDirection::Right:
        return {{1, py}, {-w, Lerp(-h / 2, h / 2, v)}};
    case TailDirection::Up:
        // The tail is turned a quarter here, so its width still spans the gap between target and
        // bubble. With w = 20 and u = 0.75 the sideways shift is Lerp(-20, 20, 0.75) = 10.
        return {{px, 1}, {Lerp(-w, w, u), -w}};
    case TailDirection::Down:
        return {{px, 0}, {Lerp(-w, w, u), w}};
    default:
        // Automatic and hidden kinds have no tail side, so the bubble keeps the place it was
        // given.
        return {currentPivot, currentAnchored};
    }
}

// --- placing and configuring ---------------------------------------------------------------------------

void UIToolTipController::SetTailDirection(TailDirection direction) {
    _TailDirection = direction;
    if (auto angle = TailAngle(direction); angle && tailTransform) {
        // Only z is replaced; any turn about the other two axes survives.
        Vector3 euler = tailTransform->localEulerAngles();
        euler.z = *angle;
        tailTransform->SetLocalEulerAngles(euler);
    }
}

// ResolveDirection and PlaceBubble divide RootScreenPoint by this size, so both methods must
// choose between camera and screen in the same way.
Vector2 UIToolTipController::PixelSize() const {
    if (Engine::Camera* camera = Engine::Camera::main()) {
        return {float(camera->pixelWidth()), float(camera->pixelHeight())};
    }
    return {float(Engine::Screen::width()), float(Engine::Screen::height())};
}

Vector2 UIToolTipController::RootScreenPoint() const {
    if (!root) {
        return {};
    }
    const Vector3 world = root->position();
    if (Engine::Camera* camera = Engine::Camera::main()) {
        const Vector3 point = camera->WorldToScreenPoint(world);
        return {point.x, point.y};
    }
    // Without a camera the tip is on an overlay canvas, whose world space is the screen in pixels.
    return {world.x, world.y};
}

Engine::HorizontalOrVerticalLayoutGroup* UIToolTipController::BodyLayout() const {
    return body ? body->GetComponent<Engine::HorizontalOrVerticalLayoutGroup>() : nullptr;
}

// The layout stays on the body from one tip to the next, so each show path sets its own margin.
void UIToolTipController::SetBodyPadding(int margin) {
    if (auto* layout = BodyLayout()) {
        layout->SetPadding({margin, margin, margin, margin});
    }
}

void UIToolTipController::SetWrapWidth(float width) {
    if (auto* field = body ? body->GetComponent<ContentSizeFitterMaxWidthField>() : nullptr) {
        // Exactly -1 asks for the default; any other value, 0 included, is passed on as it is.
        field->maxWidth = width == -1 ? defaultMaxWidth : width;
    }
}

// Must run before the rest of a show, because it replaces currentConfig and isHidden, which the
// later steps read. The root, text, layout and close controls are each optional.
void UIToolTipController::SetTargetAndConfig(Vector3 targetPosition, const ConfigPtr& config) {
    // After this line currentConfig is never null during a show. A null argument gets a fresh
    // Config with its defaults, so the tail is Down and there is no time-out.
    currentConfig = config ? config : std::make_shared<Config>();
    Config& c = *currentConfig;
    isHidden = IsHiddenKind(c.tailDirection);
    if (root) {
        // The root has to move first, since the direction below is worked out from its new
        // position.
        root->SetPosition(isHidden && c.hiddenMask ? c.hiddenMask->position() : targetPosition);
    }
    if (tailTransform) {
        tailTransform->gameObject()->SetActive(!isHidden);
    }
    const Vector2 pixels = PixelSize();
    // The result goes into the caller's shared object, so a config passed in with Auto and
    // resolved to Left is Left when it is shown again. Hidden kinds come back unchanged, which
    // UpdatePivot relies on to tell HiddenUp from HiddenDown.
    c.tailDirection = ResolveDirection(c.tailDirection, RootScreenPoint(), pixels.x, pixels.y,
                                       root ? root->position() : targetPosition);
    SetTailDirection(c.tailDirection);
    // A value of 0 or less never starts the countdown in Update.
    timeoutRemain = c.timeout;
    if (isHidden && c.hiddenContent) {
        const Engine::Rect area = c.hiddenContent->rect();
        // The text takes the size of the area it covers. A side that rounds to 0 stays below 1 and
        // is left to the layout.
        c.fixedWidth = int(std::lround(area.width));
        c.fixedHeight = int(std::lround(area.height));
    }
    auto* textRect = text ? dynamic_cast<Engine::RectTransform*>(text->transform()) : nullptr;
    if (auto* layout = BodyLayout()) {
        // The layout must give up control of a fixed side, or it would overwrite the size set on
        // the text below.
        layout->SetChildControlWidth(c.fixedWidth < 1);
        layout->SetChildControlHeight(c.fixedHeight < 1);
    }
    if (textRect && c.fixedWidth >= 1) {
        textRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, float(c.fixedWidth));
    }
    if (textRect && c.fixedHeight >= 1) {
        textRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, float(c.fixedHeight));
    }
    if (buttonClose) {
        // One setting drives both: whether a tap closes the tip and whether the canvas group
        // catches taps at all.
        buttonClose->SetInteractable(c.closeCollider);
    }
    if (blockCanvas) {
        blockCanvas->SetBlocksRaycasts(c.closeCollider);
    }
}

// --- showing ---------------------------------------------------------------------------------------------

void UIToolTipController::Show(Engine::GameObject* targetObject, const ConfigPtr& config,
                               const std::string& message, float maxWidth,
                               std::optional<Engine::DateTime> end) {
    // Set before the text is shown, so passing no end also clears a countdown left from an earlier
    // tip.
    endTime = end;
    // A null target puts the tip at the world origin.
    ShowText(targetObject ? targetObject->transform()->position() : Vector3{}, config, message, maxWidth);
}

void UIToolTipController::Show(Vector3 targetPosition, const ConfigPtr& config, const std::string& message,
                               float maxWidth) {
    ShowText(targetPosition, config, message, maxWidth);
}

void UIToolTipController::ShowText(Vector3 targetPosition, const ConfigPtr& config,
                                   const std::string& message, float maxWidth) {
    if (auto* element = body ? body->GetComponent<Engine::LayoutElement>() : nullptr) {
        // The body is reused between tips, so the preferred width is reset before the new layout.
        element->SetPreferredWidth(-1);
    }
    SetBodyPadding(kTextMargin);
    SetTargetAndConfig(targetPosition, config);
    // Kept apart from the label because Update rebuilds the label from it every frame while a
    // countdown runs.
    textOrigin = OrvCore::OrvLocalization::Get(message);
    if (text && body) {
        text->transform()->SetParent(body.Get(), false);
    }
    // The width is looked up in three steps: the argument, then the config, then the default. With
    // -1 as argument and 300 in the config it is 300; with -1 in both it is defaultMaxWidth.
    SetWrapWidth(maxWidth == -1 ? currentConfig->maxWidth : maxWidth);
    if (text) {
        text->SetText(textOrigin);
        text->gameObject()->SetActive(!textOrigin.empty());
    }
    BeginShow();
}

void UIToolTipController::Show(Engine::GameObject* targetObject, const ConfigPtr& config,
                               const std::string& templateName, UIScreen::InfoPtr info, float maxWidth) {
    Show(targetObject ? targetObject->transform()->position() : Vector3{}, config, templateName,
         std::move(info), maxWidth);
}

void UIToolTipController::Show(Vector3 targetPosition, const ConfigPtr& config,
                               const std::string& templateName, UIScreen::InfoPtr info, float maxWidth) {
    Show(targetPosition, config, UIPrefabs::GetPrefab(templateName), std::move(info), maxWidth, false,
         nullptr);
}

void UIToolTipController::Show(Engine::GameObject* targetObject, const ConfigPtr& config,
                               const Engine::GameObject* contentTemplate, UIScreen::InfoPtr info,
                               float maxWidth, std::function<void()> onActionClose) {
    Show(targetObject ? targetObject->transform()->position() : Vector3{}, config, contentTemplate,
         std::move(info), maxWidth, false, std::move(onActionClose));
}

void UIToolTipController::Show(Vector3 targetPosition, const ConfigPtr& config,
                               const Engine::GameObject* contentTemplate, UIScreen::InfoPtr info,
                               float maxWidth, bool ignorePadding, std::function<void()> onActionClose) {
    (void)maxWidth;
    if (auto* element = body ? body->GetComponent<Engine::LayoutElement>() : nullptr) {
        element->SetPreferredWidth(-1);
    }
    SetBodyPadding(0);
    SetTargetAndConfig(targetPosition, config);
    if (screen) {
        // Removed at once rather than at the end of the frame, so the old content does not share
        // the body's layout with the new.
        Engine::Object::DestroyImmediate(screen.Get());
    }
    screen.Reset(contentTemplate && body ? ScenicExtensions::InstantiateAsChild(body.Get(), contentTemplate)
                                         : nullptr);
    float width = 0;
    if (screen) {
        screen->SetActive(true);
        // While this is set, CloseIfOpen only records a refusal, since closing now would destroy
        // the content in the middle of its own Populate.
        populating_ = true;
        refused_ = false;
        for (auto* behaviour : screen->GetComponents<Engine::Behaviour>()) {
            if (auto* content = dynamic_cast<UIToolTipScreen*>(behaviour)) {
                content->Populate(info);
                // Only the first UIToolTipScreen on the content's root object is filled.
                break;
            }
        }
        populating_ = false;
        // A content that closes the tip while it fills has nothing to show: no tip opens, and
        // the one that was up goes.
        if (refused_) {
            // The new close action has not been stored yet, so a refused tip never runs it. A
            // visible tip closes with its usual animation; otherwise the new copy is just thrown
            // away.
            if (IsActive()) {
                OnClickClose();
            } else {
                CleanUp();
            }
            return;
        }
        if (auto* rect = RectOf(screen.Get())) {
            width = rect->rect().width;
        }
        auto* element = screen->GetComponent<Engine::LayoutElement>();
        const float minWidth = element ? element->minWidth() : 0.0f;
        // The layout element's minimum acts as a floor and stands in for a rect without width: 0
        // with a minimum of 180 gives 180, while 240 with the same minimum stays 240.
        if (minWidth > width || width == 0) {
            width = minWidth;
        }
        if (!ignorePadding) {
            if (auto* layout = BodyLayout()) {
                width += float(layout->padding().horizontal());
            }
        }
    }
    SetWrapWidth(width);
    if (text) {
        text->SetText("");
        text->gameObject()->SetActive(false);
    }
    // Stored only after the refusal check and before BeginShow, so it belongs to a tip that really
    // opens.
    actionClose = std::move(onActionClose);
    BeginShow();
}

void UIToolTipController::ShowHidden(const ConfigPtr& config) {
    // Without a config, hidden content or a controller this quietly does nothing.
    if (!config || !config->hiddenContent || !HasInstance()) {
        return;
    }
    Engine::RectTransform* content = config->hiddenContent.Get();
    // The content object serves as its own template: a copy is shown and the original stays where
    // it is.
    Instance()->Show(content->position(), config, content->gameObject(), nullptr);
}

void UIToolTipController::BeginShow() {
    // A tip shown while the last one still shrinks away takes over at once: the running hide jumps
    // to its end without closing the new tip.
    ++shows_;
    // Both hides are checked because isHidden already describes the new tip, and the old one may
    // have been of the other kind. The count was raised first, so a callback set off by ForceEnd
    // sees an older number and skips CleanUp, which would destroy the new content and run its
    // close action.
    for (UITweenController* hide : {hideTween.Get(), hideFadeTween.Get()}) {
        if (hide && hide->AnyTweenPlaying()) {
            hide->ForceEnd();
        }
    }
    if (root) {
        root->gameObject()->SetActive(true);
    }
    playShowTweens = true;
    // Cancels a close that was asked for but not yet started by Update, as when code closes one
    // tip and shows another in the same frame.
    playHideTweens = false;
    // A placement still waiting from an earlier show is dropped, so this show has a single one
    // pending.
    StopRoutine("UpdatePivot");
    StartRoutine(PivotRoutine(), "UpdatePivot");
    AddBackCall();
}

void UIToolTipController::StartPivotUpdate() {
    StartRoutine(PivotRoutine(), "UpdatePivot");
}

Engine::Routine UIToolTipController::PivotRoutine() {
    // The bubble's size is known once the layout has run.
    co_await Engine::NextFrame();
    UpdatePivot();
}

void UIToolTipController::UpdatePivot() {
    if (!body || !currentConfig) {
        return;
    }
    const Config& c = *currentConfig;
    if (isHidden) {
        // A pivot at the top edge makes the bubble grow downwards, one at the bottom edge makes it
        // grow upwards.
        body->SetPivot({0.5f, c.tailDirection == TailDirection::HiddenUp ? 1.0f : 0.0f});
        if (c.hiddenContent) {
            body->SetAnchoredPosition(c.hiddenContent->anchoredPosition());
        }
        if (c.tailDirection == TailDirection::HiddenDown && c.hiddenMask) {
            Vector2 at = body->anchoredPosition();
            // Moves the bottom edge down by the mask's height: an anchored y of 40 with a mask 300
            // high becomes -260.
            at.y -= c.hiddenMask->rect().height;
            body->SetAnchoredPosition(at);
        }
        return;
    }
    const Engine::Rect tail = tailTransform ? tailTransform->rect() : Engine::Rect{};
    auto* layout = BodyLayout();
    const Vector2 pixels = PixelSize();
    const Vector3 local = root ? root->localPosition() : Vector3{};
    // The screen point goes with the camera's pixels and the local position with the screen's
    // size; the two pairs must not be mixed, as each is turned into a fraction of its own size.
    const Placement placed = PlaceBubble(
        c.tailDirection, body->rect(), layout ? layout->padding() : Engine::RectOffset{}, body->pivot(),
        body->anchoredPosition(), {tail.width, tail.height}, RootScreenPoint(), pixels.x, pixels.y,
        {local.x, local.y}, float(Engine::Screen::width()), float(Engine::Screen::height()));
    body->SetPivot(placed.pivot);
    body->SetAnchoredPosition(placed.anchoredPosition);
}

void UIToolTipController::AddBackCall() {
    if (!BackButtonManager::HasInstance()) {
        return;
    }
    // The reference is tested when the back key is pressed, because the controller may have been
    // destroyed by then.
    Engine::Ref<UIToolTipController> self(this);
    BackButtonManager::AddBackCall({this, kCloseIfOpen, [self] {
                                        if (self) {
                                            self->CloseIfOpen();
                                        }
                                    }});
}

void UIToolTipController::RemoveBackCall() {
    if (BackButtonManager::HasInstance()) {
        BackButtonManager::RemoveBackCall(this, kCloseIfOpen);
    }
}

// --- closing ---------------------------------------------------------------------------------------------

UITweenController* UIToolTipController::HideAnimation() const {
    // Follows the kind of the current tip, so its answer can change as soon as SetTargetAndConfig
    // runs.
    return isHidden ? hideFadeTween.Get() : hideTween.Get();
}

bool UIToolTipController::IsActive() const {
    return root && root->gameObject()->activeInHierarchy();
}

bool UIToolTipController::IsActiveNotClosing() const {
    // A close asked for this frame counts as closing, so that a second close does nothing.
    UITweenController* hide = HideAnimation();
    return IsActive() && !playHideTweens && !(hide && hide->AnyTweenPlaying());
}

void UIToolTipController::CloseIfOpen() {
    // Called from inside Populate, this must not touch the tip; the show path reads the flag once
    // filling is done.
    if (populating_) {
        refused_ = true;
        return;
    }
    if (IsActiveNotClosing()) {
        OnClickClose();
    }
}

// Clearing the countdown and the time-out here keeps Update from closing the tip a second time
// while it shrinks.
void UIToolTipController::OnClickClose() {
    RemoveBackCall();
    endTime.reset();
    timeoutRemain = 0;
    if (!HideAnimation()) {
        CleanUp();
    } else {
        // Update starts the tween; CleanUp follows when it ends.
        playHideTweens = true;
    }
}

// Running it twice does no harm: the content reference and the close action are emptied the first
// time.
void UIToolTipController::CleanUp() {
    playHideTweens = false;
    if (root) {
        // Undoes any scaling left by the hide, so the next tip starts at full size.
        root->SetLocalScale({1, 1, 1});
    }
    if (screen) {
        Engine::Object::Destroy(screen.Get());
        screen.Reset();
    }
    // The tip's root goes away with it (unless it is the controller's own object, which keeps
    // running for the next tip).
    if (root && root->gameObject() != gameObject()) {
        root->gameObject()->SetActive(false);
    }
    if (actionClose) {
        // The action is moved out and the member cleared before the call, so an action that opens
        // another tip can store a new one without it being overwritten. It runs last for the same
        // reason: nothing after it can tear down that new tip.
        auto close = std::move(actionClose);
        actionClose = nullptr;
        close();
    }
}

// --- per frame -------------------------------------------------------------------------------------------

void UIToolTipController::Update() {
    if (timeoutRemain > 0) {
        // A time-out reached here can start its hide further down in the same pass.
        timeoutRemain -= Engine::Time::deltaTime();
        if (timeoutRemain <= 0) {
            OnClickClose();
        }
    }
    // At most one of the two starts per frame. If a tip is closed before its show tween began, the
    // show starts now and the hide on the next frame.
    if (playShowTweens) {
        playShowTweens = false;
        if (UITweenController* show = isHidden ? showFadeTween.Get() : showTween.Get()) {
            show->Play(true);
        }
    } else if (playHideTweens) {
        playHideTweens = false;
        if (UITweenController* hide = HideAnimation()) {
            Engine::Ref<UIToolTipController> self(this);
            // Remembers which show this hide belongs to. If it holds 1 and a new tip raises shows_
            // to 2, the callback finds a mismatch and leaves the new tip up.
            const int shown = shows_;
            hide->PlayWithCallback(
                [self, shown] {
                    if (self && self->shows_ == shown) {
                        self->CleanUp();
                    }
                },
                true);
        } else {
            CleanUp();
        }
    }
    if (endTime && text) {
        // Worked out afresh from server time each frame instead of counted down, so uneven frames
        // add no drift.
        const auto seconds = OrvCore::RJUtils::EpochTime(*endTime) -
                             OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
        // Built from textOrigin, not from the label's current text, which would gain another timer
        // every frame.
        text->SetText(textOrigin + "\n\n" + OrvCore::BuildTimerString(int(seconds)));
    }
}

// --- copying a colour and alpha pair ---------------------------------------------------------------------

namespace {

// Replaces the target's tweens of the source's kind by a copy of the source and plays it forward.
template <class Tween> void ReplaceAndPlay(Engine::GameObject* target, const Tween* source) {
    // Old tweens go even when there is no source, and at once, so none of them works against the
    // copy.
    for (auto* old : target->GetComponents<Tween>()) {
        Engine::Object::DestroyImmediate(old);
    }
    if (!source) {
        return;
    }
    auto* copy = target->AddComponent<Tween>();
    copy->duration = source->duration;
    copy->animationCurve = source->animationCurve;
    copy->from = source->from;
    copy->to = source->to;
    // Started only after the copied fields are set, so it plays with the source's values.
    copy->PlayForward();
}

} // namespace

void UIToolTipController::CopyAndPlayTweenController(const UITweenController* source,
                                                     Engine::GameObject* target) {
    // With fewer than two tweens nothing is touched, so the target keeps the tweens it has.
    if (!source || !target || !source->Tweens() || source->Tweens()->size() < 2) {
        return;
    }
    const auto& tweens = *source->Tweens();
    // The order in the group matters: colour first, alpha second. A tween of another type casts to
    // null, which removes the target's tweens of that kind and plays none in their place.
    ReplaceAndPlay(target, dynamic_cast<const TweenColor*>(tweens[0].Get()));
    ReplaceAndPlay(target, dynamic_cast<const TweenAlpha*>(tweens[1].Get()));
}
