// The team selector's dots and wrap-around, the formation tile's dots, rating prompt and
// comparison arrows, and the normalized placement of a dot inside its court map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/OrvResourceManager.h"
#include "engine/util/Json.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "teams/court/SportsCharacterTeam.h"
#include "teams/screens/FormationTile.h"
#include "teams/screens/TeamsSelectorWidget.h"

namespace {

using EconomyTest::Reload;

// Checks the team selector and the formation tile on small object trees built by hand, with a node
// for each field the tests touch. The fixture's helpers make such a widget, and two others turn
// its dots into a short string, so a whole row is compared at once. The tests then fill the
// widgets through Populate and read active flags, texts and positions back. Where a tile needs a
// layout, LoadLayouts has to run first, because Layout() looks the rows up in the shared table.
// RectObject gives the tree's nodes a size where the placement of dots depends on it.
Engine::GameObject* RectObject(const std::string& name, Engine::Transform* parent, Engine::Vector2 size) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta(size);
    return go;
}

class TeamWidgets : public EconomyTest::Economy {
protected:
    // The pip is a pattern for the dots that Populate makes, so it is inactive and stays outside
    // the pips list that Dots() reads. The button hangs below the root, where the test of
    // passed-on input looks for it.
    TeamsSelectorWidget* MakeSelector() {
        Engine::GameObject* root = Engine::GameObject::Create("Selector");
        auto* selector = root->AddComponent<TeamsSelectorWidget>();
        selector->PipGrid.Reset(Engine::GameObject::Create("Pips", root->transform()));
        Engine::GameObject* pip = Engine::GameObject::Create("Pip", root->transform());
        auto* script = pip->AddComponent<TeamSelectorPip>();
        script->SelectedRoot.Reset(Engine::GameObject::Create("On", pip->transform()));
        script->DeselectedRoot.Reset(Engine::GameObject::Create("Off", pip->transform()));
        pip->SetActive(false);
        selector->PipPrefab.Reset(pip);
        Engine::GameObject::Create("Next", root->transform())->AddComponent<Engine::Button>();
        return selector;
    }
    // A dot reads 'o' when its selected node is shown and its deselected node is hidden. Any other
    // combination reads '.', so a dot showing both nodes does not pass as selected.
    static std::string Dots(const TeamsSelectorWidget& selector) {
        std::string out;
        for (const auto& pip : selector.pips) {
            out += pip->SelectedRoot->activeSelf() && !pip->DeselectedRoot->activeSelf() ? 'o' : '.';
        }
        return out;
    }

    FormationTile* MakeTile() {
        Engine::GameObject* root = Engine::GameObject::Create("Tile");
        auto* tile = root->AddComponent<FormationTile>();
        // The size of 200 by 100 is what the placement test multiplies by. Its sides differ, so
        // swapped axes would give other positions.
        tile->MapSlate.Reset(RectObject("Slate", root->transform(), {200, 100}));
        Engine::GameObject* dot = RectObject("Dot", root->transform(), {10, 10});
        auto* script = dot->AddComponent<FormationTilePlayerDot>();
        script->plus.Reset(Engine::GameObject::Create("Plus", dot->transform()));
        // Inactive like the selector's pip: it serves as the pattern for the tile's dots and is
        // not one of them.
        dot->SetActive(false);
        tile->PlayerDotPrefab.Reset(dot);
        tile->val_Info.Reset(Engine::GameObject::Create("Info", root->transform())->AddComponent<RGlyph::OrvRichGlyphLabel>());
        tile->arrow_Buff.Reset(Engine::GameObject::Create("Up", root->transform()));
        tile->arrow_Debuff.Reset(Engine::GameObject::Create("Down", root->transform()));
        tile->LockedRoot.Reset(Engine::GameObject::Create("Locked", root->transform()));
        tile->SelectFrame.Reset(Engine::GameObject::Create("Frame", root->transform()));
        return tile;
    }
    // One character a dot, in order: '.' for a hidden dot, '+' for one showing its plus and 'o'
    // for one without it. The dot's own flag is tested first, so the plus of a hidden dot is not
    // looked at.
    static std::string Shown(const FormationTile& tile) {
        std::string out;
        for (const auto& dot : tile.PlayerDot) {
            out += dot->gameObject()->activeSelf() ? (dot->plus->activeSelf() ? '+' : 'o') : '.';
        }
        return out;
    }
    // Four and Five share their first four zones, and Five adds CenterMid. One slot, the first of
    // Four, has a coordinate, and it is the one the placement test reads.
    void LoadLayouts() {
        Reload(FormationLayoutDataManager::Instance(), std::string(R"([
            {"id": "Four", "s": [{"z": "LeftPost", "c": {"x": 0.25, "y": 0.5}}, {"z": "RightPost"}, {"z": "LeftMid"}, {"z": "RightMid"}]},
            {"id": "Five", "s": [{"z": "LeftPost"}, {"z": "RightPost"}, {"z": "LeftMid"}, {"z": "RightMid"}, {"z": "CenterMid"}]}])"));
    }
    const FormationLayoutData* Layout(const char* id) { return FormationLayoutDataManager::Instance().GetData(id); }
};

