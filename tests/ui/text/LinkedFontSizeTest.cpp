/*
 * Checks that labels in a group share one font size, the one its most demanding text needs. Each
 * test makes auto-sizing labels, hands them to a LinkedFontSize and steps frames; the group
 * measures through reference labels and caps every linked label at the result. Setup happens once,
 * either through Init or on a later frame when the list is complete.
 */
#include <gtest/gtest.h>

#include "ui/UiPartsTesting.h"
#include "engine/ui/UiFixture.h"
#include "ui/text/LinkedFontSize.h"
#include "ui/text/OrvRichGlyphLabel.h"

using namespace Engine;
using namespace UiTest;

namespace {

class LinkedSizes : public UiFixture {
protected:
    RGlyph::OrvRichGlyphLabel* Label(const std::string& text, float x) {
        auto* label = MakeBox("Tab" + text, root(), {x, 0}, {200, 60})->AddComponent<RGlyph::OrvRichGlyphLabel>();
        label->enableAutoSizing = true;
        label->fontSizeMin = 8;
        label->fontSizeMax = 40;
        label->SetText(text);
        return label;
    }
    UiParts::Languages languages;
};

TEST_F(LinkedSizes, EveryLabelIsCappedAtTheSizeTheLongestTextNeeds) {
    auto* shortLabel = Label("Go", -300);
    auto* longLabel = Label("Championships", 0);
    auto* midLabel = Label("Roster", 300);
    // The labels size themselves for a frame before the group exists, so the value read next is
    // what the long text picks unaided.
    Frame();
    const float alone = longLabel->fontSize();
    ASSERT_LT(alone, shortLabel->fontSize()); // the long text needs a smaller size on its own

    auto* link = GameObject::Create("Link")->AddComponent<LinkedFontSize>();
    link->linkedLabels = {Ref<RGlyph::OrvRichGlyphLabel>(shortLabel), Ref<RGlyph::OrvRichGlyphLabel>(longLabel),
                          Ref<RGlyph::OrvRichGlyphLabel>(midLabel)};
    Frame(3);
    ASSERT_TRUE(link->isInitialized);
    for (auto* label : {shortLabel, longLabel, midLabel}) {
        EXPECT_FLOAT_EQ(label->fontSize(), alone) << label->text();
    }
    // The measuring copies draw nothing.
    EXPECT_EQ(link->refLabels[1]->color().a, 0.0f);

    // The long text shortens: the cap rises to what the next longest needs.
    longLabel->SetText("Club");
    Frame(3);
    const float cap = link->lastKnownLinkedMaxSize;
    EXPECT_GT(cap, alone);
    for (auto* label : {shortLabel, longLabel, midLabel}) {
        // The cap can lie above the labels' own maximum of 40, so the smaller of the two is
        // expected: a cap of 50 would still leave them at 40.
        EXPECT_FLOAT_EQ(label->fontSize(), std::min(cap, 40.0f)) << label->text();
    }
}

// A group its creator set up at once is not set up again when it starts: the labels keep one
// measuring copy each.
TEST_F(LinkedSizes, AGroupSetUpByItsCreatorKeepsOneMeasuringCopyPerLabel) {
    auto* a = Label("Go", -300);
    auto* b = Label("Championships", 0);
    auto* link = GameObject::Create("Link")->AddComponent<LinkedFontSize>();
    link->linkedLabels = {Ref<RGlyph::OrvRichGlyphLabel>(a), Ref<RGlyph::OrvRichGlyphLabel>(b)};
    link->Init();
    ASSERT_TRUE(link->isInitialized);
    auto children = [](RGlyph::OrvRichGlyphLabel* label) { return label->transform()->children().size(); };
    // A second setup would add another child under each label, so the counts right after Init
    // serve as the reference.
    const std::size_t afterInit[] = {children(a), children(b)};
    Frame(3);
    EXPECT_EQ(children(a), afterInit[0]);
    EXPECT_EQ(children(b), afterInit[1]);
}

TEST_F(LinkedSizes, AGroupWithAMissingLabelWaitsUntilItIsComplete) {
    auto* link = GameObject::Create("Link")->AddComponent<LinkedFontSize>();
    link->linkedLabels = {Ref<RGlyph::OrvRichGlyphLabel>(Label("A", 0)), Ref<RGlyph::OrvRichGlyphLabel>()};
    Frame(2);
    EXPECT_FALSE(link->isInitialized);
    // Filling the empty slot in place is enough: no call follows, and one frame later the group
    // has set itself up.
    link->linkedLabels[1].Reset(Label("B", 300));
    Frame();
    EXPECT_TRUE(link->isInitialized);
    EXPECT_EQ(link->refLabels.size(), 2u);
}

} // namespace
