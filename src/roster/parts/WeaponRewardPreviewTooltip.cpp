/*
 * Fills and moves a two-page body. Populate takes the part row from the info, copies page 1 when
 * there is no page 2, and fills one page for level 1 and the other for the maximum level. While
 * isSnapping is clear, Update hands the content's x to CheckSnap, which colours the pips and
 * starts a glide when the content rests away from a page. Drags and glides both set isSnapping to
 * hold that check off. Entry 0 of pageXcoord and of the pips belongs to page 1, so the two lists
 * must keep the same order.
 */
#include "roster/parts/WeaponRewardPreviewTooltip.h"

#include <algorithm>
#include <cmath>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "ui/screens/ScreenLayout.h"

// ---- a page ------------------------------------------------------------------------------------

void WeaponRewardPreviewTooltipPage::Populate(const WeaponData& weaponData, bool showAtMax) {
    if (val_WeaponName) {
        val_WeaponName->SetText(weaponData.Name);
    }
    if (val_WeaponLevel) {
        // The base page's number is fixed text and has to agree with the level 1 given to the
        // preview part below.
        val_WeaponLevel->SetText(showAtMax ? OrvCore::OrvLocalization::Get("!!MAX_LV")
                                           : OrvCore::OrvLocalization::Get("!!LV") + "1");
        val_WeaponLevel->SetColor(showAtMax ? maxLevelColor : baseLevelColor);
    }
    if (val_EffectList) {
        // A part made for the preview only: not owned, no variant.
        const WeaponItem preview(weaponData.ID(), float(showAtMax ? weaponData.MaxLevel : 1), -1, false);
        val_EffectList->SetText(preview.GetAllEffectDescriptions());
    }
}

// ---- the body ----------------------------------------------------------------------------------

void WeaponRewardPreviewTooltip::Populate(UIScreen::InfoPtr info) {
    SetInertia(false);
    const WeaponData* row = nullptr;
    if (info) {
        // The row may have been stored under either pointer type, so both are tried before it
        // counts as missing.
        row = info->TryGet<WeaponData*>(kInfoWeaponData);
        if (!row) {
            row = info->TryGet<const WeaponData*>(kInfoWeaponData);
        }
    }
    // The copy is made once: a later call finds WeaponPage2 set and just refills it. Its parent is
    // the content, whose layout row places it beside page 1.
    if (!WeaponPage2 && WeaponPage1 && WeaponPagesContent) {
        Engine::GameObject* copy = Engine::Instantiate(WeaponPage1->gameObject(), WeaponPagesContent.Get());
        WeaponPage2.Reset(copy ? copy->GetComponent<WeaponRewardPreviewTooltipPage>() : nullptr);
    }
    // Without a row the pages keep the text they had, but the content still returns to the first
    // page below.
    if (!row) {
        Engine::Debug::LogWarning("part reward preview without a part row");
    } else {
        if (WeaponPage1) {
            WeaponPage1->Populate(*row, false);
        }
        if (WeaponPage2) {
            WeaponPage2->Populate(*row, true);
        }
    }
    if (!pageXcoord.empty()) {
        SetContentX(pageXcoord[0]);
    }
}

// With pages at 300 and -300, x = -100 is 400 from the first and 200 from the second, so the
// result is 1. At x = 0 both are 300 away, and the strict comparison keeps 0.
int WeaponRewardPreviewTooltip::NearestPage(float currXpos) const {
    int nearest = -1;
    float best = kFarthest;
    for (size_t i = 0; i < pageXcoord.size(); ++i) {
        const float distance = std::fabs(currXpos - pageXcoord[i]);
        if (distance < best) {
            best = distance;
            nearest = int(i);
        }
    }
    return nearest;
}

// With a page at 300 and a threshold of 50, x = 260 rests at the page, while x = 250 does not.
bool WeaponRewardPreviewTooltip::RestsAtPage(float currXpos) const {
    return std::any_of(pageXcoord.begin(), pageXcoord.end(), [&](float page) {
        return currXpos > page - threshold && currXpos < page + threshold;
    });
}

void WeaponRewardPreviewTooltip::CheckSnap(float currXpos) {
    const int nearest = NearestPage(currXpos);
    if (nearest < 0) {
        return;
    }
    // Content inside a window is left where it is, so 280 stays 20 short of 300. From 100 the
    // nearest page is the one at 300, and a glide starts.
    if (!RestsAtPage(currXpos)) {
        StartSnap(currXpos, pageXcoord[size_t(nearest)]);
    }
    for (size_t i = 0; i < img_pagePips.size(); ++i) {
        if (img_pagePips[i]) {
            img_pagePips[i]->SetColor(int(i) == nearest ? onColor : offColor);
        }
    }
}

void WeaponRewardPreviewTooltip::StartSnap(float startingXpos, float endingXpos) {
    // Two glides at once would both write the content's x, so the running one is stopped first.
    if (snapCo.IsRunning()) {
        StopRoutine(snapCo);
    }
    snapCo = StartRoutine(SnapSequence(startingXpos, endingXpos));
}

