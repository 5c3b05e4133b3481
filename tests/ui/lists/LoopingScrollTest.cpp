/*
 * Checks two scrolling widgets by where things stand after frames have run: a looping list of
 * banners and a line of moving text. The carousel tests set the content's x by hand, let the
 * controller handle a frame and compare the chosen index and the banners' positions. The marquee
 * tests set a text, then time whole passes and compare start points computed from the text's
 * width.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/Time.h"
#include "engine/ui/UiFixture.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/lists/ScrollLoopController.h"
#include "ui/text/ScrollTextObject.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Five banners 280 wide with 20 between them (pitch 300), at x = 0, 300 ... 1200, in a
// horizontal scroll view.
class Carousel : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* view = MakeBox("view", root(), {0, 0}, {300, 200});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->vertical = false;
        // Tests push the content past both ends, to 400 and to -3200, which a clamped view would
        // pull back.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        content = RT(MakeRect("content", view->transform(), {0, 0}, {0, 0}, {0, 0}, {1500, 200}, {0, 0}));
        scroll->SetContent(content);
        loop = view->AddComponent<ScrollLoopController>();
        loop->_mScrollRect.Reset(scroll);
        loop->_mContent.Reset(content);
        loop->CellSize = {280, 200};
        loop->Spacing = {20, 0};
        for (int i = 0; i < 5; ++i) {
            auto* item = MakeRect("item" + std::to_string(i), content, {0, 0}, {0, 0}, {300.0f * float(i), 0},
                                  {280, 200}, {0, 0});
            loop->Objs.emplace_back(item);
        }
        // Init comes after the items are in Objs, as a controller initialised with none stays
        // inactive.
        loop->Init();
    }
    float ItemX(int i) const { return loop->Objs[std::size_t(i)]->transform()->localPosition().x; }
    void SetContentX(float x) { content->SetLocalPosition({x, 0, 0}); }

    RectTransform* content = nullptr;
    ScrollLoopController* loop = nullptr;
};

} // namespace

TEST_F(Carousel, NearestItemIsCurrentAndItsNeighboursMoveBesideIt) {
    struct Case {
        float contentX;
        // rawIndex may run past either end of the list; current is the same item brought into 0 to
        // 4.
        int rawIndex, current, before, beforeX, after, afterX;
    };
    // The index is the distance scrolled plus half a pitch, divided by the pitch: 900 gives 1050 /
    // 300 = 3.5, hence 3.
    const Case cases[] = {
        {-900, 3, 3, 2, 600, 4, 1200},
        {-1400, 5, 0, 4, -300, 1, 300}, // d = 1400 -> 1550 / 300 -> 5, wrapped to 0
        {-140, 0, 0, 4, -300, 1, 300},  // |d| < 150
        {160, -1, 4, 3, 900, 0, 1500},  // dragged past the start: the last item comes round
    };
    for (const auto& c : cases) {
        // Undoes the moves of the case before, so that every banner starts from its own place.
        loop->ResetPosition();
        SetContentX(c.contentX);
        EXPECT_EQ(loop->GetCurrentIndex(), c.rawIndex) << "content " << c.contentX;
        Frame();
        EXPECT_EQ(loop->CurrentIndex(), c.current) << "content " << c.contentX;
        EXPECT_FLOAT_EQ(ItemX(c.before), float(c.beforeX)) << "content " << c.contentX;
        EXPECT_FLOAT_EQ(ItemX(c.after), float(c.afterX)) << "content " << c.contentX;
    }
}

TEST_F(Carousel, ResetPositionPutsItemsBackAndTheContentWithinOneLoop) {
    struct Case {
        float contentX, expectedX;
        int index;
    };
    // One loop is 5 x 300 = 1500 long. -3200 plus two loops is -200, and (200 + 150) / 300 gives
    // index 1; 400 less one loop is -1100, and 1250 / 300 gives 4.
    for (Case c : {Case{-3200, -200, 1}, Case{400, -1100, 4}, Case{-1500, 0, 0}, Case{0, 0, 0}}) {
        SetContentX(c.contentX);
        Frame();
        EXPECT_EQ(loop->ResetPosition(), c.index) << "content " << c.contentX;
        EXPECT_FLOAT_EQ(content->localPosition().x, c.expectedX) << "content " << c.contentX;
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(ItemX(i), 300.0f * float(i));
        }
    }
}

TEST_F(Carousel, WithoutItemsItStaysInactive) {
    auto* empty = GameObject::Create("empty", root())->AddComponent<ScrollLoopController>();
    empty->Init();
    EXPECT_FALSE(empty->active);
    Frame();
    EXPECT_EQ(empty->CurrentIndex(), 0);
}

namespace {

class Marquee : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        holder = MakeBox("bar", root(), {0, 0}, {300, 40});
        target = MakeRect("moving", holder->transform(), {0, 0}, {0, 0}, {0, 7}, {300, 40}, {0, 0});
        label = target->AddComponent<RGlyph::OrvRichGlyphLabel>();
        label->NotLocalize = true;
        marquee = target->AddComponent<ScrollTextObject>();
        marquee->objTarget.Reset(target);
    }
    // Frames until the running pass completes; its length in seconds.
    float PassSeconds() {
        float started = Time::time();
        marquee->mScrollDone = false;
        // Bounded at 3600 frames, so a pass that never ends fails on its length instead of hanging
        // the test.
        for (int i = 0; i < 60 * 60 && !marquee->mScrollDone; ++i) {
            Frame();
        }
        return Time::time() - started;
    }

    GameObject* holder = nullptr;
    GameObject* target = nullptr;
    RGlyph::OrvRichGlyphLabel* label = nullptr;
    ScrollTextObject* marquee = nullptr;
};

} // namespace

TEST_F(Marquee, FirstPassEntersFromTheRightAndLaterPassesRunTheSameSpeed) {
    Frame();
    const float y = target->transform()->localPosition().y;
    marquee->ResetText("Season finale this weekend");
    EXPECT_EQ(label->text(), "Season finale this weekend<alpha=#00>____________<alpha=#FF>Season finale this "
                             "weekend<alpha=#00>____________<alpha=#FF>");
    Frame();
    float p = label->preferredWidth();
    ASSERT_GT(p, 0);
    EXPECT_FLOAT_EQ(target->transform()->localPosition().x, 300); // the right edge
    EXPECT_FLOAT_EQ(target->transform()->localPosition().y, y);   // height kept
    // Covering 0.75 of the doubled text, then 0.5 of it on every pass, at 50 units a second.
    EXPECT_NEAR(PassSeconds(), p / 50 * 0.75f, 0.05f);
    Frame(2); // the routine notices the end, lays the text out again and starts the next pass
    // The first pass ends at 300 - 0.75p. The text is doubled, so its second copy then starts half
    // a width further right, at 300 - 0.25p, and a new pass beginning there shows the same picture
    // with no jump.
    EXPECT_NEAR(target->transform()->localPosition().x, 300 - 0.25f * p, 1.0f);
    EXPECT_NEAR(PassSeconds(), p / 50 * 0.5f, 0.05f);
}

TEST_F(Marquee, TextSetWhileHiddenStartsOnceShown) {
    Frame();
    // Hides the marquee through its parent. The text given meanwhile must be kept, then laid out
    // within one frame of showing.
    holder->SetActive(false);
    marquee->ResetText("News");
    Frame(3);
    EXPECT_EQ(label->text().find("News"), std::string::npos);
    holder->SetActive(true);
    Frame();
    // Looks for the transparent gap after the word, so the label must hold the marquee's own form
    // of the text, not the bare word.
    EXPECT_NE(label->text().find("News<alpha=#00>"), std::string::npos);
}