TEST_F(TeamWidgets, TheSelectorWrapsAtBothEndsAndReportsEachStep) {
    // Each row lists the teams, the start, the presses, the indices reported and the final dots.
    // From 2 of 3, two steps forward report 0 and then 1. A single team wraps onto itself and
    // still reports 0 at each press.
    struct Case {
        int teams, start;
        std::vector<int> steps;  // +1 next, -1 previous
        std::vector<int> reported;
        const char* dots;
    } cases[] = {
        {3, 2, {1, 1}, {0, 1}, ".o."},
        {3, 0, {-1}, {2}, "..o"},
        {3, 1, {-1, -1, -1}, {0, 2, 1}, ".o."},
        {1, 0, {1, -1}, {0, 0}, "o"},
    };
    for (const Case& c : cases) {
        TeamsSelectorWidget* selector = MakeSelector();
        std::vector<int> reported;
        // Set before Populate, so the expected lists also show that filling the selector reports
        // nothing: they hold one index a press and not the start.
        selector->OnActionSelectTeam = [&](int index) { reported.push_back(index); };
        selector->Populate(c.teams, c.start);
        for (int step : c.steps) {
            step > 0 ? selector->OnClickNextTeam() : selector->OnClickPrevTeam();
        }
        EXPECT_EQ(reported, c.reported) << c.teams << " teams from " << c.start;
        EXPECT_EQ(Dots(*selector), c.dots) << c.teams << " teams from " << c.start;
    }
}

TEST_F(TeamWidgets, TheSelectorRebuildsItsDotsAndPassesInputToItsButtons) {
    TeamsSelectorWidget* selector = MakeSelector();
    selector->Populate(4, 1);
    // The second fill is the smaller one, so dots left over from the first four would show up in
    // the string.
    selector->Populate(2, 0);
    EXPECT_EQ(Dots(*selector), "o.");
    selector->SetInteractable(false);
    EXPECT_FALSE(selector->interactable());
    // The argument true includes inactive objects, so buttons that are hidden at the moment are
    // checked as well.
    for (auto* button : selector->GetComponentsInChildren<Engine::Button>(true)) {
        EXPECT_FALSE(button->interactable());
    }
}

TEST_F(TeamWidgets, AFormationTileShowsOneDotPerLayoutSlotAndKeepsItsDots) {
    LoadLayouts();
    FormationTile* tile = MakeTile();
    FormationLoadoutItem team;
    // The loadout names A and B while the characters made below are A_1 and B_1, so the tile has
    // to find the player's character from the loadout's shorter id.
    team.SetItemIDs(LoadoutItem::Slots{"A", "B", std::nullopt, std::nullopt});
    // The characters already present are removed first, so the two made here are the ones the tile
    // can match.
    Res().Characters.clear();
    for (const char* id : {"A_1", "B_1"}) {
        auto character = CharacterItem::Create();
        character->Populate(id, 1);
        Res().Characters.push_back(character);
    }
    tile->Populate(nullptr, Layout("Four"), 5, &team, false, false);
    // Five dots are made for a layout of four slots: two filled, two open with a plus, and the
    // fifth hidden. Open slots also put the setup prompt where the rating would be.
    EXPECT_EQ(Shown(*tile), "oo++.");
    EXPECT_EQ(tile->val_Info->text(), "!!FORMATION_TAP_TO_SETUP");
    tile->Populate(nullptr, Layout("Five"), 9, &team, true, false);
    // This fill asks for 9, yet the count stays at the 5 of the first fill. A layout with more
    // slots than that first number would have no dots for the rest.
    EXPECT_EQ(tile->PlayerDot.size(), 5u) << "the dots are made once";
    EXPECT_EQ(Shown(*tile), "oo+++");
    EXPECT_TRUE(tile->IsSelected());
    tile->Populate(nullptr, nullptr, 5, &team, false, false);
    EXPECT_EQ(Shown(*tile), ".....") << "without a layout every dot is hidden";
}

