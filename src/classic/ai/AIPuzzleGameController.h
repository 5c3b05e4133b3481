// The computer's picks for an ability that lets its user choose cells of the classic board. Each
// selection step scores every candidate by the kind of the ability's script (a column, a row, a
// gem or an area to destroy, an area to shuffle, a gem or an area to recolour, a gem to steal), takes one of the best at random on the match's rule stream, and
// falls back to a random gem cell; the picks go to the select callback 0.2 s apart, and a final
// null cell confirms. The board is read only: every score leaves it as it was.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Behaviour;
}

class AbilityState;
class GemMatch;
class PZGameBlock;
class PZGameBoard;
class PZGameGridCell;

class AIPuzzleGameController {
public:
    using SelectCallback = std::function<void(AbilityState*, PZGameGridCell*)>;

    // A candidate and its value; CompareSortItems puts higher values first (-1, 1, 0 as a
    // comparison gives them).
    struct SortItem {
        float priority = 0;
        std::any param;
    };
    static int CompareSortItems(const SortItem& a, const SortItem& b);
    // Where the selection routines run: the battle scene registry (none outside a battle).
    static Engine::Behaviour* CoroutineRunner();

    // Starts the selection routine on CoroutineRunner() and returns at once. The board's cell
    // selection hands no update callback here: the computer's picks report nothing between the
    // select callbacks, so the argument is left out of both forms.
    static void RunSelectGridCellAI(AbilityState* abilityState, int selectionCount, SelectCallback selectCallback,
                                    GemType matchGemType, std::function<void()> doneCallback);
    static Engine::Routine SelectGridCell(AbilityState* ability, int selectionCount, SelectCallback selectCallback,
                                          GemType matchGemType, std::function<void()> doneCallback);
    // One selection step's choice for the script kind (the trigger script's class name), the
    // random fallback included; null when no cell holds an unpicked gem.
    // A match colour limits a recolour of gems of one colour to gems matching it.
    static PZGameGridCell* ChooseCell(AbilityState* ability, const std::string& kind, PZGameBoard& board,
                                      GemType matchGemType = GemType::None);
    // The kind's own choice without the fallback; null when it has no candidate.
    static PZGameGridCell* ChooseByKind(AbilityState* ability, const std::string& kind, PZGameBoard& board,
                                        GemType matchGemType = GemType::None);
    static PZGameGridCell* RandomEligibleCell(PZGameBoard& board);
    // The cell for an ability that puts a modifier on the gems it picks, by the kind of modifier:
    // the best move's gem for a multiplier, a swap gem of the other side's reply for an immobile
    // one, the gem whose modifier makes the next move worth most for a directional or blast one,
    // and for the others a score of each gem's place, damage and the moves that would break it;
    // the colour restriction limits a multiplier to gems of the match colour. Null when no gem
    // can take the modifier.
    static PZGameGridCell* ChooseCellForModify(AbilityState* ability, PZGameBoard& board, bool shouldMatchColor,
                                               GemType matchGemType);
    // The same as a routine handing its one cell (or none) to the callback; the shape arguments
    // are not used, the choice is always one cell.
    static Engine::Routine SelectGridCellForChooseAndModify(AbilityState* ability, bool chooseColumn, bool chooseRow,
                                                            bool chooseArea, int areaXSize, int areaYSize,
                                                            bool shouldMatchColor, GemType matchGemType,
                                                            std::function<void(PZGameGridCell*)> returnSelectedGridCell);
    // The other side's potential moves once the best move of the board's list is played (the
    // picked gems carrying the modifier, the best move's gems gone), added to ret; the best move's
    // gems are added to destroyedBlocks. The board and its list are as they were afterwards.
    static void GetOpponentMatchList(GemModifier gemModifier, const std::any& gemModifierParam1,
                                     const std::any& gemModifierParam2, AbilityState* ability, int playerIndex,
                                     std::vector<std::vector<std::shared_ptr<GemMatch>>>& ret,
                                     std::vector<Engine::Ref<PZGameBlock>>& destroyedBlocks);
    // The cached priority of the first match (lists, then matches, in order) that destroys the
    // block; 0 without one.
    static int GetMatchPriorityForGem(const PZGameBlock* block, const std::vector<std::vector<std::shared_ptr<GemMatch>>>* matches);
    // 10 for each side neighbour and 5 for each diagonal one that shares a colour with the cell's gem.
    static int Calc2MatchPriority(const PZGameGridCell* cell);
    static bool IsEligible(const PZGameGridCell* cell);
};
