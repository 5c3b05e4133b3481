// The tool-tip body that previews a part given as a reward: two pages side by side, the part at
// level 1 and at its maximum level, each with its name, level line and effect lines. The player
// drags the pages sideways; content left resting between pages glides to the nearest one, and
// the pips show which page is in view.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Math.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class GameObject;
class Image;
class ScrollRect;
class TextLabel;
class Transform;
} // namespace Engine
class WeaponData;

class WeaponRewardPreviewTooltipPage : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_WeaponName;
    Engine::Ref<Engine::TextLabel> val_WeaponLevel;
    Engine::Color baseLevelColor = Engine::Color::white();
    Engine::Color maxLevelColor = Engine::Color(1, 0.8f, 0.2f);
    Engine::Ref<Engine::TextLabel> val_EffectList;
    // Per-effect lines of older page layouts; the effect list replaced them and nothing reads them.
    std::vector<Engine::Ref<Engine::TextLabel>> weaponDescs;
    std::vector<Engine::Ref<Engine::GameObject>> weaponDesc_Roots;

    void Populate(const WeaponData& weaponData, bool showAtMax);
};

// The event system hands a drag's start and end only to the nearest object with a drag handler,
// the scroll view; this sits beside the scroll view and passes both on to the body.
class WeaponRewardPreviewDragRelay : public Engine::Behaviour,
                                     public Engine::IBeginDragHandler,
                                     public Engine::IEndDragHandler {
public:
    Engine::Ref<class WeaponRewardPreviewTooltip> body;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
};

class WeaponRewardPreviewTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* kInfoWeaponData = "WeaponData";
    static constexpr const char* kTemplatePath = "UI/Tooltips/WeaponRewardPreviewTooltip";
    static constexpr float kSnapSeconds = 0.2f;
    // A page farther than this is never the nearest.
    static constexpr float kFarthest = 9999;

    Engine::Ref<Engine::ScrollRect> scroller;
    // The scroll view's object; kept for the template, nothing reads it.
    Engine::Ref<Engine::GameObject> WeaponPagesRoot;
    Engine::Ref<Engine::Transform> WeaponPagesContent;
    Engine::Ref<WeaponRewardPreviewTooltipPage> WeaponPage1;
    // Made from page 1 the first time the body is filled, when the template has none.
    Engine::Ref<WeaponRewardPreviewTooltipPage> WeaponPage2;
    std::vector<Engine::Ref<Engine::Image>> img_pagePips;
    Engine::Color onColor = Engine::Color::white();
    Engine::Color offColor = Engine::Color(1, 1, 1, 0.3f);
    // The content's local x that shows each page, page 1 first.
    std::vector<float> pageXcoord;
    float threshold = 50;
    bool isSnapping = false;
    Engine::RoutineHandle snapCo;

    // "WeaponData": the part row (a WeaponData pointer).
    void Populate(UIScreen::InfoPtr info) override;
    // The nearest page to x (the earlier on a tie); -1 without pages.
    int NearestPage(float currXpos) const;
    // Whether x rests strictly inside some page's window.
    bool RestsAtPage(float currXpos) const;
    void CheckSnap(float currXpos);
    void StartSnap(float startingXpos, float endingXpos);
    // The scroll view's drag start and end, through its relay.
    void OnBeginDrag();
    void OnEndDrag();

    void Update() override;

    // The body's template, for the tool-tip controller to show.
    static void RegisterTemplate();

private:
    Engine::Routine SnapSequence(float startingXpos, float endingXpos);
    float ContentX() const;
    void SetContentX(float x);
    void SetInertia(bool on);
};
