// The layout check over small screens: controls apart, touching and over one another, a badge on
// its button, a button under a modal's blocker, texts that do not fit or lie under a picture drawn
// after them or run out of their cards, white and coloured stand-ins.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A button with an image and a caption, centred at the point (from the screen's centre).
GameObject* MakeButton(const std::string& caption, Transform* parent, Vector2 center, Vector2 size) {
    GameObject* go = MakeBox(caption + " button", parent, center, size);
    AddImage(go, Color{0.2f, 0.4f, 0.8f, 1});
    go->AddComponent<Button>();
    GameObject* label = MakeRect("label", go->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddText(label, caption)->raycastTarget = false;
    return go;
}

// A list scrolling up and down: a 400 x 300 viewport at the screen's centre (y -150..150 from
// it) whose content, 900 tall, is pinned to its top; rows are placed by their centre's height
// above the viewport's centre.
struct List {
    GameObject* view = nullptr;
    Transform* content = nullptr;

    GameObject* Row(const std::string& caption, float y) const {
        return MakeButton(caption, content, {0, y + 300}, {400, 100});
    }
};

List MakeList(Transform* root) {
    List list;
    list.view = MakeBox("list", root, {0, 0}, {400, 300});
    auto* scroll = list.view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content =
        MakeRect("content", list.view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1});
    scroll->SetContent(RT(content));
    list.content = content->transform();
    return list;
}

