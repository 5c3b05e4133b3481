// The scripts that move whole lines picked at random: each line shuffled in itself, or the lines
// rotated in the order drawn. The draws come from the match's rule stream.
#include <string>
#include <utility>
#include <vector>

#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicScriptRules.h"

using namespace ClassicScripts;

namespace {
// Columns picks the axis and Swap the board call, so one body serves four registered scripts. The
// board is told the axis as !Columns, which is true for rows.
template <bool Columns, bool Swap> class RandomLineMove : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        PZGameBoard* board = PZGameBoard::Instance();
        if (!board) {
            return;
        }
        std::vector<int> candidates;
        for (int line = 0; line < (Columns ? board->gridWidth : board->gridHeight); ++line) {
            candidates.push_back(line);
        }
        std::vector<int> picked;
        // Lines are drawn without replacement: a drawn line leaves the candidates, so none comes
        // twice, and picked keeps the order drawn. Asked for 10 of 8 rows, the loop stops with all
        // 8.
        for (int i = 0; i < Val(values, 1) && !candidates.empty(); ++i) {
            // One draw per line over what is left; drawing more or fewer would shift what later
            // users of the rule stream get.
            const int at = PZGameBoard::GetRandomIndex(int(candidates.size()));
            picked.push_back(candidates[std::size_t(at)]);
            candidates.erase(candidates.begin() + at);
        }
        if (Swap) {
            board->SwapPickedLines(ability, std::move(picked), !Columns);
        } else {
            board->ShufflePickedLines(ability, std::move(picked), !Columns);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        const PZGameBoard* board = PZGameBoard::Instance();
        const int length = board ? (Columns ? board->gridHeight : board->gridWidth) : 0;
        // Scored by the cells in the lines: two rows on a board 7 wide give 2 * 7 = 14 on top of
        // BASE_PRIORITY. Without a board the length counts as 0.
        return Val(values, 1) * length + BASE_PRIORITY;
    }
};
} // namespace

namespace ClassicScripts {
void RegisterLineScripts(std::vector<std::string>& names) {
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    add.template operator()<RandomLineMove<false, false>>("RandomShuffleRow");
    add.template operator()<RandomLineMove<true, false>>("RandomShuffleColumn");
    add.template operator()<RandomLineMove<false, true>>("RandomSwapRow");
    add.template operator()<RandomLineMove<true, true>>("RandomSwapColumn");
}
} // namespace ClassicScripts
