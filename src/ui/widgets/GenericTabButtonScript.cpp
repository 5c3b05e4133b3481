/*
 * Runs one tab button for its bar: the bar fills in caption, icon, badge and index, and a click
 * passes that index back to it. Work that depends on layout or on the bar waits in Update, where a
 * flag for each job keeps it from running again once done. The badge's resting place is captured
 * once, before any offset, by whichever of Start and UpdateStackPositionOffset comes first.
 */
#include "ui/widgets/GenericTabButtonScript.h"

#include "core/ScenicExtensions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/HSVColorUtility.h"
#include "engine/util/Journey.h"
#include "ui/UIAssets.h"
#include "ui/screens/UITabManager.h"
#include "ui/text/StrokeScale.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// As a prepend or append argument this text means "leave the current one"; an empty string clears
// it instead.
constexpr const char* kKeepText = "null";

void Show(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (image) {
        image->gameObject()->SetActive(shown);
    }
}

void SetScaleX(const Engine::Ref<Engine::Image>& image, float x) {
    if (image) {
        ScenicExtensions::SetLocalScaleX(image->transform(), x);
    }
}

// Unlike the image helpers this does not check the reference, so callers must.
void SetScaleY(const Engine::Ref<Engine::GameObject>& go, float y) {
    ScenicExtensions::SetLocalScaleY(go->transform(), y);
}

// The scale tweens of the group that act on the rectangle.
template <class F>
void ForScaleTweensOn(const Engine::Ref<UITweenController>& group, const Engine::RectTransform* rect,
                      F&& visit) {
    // A group that has not collected its tweens yet has no list to visit.
    if (!group || !group->Tweens()) {
        return;
    }
    for (const auto& tween : *group->Tweens()) {
        auto* scale = dynamic_cast<TweenScale*>(tween.Get());
        // Scale tweens in the same group that act on other rectangles are left alone.
        if (scale && scale->target.Get() == rect) {
            visit(*scale);
        }
    }
}

} // namespace

// Meant to run once per button, since the index is appended to the object's name: with index 2,
// "Tab" becomes "Tab2".
void GenericTabButtonScript::PopulateTabButton(const std::string& buttonName, bool selected, int index,
                                               int fontSize, int stackCount, const std::string& prepend,
                                               const std::string& append,
                                               std::shared_ptr<Engine::Sprite> iconSprite) {
    UpdateStackCount(stackCount, false);
    if (selected) {
        if (SelectTween) {
            SelectTween->Play();
        }
        if (particleMask) {
            particleMask->SetActive(true);
        }
    } else if (ResetTween) {
        // An unselected tab is reset and not deselected, as the deselect animation would start
        // from a fully lit highlight.
        ResetTween->Play();
    }
    tabIndex = index;
    gameObject()->name += std::to_string(index);
    // -1 keeps the template's largest font size.
    if (fontSize != -1 && Val_ButtonName) {
        Val_ButtonName->fontSizeMax = float(fontSize);
    }
    if (prepend != kKeepText) {
        prependText = prepend;
    }
    if (append != kKeepText) {
        appendText = append;
    }
    if (img_Icon && iconSprite) {
        img_Icon->SetSprite(std::move(iconSprite));
        // The icon image waits switched off until it has art to show.
        img_Icon->SetEnabled(true);
    }
    // Text set earlier through ChangeButtonText wins over the name passed in.
    WriteCaption(overriddenButtonString.empty() ? buttonName : overriddenButtonString);
}

void GenericTabButtonScript::ChangeButtonText(const std::string& newButtonText,
                                              const std::string& newPrependText,
                                              const std::string& newAppendText) {
    if (newPrependText != kKeepText) {
        prependText = newPrependText;
    }
    if (newAppendText != kKeepText) {
        appendText = newAppendText;
    }
    // Remembered so that a later populate keeps this text; an empty string gives the caption back
    // to the tab's own name from the next populate on.
    overriddenButtonString = newButtonText;
    WriteCaption(newButtonText);
}

void GenericTabButtonScript::WriteCaption(const std::string& name) {
    if (Val_ButtonName) {
        Val_ButtonName->SetText(prependText + name + appendText);
    }
}

void GenericTabButtonScript::UpdateStackCount(int newCount, bool showBang) {
    // The bang shows even with a count of 0, and takes the place of the number when both are
    // given.
    const bool shown = newCount > 0 || showBang;
    for (const auto& spacer : stackSpacers) {
        if (spacer) {
            spacer->SetActive(shown);
        }
    }
    // A player sees the badge come, change and go: one journey line each time it does.
    const std::string badge = !shown ? std::string() : showBang ? std::string("!") : std::to_string(newCount);
    // Comparing the visible text means that repeated updates with the same count, or a changing
    // count behind a bang, log nothing.
    if (badge != shownBadge_) {
        shownBadge_ = badge;
        const std::string caption = Val_ButtonName ? Val_ButtonName->text() : gameObject()->name;
        Engine::Journey::Log("tab badge \"" + caption + "\" " + (badge.empty() ? std::string("off") : badge));
    }
    if (!stackSpawner) {
        return;
    }
    if (!shown) {
        // Passing 0 clears the badge, whether it last showed a number or the bang.
        stackSpawner->SetCount(0, false);
    } else if (showBang) {
        stackSpawner->SetCountString("!", false);
    } else {
        stackSpawner->SetCount(newCount, false);
    }
}

