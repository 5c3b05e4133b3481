/*
 * Fills a carousel tile with an event's name, description and countdown, and runs the description
 * through a window as a chain of routines. Populate stores the event, finds the labels and
 * measures the text before the first copy starts. Each run of DescriptionScroll takes the next
 * description root in turn, moves it left step by step and starts its successor part of the way.
 * Update refreshes the countdown, a tap hands over to the event's jump, and Spawn builds the same
 * layout in code.
 */
#include "events/calendar/GachaEventAdvertisementTileScript.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// Makes the click method known by name before any tile exists; Spawn's persistent listener refers
// to it by the same string, so the two must match.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<GachaEventAdvertisementTileScript>("OnClickAdButton",
                                                                 &GachaEventAdvertisementTileScript::OnClickAdButton);
    return true;
}();

// Description roots are hidden while they wait their turn, so the search has to take in inactive
// objects.
Engine::TextLabel* LabelOf(const Engine::Ref<Engine::GameObject>& root) {
    return root ? root->GetComponentInChildren<Engine::TextLabel>(true) : nullptr;
}

Engine::TextLabel* ChildLabel(Engine::Transform* parent, const char* name) {
    Engine::Transform* child = parent->Find(name);
    return child ? child->gameObject()->GetComponent<Engine::TextLabel>() : nullptr;
}

// The name the journey gives the entry: the loot event's id, else the entry's own name.
std::string EntryName(LimitedTimeEventItem& item) {
    return item.Gacha && item.Gacha->Event ? item.Gacha->Event->ID() : item.LogName();
}

} // namespace

void GachaEventAdvertisementTileScript::Populate(std::shared_ptr<LimitedTimeEventItem> event) {
    mEvent = std::move(event);
    if (!mEvent) {
        return;
    }
    Engine::Transform* t = transform();
    // Each label is looked up once and kept for later calls. Without a description label of its
    // own, the tile uses the one in the first root as the source of the text.
    if (!mTextName) {
        mTextName.Reset(ChildLabel(t, "Val_EventName"));
    }
    if (!mTextDesc && !mDescriptionRoots.empty()) {
        mTextDesc.Reset(LabelOf(mDescriptionRoots.front()));
    }
    if (!mTextTimer) {
        mTextTimer.Reset(ChildLabel(t, "Val_ActiveTimer"));
    }
    if (mTextName) {
        mTextName->SetText(mEvent->GetName());
    }
    if (mTextDesc) {
        mTextDesc->SetText(mEvent->GetDescription());
        // The label's rectangle is fitted to its text, as the scroll measures it.
        Engine::RectTransform* rect = mTextDesc->rectTransform();
        // Measured after the new text is set. TravelWidth and HandOverWidth work from this value,
        // so it must be current before a scroll starts.
        mPrefferedWidth = mTextDesc->preferredWidth();
        if (rect) {
            rect->SetSizeDelta({mPrefferedWidth, rect->sizeDelta().y});
        }
    }
    if (mTextTimer) {
        mTextTimer->SetText(mEvent->GetCountDownTime());
    }
    for (const auto& root : mDescriptionRoots) {
        if (root) {
            root->SetActive(false);
        }
    }
    // A tile filled while hidden starts no routine here; OnEnable starts it once the tile is
    // shown.
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(DescriptionScroll(0), "DescriptionScroll");
    }
    // Set last, so that an OnEnable before the first Populate does not scroll a tile that has no
    // text yet.
    mInitialized = true;
    Engine::Journey::Log("carousel tile gacha " + EntryName(*mEvent));
}

void GachaEventAdvertisementTileScript::OnClickAdButton() {
    if (!mEvent) {
        return;
    }
    Engine::Journey::Log("carousel tap gacha " + EntryName(*mEvent));
    mEvent->JumpToEvent();
}

void GachaEventAdvertisementTileScript::Update() {
    if (mEvent && mTextTimer) {
        mTextTimer->SetText(mEvent->GetCountDownTime());
    }
}

void GachaEventAdvertisementTileScript::OnEnable() {
    if (mInitialized) {
        SetScrollAnimation();
    }
}

// The running copy and the successor it started share one routine name, and the stop goes by that
// name. All roots are hidden because a stopped routine no longer hides its own. mCurrentTextIndex
// keeps its value, so the new run begins with the next root in turn.
void GachaEventAdvertisementTileScript::SetScrollAnimation() {
    StopRoutine("DescriptionScroll");
    for (const auto& root : mDescriptionRoots) {
        if (root) {
            root->SetActive(false);
        }
    }
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(DescriptionScroll(0), "DescriptionScroll");
    }
}

float GachaEventAdvertisementTileScript::TextWidth() const { return mPrefferedWidth; }

// Long text travels its own width plus the window's, shorter text twice the window's. With a
// window of 560, a text of 800 travels 1360 and one of 300 travels 1120. In both cases this is
// exactly one window width more than HandOverWidth.
float GachaEventAdvertisementTileScript::TravelWidth() const {
    return TextWidth() > DescriptionWindowWidth ? mPrefferedWidth + DescriptionWindowWidth : 2 * DescriptionWindowWidth;
}

float GachaEventAdvertisementTileScript::HandOverWidth() const {
    return std::max(TextWidth(), DescriptionWindowWidth);
}

std::string GachaEventAdvertisementTileScript::DescriptionText() const {
    return mTextDesc ? mTextDesc->text() : std::string();
}

