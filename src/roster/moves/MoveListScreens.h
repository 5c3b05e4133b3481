// The two forms of a superstar's move list: the moves screen "frontEnd_roster_move_default" (a
// full screen with the superstar's portrait card, opened by the hub's manage button) and the move
// list tab (a tab page). Both list the equipped moves under one header and every other move the
// superstar has or can unlock under a second; tapping an unlocked move opens the move details panel
// once until the list is rebuilt, and a locked small tile shows why it is locked.
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "roster/tiles/WrestlerTileScript.h"
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "roster/moves/MoveList.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabScreen.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine
class CharacterItem;
class MoveMiniTileScript;
class WrestlerTileScript;

// A list record of a move cell or a section header, named by its cell template.
class MoveListRecord : public MultiViewScrollerData {
public:
    explicit MoveListRecord(MoveListEntry e) : entry(std::move(e)) {}
    std::string GetPrefabName() const override;
    MoveListEntry entry;
};

// What both forms share: the list, the one-tap guard and the taps.
class MoveListPage {
public:
    std::shared_ptr<CharacterItem> mWrestler;
    bool mSelected = false;
    std::vector<std::shared_ptr<MoveListRecord>> mMoveList;
    Engine::Ref<MultiViewScrollerController> mScroller;
    // The highest rarity whose moves the list reveals; -1 for the game's reveal rarity.
    int rarityToGet = -1;

    // Rebuilds the list (empty without a superstar); resets the scroller when asked.
    void Populate(bool listUpdate, bool keepPosition);
    // Re-fills the move tiles shown now from the list.
    void RefreshUpdatedInformation();
    // Queues the details panel for an unlocked cell, once until the next rebuild; true when queued.
    bool OnClickMoveInfoTile(const MoveTileCell& cell);
    static void OnMiniLockedTileClick(MoveMiniTileScript* tile);
    // The fill callbacks of move cells and section headers; a record of the other kind fills
    // nothing.
    static void PopulateMoveInfoTile(ScrollerTileCellView* view, ScrollerDataBase* data, Engine::GameObject*);
    static void PopulateMoveSection(ScrollerTileCellView* view, ScrollerDataBase* data, Engine::GameObject*);

    // The cells of the list in order, headers left out.
    std::vector<const MoveTileCell*> Cells() const;
};

class RosterSuperstarMoveController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_roster_move_default";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/MoveDefault";
    static constexpr const char* infoWrestler = "wrestler";

    // The screen lists the moves of every rarity up to 5.
    MoveListPage page{.rarityToGet = 5};
    Engine::Ref<Engine::TextLabel> mSSName, mSSSubtitle;
    Engine::Ref<Engine::GameObject> WrestlerTilePrefab, WrestlerTileRoot;
    Engine::Ref<WrestlerTileScript> mWrestlerTile;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void GenerateAsTab(std::shared_ptr<CharacterItem> w);
    void Populate(bool listUpdate);
    void RefreshUpdatedInformation() { page.RefreshUpdatedInformation(); }
    void OnClickBack();
    void OnMiniLockedTileClick(MoveMiniTileScript* tile) { MoveListPage::OnMiniLockedTileClick(tile); }

private:
    void ShowSuperstar();
    bool setUp_ = false;
};

class RosterSuperstarMoveController_TabScreen : public UITabScreen {
public:
    static constexpr const char* kShortName = "frontEnd_roster_move_list_tab";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/MoveListTab";
    static constexpr const char* INFO_WRESTLER = "wrestler";

    MoveListPage page;

    void Populate(UIScreen::InfoPtr info) override;
    void Populate(bool listUpdate) { page.Populate(listUpdate, true); }
    void RefreshUpdatedInformation() { page.RefreshUpdatedInformation(); }
    void OnMiniLockedTileClick(MoveMiniTileScript* tile) { MoveListPage::OnMiniLockedTileClick(tile); }
};

namespace MoveListScreens {
// The moves screen, the list tab and the two cell templates of move lists.
void RegisterTemplates();
} // namespace MoveListScreens
