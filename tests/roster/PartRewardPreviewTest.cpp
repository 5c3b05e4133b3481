// The part reward preview: its two pages (level 1 and the maximum level), the second page made once
// from the first, the glide to the nearest page when the content rests between pages, the pips,
// and the drag that pauses the glide.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "roster/PartsFixture.h"
#include "roster/parts/WeaponRewardPreviewTooltip.h"
#include "ui/screens/UIScreen.h"

namespace RosterTest {
namespace {

using Preview = WeaponRewardPreviewTooltip;

// A body laid out by hand with pages at x = 0 and x = -600 and the default threshold of 50.
class PartRewardPreview : public PartsFixture {
protected:
    // Wires by hand the references the body needs, without a template or canvas. The content hangs
    // beside the scroll view, not inside it, and the tests place it directly.
    void SetUp() override {
        PartsFixture::SetUp();
        Engine::GameObject* root = Engine::GameObject::Create("Preview");
        Engine::GameObject* view = Engine::GameObject::Create("View", root->transform());
        scroller = view->AddComponent<Engine::ScrollRect>();
        Engine::GameObject* content = Engine::GameObject::Create("Content", root->transform());
        Engine::GameObject* pageObject = Engine::GameObject::Create("Page1", content->transform());
        auto* page = pageObject->AddComponent<WeaponRewardPreviewTooltipPage>();
        page->val_WeaponName.Reset(Engine::GameObject::Create("Name", pageObject->transform())
                                       ->AddComponent<Engine::Text>());
        page->val_WeaponLevel.Reset(Engine::GameObject::Create("Level", pageObject->transform())
                                        ->AddComponent<Engine::Text>());
        page->val_EffectList.Reset(Engine::GameObject::Create("Effects", pageObject->transform())
                                       ->AddComponent<Engine::Text>());
        // The two colours differ so that a test can tell the level 1 styling from the maximum
        // level styling.
        page->baseLevelColor = Engine::Color::white();
        page->maxLevelColor = Engine::Color::green();
        body = root->AddComponent<Preview>();
        body->scroller.Reset(scroller);
        body->WeaponPagesContent.Reset(content->transform());
        // Page 2 is left unset on purpose, since the first Populate has to make it from this page.
        body->WeaponPage1.Reset(page);
        body->pageXcoord = {0, -600};
        // Pips are added in page order, so a pip's index matches its page's index in pageXcoord.
        for (const char* name : {"Pip1", "Pip2"}) {
            body->img_pagePips.emplace_back(Engine::GameObject::Create(name, root->transform())
                                                ->AddComponent<Engine::Image>());
        }
    }
    // Hands the part's data row to the body through the screen info. Populate also brings the
    // content back to page 1, so a test places the content after this call, not before it.
    void Fill(const char* rowId) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Preview::kInfoWeaponData, WeaponDataManager::Instance().GetData(rowId, true));
        body->Populate(info);
    }
    float X() const { return body->WeaponPagesContent->localPosition().x; }
    // Changes x and keeps the other coordinates. Any glide this calls for starts when the world is
    // next stepped.
    void Rest(float x) {
        Engine::Vector3 at = body->WeaponPagesContent->localPosition();
        at.x = x;
        body->WeaponPagesContent->SetLocalPosition(at);
    }

    Engine::ScrollRect* scroller = nullptr;
    Preview* body = nullptr;
};

