// The court-zone display of a basketball character: each fill coloured by the character's
// efficiency in its sub-zone against the evergreen "good" percentage, a barred zone or an
// efficiency of 0 shown as excluded with an empty label, and no character left as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "teams/court/SportsCharacterData.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"
#include "teams/prematch/CharacterZoneFlyout.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using Flyout = CharacterZoneFlyout;

class ZoneFlyout : public EconomyTest::Economy {
protected:
    // The base set-up runs first, then the tables and widgets are put in place, so each test
    // starts from the same two rows and from widgets holding values that Populate has to
    // overwrite.
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(EvergreenLoadoutParamDataManager::Instance(),
                            std::string(R"([{"id": "ZoneEfficiencyGoodPercent", "v": "80"}])"));
        // The row type is chosen before the reload, because the rows are built during loading and
        // the court columns "zx" and "ze" belong to SportsCharacterData.
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        // Barred from the perimeter; 79, 80, 89, 90 and 0 in the post and mid-range spots.
        EconomyTest::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "Baller", "a0": "1", "e8": "A", "zx": [false, false, true], "ze": [79, 80, 89, 90, 0, 95, 99, 99]},
          {"ID": "Plain", "a0": "1", "e8": "A"}])");
        using namespace ScreenLayout;
        Engine::GameObject* root = Engine::GameObject::Create("Zones");
        flyout = root->AddComponent<Flyout>();
        for (int i = 0; i < Flyout::kFills; ++i) {
            Engine::Image* fill = Paint(Box("Fill" + std::to_string(i), root->transform(), {0, 0}, {10, 10}),
                                        Engine::Color::white());
            // Fills start inactive, so a later activeSelf() of true proves that Populate switched
            // them on. The label text "old" below does the same job for labels: an empty label
            // must have been written.
            fill->gameObject()->SetActive(false);
            flyout->zoneFills[std::size_t(i)].Reset(fill);
        }
        for (int i = 0; i < Flyout::kLabels; ++i) {
            flyout->zoneLabels[std::size_t(i)].Reset(
                Label(Box("Label" + std::to_string(i), root->transform(), {0, 0}, {10, 10}), "old", 10));
        }
    }
    // The manager is a shared instance that outlives the fixture, so the row type goes back to
    // CharacterData; otherwise later tests would load their rows as sports characters.
    void TearDown() override { CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>(); }
    // The id must name a row loaded in SetUp, "Baller" or "Plain".
    std::shared_ptr<CharacterItem> Make(const char* id) {
        auto c = CharacterItem::Create();
        c->Populate(std::string(id), 1);
        return c;
    }
    Flyout* flyout = nullptr;
};

// This test stands outside the fixture, so it loads the percentage itself before asking for a
// colour.
TEST(ZoneColours, BelowGoodIsInefficientUpToHalfTheRestEfficientAndAboveExcellent) {
    EconomyTest::Reload(EvergreenLoadoutParamDataManager::Instance(),
                        std::string(R"([{"id": "ZoneEfficiencyGoodPercent", "v": "80"}])"));
    // With good at 80 the rest is 20 and half of it 10, so excellent begins at 90. The pairs 79/80
    // and 89/90 pin both edges as inclusive from below, and 150 shows that a value over 100 still
    // counts as excellent.
    const struct {
        int efficiency;
        Engine::Color colour;
    } cases[] = {{1, Flyout::inefficientColor},  {79, Flyout::inefficientColor}, {80, Flyout::efficientColor},
                 {89, Flyout::efficientColor},   {90, Flyout::excellentColor},   {150, Flyout::excellentColor}};
    for (const auto& c : cases) {
        EXPECT_EQ(Flyout::GetZoneEfficiencyColor(c.efficiency), c.colour) << c.efficiency;
    }
}

TEST_F(ZoneFlyout, EachFillShowsItsSubZonesEfficiencyAndABarredZoneIsExcluded) {
    flyout->Populate(Make("Baller"));
    // Ten colours stand against eight labels, so indexes do not line up throughout: the 90
    // sub-zone colours fills 3 and 4, and the excluded ones start at fill 5 but at label 4.
    const Engine::Color expected[Flyout::kFills] = {
        Flyout::inefficientColor, Flyout::efficientColor, Flyout::efficientColor, Flyout::excellentColor,
        Flyout::excellentColor,   Flyout::excludedColor,  Flyout::excludedColor,  Flyout::excludedColor,
        Flyout::excludedColor,    Flyout::excludedColor};
    for (int i = 0; i < Flyout::kFills; ++i) {
        Engine::Image* fill = flyout->zoneFills[std::size_t(i)].Get();
        EXPECT_EQ(fill->color(), expected[i]) << i;
        // Excluded fills must be active too: exclusion is shown by colour, not by hiding the fill.
        EXPECT_TRUE(fill->gameObject()->activeSelf()) << i;
    }
    // Label 4 is empty because its efficiency is 0, labels 5 to 7 because their zone is barred
    // despite 95, 99 and 99.
    const char* const labels[Flyout::kLabels] = {"79", "80", "89", "90", "", "", "", ""};
    for (int i = 0; i < Flyout::kLabels; ++i) {
        // The suffix is expected just where there is a number, so 79 gives
        // "79<voffset=0.2em><size=66%>%" while an excluded label has no stray percent sign.
        const std::string want = *labels[i] ? std::string(labels[i]) + "<voffset=0.2em><size=66%>%" : "";
        EXPECT_EQ(flyout->zoneLabels[std::size_t(i)]->text(), want) << i;
    }
}

// A row without court columns plays everywhere at efficiency 0: every fill excluded, no label.
TEST_F(ZoneFlyout, ARowWithoutCourtColumnsIsExcludedEverywhereAndNoCharacterChangesNothing) {
    // The null call comes first, while the widgets still hold their SetUp state; after "Plain" an
    // inactive fill or the text "old" could no longer show that nothing was touched.
    flyout->Populate(nullptr);
    EXPECT_FALSE(flyout->zoneFills[0]->gameObject()->activeSelf());
    EXPECT_EQ(flyout->zoneLabels[0]->text(), "old");
    flyout->Populate(Make("Plain"));
    for (const auto& fill : flyout->zoneFills) {
        EXPECT_EQ(fill->color(), Flyout::excludedColor);
    }
    for (const auto& label : flyout->zoneLabels) {
        EXPECT_EQ(label->text(), "");
    }
}

} // namespace
