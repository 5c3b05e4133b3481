/*
 * Reads power parameters, keeps the targets of one use and runs the routine that hits a list of
 * cells. Trigger gets its targets through GetTargets, which fills targetObjects from the script's
 * _GetTargets on first request, and hands a copy to TriggerWithTargets. For DamageTargetsCoroutine
 * the sorters put the cells in hit order and ParseAdditionalDamage supplies extra hits; the
 * routine then waits for the destruction, drops the board and calls back. The zigzag sort and the
 * routine share the effect controller's LineIndexes, the rows still waiting for their sweep.
 */
#include "collapse/powers/GXPowerScript.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "battle/BattleSceneRegistry.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/IPZGameEventHandler.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "core/OrvRandom.h"
#include "core/RJUtilsRecords.h"
#include "core/TextSplit.h"
#include "core/data/AbilityValue.h"
#include "core/data/GemType.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Enum.h"
#include "engine/util/Text.h"

using GXProto::PZGameGridCell;

// any_cast matches the stored type exactly, so a long, a float or a const char* ends as the empty
// text, which ParamToInt and ParamToFloat answer with their fallback.
std::string GXPowerScript::ParamText(const std::any& param) {
    if (const auto* text = std::any_cast<std::string>(&param)) {
        return *text;
    }
    if (const auto* number = std::any_cast<int>(&param)) {
        return std::to_string(*number);
    }
    // A trigger-script row's cell arrives typed ("Green" as a colour): read by its member's name.
    if (const auto* colour = std::any_cast<::GemType>(&param)) {
        return AbilityValueParser::ValueText(*colour);
    }
    return {};
}

// A blank parameter gives the fallback. Whatever standard exception GetIntValue throws leaves here
// as std::invalid_argument quoting the text, so callers have one error type to handle.
int GXPowerScript::ParamToInt(const std::any& param, int fallback) {
    const std::string text(Engine::Trim(ParamText(param)));
    if (text.empty()) {
        return fallback;
    }
    try {
        return OrvCore::RJRecordUtils::GetIntValue(text, fallback);
    } catch (const std::exception&) {
        throw std::invalid_argument("\"" + text + "\" is no number");
    }
}

float GXPowerScript::ParamToFloat(const std::any& param, float fallback) {
    const std::string text(Engine::Trim(ParamText(param)));
    if (text.empty()) {
        return fallback;
    }
    try {
        return OrvCore::RJRecordUtils::GetFloatValue(text, fallback);
    } catch (const std::exception&) {
        throw std::invalid_argument("\"" + text + "\" is no number");
    }
}

void GXPowerScript::Trigger(ParameterValues& values) {
    // The cache goes whatever the script does, so that a failed use does not leave its targets
    // to the next one.
    struct Clear {
        std::optional<Targets>& cache;
        // The reset sits in a destructor so that it runs on return and on an exception alike.
        ~Clear() { cache.reset(); }
    } clear{targetObjects};
    // This is a copy, not a reference into the cache, so the script's list stays whole even if
    // targetObjects changes while it acts.
    const Targets targets = GetTargets(values);
    TriggerWithTargets(targets, values);
}

const GXPowerScript::Targets& GXPowerScript::GetTargets(ParameterValues& values) {
    // The test is for a set value, not for a non-empty list, so an empty answer is kept too.
    // Without the cache, a script that draws at random could show the level other cells than those
    // it then acts on.
    if (!targetObjects) {
        targetObjects = _GetTargets(values);
    }
    return *targetObjects;
}

std::vector<PZGameGridCell*> GXPowerScript::GetTargetFromCandidates(int targetCount,
                                                                    std::vector<PZGameGridCell*>& candidates) {
    std::vector<PZGameGridCell*> drawn;
    // Stops early when the pool runs dry: 5 asked from 3 candidates gives 3, and a count of 0 or
    // less gives none. The draw shrinks the caller's own vector, which lets ConvertGems make
    // several draws from one pool.
    for (int i = 0; i < targetCount && !candidates.empty(); ++i) {
        drawn.push_back(OrvCore::OrvRandom::GetRandomElement(candidates, true));
    }
    return drawn;
}

