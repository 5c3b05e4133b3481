/*
 * Checks layout groups, size fitters and text measurement against sizes worked out by hand, then
 * checks that a frame which lays out only what changed ends where a full pass would. Changes to
 * components or rectangles mark the layout, and the tests run it through a frame, a canvas update
 * or an immediate rebuild before they read rectangles. The expected numbers rest on glyphs half as
 * wide as the font size and lines as tall as it, so at size 20 a glyph takes 10 x 20. The second
 * half builds one nested page and puts a long chain of changes through it.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace Engine;
using namespace UiTest;

namespace {

class UiLayout : public UiFixture {
protected:
    // A corner of a rectangle relative to the top-left corner of another (y grows downwards).
    static Vector2 FromTopLeft(RectTransform* rect, RectTransform* of, int corner) {
        // Corners run from the bottom left clockwise: 0 bottom left, 1 top left, 2 top right, 3
        // bottom right. World y grows upwards, so y is subtracted the other way round from x to
        // give a distance downwards.
        Vector3 c = rect->GetWorldCorners()[std::size_t(corner)];
        Vector3 origin = of->GetWorldCorners()[1];
        return {c.x - origin.x, origin.y - c.y};
    }
};

// A fitter that takes the vertical axis over and caps the height, as a subclass may.
class CappedHeightFitter : public ContentSizeFitter {
public:
    // A negative value means no cap; 0 is a real cap and gives a height of 0.
    float maxHeight = -1;
    // Replaces the base class's vertical step, so the fit mode is not consulted here and the
    // preferred height is applied whatever the mode. The horizontal axis stays with the base
    // class.
    void SetLayoutVertical() override {
        RectTransform* rect = rectTransform();
        float preferred = LayoutUtility::GetPreferredHeight(rect);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                        maxHeight >= 0 ? std::min(preferred, maxHeight) : preferred);
    }
};

} // namespace

TEST_F(UiLayout, VerticalGroupStacksChildrenByTheirPreferredSizes) {
    GameObject* list = MakeRect("list", root(), {0, 1}, {0, 1}, {0, 0}, {10, 10}, {0, 1});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the first child therefore starts at (10, 20).
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(5);
    // With expansion off each child keeps its preferred width, which is why "a" ends at x 60 (10 +
    // 50) and is not stretched to the width of "b".
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    auto* a = AddText(MakeBox("a", list->transform(), {0, 0}, {10, 10}), "Hello");    // 50 x 20
    auto* b = AddText(MakeBox("b", list->transform(), {0, 0}, {10, 10}), "Hi there"); // 80 x 20
    GameObject* icon = MakeBox("icon", list->transform(), {0, 0}, {10, 10});
    AddImage(icon);
    auto* element = icon->AddComponent<LayoutElement>();
    element->SetPreferredHeight(30);
    // No preferred width is set, so the minimum stands in for it: the preferred width is never
    // less than the minimum, and 40 is what the group hands out.
    element->SetMinWidth(40);

    Frame();
    RectTransform* listRect = RT(list);
    // The width follows the widest child, the 80 of "b", plus the padding on both sides.
    EXPECT_FLOAT_EQ(listRect->rect().width, 10 + 80 + 10);
    // Top padding, two texts of 20 and the icon's 30 with a spacing of 5 between neighbours, then
    // the bottom padding: 120 in all.
    EXPECT_FLOAT_EQ(listRect->rect().height, 20 + 20 + 5 + 20 + 5 + 30 + 20);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(RT(icon)), 40);
    EXPECT_EQ(FromTopLeft(a->rectTransform(), listRect, 1), Vector2(10, 20));
    EXPECT_EQ(FromTopLeft(a->rectTransform(), listRect, 3), Vector2(60, 40));
    EXPECT_EQ(FromTopLeft(b->rectTransform(), listRect, 1), Vector2(10, 45));
    // The icon starts below both texts at 20 + 20 + 5 + 20 + 5 = 70 and is 30 tall, so its bottom
    // right corner is at (10 + 40, 100).
    EXPECT_EQ(FromTopLeft(RT(icon), listRect, 3), Vector2(50, 100));
}

TEST_F(UiLayout, WrappedTextIsMeasuredAtTheWidthTheGroupGaveIt) {
    GameObject* column = MakeRect("column", root(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 10});
    column->AddComponent<VerticalLayoutGroup>();
    column->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The box starts 500 wide, where all fourteen glyphs would fit on one line. The group must set
    // the width to 100 before the height is measured; measured at the old width, the column would
    // come out 30 tall instead of 60.
    auto* text = AddText(MakeBox("text", column->transform(), {0, 0}, {500, 10}), "aaaa bbbb cccc");
    text->SetLineSpacing(1.5f);

    Frame();
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().width, 100);
    // Ten glyphs a line: "aaaa bbbb" / "cccc".
    EXPECT_EQ(text->DisplayLines(), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
    // Two lines of 20, each stretched by the line spacing factor of 1.5.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * 20 * 1.5f);
    EXPECT_FLOAT_EQ(RT(column)->rect().height, 60);
    // Unwrapped, it is one line of fourteen glyphs.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 140);
}

TEST_F(UiLayout, HorizontalGroupShareSurplusAmongExpandingChildren) {
    struct Case {
        bool forceExpand;
        TextAnchor alignment;
        float x[3], w[3];
    };
    // The cells prefer 50, 50 and 100, which leaves 100 of the 300 over. With expansion each cell
    // gets a third of it, so 50 becomes 83.333 and 100 becomes 133.333. Without it the cells keep
    // their sizes and the alignment places the surplus: half of it before the first cell when
    // centred (x 50), the whole of it when aligned right (x 100).
    const Case cases[] = {
        {true, TextAnchor::UpperLeft, {0, 83.333f, 166.667f}, {83.333f, 83.333f, 133.333f}},
        {false, TextAnchor::MiddleCenter, {50, 100, 150}, {50, 50, 100}},
        {false, TextAnchor::UpperRight, {100, 150, 200}, {50, 50, 100}},
    };
    for (const auto& c : cases) {
        GameObject* row = MakeRect("row", root(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 40});
        auto* group = row->AddComponent<HorizontalLayoutGroup>();
        group->SetChildForceExpandWidth(c.forceExpand);
        group->SetChildAlignment(c.alignment);
        RectTransform* cells[3];
        const float preferred[3] = {50, 50, 100};
        for (int i = 0; i < 3; ++i) {
            GameObject* cell = MakeBox("cell", row->transform(), {0, 0}, {1, 1});
            cell->AddComponent<LayoutElement>()->SetPreferredWidth(preferred[i]);
            cells[i] = RT(cell);
        }
        // Lays the row out on the spot, so the loop needs no frame per case.
        LayoutRebuilder::ForceRebuildLayoutImmediate(RT(row));
        for (int i = 0; i < 3; ++i) {
            // Corner 0 is the bottom left one, but only its x is read here, so the corner above it
            // would do as well.
            EXPECT_NEAR(FromTopLeft(cells[i], RT(row), 0).x, c.x[i], 1e-2f) << "cell " << i;
            EXPECT_NEAR(cells[i]->rect().width, c.w[i], 1e-2f) << "cell " << i;
            // Only the width's expansion was switched off. The height still expands by default, so
            // the cells fill the 40 of the row even when they are centred vertically.
            EXPECT_NEAR(cells[i]->rect().height, 40, 1e-2f);
        }
        // Takes the row away at once, so that the next case starts without it under the root.
        Object::DestroyImmediate(row);
    }
}

TEST_F(UiLayout, LayoutElementsOverrideGraphicsAndCanLeaveTheLayout) {
    GameObject* row = MakeRect("row", root(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
    row->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
    row->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* label = AddText(MakeBox("label", row->transform(), {0, 0}, {1, 1}), "12345"); // 50 wide
    GameObject* spacer = MakeBox("spacer", row->transform(), {0, 0}, {1, 1});
    auto* spacerElement = spacer->AddComponent<LayoutElement>();
    spacerElement->SetPreferredWidth(70);

    Frame();
    EXPECT_FLOAT_EQ(RT(row)->rect().width, 120);
    // Sits on the same object as the text, and its 30 wins over the 50 the text reports for
    // itself. The row shrinks from 50 + 70 to 30 + 70.
    auto* override = label->gameObject()->AddComponent<LayoutElement>();
    override->SetPreferredWidth(30);
    Frame();
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(label->rectTransform()), 30);
    EXPECT_FLOAT_EQ(RT(row)->rect().width, 100);
    // An ignored element is left out of the group's sum altogether, so only the label's 30
    // remains.
    spacerElement->SetIgnoreLayout(true);
    Frame();
    EXPECT_FLOAT_EQ(RT(row)->rect().width, 30);
}

TEST_F(UiLayout, ChangesRebuildTheLayoutInTheNextRenderStageOnly) {
    GameObject* list = MakeRect("list", root(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 10});
    list->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
    list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* first = AddText(MakeBox("first", list->transform(), {0, 0}, {1, 1}), "one");
    GameObject* second = MakeBox("second", list->transform(), {0, 0}, {1, 1});
    AddText(second, "two");
    Frame();
    // Two labels of one line each, 20 + 20. This has to hold before the rest of the test means
    // anything, hence the assertion that stops it.
    ASSERT_FLOAT_EQ(RT(list)->rect().height, 40);

    // A line break adds a line; the size follows at the end of the frame, not before.
    first->SetText("one\nmore");
    // The old size must still be readable here: setting a text only marks the layout, and the
    // rebuild waits for the frame.
    EXPECT_FLOAT_EQ(RT(list)->rect().height, 40);
    EXPECT_TRUE(LayoutRebuilder::HasPending());
    Frame();
    EXPECT_FLOAT_EQ(RT(list)->rect().height, 60);
    EXPECT_FALSE(LayoutRebuilder::HasPending());

    // Setting the same text again marks nothing.
    first->SetText("one\nmore");
    EXPECT_FALSE(LayoutRebuilder::HasPending());

    // A child that goes inactive leaves the column.
    second->SetActive(false);
    Frame();
    // What remains is the first label with its two lines, 2 x 20.
    EXPECT_FLOAT_EQ(RT(list)->rect().height, 40);
    second->SetActive(true);
    // Runs the pending rebuild without a frame, for code that needs the new size at once.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RT(list)->rect().height, 60);
}

TEST_F(UiLayout, GridPlacesCellsRowByRow) {
    GameObject* grid = MakeRect("grid", root(), {0, 1}, {0, 1}, {0, 0}, {10, 10}, {0, 1});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 10});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // Seven cells in three columns make rows of 3, 3 and 1. The grid fits itself to 3 x 100 + 2 x
    // 10 = 320 wide and 3 x 50 + 2 x 10 = 170 tall; the last row counts in full though it holds
    // one cell.
    g->SetConstraintCount(3);
    auto* fitter = grid->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(RT(MakeBox("cell", grid->transform(), {0, 0}, {1, 1})));
    }
    Frame();
    EXPECT_FLOAT_EQ(RT(grid)->rect().width, 320);
    EXPECT_FLOAT_EQ(RT(grid)->rect().height, 170);
    // Cell 4 is in row 1, column 1, since 4 = 1 x 3 + 1. A step to the next cell is its size plus
    // the spacing: 110 across and 60 down.
    EXPECT_EQ(FromTopLeft(cells[4], RT(grid), 1), Vector2(110, 60));
    EXPECT_EQ(FromTopLeft(cells[6], RT(grid), 1), Vector2(0, 120));
    // The cells were made 1 x 1; the grid overrides their own size with the cell size.
    EXPECT_EQ(cells[6]->rect().size(), Vector2(100, 50));
}

TEST_F(UiLayout, AFitterSubclassCanTakeAnAxisOver) {
    GameObject* box = MakeRect("box", root(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 10});
    box->AddComponent<VerticalLayoutGroup>();
    auto* fitter = box->AddComponent<CappedHeightFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The first height, 150, lies under the cap and goes through unchanged; the second, 260, is
    // cut to 200.
    fitter->maxHeight = 200;
    GameObject* content = MakeBox("content", box->transform(), {0, 0}, {1, 1});
    auto* element = content->AddComponent<LayoutElement>();
    element->SetPreferredHeight(150);
    Frame();
    EXPECT_FLOAT_EQ(RT(box)->rect().height, 150);
    element->SetPreferredHeight(260);
    Frame();
    EXPECT_FLOAT_EQ(RT(box)->rect().height, 200);
}

TEST_F(UiLayout, LabelsMeasureTagsAsNothingAndFitTheirSizes) {
    auto* rich = MakeBox("rich", root(), {0, 0}, {100, 30})->AddComponent<RichLabel>();
    rich->SetFontSize(20);
    rich->SetText("<color=#fc5659>Red</color> text");
    EXPECT_EQ(rich->VisibleText(), "Red text");
    // Eight visible glyphs of 10 each; the tags add no width.
    EXPECT_FLOAT_EQ(rich->preferredWidth(), 80);
    EXPECT_EQ(rich->text(), "<color=#fc5659>Red</color> text"); // kept as written

    // Auto-size: the largest size whose layout fits 100 x 30 ("Hello world" on one line at 18).
    rich->SetText("Hello world");
    rich->enableAutoSizing = true;
    rich->fontSizeMin = 10;
    rich->fontSizeMax = 40;
    // Eleven glyphs at 18 are 99 wide and fit one line. At 19 they would be 104.5 wide and wrap,
    // and two lines of 19 are taller than 30. The size is right straight after the fields are set,
    // with no frame in between.
    EXPECT_FLOAT_EQ(rich->fontSize(), 18);
    // The preferred width does not depend on the fitted size: at 40 a glyph is 20 wide, which
    // gives 220 although the label shows at 18.
    EXPECT_FLOAT_EQ(rich->preferredWidth(), 11 * 20); // measured at the maximum
    // The text would still fit at 18, so here the maximum alone decides.
    rich->fontSizeMax = 12;
    EXPECT_FLOAT_EQ(rich->fontSize(), 12);
    rich->enableAutoSizing = false;
    // Auto-sizing does not overwrite the size that was set: once it is off, the 20 from the start
    // applies again.
    EXPECT_FLOAT_EQ(rich->fontSize(), 20);
    // Line spacing is an offset in hundredths of the size.
    rich->SetLineSpacing(50);
    // An offset of 50 adds half the size, 10, to each line of 20. At size 20 the text is 110 wide,
    // so it wraps in the box of 100.
    EXPECT_FLOAT_EQ(rich->preferredHeight(), 2 * 30); // two lines at width 100: "Hello" / "world"

    auto* legacy = AddText(MakeBox("legacy", root(), {0, 0}, {100, 30}), "Hello world", 40);
    legacy->SetResizeTextForBestFit(true);
    legacy->resizeTextMinSize = 10;
    legacy->resizeTextMaxSize = 40;
    EXPECT_EQ(legacy->cachedFontSize(), 18);
    legacy->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // The fit is the same with and without wrapping, because at 18 the text stays on one line
    // either way.
    EXPECT_EQ(legacy->cachedFontSize(), 18);
    legacy->SetResizeTextForBestFit(false);
    // With the fit off, the size of 40 counts again, and the overflow mode set above keeps the
    // text on one line: 220 wide and 40 tall.
    EXPECT_FLOAT_EQ(legacy->preferredWidth(), 11 * 20);
    EXPECT_FLOAT_EQ(legacy->preferredHeight(), 40);
}

TEST_F(UiLayout, AutoSizedLabelsBreakOnlyAtSpacesAndFollowTheirTextAndBox) {
    // 100 x 80: at 40, "Lighthouse" (10 glyphs, 200 wide) would be broken mid-word though two
    // broken lines fit the height; the label shrinks until the word fits a line (size 20, two lines).
    auto* rich = MakeBox("rich", root(), {0, 0}, {100, 80})->AddComponent<RichLabel>();
    rich->enableAutoSizing = true;
    rich->fontSizeMin = 10;
    rich->fontSizeMax = 40;
    rich->SetText("Lighthouse Loop");
    // "Lighthouse" sets the limit: ten glyphs at 20 are exactly 100 wide, and at 21 they would be
    // 105. The height leaves room to spare, with two lines of 20 in a box of 80.
    EXPECT_FLOAT_EQ(rich->fontSize(), 20);
    EXPECT_EQ(rich->DisplayLines(), (std::vector<std::string>{"Lighthouse", "Loop"}));
    // The size follows a new text and a new box.
    rich->SetText("Loop");
    // Four glyphs at 40 are 80 wide, so the maximum fits.
    EXPECT_FLOAT_EQ(rich->fontSize(), 40);
    RT(rich->gameObject())->SetSizeDelta({60, 80});
    // In a box 60 wide four glyphs have 15 each, which is size 30.
    EXPECT_FLOAT_EQ(rich->fontSize(), 30);
    // "<br>" breaks the line it stands in.
    rich->SetText("Role:<br><b>Sprinter</b>");
    EXPECT_EQ(rich->VisibleText(), "Role:\nSprinter");
}

TEST_F(UiLayout, EllipsisMarksEveryCutAndCutsLongLinesSideways) {
    // Ten glyphs a line (size 20 in a 100 wide rectangle).
    struct Case {
        const char* text;
        // Without wrapping, each line of the text is cut for itself when it is wider than the box;
        // with wrapping, it is the height that decides how many lines stay.
        bool wrap;
        float height;
        TextOverflowModes mode;
        // The lines expected on show. The mark takes one of the ten places, so a line of sixteen
        // glyphs keeps nine of them, while one of exactly ten stays whole. A space just before the
        // mark is dropped: "abcdefgh " becomes "abcdefgh" and the mark. A last line that is
        // already full gives up its last glyph for it, as "aaaaa bbbb" does. Where not even one
        // line fits the height, nothing is shown. Truncate leaves out the lines that do not fit
        // but adds no mark and does not cut sideways.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"abcdefghijklmnop", false, 100, TextOverflowModes::Ellipsis, {"abcdefghi\u2026"}},
        {"abcdefghij", false, 100, TextOverflowModes::Ellipsis, {"abcdefghij"}},
        {"abcdefgh ijklmn", false, 100, TextOverflowModes::Ellipsis, {"abcdefgh\u2026"}},
        {"abcdefghijkl\nxy", false, 100, TextOverflowModes::Ellipsis, {"abcdefghi\u2026", "xy"}},
        {"aaaa bbbb cccc dddd", true, 20, TextOverflowModes::Ellipsis, {"aaaa bbbb\u2026"}},
        {"aaaaa bbbb cccc", true, 20, TextOverflowModes::Ellipsis, {"aaaaa bbb\u2026"}},
        {"aaaa bbbb cccc", true, 40, TextOverflowModes::Ellipsis, {"aaaa bbbb", "cccc"}},
        {"aaaa bbbb cccc", true, 10, TextOverflowModes::Ellipsis, {}},
        {"abcdefghijklmnop", false, 100, TextOverflowModes::Truncate, {"abcdefghijklmnop"}},
        {"aaaa bbbb cccc dddd", true, 20, TextOverflowModes::Truncate, {"aaaa bbbb"}},
    };
    auto* label = MakeBox("label", root(), {0, 0}, {100, 100})->AddComponent<RichLabel>();
    label->SetFontSize(20);
    // One label serves all the cases, so each case must set the height, the wrapping, the mode and
    // the text, or it would inherit them from the case before.
    for (const Case& c : cases) {
        label->rectTransform()->SetSizeDelta({100, c.height});
        label->enableWordWrapping = c.wrap;
        label->overflowMode = c.mode;
        label->SetText(c.text);
        EXPECT_EQ(label->DisplayLines(), c.lines) << c.text << " in " << c.height;
    }
    // The picture of the label's glyphs follows the cut: ten quads, the mark's last.
    label->rectTransform()->SetSizeDelta({100, 100});
    label->enableWordWrapping = false;
    label->overflowMode = TextOverflowModes::Ellipsis;
    label->SetText("abcdefghijklmnop");
    label->ForceMeshUpdate();
    // Nine letters and the mark. The count is of the characters shown, not of the sixteen in the
    // text.
    ASSERT_EQ(label->textInfo().characterCount, 10);
    EXPECT_EQ(label->textInfo().characterInfo.back().character, U'\u2026');
}

TEST_F(UiLayout, RichLabelCharacterQuadsCanBeMovedAndTakenAsTheMesh) {
    // With the pivot at the top left corner, the label's own coordinates start there: x grows to
    // the right, and everything below the top edge has a negative y.
    auto* label = MakeRect("label", root(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 40}, {0, 1})
                      ->AddComponent<RichLabel>();
    label->SetFontSize(40);
    label->SetText("ab c");
    label->ForceMeshUpdate();
    // A reference, not a copy: the vertices moved below must be the label's own for
    // UpdateVertexData to pick them up.
    TextInfo& info = label->textInfo();
    ASSERT_EQ(info.characterCount, 4);
    EXPECT_EQ(info.lineCount, 1);
    EXPECT_FALSE(info.characterInfo[2].isVisible);
    // Four vertices for each visible character. The space is counted as a character but has no
    // quad.
    EXPECT_EQ(info.meshInfo[0].vertexCount, 12);
    const TextCharacterInfo& b = info.characterInfo[1];
    // At size 40 a glyph is 20 wide and 40 tall, so the second one spans x 20 to 40 and y 0 to
    // -40.
    EXPECT_EQ(b.topLeft, Vector3(20, 0, 0));
    EXPECT_EQ(b.bottomRight, Vector3(40, -40, 0));

    // Slant: move the top corners of every quad by 8 units.
    for (const auto& ch : info.characterInfo) {
        // The space has no vertices of its own, so it must be skipped.
        if (ch.isVisible) {
            // A quad's vertices start at its bottom left and go round clockwise, so offsets 1 and
            // 2 are its top left and top right.
            info.meshInfo[0].vertices[std::size_t(ch.vertexIndex + 1)].x += 8;
            info.meshInfo[0].vertices[std::size_t(ch.vertexIndex + 2)].x += 8;
        }
    }
    label->UpdateVertexData();
    std::vector<UIVertex> mesh = label->GetMesh();
    ASSERT_EQ(mesh.size(), 18u);                   // three quads of two triangles
    EXPECT_EQ(mesh[1].position, Vector3(8, 0, 0)); // the first quad's top-left
}

// --- frames that re-lay out only what changed --------------------------------------------------------

namespace {

// A layout element that counts how often a pass asks it to gather its sizes.
class CountingElement : public LayoutElement {
public:
    // The overrides below only count and do not call the base class. A test sets both counters to
    // zero and reads how often a pass asked.
    int horizontal = 0, vertical = 0;
    void CalculateLayoutInputHorizontal() override { ++horizontal; }
    void CalculateLayoutInputVertical() override { ++vertical; }
};

// Layout components that come with their settings, so that adding one is its only report.
class TallElement : public LayoutElement {
public:
    TallElement() { SetPreferredHeight(90); }
};
class PaddedColumn : public VerticalLayoutGroup {
public:
    // Even without children the group asks for its padding, 60 x 90, which makes its arrival
    // visible in the row.
    PaddedColumn() { SetPadding({30, 30, 45, 45}); }
};
class HeightFitter : public ContentSizeFitter {
public:
    HeightFitter() { SetVerticalFit(FitMode::PreferredSize); }
};
class PresetLabel : public Text {
public:
    PresetLabel() {
        SetFontSize(20);
        SetText("a preset label");
    }
};

// A fitted column of sections, each a column of rows of cells:
//   page (vertical group, fits width and height) > section s (vertical group) > row r (horizontal
//   group, counting its cells' scale) > cells: a label, a wrapping label that takes what is left,
//   a counting element.
class UiLayoutChanges : public UiLayout {
protected:
    // Each row asks for 50 + 100 + 10 and two spacings of 5, which is 170; with the section's
    // padding the page is 174 wide. At 100 the wrapping label needs two lines, so a row is 40
    // tall, a section 3 x 40 + 4 = 124, and the page 2 x 124 + 3 = 251.
    void SetUp() override {
        UiLayout::SetUp();
        page = MakeRect("page", root(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
        auto* column = page->AddComponent<VerticalLayoutGroup>();
        column->SetChildForceExpandHeight(false);
        column->SetSpacing(3);
        auto* fitter = page->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int s = 0; s < 2; ++s) {
            GameObject* section = MakeBox("section" + std::to_string(s), page->transform(), {0, 0}, {1, 1});
            auto* sectionColumn = section->AddComponent<VerticalLayoutGroup>();
            sectionColumn->SetChildForceExpandHeight(false);
            sectionColumn->SetPadding({2, 2, 2, 2});
            for (int r = 0; r < 3; ++r) {
                GameObject* row = MakeBox("row", section->transform(), {0, 0}, {1, 1});
                auto* rowGroup = row->AddComponent<HorizontalLayoutGroup>();
                rowGroup->SetChildForceExpandWidth(false);
                rowGroup->SetSpacing(5);
                rowGroup->SetChildScaleWidth(true);
                rowGroup->SetChildScaleHeight(true);
                // The three lists are filled in step, so one index names the same row in each:
                // index 4 is section 1, row 1, since 4 = 1 x 3 + 1.
                labels.push_back(AddText(MakeBox("label", row->transform(), {0, 0}, {1, 1}), "label"));
                GameObject* wrapping = MakeBox("wrapping", row->transform(), {0, 0}, {1, 1});
                wraps.push_back(AddText(wrapping, "some words that wrap"));
                auto* share = wrapping->AddComponent<LayoutElement>();
                // Overrides the 200 that the text would ask for on one line. Without this the
                // label would not wrap in the fitted page.
                share->SetPreferredWidth(100);
                // In this row only this cell is flexible, so it takes whatever width the other
                // cells leave when the page is wider than the row needs.
                share->SetFlexibleWidth(1);
                counters.push_back(MakeBox("counter", row->transform(), {0, 0}, {1, 1})
                                       ->AddComponent<CountingElement>());
                counters.back()->SetMinWidth(10);
            }
        }
        // The first frame lays everything out, so each test starts from a settled page with
        // nothing left over from building it.
        Frame();
    }

    // Every rectangle under the page, as the screen shows it: its name and world corners.
    using Placement = std::vector<std::pair<std::string, std::array<Vector3, 4>>>;
    Placement Corners() const {
        Placement out;
        // Walks the tree with a stack of its own. The order is the same on each walk of an
        // unchanged tree, which lets two snapshots be compared entry by entry.
        std::vector<Transform*> stack{page->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            out.emplace_back(t->gameObject()->name, RT(t->gameObject())->GetWorldCorners());
            for (Transform* c : t->children()) {
                stack.push_back(c);
            }
        }
        return out;
    }

    // The first rectangle placed differently in a and b, as text; empty when none is.
    static std::string FirstDifference(const Placement& a, const Placement& b) {
        // The bottom left and top right corners are enough to print, although the comparison takes
        // in all four.
        auto show = [](const std::array<Vector3, 4>& c) {
            return "(" + std::to_string(c[0].x) + ", " + std::to_string(c[0].y) + ")-(" + std::to_string(c[2].x) +
                   ", " + std::to_string(c[2].y) + ")";
        };
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            // Compares the name as well as the corners, so a changed order of siblings shows as a
            // difference too.
            if (a[i] != b[i]) {
                return "#" + std::to_string(i) + " " + a[i].first + " " + show(a[i].second) + " vs " + b[i].first +
                       " " + show(b[i].second);
            }
        }
        // Reached when the shared part agrees; a rectangle more or less at the end still counts as
        // a difference.
        return a.size() == b.size() ? "" : std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " rectangles";
    }

public:
    // Public because the cases below reach these through a UiLayoutChanges reference. A test body
    // belongs to a derived class, and protected members would be closed to it through a reference
    // to the base.
    GameObject* page = nullptr;
    std::vector<Text*> labels, wraps;
    std::vector<CountingElement*> counters;
};

} // namespace

TEST_F(UiLayoutChanges, AFrameAfterADeepChangeLaysOutAsAFullPassWould) {
    // What the change does to the full pass's result: the page takes a new size, some rectangle
    // moves, or the layout puts everything back where it was.
    enum class Then { PageResizes, Moves, PutBack };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the fixture as an argument.
        void (*change)(UiLayoutChanges& t);
        Then then = Then::PageResizes;
    };
    // A rectangle with nothing but its transform, in the widest row.
    static auto bare = [](UiLayoutChanges& t) {
        // Looked up by name on each call, so it works only between the case that adds the
        // rectangle and the one that destroys it. It is static, like the helper after it, so that
        // the lambdas can use it without a capture.
        return t.labels[3]->transform()->parent()->Find("bare")->gameObject();
    };
    static auto cell = [](UiLayoutChanges& t, int i) { return t.labels[std::size_t(i)]->rectTransform(); };
    // The cases run in this order on one page, and nothing is reset between them. Those that begin
    // with dots build on the case before, and others need an earlier state as well, such as the
    // page's fixed width. The last one destroys the cell of labels[1], so a case that uses that
    // label has to come before it.
    const Case cases[] = {
        {"a label grows", [](UiLayoutChanges& t) { t.labels[4]->SetText("a much longer label"); }},
        {"a label shrinks", [](UiLayoutChanges& t) { t.labels[4]->SetText("x"); }},
        {"a font grows", [](UiLayoutChanges& t) { t.labels[1]->SetFontSize(40); }},
        {"a line is added", [](UiLayoutChanges& t) { t.wraps[5]->SetText("one\ntwo\nthree"); }},
        {"a cell leaves", [](UiLayoutChanges& t) { t.labels[2]->gameObject()->SetActive(false); }},
        {"the cell comes back", [](UiLayoutChanges& t) { t.labels[2]->gameObject()->SetActive(true); }},
        {"an element's size is set", [](UiLayoutChanges& t) { t.counters[3]->SetMinHeight(70); }},
        {"a middle group's padding", [](UiLayoutChanges& t) {
             // Child 1 of the page is the second section. Its padding goes from 2 to 20 on each
             // side, which adds 36 to its height.
             t.page->transform()->GetChild(1)->gameObject()->GetComponent<VerticalLayoutGroup>()->SetPadding(
                 {20, 20, 20, 20});
         }},
        {"a cell is added", [](UiLayoutChanges& t) {
             Transform* row = t.labels[0]->transform()->parent();
             AddText(MakeBox("late", row, {0, 0}, {1, 1}), "a late cell");
         }},
        {"a sibling takes the wrapping label's width",
         [](UiLayoutChanges& t) {
             // The page no longer fits sideways: the wrapping label gets what the others leave.
             auto* fitter = t.page->GetComponent<ContentSizeFitter>();
             fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
             // Only the width is meant to change; the height is passed back as it was. The later
             // case that sets the page's height repeats this 300, so there the height alone
             // changes and the fitter restores it.
             RT(t.page)->SetSizeDelta({300, RT(t.page)->sizeDelta().y});
         }},
        {"...and a sibling grows", [](UiLayoutChanges& t) { t.labels[3]->SetText("a label that takes room"); }},
        // A placed rectangle's own shape and place.
        {"a cell's pivot moves", [](UiLayoutChanges& t) { cell(t, 1)->SetPivot({0, 0}); }, Then::PutBack},
        {"a cell is scaled", [](UiLayoutChanges& t) { cell(t, 0)->SetLocalScale({2, 2, 1}); }},
        {"a cell is moved by its anchored position",
         [](UiLayoutChanges& t) { cell(t, 5)->SetAnchoredPosition({40, -7}); }, Then::PutBack},
        {"a cell is moved by its local position",
         [](UiLayoutChanges& t) { cell(t, 4)->SetLocalPosition({3, 4, 0}); }, Then::PutBack},
        {"a cell is moved in the world", [](UiLayoutChanges& t) { cell(t, 2)->SetPosition({1, 2, 0}); },
         Then::PutBack},
        {"a cell's size is set", [](UiLayoutChanges& t) { cell(t, 3)->SetSizeDelta({7, 9}); }, Then::PutBack},
        {"a cell's offsets are set", [](UiLayoutChanges& t) { cell(t, 3)->SetOffsetMin({-60, -60}); },
         Then::PutBack},
        {"a cell's anchors are set",
         [](UiLayoutChanges& t) {
             // The group sets the anchors of the children it places, so these stretched ones do
             // not last past the next layout.
             cell(t, 2)->SetAnchorMin({0, 0});
             cell(t, 2)->SetAnchorMax({1, 1});
         },
         Then::PutBack},
        {"a cell is set against a parent edge",
         [](UiLayoutChanges& t) { cell(t, 1)->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 12, 30); },
         Then::PutBack},
        {"the page's height is set", [](UiLayoutChanges& t) { RT(t.page)->SetSizeDelta({300, 20}); },
         Then::PutBack},
        // Order and parents.
        {"a cell becomes the first of its row",
         [](UiLayoutChanges& t) { t.counters[2]->transform()->SetAsFirstSibling(); }, Then::Moves},
        {"a cell moves to a row of the other section",
         [](UiLayoutChanges& t) { cell(t, 5)->SetParent(cell(t, 0)->parent(), false); }, Then::Moves},
        {"the page fits its width again",
         [](UiLayoutChanges& t) {
             // Ends the stretch of cases with a fixed width; from here on a wider row can widen
             // the page again.
             t.page->GetComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
         }},
        // A rectangle with nothing else on it still takes a place (and spacing) in its row.
        {"a bare rectangle joins a row",
         [](UiLayoutChanges& t) {
             // The rectangle asks for no width of its own, so the row grows only by one more
             // spacing of 5, and the page with it because this is the widest row.
             GameObject::Create("bare", cell(t, 3)->parent())->AddComponent<RectTransform>();
         }},
        {"...it is switched off", [](UiLayoutChanges& t) { bare(t)->SetActive(false); }},
        {"...and on again", [](UiLayoutChanges& t) { bare(t)->SetActive(true); }},
        {"...it is moved", [](UiLayoutChanges& t) { RT(bare(t))->SetAnchoredPosition({-30, 30}); },
         Then::PutBack},
        // Layout components coming, going, switched off and on.
        {"an element is added", [](UiLayoutChanges& t) { bare(t)->AddComponent<TallElement>(); }},
        {"...switched off", [](UiLayoutChanges& t) { bare(t)->GetComponent<TallElement>()->SetEnabled(false); }},
        {"...on again", [](UiLayoutChanges& t) { bare(t)->GetComponent<TallElement>()->SetEnabled(true); }},
        {"...removed", [](UiLayoutChanges& t) { Object::DestroyImmediate(bare(t)->GetComponent<TallElement>()); }},
        {"a group is added", [](UiLayoutChanges& t) { bare(t)->AddComponent<PaddedColumn>(); }},
        {"...switched off", [](UiLayoutChanges& t) { bare(t)->GetComponent<PaddedColumn>()->SetEnabled(false); }},
        {"...on again", [](UiLayoutChanges& t) { bare(t)->GetComponent<PaddedColumn>()->SetEnabled(true); }},
        {"...removed", [](UiLayoutChanges& t) { Object::DestroyImmediate(bare(t)->GetComponent<PaddedColumn>()); }},
        {"a label is added", [](UiLayoutChanges& t) { bare(t)->AddComponent<PresetLabel>(); }, Then::Moves},
        {"...switched off", [](UiLayoutChanges& t) { bare(t)->GetComponent<PresetLabel>()->SetEnabled(false); },
         Then::Moves},
        {"...on again", [](UiLayoutChanges& t) { bare(t)->GetComponent<PresetLabel>()->SetEnabled(true); },
         Then::Moves},
        {"a fitter is added to a placed cell",
         [](UiLayoutChanges& t) { cell(t, 0)->gameObject()->AddComponent<HeightFitter>(); }, Then::Moves},
        {"...switched off",
         [](UiLayoutChanges& t) { cell(t, 0)->gameObject()->GetComponent<HeightFitter>()->SetEnabled(false); },
         Then::Moves},
        {"...on again",
         [](UiLayoutChanges& t) { cell(t, 0)->gameObject()->GetComponent<HeightFitter>()->SetEnabled(true); },
         Then::Moves},
        {"...removed",
         [](UiLayoutChanges& t) {
             // Destroyed at once, so that the frame right after the change already lays out
             // without the fitter.
             Object::DestroyImmediate(cell(t, 0)->gameObject()->GetComponent<HeightFitter>());
         },
         Then::Moves},
        {"the label is removed",
         [](UiLayoutChanges& t) { Object::DestroyImmediate(bare(t)->GetComponent<PresetLabel>()); }, Then::Moves},
        // Children of a group destroyed.
        {"the bare rectangle is destroyed", [](UiLayoutChanges& t) { Object::DestroyImmediate(bare(t)); },
         Then::Moves},
        {"a labelled cell is destroyed", [](UiLayoutChanges& t) { Object::DestroyImmediate(cell(t, 1)->gameObject()); },
         Then::Moves},
    };
    for (const Case& c : cases) {
        // Size and corners are taken before the change, since the checks below compare the result
        // with them.
        Vector2 size = RT(page)->rect().size();
        auto before = Corners();
        c.change(*this);
        // The frame lays out only what the change marked. Its result must be recorded before the
        // full pass, which would otherwise cover up a rectangle that the frame had missed.
        Frame();
        auto incremental = Corners();
        LayoutRebuilder::ForceRebuildLayoutImmediate(RT(page));
        auto full = Corners();
        // The main check: a difference here means that some change did not mark all that depends
        // on it. The message names the first rectangle that is off, and the case.
        EXPECT_EQ(FirstDifference(incremental, full), "") << c.name;
        switch (c.then) {
        case Then::PageResizes:
            EXPECT_NE(RT(page)->rect().size(), size) << c.name << ": the page follows the change";
            break;
        case Then::Moves:
            // Compares with the full pass, not with the frame, so this tells whether the change
            // matters at all, apart from whether the frame caught it.
            EXPECT_NE(FirstDifference(full, before), "") << c.name << ": the change shows";
            break;
        case Then::PutBack:
            // The layout owns the values that these cases set, so a full pass must bring back the
            // placement from before.
            EXPECT_EQ(FirstDifference(full, before), "") << c.name << ": the layout undoes the change";
            break;
        }
    }
}

TEST_F(UiLayoutChanges, AChangeLaysOutItsOwnBranchAndLeavesTheOthersAlone) {
    // The frame in SetUp has already asked the elements, so the counts start again from zero.
    for (auto* c : counters) {
        c->horizontal = c->vertical = 0;
    }
    // Section 1, row 1: the label's row and the groups above it are laid out again, nothing else.
    RectTransform* beside = RT(counters[4]->gameObject());
    // The counter is the last cell of its row and starts at 2 + 50 + 5 + 100 + 5 = 162. The new
    // text has nineteen glyphs, 190 wide, which pushes it 140 to the right.
    float x = FromTopLeft(beside, RT(page), 1).x;
    labels[4]->SetText("a much longer label");
    Frame();
    EXPECT_GT(FromTopLeft(beside, RT(page), 1).x, x) << "the cell beside the label moved";
    for (std::size_t i = 0; i < counters.size(); ++i) {
        // This holds even for the counter next to the changed label: it is moved, but its own
        // sizes did not change, so it is not asked for them again.
        EXPECT_EQ(counters[i]->horizontal, 0) << "counter " << i;
        EXPECT_EQ(counters[i]->vertical, 0) << "counter " << i;
    }

    // A frame without changes lays out nothing; a full pass asks everyone.
    Frame();
    // The frame before this had nothing marked, so the count is still zero.
    EXPECT_EQ(counters[0]->horizontal, 0);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(page));
    for (auto* c : counters) {
        // Exactly once on each axis: a full pass reaches each element and asks none of them twice.
        EXPECT_EQ(c->horizontal, 1);
        EXPECT_EQ(c->vertical, 1);
    }
}