struct LayoutCase {
    const char* name;
    std::function<void(Transform* root)> build;
    int controls;
    std::vector<std::pair<std::string, std::string>> overlaps;
    std::vector<std::string> cut;
    int white;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

const LayoutCase kCases[] = {
    {"ApartButtons",
     [](Transform* root) {
         MakeButton("Promote", root, {-150, 0}, {200, 80});
         MakeButton("Kick", root, {150, 0}, {200, 80});
     },
     2, {}, {}, 0},
    {"TouchingButtons",
     [](Transform* root) {
         MakeButton("Promote", root, {-100, 0}, {200, 80});
         MakeButton("Kick", root, {100, 0}, {200, 80});
     },
     2, {}, {}, 0},
    {"ButtonsOverlappingBy3Pixels",
     [](Transform* root) {
         MakeButton("Promote", root, {-100, 0}, {200, 80});
         MakeButton("Kick", root, {97, 0}, {200, 80});
     },
     2, {{"Promote", "Kick"}}, {}, 0},
    // A badge sits on its button's corner: the two belong together.
    {"BadgeOnItsButton",
     [](Transform* root) {
         GameObject* chat = MakeButton("Chat", root, {0, 0}, {200, 80});
         MakeButton("3", chat->transform(), {100, 40}, {40, 40});
     },
     2, {}, {}, 0},
    // The home's button lies under a modal's dark blocker; the popup's button over it counts alone.
    {"ButtonUnderAModalsBlocker",
     [](Transform* root) {
         MakeButton("Home", root, {0, 0}, {200, 80});
         GameObject* blocker = MakeRect("blocker", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
         AddImage(blocker, Color{0, 0, 0, 0.6f});
         MakeButton("Close", blocker->transform(), {50, 0}, {200, 80});
     },
     1, {}, {}, 0},
    // A "tap anywhere" area over the whole screen, with the pause button over it: a backdrop,
    // no overlap; a button wholly under another cannot be tapped and is not shown.
    {"BackdropAndAHiddenButton",
     [](Transform* root) {
         GameObject* backdrop = MakeRect("Tap to continue", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
         AddImage(backdrop, Color{0, 0, 0, 0.01f});
         backdrop->AddComponent<Button>();
         MakeButton("Pause", root, {400, 900}, {120, 120});
         MakeButton("Small", root, {0, 0}, {100, 60});
         MakeButton("Large", root, {0, 0}, {300, 200});
     },
     3, {}, {}, 0},
    // A caption wider than its box, and a word that can only be broken to wrap.
    {"TextsThatDoNotFit",
     [](Transform* root) {
         Text* wide = AddText(MakeBox("wide", root, {0, 300}, {100, 30}), "Auto-fill all", 20);
         wide->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
         AddText(MakeBox("broken", root, {0, 0}, {60, 200}), "Lighthouse Loop", 20);
         AddText(MakeBox("fits", root, {0, -300}, {300, 30}), "Lineup", 20);
     },
     0, {}, {"Auto-fill all", "Lighthouse Loop"}, 0},
    // A title strip drawn after a list's title hides its lower half; the same strip faint, a
    // caption on its own button and an icon inside its label hide nothing; under a modal's
    // backdrop the popup's frame over a text of the screen beneath is the modal's business.
    {"TextsUnderPicturesDrawnAfterThem",
     [](Transform* root) {
         AddText(MakeBox("title", root, {0, 600}, {300, 40}), "BUILD", 30);
         AddImage(MakeBox("strip", root, {0, 640}, {1080, 60}), Color{0.1f, 0.2f, 0.4f, 1});
         AddText(MakeBox("lineup", root, {0, 300}, {300, 40}), "Your lineup", 30);
         AddImage(MakeBox("shade", root, {0, 320}, {1080, 60}), Color{0, 0, 0, 0.5f});
         MakeButton("Claim", root, {0, 0}, {200, 80});
         GameObject* name = MakeBox("name", root, {0, -300}, {300, 40});
         AddText(name, "Where to find it", 20);
         AddImage(MakeBox("icon", name->transform(), {100, 0}, {30, 30}), Color{0.8f, 0.6f, 0.1f, 1});
     },
     1, {}, {"BUILD"}, 0},
    {"TextOfTheScreenUnderAModal",
     [](Transform* root) {
         AddText(MakeBox("title", root, {0, 0}, {300, 40}), "Harbour Nights", 30);
         GameObject* blocker = MakeRect("blocker", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
         AddImage(blocker, Color{0, 0, 0, 0.6f});
         AddImage(MakeBox("frame", blocker->transform(), {0, 0}, {600, 400}), Color{0.3f, 0.3f, 0.5f, 1});
         AddText(MakeBox("body", blocker->transform(), {0, 0}, {500, 40}), "Settings", 30);
     },
     0, {}, {}, 0},
    // A modal's blocker may be clear; the popup's frame half over a text beneath still hides
    // nothing the player is meant to read.
    {"TextOfTheScreenUnderAClearModalBlocker",
     [](Transform* root) {
         AddText(MakeBox("title", root, {0, 0}, {300, 40}), "Harbour Nights", 30);
         GameObject* blocker = MakeRect("blocker", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
         AddImage(blocker, Color{0, 0, 0, 0});
         AddImage(MakeBox("frame", blocker->transform(), {0, 200}, {600, 400}), Color{0.3f, 0.3f, 0.5f, 1});
     },
     0, {}, {}, 0},
    // A part's level running out of the bottom of its card is cut; a caption wholly under its
    // card is a place of its own, and a card drawn faint is no edge.
    {"TextsRunningOutOfTheirCards",
     [](Transform* root) {
         GameObject* card = MakeBox("card", root, {0, 300}, {200, 240});
         AddImage(card, Color{0.2f, 0.2f, 0.3f, 1});
         AddText(MakeBox("level", card->transform(), {0, -135}, {180, 40}), "LVL 3", 24);
         GameObject* tile = MakeBox("tile", root, {0, -100}, {200, 200});
         AddImage(tile, Color{0.2f, 0.2f, 0.3f, 1});
         AddText(MakeBox("caption", tile->transform(), {0, -130}, {180, 40}), "Exhaust", 24);
         GameObject* faint = MakeBox("faint", root, {0, -500}, {200, 100});
         AddImage(faint, Color{0.2f, 0.2f, 0.3f, 0.3f});
         AddText(MakeBox("name", faint->transform(), {0, -50}, {180, 40}), "Wheels", 24);
     },
     0, {}, {"LVL 3"}, 0},
    // Rows scrolled partly or wholly out of a list's viewport: the one wholly out is not shown
    // (though it lies over the bar under the list), the one half out counts by its shown part
    // (which is clear of the bar) and its half-shown caption is how a list looks, not a cut text.
    {"RowsScrolledOutOfAList",
     [](Transform* root) {
         MakeButton("Home", root, {0, -205}, {400, 100}); // the bar, y -255..-155
         const List list = MakeList(root);
         list.Row("Row A", 50);
         list.Row("Row B", -150); // half out
         list.Row("Row C", -300); // wholly out, over the bar
     },
     4, {}, {}, 0},
    // In a list texts are still cut by their own rectangle, their own mask, and the viewport's
    // edges along the axis the list does not scroll.
    {"TextsCutInsideAList",
     [](Transform* root) {
         const List list = MakeList(root);
         GameObject* row = MakeBox("row", list.content, {0, 250}, {400, 100});
         Text* wide =
             AddText(MakeBox("wide", row->transform(), {0, 0}, {700, 60}), "Lighthouse Loop Cup", 40);
         wide->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
         GameObject* tile = MakeBox("tile", list.content, {0, 380}, {100, 100});
         tile->AddComponent<RectMask2D>();
         AddText(MakeBox("name", tile->transform(), {0, 0}, {300, 60}), "Side Swipe", 20)
             ->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
         Text* half = AddText(MakeBox("half", list.content, {0, -150 + 300}, {400, 100}), "Half shown", 20);
         half->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
     },
     1, {}, {"Lighthouse Loop Cup", "Side Swipe"}, 0},
    // A picture without a colour is drawn white; one with its colour is an honest stand-in.
    {"WhiteAndColouredPictures",
     [](Transform* root) {
         AddImage(MakeBox("portrait", root, {0, 200}, {100, 100}))->SetSprite(Sprite::Create("portrait", {64, 64}));
         auto coin = Sprite::Create("coin", {64, 64});
         coin->color = Color{1.0f, 0.8f, 0.2f, 1};
         coin->colorGiven = true;
         AddImage(MakeBox("coin", root, {0, -200}, {100, 100}))->SetSprite(coin);
         // A plain panel without a picture is the colour it was given.
         AddImage(MakeBox("panel", root, {300, 0}, {100, 100}));
     },
     0, {}, {}, 1},
};

class LayoutCheckCases : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutCheckCases, TheReportNamesWhatTheScreenShowsWrong) {
    GetParam().build(root());
    const LayoutCheck::Report report = LayoutCheck::CheckScreen();
    EXPECT_EQ(report.controls, GetParam().controls);
    EXPECT_EQ(report.overlaps, GetParam().overlaps);
    EXPECT_EQ(report.cut, GetParam().cut);
    EXPECT_EQ(report.white, GetParam().white);
    EXPECT_EQ(report.whiteNames.size(), std::size_t(GetParam().white));
    if (report.white == 1) {
        EXPECT_EQ(report.whiteNames.front(), "portrait");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheckCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

class ScrolledOutRows : public UiFixture {};

// A row scrolled out of its list's viewport cannot be tapped: a tap there reaches what lies
// under it on the screen.
TEST_F(ScrolledOutRows, CannotBeTapped) {
    GameObject* home = MakeButton("Home", root(), {0, -300}, {400, 100});
    const List list = MakeList(root());
    GameObject* inside = list.Row("Row A", 50);
    GameObject* outside = list.Row("Row C", -300);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Testing::ObjectAt({500, 1000 - 300}), home);
    EXPECT_EQ(Testing::ObjectAt({500, 1000 + 50}), inside);
    EXPECT_FALSE(Testing::Tap(outside));
    EXPECT_TRUE(Testing::Tap(home));
}

// An image with no picture at all is drawn as a rectangle of its colour: a white one the size of
// art is a slot whose picture never came; a coloured panel, a thin white rule and a hidden slot
// are not.
class BlankImages : public UiFixture {};

TEST_F(BlankImages, AWhiteImageWithoutAPictureIsNamedByItsPath) {
    GameObject* card = MakeBox("card", root(), {0, 0}, {300, 300});
    AddImage(card, Color{0.2f, 0.3f, 0.5f, 1});
    AddImage(MakeBox("portrait", card->transform(), {0, 50}, {96, 96}));
    AddImage(MakeBox("rule", card->transform(), {0, -60}, {280, 3}));
    AddImage(MakeBox("tinted", card->transform(), {0, -100}, {40, 40}), Color{0.9f, 0.5f, 0.1f, 1});
    AddImage(MakeBox("hidden", card->transform(), {100, 100}, {40, 40}))->SetEnabled(false);
    auto pictured = Sprite::Create("flag", {64, 64});
    pictured->color = Color{0.1f, 0.6f, 0.2f, 1};
    pictured->colorGiven = true;
    AddImage(MakeBox("flag", card->transform(), {-100, 100}, {40, 40}))->SetSprite(pictured);
    const LayoutCheck::Report report = LayoutCheck::CheckScreen();
    ASSERT_EQ(report.blank.size(), 1u);
    EXPECT_NE(report.blank.front().find("card/portrait"), std::string::npos) << report.blank.front();
    EXPECT_EQ(report.white, 0);
}

TEST(LayoutCheckRectangles, SharingMoreThanTwoPixelsBothWaysIsAnOverlap) {
    const Rect a(0, 0, 100, 100);
    EXPECT_FALSE(LayoutCheck::Overlapping(a, Rect(100, 0, 100, 100)));
    EXPECT_FALSE(LayoutCheck::Overlapping(a, Rect(98, 0, 100, 100)));
    EXPECT_TRUE(LayoutCheck::Overlapping(a, Rect(97, 0, 100, 100)));
    EXPECT_FALSE(LayoutCheck::Overlapping(a, Rect(50, 98, 10, 100))); // 2 px tall
    EXPECT_TRUE(LayoutCheck::Overlapping(a, Rect(20, 20, 10, 10)));   // wholly inside
}

} // namespace
