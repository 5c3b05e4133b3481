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
        EXPECT_FLOAT_EQ(label->fontSize(), std::min(cap, 40.0f)) << label->text();
    }
}

TEST_F(LinkedSizes, AGroupWithAMissingLabelWaitsUntilItIsComplete) {
    auto* link = GameObject::Create("Link")->AddComponent<LinkedFontSize>();
    link->linkedLabels = {Ref<RGlyph::OrvRichGlyphLabel>(Label("A", 0)), Ref<RGlyph::OrvRichGlyphLabel>()};
    Frame(2);
    EXPECT_FALSE(link->isInitialized);
    link->linkedLabels[1].Reset(Label("B", 300));
    Frame();
    EXPECT_TRUE(link->isInitialized);
    EXPECT_EQ(link->refLabels.size(), 2u);
}

} // namespace