Engine::Routine WeaponRewardPreviewTooltip::SnapSequence(float startingXpos, float endingXpos) {
    // Inertia stays off for the length of the glide, so the scroll view's own momentum does not
    // work against the positions set here.
    SetInertia(false);
    isSnapping = true;
    float elapsed = 0;
    float fraction = 0;
    while (fraction < 1) {
        elapsed += Engine::Time::deltaTime();
        // The clamp makes the last step land on the page even when a long frame overshoots.
        // Gliding from 100 to 300, 0.05 s of the 0.2 s gives a fraction of 0.25 and x = 150.
        fraction = std::clamp(elapsed / kSnapSeconds, 0.0f, 1.0f);
        SetContentX(startingXpos + (endingXpos - startingXpos) * fraction);
        co_await Engine::NextFrame{};
    }
    SetInertia(true);
    isSnapping = false;
}

void WeaponRewardPreviewDragRelay::OnBeginDrag(Engine::PointerEventData&) {
    if (body) {
        body->OnBeginDrag();
    }
}

void WeaponRewardPreviewDragRelay::OnEndDrag(Engine::PointerEventData&) {
    if (body) {
        body->OnEndDrag();
    }
}

void WeaponRewardPreviewTooltip::OnBeginDrag() {
    // During a glide inertia is left off; SnapSequence turns it on again when it ends.
    if (!snapCo.IsRunning()) {
        SetInertia(true);
    }
    isSnapping = true;
    Engine::Debug::Log("BEGIN DRAG");
}

// Clearing the flag lets the next Update judge where the content was let go and start a glide if
// needed.
void WeaponRewardPreviewTooltip::OnEndDrag() {
    isSnapping = false;
    Engine::Debug::Log("END DRAG");
}

void WeaponRewardPreviewTooltip::Update() {
    if (!isSnapping && WeaponPagesContent) {
        CheckSnap(ContentX());
    }
}

float WeaponRewardPreviewTooltip::ContentX() const {
    return WeaponPagesContent ? WeaponPagesContent->localPosition().x : 0.0f;
}

void WeaponRewardPreviewTooltip::SetContentX(float x) {
    if (WeaponPagesContent) {
        // Only x changes; y and z are read back and kept.
        Engine::Vector3 position = WeaponPagesContent->localPosition();
        position.x = x;
        WeaponPagesContent->SetLocalPosition(position);
    }
}

void WeaponRewardPreviewTooltip::SetInertia(bool on) {
    if (scroller) {
        scroller->inertia = on;
    }
}

// ---- the template ------------------------------------------------------------------------------

namespace {

using namespace ScreenLayout;

WeaponRewardPreviewTooltipPage* BuildPage(Engine::Transform* parent) {
    Engine::GameObject* page = Box("WeaponPage", parent, {0, 0}, {600, 540});
    auto* script = page->AddComponent<WeaponRewardPreviewTooltipPage>();
    // Measured from the page's middle, the name spans 190 to 250, the level 135 to 185 and the
    // effect list -250 to 130, so the three do not overlap within the page's 270 either way.
    script->val_WeaponName.Reset(Label(Box("WeaponName", page->transform(), {0, 220}, {540, 60}), "", 32));
    script->val_WeaponLevel.Reset(Label(Box("WeaponLevel", page->transform(), {0, 160}, {540, 50}), "", 26));
    script->val_EffectList.Reset(Label(Box("EffectList", page->transform(), {0, -60}, {540, 380}), "", 24));
    return script;
}

// Two 600-wide pages side by side in a 600-wide view: the content sits 300 right of the view's
// middle to show page 1 and 300 left of it to show page 2, its edges at the view's edges.
Engine::GameObject* BuildTooltip() {
    Engine::GameObject* root = Box("WeaponRewardPreviewTooltip", nullptr, {0, 0}, {600, 620});
    auto* body = root->AddComponent<WeaponRewardPreviewTooltip>();
    // The view spans -240 to 300 of the root's height, which leaves the strip below it for the
    // pips at -290.
    Engine::GameObject* view = Box("Pages", root->transform(), {0, 30}, {600, 540});
    // Clear paint, so a drag anywhere in the view reaches the scroll view.
    Paint(view, Engine::Color(0, 0, 0, 0));
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    view->AddComponent<WeaponRewardPreviewDragRelay>()->body.Reset(body);
    scroll->horizontal = true;
    scroll->vertical = false;
    Engine::GameObject* content = Box("PagesContent", view->transform(), {300, 0}, {1200, 540});
    auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    scroll->SetContent(content->GetComponent<Engine::RectTransform>());
    body->scroller.Reset(scroll);
    body->WeaponPagesRoot.Reset(view);
    body->WeaponPagesContent.Reset(content->transform());
    body->WeaponPage1.Reset(BuildPage(content->transform()));
    // These match the content's starting x of 300 and the page width of 600; changing a page's
    // width means changing them too.
    body->pageXcoord = {300, -300};
    for (float x : {-20.0f, 20.0f}) {
        body->img_pagePips.emplace_back(
            Paint(Box("PagePip", root->transform(), {x, -290}, {24, 24}), Engine::Color::white()));
    }
    return root;
}

} // namespace

// The check lets this be called again without registering the template twice.
void WeaponRewardPreviewTooltip::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildTooltip);
    }
}
