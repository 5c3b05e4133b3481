// The base of the level game's power scripts: a use chooses its targets (cached, so that the level
// can look at them before the script acts on the same list) and then acts on them. It also holds
// what the power scripts share: the random pick from candidates, the reading of a text parameter
// as a value of an enumeration (which the classic board's stamps use too), the four neighbours and
// the routine that damages a list of cells.
#pragma once
#include <any>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "battle/scripts/AbilityTriggerScript.h"
#include "engine/objects/Routine.h"
#include "collapse/board/tables/GemType.h"
#include "engine/util/Enum.h"

namespace Engine {
class Behaviour;
} // namespace Engine

namespace GXProto {
class GemMatch;
class PZGameBlock;
class PZGameGridCell;
enum class GemType : int;
} // namespace GXProto

class GXPowerScript : public AbilityTriggerScript {
public:
    using Targets = std::vector<std::any>;

    // A member's exact name, or a whole number as the member of that value; an empty text is the
    // enumeration's 0. Anything else is a parameter error (std::invalid_argument).
    template <class E> static E ParamToEnum(std::string_view param) {
        static_assert(std::is_enum_v<E>);
        if (param.empty()) {
            return E(0);
        }
        if (const std::optional<E> named = Engine::ParseEnum<E>(param)) {
            return *named;
        }
        const std::string text(param);
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str() && *end == '\0') {
            return E(number);
        }
        throw std::invalid_argument("\"" + text + "\" names no value of the parameter's enumeration");
    }
    // The same for a parameter object: its text (an int as its digits); none or empty is 0.
    template <class E> static E ParamObjectToEnum(const std::any& param) { return ParamToEnum<E>(std::string_view(ParamText(param))); }
    // The text form of a parameter object: a text as it is, an int as its digits, a colour by its
    // name, else empty.
    static std::string ParamText(const std::any& param);
    // The whole number of a text parameter; a text that is no number is a parameter error.
    static int ParamToInt(const std::any& param, int fallback);
    static float ParamToFloat(const std::any& param, float fallback);

    // One use: the cached targets (computed now when not yet), acted on; the cache is then cleared.
    void Trigger(ParameterValues& values) override;
    // The targets of this use, computed once and then answered from the cache whatever the values.
    const Targets& GetTargets(ParameterValues& values);
    bool HasCachedTargets() const { return targetObjects.has_value(); }
    // Whether using the power now has anything to act on.
    virtual bool ShouldUse() { return true; }

    // Up to targetCount distinct cells of candidates in random order; every cell handed out is
    // removed from candidates.
    static std::vector<GXProto::PZGameGridCell*> GetTargetFromCandidates(int targetCount,
                                                                          std::vector<GXProto::PZGameGridCell*>& candidates);

    // ---- the choice of cells (collapse/powers/GXPowerScriptChoose.cpp) ----------------------------
    using CellCallback = std::function<void(GXProto::PZGameGridCell*)>;
    using CandidateCallback = std::function<bool(GXProto::PZGameBlock*)>;
    // Opens the selection help for gemCount picks (the help caps columns, rows and areas at what the
    // board has) and arms the acting side's first pick. Below one pick, with no board, or with no
    // block the colour and candidate test let through, no choice opens: the board destroys what is
    // pending and drops, and the answer is false.
    static bool ChooseTargets(int gemCount, ParameterValues& values, CellCallback selectGridCellCallback,
                              std::function<void()> updateCallback, std::function<void()> confirmedCallback,
                              GXProto::GemType exclusiveColor, bool selectColumns, bool selectRows, bool selectArea,
                              CandidateCallback isCandidateCallback);
    static bool ChooseTargets(int gemCount, ParameterValues& values, CellCallback selectGridCellCallback,
                              std::function<void()> updateCallback, std::function<void()> confirmedCallback,
                              CandidateCallback isCandidateCallback, bool selectColumns, bool selectRows,
                              bool selectArea);
    // coloredGemsOnly: only blocks of some colour may be picked.
    static bool ChooseTargets(int gemCount, ParameterValues& values, CellCallback selectGridCellCallback,
                              std::function<void()> updateCallback, std::function<void()> confirmedCallback,
                              bool coloredGemsOnly, bool selectColumns, bool selectRows, bool selectArea);
    // Arms the next pick of the side that owns the use: the board's cell input for a person; for
    // the computer its host picks (IPZGameEventHandler::OnSelectGridCellAI), and with no host the
    // choice ends with nothing picked.
    static void SelectGridCell(ParameterValues& values, int count, CellCallback callback,
                               std::function<void()> updateCallback, GXProto::GemType matchGemType);
    // One picked cell: toggles it (or its area, row or column) in the help, then re-arms the pick
    // for a person; for the computer a null cell ends the choice (confirm, then clear).
    static void GridCellSelected(ParameterValues& values, GXProto::PZGameGridCell* gc, CellCallback selectedCallback,
                                 const std::function<void()>& confirmCallback, bool row, bool col, bool area,
                                 int xSize, int ySize);
    // Whether a pick may take the block under the open choice's colour and test.
    static bool IsPickable(GXProto::PZGameBlock* block);
    // Runs done once the board has finished destroying and dropping (next frame at the earliest).
    static void RunWhenBoardSettles(std::function<void()> done);
    // A match of the one cell, told to the board's event handler as an ability's: what a power
    // destroys a single cell with.
    static std::shared_ptr<GXProto::GemMatch> AnnouncedMatch(GXProto::PZGameGridCell* cell);
    // Destroys each cell's block (an empty cell, or a block already going, is skipped) as an
    // ability's one-cell match, then lets the board drop.
    static void DestroyCellsByAbility(const std::vector<GXProto::PZGameGridCell*>& cells);

    // The four neighbours as (column, row) offsets: left, right, the row above, the row below.
    static constexpr std::array<std::array<int, 2>, 4> offsets = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

    // Hits each target cell as ability damage (extra hits per obstacle type from
    // additionalDamageString, "Type:n,..."), waits until nothing is being destroyed, has the
    // board drop, waits for the drop and then calls doneCallback.
    static Engine::Routine DamageTargetsCoroutine(Targets targets, std::function<void()> doneCallback,
                                                  std::optional<std::string> additionalDamageString, bool lineclear,
                                                  bool forColumn, bool allatonce, int linecount);
    // The extra hits by obstacle type name: a missing or unreadable count is 1; empty names,
    // None and counts below 1 are left out; a later entry replaces an earlier one.
    static std::vector<std::pair<std::string, int>> ParseAdditionalDamage(std::string_view text);
    // Cells grouped by row (or column) in the order met, every other group reversed; the first
    // line is not announced again.
    static std::vector<GXProto::PZGameGridCell*> SortTargetsforZigZagLineClear(
        const std::vector<GXProto::PZGameGridCell*>& targets, int lineCount, float dirX, bool isRow,
        std::vector<int>& lineIndexes);
    static std::vector<GXProto::PZGameGridCell*> SortTargetsBasedOnRowOrColumns(
        const std::vector<GXProto::PZGameGridCell*>& targets, bool sortbyColumn, bool descending);

protected:
    virtual void TriggerWithTargets(const Targets& targets, ParameterValues& values) = 0;
    virtual Targets _GetTargets(ParameterValues& values) = 0;

    std::optional<Targets> targetObjects;
};
