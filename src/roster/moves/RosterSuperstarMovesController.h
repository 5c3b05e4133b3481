// The moves tab: one row per move of a superstar (equipped and passive moves, then the unlocked
// moves not equipped, then the locked ones), each with its upgrade block. An upgrade is sent from
// its row and shown when the server's reply has raised the move; a currency the player lacks is
// offered first, and once bought the tab presses the upgrade again when it regains focus.
#pragma once
#include "engine/objects/GameObject.h"
#include "roster/moves/RosterMovesTileScript.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Routine.h"
#include "roster/moves/MoveList.h"
#include "roster/moves/MoveUpgradeBlock.h"
#include "ui/screens/UITabScreen.h"

namespace Engine {
class GameObject;
}
class AbilityItem;
class CharacterItem;
class RosterMovesTileScript;

// The rows' upgrade runs here, for the row at an index: OnClickUpgradeMove, UpgradeAbility and
// AbilityRefreshCallback are the row's upgrade click, request and completion, and each Row record
// keeps what the row holds (its upgrade block with the check results, refreshUpgrade and
// inUpgradePresentation). MoveLists::BuildTab gives the equipped-and-passive, unequipped and locked
// lists, which the tab keeps in one list in their order (allMoveTiles).
class RosterSuperstarMovesController : public UITabScreen {
public:
    static constexpr const char* infoWrestler = "wrestler";
    static constexpr const char* kShortName = "frontEnd_roster_ss_moves_tab";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/MovesTab";
    static constexpr float kTokenSeconds = 0.5f;
    static constexpr float kStepSeconds = 0.5f;
    static constexpr float kBannerSeconds = 2.0f;

    struct Row {
        std::shared_ptr<AbilityItem> ability;
        bool unlocked = true;
        int ability_unlock_rarity = 0;
        MoveUpgradeBlock block;
        bool refreshUpgrade = false;
        bool inUpgradePresentation = false;
    };

    std::shared_ptr<CharacterItem> mWrestler;
    std::vector<Row> allMoveTiles;
    // The row whose upgrade is pressed again at the next focus; -1 for none.
    int selectedAbilityTile = -1;
    bool reClickUpgradeMoveOnFocus = false;

    void Populate(UIScreen::InfoPtr info) override;
    void OnFocus() override;
    void ReClickUpgradeMoveOnFocus() { reClickUpgradeMoveOnFocus = true; }
    bool IsUpgradePresentation() const;
    void ClearMoveTileLists();
    // Anchors the tab to its parent's edges (zero position and size offset), every frame, so the
    // page fills whatever area hosts it.
    void ForceBiDirectionalStretch();
    void Update() override { ForceBiDirectionalStretch(); }

    void OnClickUpgradeMove(int row);
    void UpgradeAbility(int row);
    void AbilityRefreshCallback(int row, bool success);

    // The currency offer and the request; tests put their own in.
    using UpsellHook =
        std::function<void(const std::string& currency, int amount, std::function<void()> bought)>;
    using SendHook = std::function<bool(const std::shared_ptr<CharacterItem>&,
                                        const std::shared_ptr<AbilityItem>&, std::function<void(bool)>)>;
    static UpsellHook& Upsell();
    static SendHook& Send();
    // Runs after the presentation, to refresh the hosting superstar screen.
    std::function<void()> onUpgradeShown;

    // The row template (hidden) and the parent of every row; the tab owns the row objects.
    Engine::Ref<Engine::GameObject> rowTemplate, EquippedMovesGrid;
    std::vector<Engine::Ref<RosterMovesTileScript>> rowViews;

    static void RegisterTemplate();

private:
    void Rebuild();
    // Puts the rows on their objects, reusing those of an earlier population.
    void ShowRows();
    Engine::Routine UpgradeMoveSequence(int row);
};
