// The move list in its two forms: the details panel opens once per population and never for a
// locked move, the panel gets a copy of the cell without the list's tap, and the moves screen's
// back closes it once however often it is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "home/MenusFixture.h"
#include "roster/moves/MoveInfoTiles.h"
#include "roster/moves/MoveListScreens.h"
#include "roster/moves/RosterSuperstarMoveUpgradeController.h"

namespace {

using namespace MenusTest;

// Drives the move list page, the pushed moves screen and the list tab with a superstar who has two
// moves and an empty slot between them. SetUp loads the ability rows and registers the screen
// templates that the tests then push or instantiate. A tap travels from a cell to its page, which
// marks itself selected and brings up the details panel; the tests let the screens settle before
// reading the top one. Populating again clears the mark. The ability table is a shared instance,
// so TearDown unloads it.
class MoveList : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10"}, {"ID": "Slam", "b0": "10"}])");
        RosterSuperstarMoveUpgradeController::RegisterTemplate();
        MoveListScreens::RegisterTemplates();
        character = std::make_shared<CharacterItem>();
        character->ID = "C1";
        character->Level = 3;
        kick = std::make_shared<AbilityItem>("Kick", false);
        slam = std::make_shared<AbilityItem>("Slam", false);
        // The null is an empty slot. The page skips it, so these three entries give two cells and
        // the second cell is slam.
        character->AbilitySet = {kick, nullptr, slam};
    }
    void TearDown() override {
        AbilityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // Looks at the top screen only, so the result is 1 or 0 even if panels were stacked. No screen
    // at all gives 0.
    int PanelsOpen() const {
        return manager->TopScreen() && manager->TopScreen()->m_PrefabShortName ==
                                           RosterSuperstarMoveUpgradeController::kShortName
                   ? 1
                   : 0;
    }

    std::shared_ptr<CharacterItem> character;
    std::shared_ptr<AbilityItem> kick, slam;
};

TEST_F(MoveList, AnUnlockedMoveOpensTheDetailsOncePerPopulationALockedOneNever) {
    MoveListPage page;
    page.mWrestler = character;
    page.Populate(true, true);
    // The list mixes headers with moves: entry 0 is a header and entry 1 a move, while Cells()
    // gives the move cells alone.
    ASSERT_EQ(page.mMoveList.size(), 4u) << "two headers and the two equipped moves";
    EXPECT_EQ(page.mMoveList[0]->GetPrefabName(), MoveTileSection::kCellTemplate);
    EXPECT_EQ(page.mMoveList[1]->GetPrefabName(), MoveTileCell::kCellTemplate);
    ASSERT_EQ(page.Cells().size(), 2u);
    EXPECT_EQ(page.Cells()[1]->ability, slam);

    // A copy, so the page's own cell stays unlocked for the taps below. The refused tap must also
    // leave the page unselected, or the next one would be turned away as a second tap.
    MoveTileCell locked = *page.Cells()[0];
    locked.unlocked = false;
    EXPECT_FALSE(page.OnClickMoveInfoTile(locked));
    EXPECT_FALSE(page.mSelected);

    // The cell's own tap goes to the page.
    MoveTileCell first = *page.Cells()[0];
    // The copy carries the tap handler the page gave its cell, so tapping the copy still selects
    // on the page.
    first.OnClick();
    EXPECT_TRUE(page.mSelected);
    EXPECT_FALSE(page.OnClickMoveInfoTile(first)) << "a second tap before the next population";
    Settle();
    ASSERT_EQ(PanelsOpen(), 1);
    auto* panel = dynamic_cast<RosterSuperstarMoveUpgradeController*>(manager->TopScreen());
    EXPECT_EQ(panel->Ability, kick);
    EXPECT_FALSE(panel->MoveTile.onClick) << "the panel's copy does not tap the list";
    panel->OnClickBack();
    Settle();

    // The new population clears the mark, which lets the tap on the other move through.
    page.Populate(false, true);
    EXPECT_FALSE(page.mSelected);
    EXPECT_TRUE(page.OnClickMoveInfoTile(*page.Cells()[1]));
    // Without a superstar the list is empty.
    page.mWrestler = nullptr;
    // The four entries of the first population go, headers included.
    page.Populate(true, true);
    EXPECT_TRUE(page.mMoveList.empty());
}

