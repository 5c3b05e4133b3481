/*
 * Runs two obstacles that strike other cells of the board: a rocket that flies in a straight line
 * through its row or column, and a set of missiles that home in on listed cells. The rocket
 * listens to the driver's block-destroyed event and counts down on gems of its colour; at zero it
 * launches once, hits the blocks it passes, removes itself and drops the board. The missiles fire
 * from the damage callback when the counter is down to its last layer. Both flights run as
 * routines on the driver, hold a flight token until they end, and skip their flight waits while
 * the driver is silent.
 */
#include "collapse/board/obstacles/PZGameBlockObstacleRockets.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/RJUtils.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"

namespace GXProto {

namespace {
// Null when there is no game instance, so callers test the result; the routines ask again after a
// wait rather than trust an old pointer.
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
// Read afresh at each use, because a flight can begin with animation and turn silent halfway.
// Without a driver the answer is false.
bool Silent() {
    const PZGame* d = Driver();
    return d && d->ForceSilent;
}
} // namespace

// ---- rocket -----------------------------------------------------------------------------------------

void PZGameBlockObstacleRocket::Start() {
    PZGameBlockObstacle::Start();
    // The flag keeps a repeated Start from subscribing twice, which would take two layers per gem.
    if (PZGame* d = Driver(); d && !subscribed_) {
        d->onBlockDestroyed.Subscribe(this, &PZGameBlockObstacleRocket::OnAnyBlockDestroyed);
        subscribed_ = true;
    }
}

void PZGameBlockObstacleRocket::OnDestroy() {
    if (PZGame* d = Driver(); d && subscribed_) {
        d->onBlockDestroyed.Unsubscribe(this, &PZGameBlockObstacleRocket::OnAnyBlockDestroyed);
    }
    // Cleared even when the driver has already gone and there was nothing to unsubscribe from.
    subscribed_ = false;
    PZGameBlockObstacle::OnDestroy();
}

// The result depends on the counter. At 3 it returns true and changes nothing here; at 1 it sets
// 0, launches and returns false; at 0 it returns launchDone, so false during the flight and true
// once the flight is over.
bool PZGameBlockObstacleRocket::OnObstacleDamage(DestroyType, GemType, bool) {
    if (Counter() < 1) {
        return launchDone;
    }
    if (Counter() == 1) {
        _SetCounter(0, true);
        Launch();
        return false;
    }
    return true;
}

void PZGameBlockObstacleRocket::OnAnyBlockDestroyed(PZGameBlock* block, DestroyType, bool) {
    // The rocket's own destruction, uncoloured blocks and gems destroyed after the launch don't
    // count.
    if (!block || block == this || !GemTypeExtension::IsColoredGem(block->gemType) || launched || !IsInPlay()) {
        return;
    }
    // With rocketColor None a gem of any colour takes a layer; otherwise the colours must be
    // equal.
    if (rocketColor != GemType::None && block->gemType != rocketColor) {
        return;
    }
    // One layer per gem of its colour; the last one launches it.
    if (Counter() > 1) {
        _SetCounter(Counter() - 1, true);
        SetupSprite();
    } else if (Counter() == 1) {
        _SetCounter(0, true);
        Launch();
    }
}

// Reached from both the damage callback and the gem count. launched is set before the routine
// starts, so blocks destroyed by the flight itself can't launch it again.
void PZGameBlockObstacleRocket::Launch() {
    if (launched) {
        return;
    }
    launched = true;
    if (PZGame* d = Driver()) {
        Engine::Ref<PZGameBlockObstacleRocket> self = this;
        d->StartRoutine([self]() -> Engine::Routine {
            if (self) {
                co_await self->LaunchRoutine();
            }
        });
    }
}

void PZGameBlockObstacleRocket::UpdateGemText() {
    PZGameBlockObstacle::UpdateGemText();
    // The bar fills as the counter falls: starting at 8 with 6 left gives 1 - 6/8 = 0.25. A
    // starting counter below 1 shows a full bar and avoids dividing by zero.
    healthBarFillAmount = startingCounter < 1 ? 1.0f : 1.0f - float(Counter()) / float(startingCounter);
    if (healthBarFill) {
        healthBarFill->SetFillAmount(healthBarFillAmount);
    }
}

void PZGameBlockObstacleRocket::SetupSprite() {
    if (!rocketImages.empty()) {
        const bool coloured = GemTypeExtension::IsColoredGem(rocketColor);
        // Image 0 is the uncoloured rocket, so colours are shifted by one: gem index 2 uses
        // rocketImages[3]. An index out of range or an empty slot leaves obstacleSprites as it
        // was.
        const int index = coloured ? 1 + SharedSpritesHolderGX::GetGemTypeIndex(rocketColor, false) : 0;
        if (index >= 0 && index < int(rocketImages.size()) && rocketImages[std::size_t(index)]) {
            obstacleSprites = {rocketImages[std::size_t(index)]};
        }
        Engine::Color c = Engine::Color::white();
        if (SharedSpritesHolderGX::HasInstance()) {
            c = SharedSpritesHolderGX::Instance()->GetGemColor(rocketColor);
        }
        if (healthBarFill) {
            healthBarFill->SetColor(c);
        }
        if (healthBarBackground) {
            // Half the brightness of the fill with the same alpha: (1, 0.8, 0.2, 1) becomes (0.5,
            // 0.4, 0.1, 1).
            healthBarBackground->SetColor({c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a});
        }
    }
    // Runs last, after obstacleSprites has been replaced for the current colour.
    PZGameBlockObstacle::SetupSprite();
}

void PZGameBlockObstacleRocket::Deserialize(const Engine::Json::Object& map, int gridcellIndex) {
    PZGameBlockObstacle::Deserialize(map, gridcellIndex);
    // A missing key keeps the field's present value. An exception while reading the colour is
    // logged and also skips the direction, since both share this block.
    try {
        if (Engine::Json::Member(map, CellKey(gridcellIndex, "_rocketColor"))) {
            rocketColor = OrvCore::RJUtils::LoadEnum<GemType>(map, CellKey(gridcellIndex, "_rocketColor"));
            SetupSprite();
        }
        if (Engine::Json::Member(map, CellKey(gridcellIndex, "_rocketDirection"))) {
            rocketDirection = OrvCore::RJUtils::LoadEnum<RocketDirection>(map, CellKey(gridcellIndex, "_rocketDirection"));
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(e.what());
    }
}

Engine::Routine PZGameBlockObstacleRocket::LaunchRoutine() {
    PZGame* driver = Driver();
    PZGameBoard* board = PZGameBoard::Instance();
    if (!driver || !board || !gridCell) {
        co_return;
    }
    // The token is a local of the coroutine, so it is held through the flight, the removal and the
    // drop, and released on the early returns as well.
    PZGame::FlightToken token(driver, true);
    // Noted before the rocket hits anything; the wait after the flight compares against this
    // baseline.
    const int count = driver->directionalGemCount;
    launchDone = false;
    if (rocketExhaust && !Silent()) {
        rocketExhaust->SetActive(true);
    }
    float speed = 0;
    const int col = gridCell->gridColumn, row = gridCell->gridRow;
    int lastCol = col, lastRow = row;
    std::vector<PZGameGridCell*> used;
    auto match = std::make_shared<GemMatch>(false);
    // One of dc and dr is non-zero. Rows count downwards while world y grows upwards, so Up is row
    // -1 here but adds to p.y below.
    const int dc = rocketDirection == RocketDirection::Left ? -1 : rocketDirection == RocketDirection::Right ? 1 : 0;
    const int dr = rocketDirection == RocketDirection::Up ? -1 : rocketDirection == RocketDirection::Down ? 1 : 0;
    for (bool flying = true; flying;) {
        if (!Silent()) {
            co_await Engine::WaitForFixedUpdate{};
        }
        if (!board || !PZGameBoard::Instance()) {
            co_return;
        }
        const bool silent = Silent();
        const float step = Engine::Time::fixedDeltaTime();
        speed = std::min(speed + acceleration * (silent ? 1.0f : step), maxVelocity);
        // In silent mode one huge step carries the rocket off the board, so the whole line is
        // handled in a single pass without waiting.
        const float distance = silent ? 10000.0f : speed * step;
        Engine::Vector3 p = transform()->position();
        switch (rocketDirection) {
        case RocketDirection::Up: p.y += distance; break;
        case RocketDirection::Down: p.y -= distance; break;
        case RocketDirection::Left: p.x -= distance; break;
        case RocketDirection::Right: p.x += distance; break;
        }
        transform()->SetPosition(p);
        PZGameGridCell* cell = board->FindGridAtPosition(p);
        // Off the board, the last cell in the flight direction stands in, so the walk below still
        // covers what is left. On a board 9 wide, a silent rocket at column 2 going right gets
        // edge column 8 and walks columns 3 to 8.
        if (!cell) {
            flying = false;
            const int edgeCol = dc < 0 ? 0 : dc > 0 ? board->gridWidth - 1 : col;
            const int edgeRow = dr < 0 ? 0 : dr > 0 ? board->gridHeight - 1 : row;
            cell = board->GetGridCell(edgeCol, edgeRow);
        }
        // Still in the same cell, so there is nothing new to hit. If flying was just cleared, this
        // continue ends the loop, as for a rocket that starts at the edge.
        if (!cell || (cell->gridColumn == lastCol && cell->gridRow == lastRow)) {
            continue;
        }
        // Every cell from the last one up to this one, each once.
        for (int c = lastCol + dc, r = lastRow + dr;; c += dc, r += dr) {
            PZGameGridCell* walked = board->GetGridCell(c, r);
            // Empty cells and blocks already on their way out are passed over, but lastCol and
            // lastRow still advance past them.
            if (walked && walked->block && !walked->block->isBeingDestroyed && !walked->block->isDestroyed) {
                match->Add(walked);
                driver->DestroyBlockDirectional(&used, DestroyType::SpaceRocket, c, r, silent, match, 0, 0);
            }
            lastCol = c;
            lastRow = r;
            // The bounds tests end the walk even if it never meets the found cell; the for loop
            // has no condition of its own.
            if ((c == cell->gridColumn && r == cell->gridRow) || c < 0 || r < 0 || c >= board->gridWidth ||
                r >= board->gridHeight) {
                break;
            }
        }
    }
    // Set before the removal, so that from here on OnObstacleDamage answers true for the spent
    // rocket.
    launchDone = true;
    // Its flight over, the rocket leaves its cell through its own removal road.
    if (gridCell) {
        match->Add(gridCell.Get());
    }
    ForceRemove(match.get(), 0, Silent());
    // Blocks must finish being destroyed before the drop starts. The driver is fetched again each
    // frame, and its disappearance ends the wait.
    while (driver && !driver->IsDoneDestroyingBlocks(0, count)) {
        co_await Engine::NextFrame{};
        driver = Driver();
    }
    if (PZGameBoard* b = PZGameBoard::Instance()) {
        b->DropBlocks(Silent(), false, false, false, true);
        while (PZGameBoard::Instance() && !PZGameBoard::Instance()->IsDoneDroppingBlocks(true, false)) {
            co_await Engine::NextFrame{};
        }
    }
}

// ---- missiles ---------------------------------------------------------------------------------------

void PZGameBlockObstacleMissiles::Awake() {
    PZGameBlockObstacle::Awake();
    // The root hides the missiles while each one is active itself, so switching on the root alone
    // reveals the whole set. Exhausts stay off until firing.
    if (missilesRoot) {
        missilesRoot->SetActive(false);
    }
    for (const auto& m : missiles) {
        if (m) {
            m->SetActive(true);
        }
    }
    for (const auto& e : missileExhausts) {
        if (e) {
            e->SetActive(false);
        }
    }
}

void PZGameBlockObstacleMissiles::Deserialize(const Engine::Json::Object& map, int gridcellIndex) {
    PZGameBlockObstacle::Deserialize(map, gridcellIndex);
    const Engine::Json::Value* v = Engine::Json::Member(map, CellKey(gridcellIndex, "_BlockObstacleMissiles_targetGridCells"));
    // A missing or non-string value clears the list, and the obstacle then fires nothing.
    targetGridCells = v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// Turns the comma-separated names into cells, in order. Names with a negative column or row, or
// with no cell on the board, are dropped; a repeated name gives its cell twice.
std::vector<PZGameGridCell*> PZGameBlockObstacleMissiles::Targets() const {
    std::vector<PZGameGridCell*> out;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board || targetGridCells.empty()) {
        return out;
    }
    std::size_t start = 0;
    // The <= admits a final empty name after a trailing comma, where start equals the size; substr
    // accepts that position.
    while (start <= targetGridCells.size()) {
        const std::size_t comma = targetGridCells.find(',', start);
        const std::string name =
            targetGridCells.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const int c = PZGameGridCell::StringToColumn(name), r = PZGameGridCell::StringToRow(name);
        if (PZGameGridCell* cell = c >= 0 && r >= 0 ? board->GetGridCell(c, r) : nullptr) {
            out.push_back(cell);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return out;
}

bool PZGameBlockObstacleMissiles::OnObstacleDamage(DestroyType, GemType, bool) {
    // With more than one layer left, a hit only reveals the missiles; the firing below happens at
    // 1 or less.
    if (Counter() > 1) {
        if (missilesRoot) {
            missilesRoot->SetActive(true);
        }
        return true;
    }
    for (const auto& e : missileExhausts) {
        if (e) {
            e->SetActive(true);
        }
    }
    std::vector<PZGameGridCell*> targets = Targets();
    const std::size_t named = targets.size();
    // Pads the list so that each missile has a target, drawing repeats from the originally named
    // cells: 2 names and 5 missiles give 3 repeats.
    while (!targets.empty() && targets.size() < missiles.size()) {
        targets.push_back(targets[std::size_t(RuleIndex(int(named)))]);
    }
    for (const auto& m : missiles) {
        if (!m || targets.empty()) {
            continue;
        }
        // Erasing the picked entry uses each one once, so with enough names no missile doubles up
        // on a listed entry. Surplus names are left unhit.
        const int i = RuleIndex(int(targets.size()));
        PZGameGridCell* target = targets[std::size_t(i)];
        targets.erase(targets.begin() + i);
        LaunchMissile(m.Get(), target);
    }
    return true;
}

// Rotates the heading towards the target by at most maxRadians and keeps its length. Heading (0,
// 1) is at 1.571 rad; with the target due right (0 rad) and a limit of 0.1, it turns to 1.471.
Engine::Vector3 PZGameBlockObstacleMissiles::TurnToward(Engine::Vector3 heading, Engine::Vector3 from, Engine::Vector3 to,
                                                        float maxRadians) {
    const float length = std::sqrt(heading.x * heading.x + heading.y * heading.y);
    const float want = std::atan2(to.y - from.y, to.x - from.x);
    const float have = std::atan2(heading.y, heading.x);
    // Wrapped to within half a turn so the missile takes the short way round: from 3.0 to -3.0 the
    // raw difference is -6.0, which becomes about 0.283.
    float delta = want - have;
    while (delta > 3.14159265f) delta -= 6.2831853f;
    while (delta < -3.14159265f) delta += 6.2831853f;
    const float turned = have + std::clamp(delta, -maxRadians, maxRadians);
    return {std::cos(turned) * length, std::sin(turned) * length, heading.z};
}

// The missile image points up at zero rotation, hence the -90: heading (0, 1) gives 0 degrees and
// (1, 0) gives -90.
float PZGameBlockObstacleMissiles::FacingAngle(Engine::Vector3 heading) {
    return std::atan2(heading.y, heading.x) * 57.29578f - 90;
}

void PZGameBlockObstacleMissiles::LaunchMissile(Engine::GameObject* missile, PZGameGridCell* gc) {
    PZGame* driver = Driver();
    PZGameBoard* board = PZGameBoard::Instance();
    if (!missile || !gc || !driver || !board) {
        return;
    }
    // Moved under the board so that the missile no longer hangs on the obstacle, which may be gone
    // before it lands.
    missile->transform()->SetParent(board->transform(), true);
    struct Flight {
        float acceleration, maxVelocity, rotateSpeed, epsilon, noTurn;
        DestroyType destroyType;
        Engine::Ref<Engine::GameObject> impact;
    };
    // Copies the settings the flight needs, so the routine never reads the obstacle's own fields.
    const Flight f{acceleration, maxVelocity, rotateSpeed, DIST_EPSILON, NO_TURN_DURATION, missileDestroyType, destroyFxPrefab};
    // The lambda captures nothing; its arguments are copied into the coroutine frame and stay
    // valid across the waits.
    driver->StartRoutine([](Engine::Ref<Engine::GameObject> m, Engine::Ref<PZGameGridCell> cell, Flight fl) -> Engine::Routine {
        PZGame::FlightToken token(Driver(), true);
        Engine::Vector3 heading{0, 1, 0};
        float speed = 0;
        const float start = Engine::Time::time();
        // Noted at the start, so the target can be found again by position if the cell object is
        // replaced.
        const int col = cell->gridColumn, row = cell->gridRow;
        Engine::Vector3 target = m ? m->transform()->position() : Engine::Vector3{0, 0, 0};
        // In silent mode the loop is skipped or left early, and the code after it puts the missile
        // on its target and hits at once.
        for (bool over = false; !over && m && !Silent();) {
            co_await Engine::WaitForFixedUpdate{};
            if (!m) {
                break;
            }
            if (!cell) {
                // Its cell was replaced in flight: the one now at its place.
                const PZGameBoard* board = PZGameBoard::Instance();
                cell = board ? board->GetGridCell(col, row) : nullptr;
                if (!cell) {
                    break;
                }
            }
            const Engine::Vector3 at = m->transform()->position();
            target = {cell->transform()->position().x, cell->transform()->position().y, at.z};
            const float step = Engine::Time::fixedDeltaTime();
            // For the first noTurn seconds the missile flies straight up; after that it steers,
            // limited by rotateSpeed per second.
            if (Engine::Time::time() - start >= fl.noTurn) {
                heading = TurnToward(heading, at, target, fl.rotateSpeed * step);
            }
            speed = std::min(speed + fl.acceleration * step, fl.maxVelocity);
            const float len = std::sqrt(heading.x * heading.x + heading.y * heading.y);
            const Engine::Vector3 next{at.x + heading.x / len * speed * step, at.y + heading.y / len * speed * step, at.z};
            const float dx = next.x - target.x, dy = next.y - target.y;
            // Tests where this step would land, with squared distances to spare a root. Close
            // enough means snapping onto the target and ending the flight.
            if (dx * dx + dy * dy < fl.epsilon * fl.epsilon) {
                m->transform()->SetPosition(target);
                over = true;
            } else {
                m->transform()->SetPosition(next);
                m->transform()->SetLocalEulerAngles({0, 0, FacingAngle(heading)});
            }
        }
        // Covers a cell lost after the loop's own check or on the silent path; if none is found,
        // there is no hit.
        if (!cell) {
            const PZGameBoard* board = PZGameBoard::Instance();
            cell = board ? board->GetGridCell(col, row) : nullptr;
        }
        if (cell) {
            target = {cell->transform()->position().x, cell->transform()->position().y, target.z};
        }
        if (m) {
            m->transform()->SetPosition(target);
        }
        PZGame* driver = Driver();
        // Unlike the rocket, a missile also strikes an empty cell; it holds back only when the
        // block there is already being destroyed. The hit lands even if the missile object
        // vanished in flight.
        if (cell && driver && (!cell->block || (!cell->block->isBeingDestroyed && !cell->block->isDestroyed))) {
            auto match = std::make_shared<GemMatch>(true);
            match->Add(cell.Get());
            driver->DestroyBlockDirectional(nullptr, fl.destroyType, cell->gridColumn, cell->gridRow, Silent(), match, 0, 0);
        }
        // The missile object is removed whether or not it hit; the impact effect is left out in
        // silent mode.
        if (m) {
            if (!Silent() && fl.impact && driver) {
                driver->SpawnBoardVfx(m->transform()->position(), fl.impact.Get(), nullptr);
            }
            Engine::Object::Destroy(m.Get());
        }
    }(Engine::Ref<Engine::GameObject>(missile), Engine::Ref<PZGameGridCell>(gc), f));
}

} // namespace GXProto