std::vector<std::pair<std::string, int>> GXPowerScript::ParseAdditionalDamage(std::string_view text) {
    std::vector<std::pair<std::string, int>> table;
    for (const std::string& entry : OrvCore::SplitAll(text, ',')) {
        const auto colon = entry.find(':');
        const std::string name(Engine::Trim(std::string_view(entry).substr(0, colon)));
        int count = 1;
        if (colon != std::string::npos) {
            const std::string digits(Engine::Trim(std::string_view(entry).substr(colon + 1)));
            char* end = nullptr;
            const long read = std::strtol(digits.c_str(), &end, 10);
            // As an example, "A:2, B, C:x, A:3, D:0" ends as A 3, B 1, C 1. The unreadable count
            // of C becomes 1, D is left out by the next check, and the second A overwrites the
            // first in its old place.
            count = (!digits.empty() && end && *end == '\0') ? int(read) : 1;
        }
        // This check comes before the search, so a later "A:0" does not take back an earlier
        // "A:2".
        if (name.empty() || name == "None" || count < 1) {
            continue;
        }
        const auto same = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == name; });
        if (same != table.end()) {
            same->second = count;
        } else {
            table.emplace_back(name, count);
        }
    }
    return table;
}

// With isRow, dirX = 1 and columns 0, 1, 2 in rows 4 and 5, the result runs 0, 1, 2 through row 4
// and 2, 1, 0 back through row 5, and lineIndexes ends as {5}. With dirX = -1 the first row is the
// reversed one. Groups are reversed but not sorted, so the cells of a line must arrive together
// and in order.
std::vector<PZGameGridCell*> GXPowerScript::SortTargetsforZigZagLineClear(const std::vector<PZGameGridCell*>& targets,
                                                                          int lineCount, float dirX, bool isRow,
                                                                          std::vector<int>& lineIndexes) {
    lineIndexes.clear();
    std::vector<std::vector<PZGameGridCell*>> groups;
    // lineCount only sizes the reservation; the max keeps a negative count from becoming a huge
    // size_t.
    groups.reserve(std::size_t(std::max(lineCount, 0)));
    std::vector<PZGameGridCell*> current;
    int currentLine = -1;
    for (PZGameGridCell* cell : targets) {
        if (!cell) {
            continue;
        }
        const int key = isRow ? cell->gridRow : cell->gridColumn;
        if (std::find(lineIndexes.begin(), lineIndexes.end(), key) == lineIndexes.end()) {
            currentLine = key;
            lineIndexes.push_back(key);
            if (!current.empty()) {
                groups.push_back(std::move(current));
                current.clear();
            }
        }
        if (key == currentLine) {
            current.push_back(cell);
        }
    }
    if (!current.empty()) {
        groups.push_back(std::move(current));
    }
    std::vector<PZGameGridCell*> sorted;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<PZGameGridCell*>& group = groups[i];
        if ((dirX < 0) != (i % 2 == 1)) {
            std::reverse(group.begin(), group.end());
        }
        sorted.insert(sorted.end(), group.begin(), group.end());
    }
    if (!lineIndexes.empty()) {
        // The first line is removed because DamageTargetsCoroutine starts its sweep with the first
        // cell; the rows left are those that still need one.
        lineIndexes.erase(lineIndexes.begin());
    }
    return sorted;
}

std::vector<PZGameGridCell*> GXPowerScript::SortTargetsBasedOnRowOrColumns(const std::vector<PZGameGridCell*>& targets,
                                                                           bool sortbyColumn, bool descending) {
    std::vector<PZGameGridCell*> sorted;
    for (PZGameGridCell* cell : targets) {
        if (cell) {
            sorted.push_back(cell);
        }
    }
    const auto key = [sortbyColumn](const PZGameGridCell* c) { return sortbyColumn ? c->gridColumn : c->gridRow; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const PZGameGridCell* a, const PZGameGridCell* b) {
        // Both comparisons are strict, as stable_sort requires. Cells with the same key keep the
        // order they came in: columns 4, 1, 4 descending give the first 4, the second 4, then 1.
        return descending ? key(a) > key(b) : key(a) < key(b);
    });
    return sorted;
}

namespace {
// A row sweep crosses the board in this long (the line effect's move).
constexpr float kSweepSeconds = 0.5f;

using GXProto::PZGame;
using GXProto::PZGameBoard;

// Holds the fixed ability arguments of DestroyGridCell in one place. With no driver it does
// nothing, so the routine can run on after the game has gone.
void HitCell(PZGame* driver, PZGameGridCell* cell, const std::shared_ptr<GXProto::GemMatch>& match, float delay1) {
    if (driver && cell) {
        driver->DestroyGridCell(cell, match, nullptr, GXProto::PZGameBlock::DestroyType::Ability, delay1, 0, false, -1,
                                false);
    }
}

} // namespace