// Moves one copy across the window, then hides it. The text and distances are read before the
// first wait, so a copy on its way is not affected by later changes. An empty root list, a missing
// root or one without a RectTransform ends the chain, since the successor is started only from the
// moving loop.
Engine::Routine GachaEventAdvertisementTileScript::DescriptionScroll(float startDelay) {
    if (mDescriptionRoots.empty()) {
        co_return;
    }
    const std::string text = DescriptionText();
    const float travel = TravelWidth();
    const float handOver = HandOverWidth();
    if (mCurrentTextIndex < 0 || mCurrentTextIndex >= int(mDescriptionRoots.size())) {
        mCurrentTextIndex = 0;
    }
    const Engine::Ref<Engine::GameObject> root = mDescriptionRoots[std::size_t(mCurrentTextIndex)];
    // Advanced at once, so the successor, started while this copy is still moving, takes another
    // root. With two roots the order is 0, 1, 0, 1.
    mCurrentTextIndex = (mCurrentTextIndex + 1) % int(mDescriptionRoots.size());
    if (!root) {
        co_return;
    }
    if (Engine::TextLabel* label = LabelOf(root)) {
        label->SetText(text);
    }
    // Even a delay of 0 waits a moment before the copy shows. The root can be destroyed during any
    // wait, so it is tested again after each.
    co_await Engine::WaitForSeconds{startDelay + 0.01f};
    if (!root) {
        co_return;
    }
    root->SetActive(true);
    auto* rect = dynamic_cast<Engine::RectTransform*>(root->transform());
    if (!rect) {
        co_return;
    }
    // The copy is placed by its left-top corner, at the height that corner has now.
    const float top =
        rect->localPosition().y + (1 - rect->pivot().y) * RectTransformExtensions::GetHeight(rect);
    RectTransformExtensions::SetLeftTopPosition(rect, {DescriptionStartPosX, top});
    float moved = 0;
    bool handedOver = false;
    // The speed must be above 0, or the loop never ends. At speed 3, with a window of 560 and a
    // text of 300, the copy takes 374 steps of 0.02 seconds and starts its successor at step 187,
    // when it has moved 561.
    while (moved < travel) {
        ScenicExtensions::AddLocalPositionX(rect, -DescriptionMoveSpeed);
        moved += DescriptionMoveSpeed;
        // The flag keeps this to one successor per copy. Travel exceeds the hand-over distance by
        // the window's width, so the moment always falls inside the loop while that width is
        // positive.
        if (!handedOver && moved > handOver) {
            handedOver = true;
            StartRoutine(DescriptionScroll(kHandOverDelay), "DescriptionScroll");
        }
        co_await Engine::WaitForSeconds{kStepSeconds};
        if (!root) {
            co_return;
        }
    }
    root->SetActive(false);
}

GachaEventAdvertisementTileScript* GachaEventAdvertisementTileScript::Spawn(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::Button* button = MakeButton(kTemplateName, parent, {0, 0}, {600, 240}, "");
    Engine::Transform* t = button->transform();
    auto* tile = button->gameObject()->AddComponent<GachaEventAdvertisementTileScript>();
    button->onClick.AddPersistentListener(tile, "OnClickAdButton");
    BlankText("Val_EventName", t, {0, 80}, {560, 60}, 42);
    BlankText("Val_ActiveTimer", t, {0, -95}, {300, 44}, 28);
    // The description runs across a masked window; its copies hang from the window's left-top.
    constexpr float kWindow = 560;
    Engine::GameObject* window = Box("DescriptionWindow", t, {0, 10}, {kWindow, 48});
    window->AddComponent<Engine::RectMask2D>();
    // The copies run along a strip the window scrolls sideways, so what has run past the
    // window's edges is scrolled out of view; the strip starts at the window's left-top and is
    // long enough for a copy entering at the right. No drag reaches it: taps on the tile meet the
    // tile's own picture, which the window is not over.
    Engine::GameObject* strip = Box("DescriptionStrip", window->transform(), {0, 0}, {kWindow * 3, 48});
    auto* stripRect = dynamic_cast<Engine::RectTransform*>(strip->transform());
    stripRect->SetAnchorMin({0, 1});
    stripRect->SetAnchorMax({0, 1});
    stripRect->SetPivot({0, 1});
    stripRect->SetAnchoredPosition({0, 0});
    auto* run = window->AddComponent<Engine::ScrollRect>();
    run->SetViewport(dynamic_cast<Engine::RectTransform*>(window->transform()));
    run->SetContent(stripRect);
    run->vertical = false;
    run->inertia = false;
    // The strip is longer than the window and must not be pulled back or held at its edges.
    run->movementType = Engine::ScrollRect::MovementType::Unrestricted;
    // Two copies are enough: after the hand-over a copy has one window width left to go, and its
    // successor must cover at least that much before it needs a root again.
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* root = Box("Description" + std::to_string(i), strip->transform(), {0, 0}, {kWindow, 48});
        auto* rect = dynamic_cast<Engine::RectTransform*>(root->transform());
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({0, 0});
        Engine::TextLabel* label = BlankText("Val_Description", root->transform(), {0, 0}, {kWindow, 48}, 30);
        if (auto* labelRect = label->rectTransform()) {
            // The label grows rightwards from the copy's left edge.
            labelRect->SetAnchorMin({0, 0.5f});
            labelRect->SetAnchorMax({0, 0.5f});
            labelRect->SetPivot({0, 0.5f});
            labelRect->SetAnchoredPosition({0, 0});
        }
        // The text must not catch the taps meant for the tile's button.
        label->raycastTarget = false;
        root->SetActive(false);
        tile->mDescriptionRoots.emplace_back(root);
    }
    // Replaces the defaults of 700 and 550 with this layout's window of 560 and a start at 448,
    // inside the window's right part.
    tile->DescriptionWindowWidth = kWindow;
    tile->DescriptionStartPosX = kWindow * 0.8f;
    return tile;
}