TEST_F(PartRewardPreview, ThePagesShowThePartAtLevelOneAndAtItsMaximum) {
    Fill("X1");
    ASSERT_TRUE(body->WeaponPage2);
    // Were both references the same page, the maximum level text would overwrite the level 1 text.
    EXPECT_NE(body->WeaponPage2.Get(), body->WeaponPage1.Get());
    const WeaponData* row = WeaponDataManager::Instance().GetData("X1", true);
    EXPECT_EQ(body->WeaponPage1->val_WeaponName->text(), row->Name);
    EXPECT_EQ(body->WeaponPage2->val_WeaponName->text(), row->Name);
    EXPECT_EQ(body->WeaponPage1->val_WeaponLevel->text(), OrvCore::OrvLocalization::Get("!!LV") + "1");
    EXPECT_EQ(body->WeaponPage1->val_WeaponLevel->color(), Engine::Color::white());
    EXPECT_EQ(body->WeaponPage2->val_WeaponLevel->text(), OrvCore::OrvLocalization::Get("!!MAX_LV"));
    EXPECT_EQ(body->WeaponPage2->val_WeaponLevel->color(), Engine::Color::green());
    // Populate leaves inertia off; the other tests see it come on with a drag or a finished glide.
    EXPECT_FALSE(scroller->inertia);
    EXPECT_EQ(X(), 0.0f);

    // Another part reuses the second page made the first time.
    Engine::Transform* content = body->WeaponPagesContent.Get();
    const auto* second = body->WeaponPage2.Get();
    // Leaves page 2 in view, so the x of 0 checked after the refill can't simply be left over.
    Rest(-600);
    Fill("X2");
    EXPECT_EQ(body->WeaponPage2.Get(), second);
    EXPECT_EQ(content->childCount(), 2);
    EXPECT_EQ(X(), 0.0f) << "page 1 in view again";
}