// A team handed to the tile is rated in place of the loadout's, and compared with another rating.
TEST_F(TeamWidgets, AFormationTileRatesAnOverrideTeamAndComparesItsRating) {
    LoadLayouts();
    FormationTile* tile = MakeTile();
    FormationLoadoutItem team;
    team.SetItemIDs(LoadoutItem::Slots{std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    // The given team has no characters, and the tile must return this very object, which the
    // pointer comparison below checks.
    auto given = std::make_shared<SportsCharacterTeam>("Rival", nullptr, OrvCore::PlayerType::Opponent(),
                                                       std::vector<std::shared_ptr<CharacterItem>>{}, nullptr, nullptr);
    tile->Populate(nullptr, Layout("Four"), 4, &team, false, false, given);
    EXPECT_EQ(tile->GetTeamInfo(), given);
    tile->Populate(nullptr, Layout("Four"), 4, &team, false, false);
    ASSERT_TRUE(tile->GetTeamInfo());
    EXPECT_NE(tile->GetTeamInfo(), given) << "a later fill without one builds the loadout's team";
    // Compared by address: User() hands out a reference to one shared object, so the same pointer
    // means the same player type.
    EXPECT_EQ(tile->GetTeamInfo()->PlayerType, &OrvCore::PlayerType::User());

    tile->Populate(nullptr, Layout("Four"), 4, &team, false, false, given);
    // Read from the team and not written as a number, so the rows below hold whatever an empty
    // team is rated.
    const int rating = given->OverallRating;
    const struct {
        int compared;
        // The given team is the left side of the comparison: one point more on the other side
        // shows the down arrow. A rating of -1 stands for nothing to compare with and shows
        // neither arrow.
        bool up, down;
    } cases[] = {{rating, false, false}, {rating + 1, false, true}, {-1, false, false}};
    for (const auto& c : cases) {
        tile->PopulateTeamBoostsComparison(nullptr, c.compared);
        EXPECT_EQ(tile->arrow_Buff->activeSelf(), c.up) << c.compared;
        EXPECT_EQ(tile->arrow_Debuff->activeSelf(), c.down) << c.compared;
    }
}

// A dot's portrait is the character's, looked up among the on-demand UI art by its folder.
TEST_F(TeamWidgets, AFormationDotLoadsItsCharactersPortraitFromTheUIFolder) {
    const Engine::Json::Value look = Engine::Json::Parse(R"({"a0": "Look_A", "a6": "Face_A"})");
    // Fills the look's entry in the shared table, so the character's portrait name becomes Face_A.
    // This has to happen before PopulateDot reads it.
    SkinVisualDataManager::Instance().GetData("Look_A")->Populate(&look.as_object());
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    Engine::GameObject* go = RectObject("Dot", nullptr, {10, 10});
    auto* dot = go->AddComponent<FormationTilePlayerDot>();
    dot->img_Portrait.Reset(Engine::GameObject::Create("Portrait", go->transform())->AddComponent<Engine::Image>());
    dot->plus.Reset(Engine::GameObject::Create("Plus", go->transform()));
    dot->PopulateDot(CharacterDataManager::Instance().GetData("A_1"));
    // The load is asked for by path and by target image, so this checks both the folder with the
    // name and the image that will receive it.
    EXPECT_TRUE(resources->IsODLLoading("UI/Wrestlers/Face_A", dot->img_Portrait.Get()));
    EXPECT_FALSE(dot->plus->activeSelf());
    Engine::Object::Destroy(go);
}

TEST_F(TeamWidgets, AFormationTilePlacesItsDotsByTheirShareOfTheMap) {
    LoadLayouts();
    FormationTile* tile = MakeTile();
    tile->Populate(nullptr, Layout("Four"), 4, nullptr, false, false);
    // The position is kept on the rect transform, so the cast checks that the tile's dot has one.
    auto* rect = dynamic_cast<Engine::RectTransform*>(tile->PlayerDot[0]->transform());
    ASSERT_NE(rect, nullptr);
    // The anchors must sit at 0, because the position is measured from them: with centred anchors
    // the same numbers would place the dot elsewhere.
    EXPECT_EQ(rect->anchorMin().x, 0);
    EXPECT_EQ(rect->anchorMax().y, 0);
    // The slot's share times the slate's size: 0.25 * 200 = 50 across and 0.5 * 100 = 50 up.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 50);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 50);
}

TEST_F(TeamWidgets, TheComparisonArrowsFollowTheTwoRatings) {
    FormationTile* tile = MakeTile();
    const struct {
        int team, compared;
        // Equal ratings show no arrow, and one point is enough for either. The last row would
        // count as higher by plain comparison, 70 against -1, so -1 has to be handled before the
        // comparison.
        bool up, down;
    } cases[] = {{70, 70, false, false}, {71, 70, true, false}, {69, 70, false, true}, {70, -1, false, false}};
    for (const auto& c : cases) {
        tile->SetOVRComparison(c.team, c.compared);
        EXPECT_EQ(tile->arrow_Buff->activeSelf(), c.up) << c.team << " against " << c.compared;
        EXPECT_EQ(tile->arrow_Debuff->activeSelf(), c.down) << c.team << " against " << c.compared;
    }
}

TEST_F(TeamWidgets, ALockedTileEmptiesItsInfoUntilTheRatingIsWrittenAgain) {
    FormationTile* tile = MakeTile();
    // A text is put in first, so the empty string after locking shows that it was cleared.
    tile->val_Info->SetText("OVR 70");
    tile->SetLocked(true, "Reach level 5");
    EXPECT_TRUE(tile->LockedRoot->activeSelf());
    EXPECT_EQ(tile->val_Info->text(), "");
    // Unlocking hides the lock but does not bring the old text back. The caller has to fill in the
    // rating again.
    tile->SetLocked(false, "");
    EXPECT_FALSE(tile->LockedRoot->activeSelf());
}

} // namespace
