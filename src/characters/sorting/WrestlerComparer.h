// The order of every character list: a chain of sort criteria, the first that tells two
// characters apart deciding. Every criterion of a type is total (a character without its row, or
// without the category a criterion reads, still has a place), text criteria use one collation
// (Engine::Unicode::CollationCompare), and Sort keeps the input order of characters the chain
// finds equal, so a list sorts the same on every run.
#pragma once
#include <memory>
#include <vector>

#include "battle/model/CharacterStat.h"
#include "characters/model/SortEntry.h"

class CharacterItem;

class WrestlerComparer {
public:
    using CompareFunction = SortEntry::CompareFunction;
    struct SortFunction {
        CompareFunction Function;
        bool Reversed = false;
    };

    // Each entry's override, else its type's function; a type without one is skipped with a
    // warning.
    explicit WrestlerComparer(const std::vector<SortEntry>& sortEntries);

    // Negative when a goes before b. Missing characters go last. A function that fails (a screen's
    // own) is logged and left out of this comparer from then on.
    int Compare(const CharacterItem* a, const CharacterItem* b) const;
    // A stable sort by the chain. When a function fails during the sort, the list is sorted again
    // from its input order without it, so the order is never built from an inconsistent chain.
    void Sort(std::vector<std::shared_ptr<CharacterItem>>& characters) const;

    // The function of a type; none for a type without one.
    static CompareFunction GetCompareFunction(SortTypeEnum sortType);
    static CompareFunction GetStatCompareFunction(CharacterStat stat);
    // One function for every comparer: the racers' overall rating, lowest first (0 for a
    // character that is not a racer).
    static const CompareFunction& GetRacerCompareFunction();

    const std::vector<SortFunction>& SortFunctions() const { return mSortFunctions; }

private:
    std::vector<SortFunction> mSortFunctions;
    mutable std::vector<bool> failed_;
};