TEST_F(PartRewardPreview, ContentRestingOutsideEveryPageGlidesToTheNearest) {
    Fill("X1");
    // A page's window reaches less than 50 to either side: -49 stays but -50 glides. Past that the
    // nearer page wins: -301 is 299 from page 2 and 301 from page 1, so it goes to -600. At -300
    // both are equally far and page 1 wins. Content beyond the last page, as at -700, is pulled
    // back, while 40 is still within page 1's window.
    const struct {
        float from, to;
    } cases[] = {{-49, -49}, {-50, 0}, {-301, -600}, {-300, 0}, {-551, -551}, {-700, -600}, {40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Rest(c.from);
        world.Step(30);
        EXPECT_FLOAT_EQ(X(), c.to);
        EXPECT_FALSE(body->isSnapping);
        // Where nothing glides, the inertia may be left over from an earlier case, so it is
        // checked after real glides alone.
        if (c.to != c.from) {
            EXPECT_TRUE(scroller->inertia) << "a finished glide gives the inertia back";
        }
    }
}

TEST_F(PartRewardPreview, TheGlideTakesAFifthOfASecond) {
    Fill("X1");
    // At -200 page 1 is 200 away and page 2 is 400 away, so the glide runs towards 0.
    Rest(-200);
    world.Step(1);
    ASSERT_TRUE(body->isSnapping);
    EXPECT_FALSE(scroller->inertia) << "no inertia while gliding";
    // About halfway through the glide the content must lie strictly between its ends; the exact
    // position is left open, so the easing curve isn't tied down.
    world.StepSeconds(0.1f);
    EXPECT_GT(X(), -200.0f);
    EXPECT_LT(X(), 0.0f);
    // Together with the 0.1 above this makes 0.25 seconds, past the 0.2 the glide takes.
    world.StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(body->isSnapping);
}

TEST_F(PartRewardPreview, ThePipsFollowTheNearestPageEvenAtRest) {
    Fill("X1");
    // Every x is 20 or less from a page, so the content stays put, and the lit page alternates so
    // that each later case has to switch both pips.
    const struct {
        float x;
        int lit;
    } cases[] = {{0, 0}, {-580, 1}, {-20, 0}, {-620, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Rest(c.x);
        world.Step(2);
        EXPECT_FLOAT_EQ(X(), c.x) << "inside a page's window nothing glides";
        EXPECT_EQ(body->img_pagePips[size_t(c.lit)]->color(), body->onColor);
        // With two pips, 1 minus the lit index is the other one.
        EXPECT_EQ(body->img_pagePips[size_t(1 - c.lit)]->color(), body->offColor);
    }
}

TEST_F(PartRewardPreview, ADragPausesTheGlideUntilItEnds) {
    Fill("X1");
    body->OnBeginDrag();
    EXPECT_TRUE(scroller->inertia);
    // This is the midpoint, outside both windows, where the content would glide to 0 if no drag
    // were on.
    Rest(-300);
    world.Step(30);
    EXPECT_FLOAT_EQ(X(), -300.0f);
    body->OnEndDrag();
    world.Step(30);
    EXPECT_FLOAT_EQ(X(), 0.0f);

    // A drag begun while gliding leaves the glide running and the inertia off.
    Rest(-350);
    world.Step(1);
    ASSERT_TRUE(body->isSnapping);
    body->OnBeginDrag();
    EXPECT_FALSE(scroller->inertia);
    // No end of drag is sent here, yet the glide arrives and gives the inertia back, so the late
    // drag did not hold it.
    world.Step(30);
    EXPECT_FLOAT_EQ(X(), -600.0f);
    EXPECT_TRUE(scroller->inertia);
}

// The shown tool tip on a screen, dragged by a finger through the event system: the drag's start
// and end reach the body from the scroll view, so the content follows the finger instead of
// gliding back to the page under it.
class PartRewardPreviewOnScreen : public PartsFixture {
protected:
    // A real finger drag needs a canvas with a raycaster and an event system, so these are made
    // before the tool tip is instantiated under the canvas.
    void SetUp() override {
        PartsFixture::SetUp();
        Engine::Screen::SetResolution(1000, 2000);
        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        Engine::Testing::EnsureEventSystem();
        Preview::RegisterTemplate();
        Engine::GameObject* shown =
            Engine::Instantiate(Engine::Resources::Load(Preview::kTemplatePath), canvasObject->transform());
        body = shown->GetComponent<Preview>();
        ASSERT_NE(body, nullptr);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Preview::kInfoWeaponData, WeaponDataManager::Instance().GetData("X1", true));
        body->Populate(info);
        world.Step(1);
    }
    // Touches and resolution are global and would carry over into later tests. The touch is ended
    // here as well because a failed assertion can leave the test with the finger still down.
    void TearDown() override {
        Engine::Input::EndTouch(0);
        Engine::Screen::Reset();
        PartsFixture::TearDown();
    }
    float X() const { return body->WeaponPagesContent->localPosition().x; }

    Preview* body = nullptr;
};

TEST_F(PartRewardPreviewOnScreen, AFingerDragMovesThePagesAndTheGlideWaitsForTheRelease) {
    // This fixture sets no page positions of its own, so the expected values are read from the
    // body.
    ASSERT_FLOAT_EQ(X(), body->pageXcoord[0]);
    const auto start = Engine::Testing::ScreenPointOf(body->scroller->gameObject());
    ASSERT_TRUE(start.has_value());
    Engine::Input::BeginTouch(0, *start);
    world.Step(1);
    // Ten frames take the finger 250 to the left in all. Each target is measured from the start
    // point, so steps don't add up: the fourth is at -100.
    for (int i = 1; i <= 10; ++i) {
        Engine::Input::MoveTouch(0, *start + Engine::Vector2(-25.0f * float(i), 0));
        world.Step(1);
    }
    // The flag is set during a drag as well as during a glide, so here it doesn't mean that the
    // content is gliding.
    EXPECT_TRUE(body->isSnapping) << "the drag pauses the snap check";
    // Twice the threshold is well outside page 1's window, where content at rest would be pulled
    // to a page.
    EXPECT_LT(X(), body->pageXcoord[0] - 2 * body->threshold) << "the content stays with the finger";
    const float held = X();
    world.Step(10); // the finger rests, still down
    EXPECT_FLOAT_EQ(X(), held);

    Engine::Input::EndTouch(0);
    world.Step(60);
    EXPECT_FALSE(body->isSnapping);
    const float rest = X();
    // Either page will do, as the one nearest at release depends on how far the content followed.
    // The exact comparison requires the glide to finish on the page's own coordinate.
    EXPECT_TRUE(rest == body->pageXcoord[0] || rest == body->pageXcoord[1]) << rest;
}

} // namespace
} // namespace RosterTest