// The screen underneath is remembered before the push: if the second press closed another screen,
// that one would be gone and the last comparison would fail. Both presses come before any
// settling.
TEST_F(MoveList, TheMovesScreenClosesOnceForTwoBackPresses) {
    UIScreen* below = manager->TopScreen();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(RosterSuperstarMoveController::infoWrestler, character);
    manager->QueuePush(RosterSuperstarMoveController::kShortName, info);
    Settle();
    auto* screen = dynamic_cast<RosterSuperstarMoveController*>(manager->TopScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->page.Cells().size(), 2u);
    screen->OnClickBack();
    screen->OnClickBack();
    Settle();
    EXPECT_EQ(manager->TopScreen(), below);
}

TEST_F(MoveList, TheListTabRebuildsForItsSuperstarAndALockedMiniTileExplains) {
    auto* tab = Engine::GameObject::Create("Tab", root->transform())
                    ->AddComponent<RosterSuperstarMoveController_TabScreen>();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(RosterSuperstarMoveController_TabScreen::INFO_WRESTLER, character);
    tab->Populate(info);
    EXPECT_EQ(tab->page.Cells().size(), 2u);
    EXPECT_TRUE(tab->page.OnClickMoveInfoTile(*tab->page.Cells()[0]));
    tab->Populate(info);
    EXPECT_FALSE(tab->page.mSelected) << "every population takes a tap again";

    auto* mini = Engine::GameObject::Create("Mini", root->transform())->AddComponent<MoveMiniTileScript>();
    mini->Highlight.Reset(Engine::GameObject::Create("Highlight", mini->gameObject()->transform()));
    mini->LockedDescription = "Unlocks at 4 stars";
    mini->OnClick();
    EXPECT_TRUE(mini->IsSelected());
    EXPECT_TRUE(mini->Highlight->activeSelf());
    // Handling the locked tile undoes its tap: the selection and the highlight go off together.
    tab->OnMiniLockedTileClick(mini);
    EXPECT_FALSE(mini->IsSelected());
    EXPECT_FALSE(mini->Highlight->activeSelf());
}

// A row of a locked move, made from the list's cell template: its tap is no choice, its small
// tile explains the lock; an unlocked row's tap still chooses.
TEST_F(MoveList, ALockedRowsTapExplainsTheLockThroughItsSmallTile) {
    Engine::GameObject* row =
        Engine::Instantiate(Engine::Resources::Load("UI/FrontEnd/Roster/MoveInfoTile"), root->transform());
    ASSERT_TRUE(row);
    row->SetActive(true);
    auto* tile = row->GetComponent<MoveInfoTileScript>();
    ASSERT_TRUE(tile);
    int chosen = 0;
    MoveMiniTileScript* explained = nullptr;
    // Notes the small tile, then hands it to the page's own handler, so the popup and the
    // deselection checked below come from the list's code.
    tile->onLockedTileClick = [&](MoveMiniTileScript* mini) {
        explained = mini;
        MoveListPage::OnMiniLockedTileClick(mini);
    };
    MoveTileCell cell{.wrestler = character, .ability = slam, .unlocked = false};
    cell.onClick = [&](MoveTileCell&) { ++chosen; };
    cell.ability_unlock_level = 4;
    tile->Populate(cell, true, false);
    tile->ApplyIfChanged();
    // Emptied just before the tap, so the popup counted below can only come from it.
    journey.clear();
    tile->OnButtonClick();
    EXPECT_EQ(chosen, 0) << "a locked move is never chosen";
    ASSERT_TRUE(explained);
    EXPECT_EQ(explained->LockedDescription, MoveInfoTileScript::LockedDescription(4));
    EXPECT_FALSE(explained->IsSelected());
    EXPECT_EQ(std::count_if(journey.begin(), journey.end(),
                            [](const std::string& l) { return l.starts_with("popup "); }),
              1);

    // The same row is filled again as unlocked. Resetting the pointer lets the last check show
    // that this tap never reached the lock handler.
    cell.unlocked = true;
    explained = nullptr;
    tile->Populate(cell, true, false);
    tile->ApplyIfChanged();
    tile->OnButtonClick();
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(explained);
}

} // namespace