void GenericTabButtonScript::UpdateStackPositionOffset(float offset_x, float offset_y) {
    // Only the first offset counts; later calls are ignored even with other values.
    if (isOffsetApplied) {
        return;
    }
    isOffsetApplied = true;
    // A bar hands out its offset as soon as it fills a new button, before the button has started:
    // the starting place must be known by then, or the badge would be placed from (0, 0).
    CaptureInitialStackPosition();
    if (stackSpawner) {
        Engine::Transform* badge = stackSpawner->transform();
        const float z = badge->localPosition().z;
        // Placed from the captured position, with the depth left as it was.
        badge->SetLocalPosition({initialStackPosition.x + offset_x, initialStackPosition.y + offset_y, z});
    }
}

void GenericTabButtonScript::SetDiv(bool setHigh, bool setLow) {
    if (highDiv) {
        highDiv->SetActive(setHigh);
        if (setHigh && buttonFlipEdgeDetail) {
            SetScaleY(buttonFlipEdgeDetail, -1);
        }
    }
    if (lowDiv) {
        lowDiv->SetActive(setLow);
        // With both dividers requested the low one decides the edge detail's direction, because it
        // is handled last; with neither, the detail keeps the direction it had.
        if (setLow && buttonFlipEdgeDetail) {
            SetScaleY(buttonFlipEdgeDetail, 1);
        }
    }
}

void GenericTabButtonScript::Colorize(Engine::Color bgColor, Engine::Color glowColor) {
    for (const auto& image : colorizeBGImages) {
        if (image) {
            // The mix starts from the image's present colour, so a second call works on the result
            // of the first.
            image->SetColor(HSVColorUtility::MixColorHueSat(image->color(), bgColor));
        }
    }
    for (const auto& image : colorizeGlowImages) {
        if (image) {
            image->SetColor(HSVColorUtility::MixColorHueSat(image->color(), glowColor));
        }
    }
}

void GenericTabButtonScript::AddClickListener(UITabManager* manager) {
    // Stored even when there is no button component, because the end cap choice needs the bar too.
    tabManager.Reset(manager);
    if (auto* button = GetComponent<Engine::Button>()) {
        button->onClick.AddListener(this, &GenericTabButtonScript::OnClickTabButton);
    }
}

void GenericTabButtonScript::OnClickTabButton() {
    if (!tabManager) {
        return;
    }
    tabManager->OnClickTab(tabIndex, false);
    UIAssets::Current().PlayOneShot(clickSound);
}

void GenericTabButtonScript::SetStrokeTweenScales() {
    // Stroke marks without a rectangle have no size to pad.
    auto* rect = strokeMarks ? dynamic_cast<Engine::RectTransform*>(strokeMarks->transform()) : nullptr;
    if (!rect) {
        return;
    }
    // The padded scale is where the marks rest while unselected in these animations: selecting
    // starts from it and deselecting returns to it. The tweens' other ends stay as they were.
    const Engine::Vector2 s = OrvCore::StrokeScale::StrokeScaleViaPadding(rect, strokeMarkScaledPadding);
    const Engine::Vector3 padded{s.x, s.y, 1};
    ForScaleTweensOn(SelectTween, rect, [&](TweenScale& tween) { tween.from = padded; });
    ForScaleTweensOn(DeselectTween, rect, [&](TweenScale& tween) { tween.to = padded; });
}

void GenericTabButtonScript::UpdateEndCap() {
    if (!tabManager) {
        return;
    }
    // The end cap art is mirrored by default, which suits the last tab; the first tab turns it
    // back below.
    SetScaleX(Background_EndCap, -1);
    SetScaleX(Highlight_EndCap, -1);
    const int count = tabManager->numTabs();
    const bool last = count == tabIndex + 1;
    // A lone tab counts as last and not first, so it keeps the mirrored cap. With three tabs,
    // index 0 gets the plain cap, 1 the middle shape and 2 the mirrored cap.
    const bool first = tabIndex == 0 && count > 1;
    const bool endCap = last || first;
    Show(Background_Default, !endCap);
    Show(Highlight_Default, !endCap);
    Show(Background_EndCap, endCap);
    Show(Highlight_EndCap, endCap);
    if (first) {
        SetScaleX(Background_EndCap, 1);
        SetScaleX(Highlight_EndCap, 1);
    }
    // The choice is made once, so a later change in the number of tabs shows only if this flag is
    // cleared.
    isEndCapUpdated = true;
}

void GenericTabButtonScript::CaptureInitialStackPosition() {
    // Without a spawner the flag stays unset, so a later call can still capture. Once set, it
    // keeps Start from taking an already offset position as the original.
    if (initialStackCaptured_ || !stackSpawner) {
        return;
    }
    initialStackCaptured_ = true;
    const Engine::Vector3 p = stackSpawner->transform()->localPosition();
    initialStackPosition = {p.x, p.y};
}

void GenericTabButtonScript::Start() {
    CaptureInitialStackPosition();
}

void GenericTabButtonScript::Update() {
    auto* strokeRect = strokeMarks && !isStrokeScaleApplied
                           ? dynamic_cast<Engine::RectTransform*>(strokeMarks->transform())
                           : nullptr;
    if (strokeRect) {
        const Engine::Rect r = strokeRect->rect();
        // The scale is computed from the rectangle's size, so this waits for a frame in which
        // layout has given it one.
        if (r.width > 0 && r.height > 0) {
            isStrokeScaleApplied = true;
            SetStrokeTweenScales();
        }
    }
    // UpdateEndCap returns without setting its flag while no bar is known, so this tries again
    // each frame until there is one.
    if (hasEndcaps && !isEndCapUpdated) {
        UpdateEndCap();
    }
}