// The parameters are taken by value because the caller's objects may be gone when the routine
// resumes. After any co_await in the hit loop, call refresh() and test held[k] before using gc,
// driver or effects again, since those are raw pointers.
Engine::Routine GXPowerScript::DamageTargetsCoroutine(Targets targets, std::function<void()> doneCallback,
                                                      std::optional<std::string> additionalDamageString, bool lineclear,
                                                      bool forColumn, bool /*allatonce*/, int linecount) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const std::vector<std::pair<std::string, int>> extraHits =
        additionalDamageString ? ParseAdditionalDamage(*additionalDamageString) : std::vector<std::pair<std::string, int>>{};
    GXProto::BattleVFXController* effects =
        GXProto::BattleVFXController::HasInstance() ? GXProto::BattleVFXController::Instance() : nullptr;
    using Dir = GXProto::BattleVFXController::LineClearDir;
    const Dir dir = effects ? effects->GetAbilityLineClearDirection() : Dir::None;
    // The effect controller's direction decides whether there is a sweep; the value passed in is
    // replaced.
    lineclear = dir != Dir::None;
    const float dirX = dir == Dir::ToLeft ? -1.0f : 1.0f;
    const float dirY = dir == Dir::ToUp ? -1.0f : 1.0f;
    const float destroyDelay = effects ? effects->AbilityGemDestroyDelay : 0.0f;
    // The side the sweep travels to, and when its move began.
    bool movingToNegative = true;
    float sweepStart = Engine::Time::time();

    std::vector<PZGameGridCell*> cells;
    for (const std::any& target : targets) {
        if (PZGameGridCell* const* cell = std::any_cast<PZGameGridCell*>(&target)) {
            cells.push_back(*cell);
        }
    }
    if (lineclear) {
        std::vector<int> scratch;
        // Outside zigzag, a row clear is ordered by column and a column clear by row, so that the
        // hits follow the sweep; the left and up directions sort descending.
        cells = effects && effects->ZigZag
                    ? SortTargetsforZigZagLineClear(cells, linecount, dirX, true, effects ? effects->LineIndexes : scratch)
                    : SortTargetsBasedOnRowOrColumns(cells, !forColumn, dirX < 0 || dirY < 0);
    }
    // The board, its effects and the cells may go while the routine waits (a level left
    // mid-sweep): each wait is followed by a fresh look, and a cell that went is skipped.
    const std::vector<Engine::Ref<PZGameGridCell>> held(cells.begin(), cells.end());
    const auto refresh = [&driver, &effects] {
        driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
        effects =
            GXProto::BattleVFXController::HasInstance() ? GXProto::BattleVFXController::Instance() : nullptr;
    };
    for (std::size_t k = 0; k < held.size(); ++k) {
        PZGameGridCell* gc = held[k].Get();
        if (!gc) {
            continue;
        }
        if (k == 0 && lineclear && effects) {
            const Engine::Vector3 at = gc->transform()->position();
            if (!forColumn) {
                // movingToNegative and sweepStart have to be set along with each PlayLineClearVFX
                // of a row, since the wait further down uses them to judge which cells the sweep
                // has passed and when its move is over.
                movingToNegative = true;
                effects->PlayLineClearVFX({160, at.y, at.z}, {-1, 1, 1}, true);
                sweepStart = Engine::Time::time();
            }
            if (effects->LineClearInPlace) {
                movingToNegative = true;
                effects->PlayLineClearVFX(at, forColumn ? Engine::Vector3{1, 1, 1} : Engine::Vector3{-1, 1, 1}, true);
                sweepStart = Engine::Time::time();
            }
        }
        // Made once per cell, outside the hit loop, so that several hits share one announced
        // match.
        const std::shared_ptr<GXProto::GemMatch> match = AnnouncedMatch(gc);
        int hits = 1;
        if (const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(gc->block.Get())) {
            const std::string type = Engine::EnumToString(obstacle->GetObstacleType());
            for (const auto& [name, count] : extraHits) {
                if (name == type) {
                    // The listed count comes on top of the basic hit: a type listed with 2 is hit
                    // 3 times.
                    hits += count;
                }
            }
        }
        for (int h = 0; h < hits; ++h) {
            if (!lineclear) {
                HitCell(driver, gc, match, destroyDelay);
            } else if (forColumn) {
                // The pause belongs to each hit, so 4 cells with one hit each take at least 0.2 s.
                co_await Engine::WaitForSeconds{0.05f};
                refresh();
                if (!held[k]) {
                    break;
                }
                HitCell(driver, gc, match, destroyDelay);
            } else {
                std::vector<int>* lines = effects ? &effects->LineIndexes : nullptr;
                if (lines) {
                    const auto at = std::find(lines->begin(), lines->end(), gc->gridRow);
                    // A row still listed has not had its sweep. Erasing it once the sweep plays
                    // lets the row's other cells, and further hits on this one, go on without this
                    // delay.
                    if (at != lines->end()) {
                        co_await Engine::WaitForSeconds{effects->BetweenLineClearDelay};
                        refresh();
                        if (!held[k] || !effects) {
                            break;
                        }
                        // refresh() may have found another controller, so the list is fetched anew
                        // before the row is erased.
                        lines = &effects->LineIndexes;
                        const Engine::Vector3 pos = gc->transform()->position();
                        movingToNegative = false;
                        effects->PlayLineClearVFX({-260, pos.y, pos.z}, {1, 1, 1}, true);
                        sweepStart = Engine::Time::time();
                        if (const auto row = std::find(lines->begin(), lines->end(), gc->gridRow);
                            row != lines->end()) {
                            lines->erase(row);
                        }
                    }
                }
                // The hit waits until the sweep has passed the cell's column. An in-place sweep
                // stands where it is, and every sweep has crossed the board once its 0.5 s move
                // is over, so the wait ends then at the latest.
                const bool swept = effects && effects->LineClearVFX && gc->block;
                // swept was fixed before this wait, so the repeat hit below goes by how things
                // stood when the cell's turn came, even if the effect has gone since.
                while (swept && held[k] && effects && PZGameBoard::Instance() && effects->LineClearVFX &&
                       gc->block && !effects->LineClearInPlace &&
                       Engine::Time::time() - sweepStart < kSweepSeconds) {
                    const float sweepX = effects->LineClearVFX->transform()->position().x;
                    const Engine::Vector2 column =
                        PZGameBoard::Instance()->GetWorldBlockPosition(gc->gridColumn, 0);
                    const float cellX = effects->GetUIParticleCamPos({column.x, column.y, 0}).x;
                    // Moving to the negative side, a sweep at x = 40 has passed a cell at 50 but
                    // not one at 30; moving the other way it has passed the 30 and not the 50.
                    if (movingToNegative ? sweepX <= cellX : sweepX >= cellX) {
                        break;
                    }
                    co_await Engine::NextFrame{};
                    refresh();
                }
                if (!held[k]) {
                    break;
                }
                // Every target is hit whether or not a sweep is shown, so a sweep never skips an
                // obstacle.
                HitCell(driver, gc, match, 0);
                if (!gc->block) {
                    co_await Engine::NextFrame{};
                    refresh();
                    if (!held[k]) {
                        break;
                    }
                }
                // Behind a sweep, what the first hit left standing (a gem under a tile that took
                // it) is hit once more; an obstacle keeps to its counted hits.
                if (swept && gc->block && gc->block->gemType != GXProto::GemType::Obstacle) {
                    HitCell(driver, gc, match, 0);
                }
            }
        }
    }
    if (lineclear && effects && effects->LineClearVFX) {
        // The sweep stays a moment after the last hit, then goes.
        Engine::Behaviour* runner = CoroutineRunner();
        // The delayed call runs as a routine of its own, on the driver when there is no other
        // runner, so its 1.5 s do not hold up the drop.
        if (!runner) {
            runner = driver;
        }
        if (runner) {
            runner->StartRoutine(GXProto::BattleVFXController::DelayActivate(1.5f, effects->LineClearVFX, true));
        }
    }
    refresh();
    // The drop has to wait until the destruction is over. The refresh in each pass ends the loop
    // when the game goes away, instead of asking a stale driver.
    while (driver && !driver->IsDoneDestroyingBlocks(0, 0)) {
        co_await Engine::NextFrame{};
        refresh();
    }
    if (lineclear) {
        co_await Engine::WaitForSeconds{0.25f};
        refresh();
    }
    if (driver) {
        driver->DropBlocks(false, false, false, false, false);
    }
    // The board is looked up again in each pass, so losing it ends the wait.
    while (PZGameBoard::Instance() && !PZGameBoard::Instance()->IsDoneDroppingBlocks(true, false)) {
        co_await Engine::NextFrame{};
    }
    // This point is also reached with no targets, no driver or a board that went midway, so the
    // callback must not count on a board being there.
    if (doneCallback) {
        doneCallback();
    }
}

