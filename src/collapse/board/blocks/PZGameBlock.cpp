#include "collapse/board/blocks/PZGameBlock.h"

#include <algorithm>
#include <cmath>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"

namespace GXProto {

void PZGameBlock::ChangeGemType(GemType newType) {
    gemType = newType;
    if (gemModifier() != GemModifier::None && !CanReceiveGemModifier(gemModifier())) {
        _SetGemModifier(GemModifier::None, true);
    } else {
        _SetGemModifier(gemModifier(), true);
    }
}

bool PZGameBlock::DoGemTypesMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType) {
    switch (matchType) {
    case BlockColorMatchType::ExactMatch: return blockColor == tileColor;
    case BlockColorMatchType::MatchAll: return (int(tileColor) & ~int(blockColor)) == 0;
    default: return (int(blockColor) & int(tileColor)) != 0;
    }
}

bool PZGameBlock::DoBlockColorsMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType) {
    if (blockColor == GemType::Obstacle || tileColor == GemType::Obstacle) {
        return false;
    }
    if (GemTypeExtension::IsPowerGem(blockColor) && GemTypeExtension::IsPowerGem(tileColor)) {
        return true;
    }
    return DoGemTypesMatch(blockColor, tileColor, matchType);
}

int PZGameBlock::GetBlockColorIndex(GemType color) {
    unsigned bits = static_cast<unsigned>(int(color));
    if (bits == 0) {
        return -1;
    }
    int index = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (bits & (1u << bit)) {
            index = bit;
        }
    }
    return index;
}

bool PZGameBlock::CanTriggerMatch() const {
    if (blockType == BlockType::Obstacle || gemType == GemType::Obstacle || !gridCell) {
        return false;
    }
    return gridCell->CanTriggerMatch(false);
}

void PZGameBlock::OnDestroy() {
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        board->OnDestroyBlock(this);
    }
}

void PZGameBlock::FallTo(Engine::Vector3 point, bool silent, float initialDelay) {
    SetInitialFallDelay(initialDelay);
    Engine::Transform* t = transform();
    if (t->parent()) {
        point = t->parent()->InverseTransformPoint(point);
    }
    const Engine::Vector3 p = t->localPosition();
    fallWaypoints.push_back({{p.x, p.y}, {point.x, point.y}});
    if (silent) {
        FinishFalling();
    }
}

void PZGameBlock::FallTo(const PZGameGridCell* cell, bool silent, float initialDelay) {
    if (!cell) {
        return;
    }
    FallTo(cell->transform()->position() + GetPositionOffset(), silent, initialDelay);
}

void PZGameBlock::FinishFalling() {
    if (fallWaypoints.empty()) {
        return;
    }
    const Engine::Vector2 d = fallWaypoints.back().dest;
    const Engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({d.x, d.y, p.z});
    fallWaypoints.clear();
}

void PZGameBlock::StepFall(float step) {
    if (initialFallDelay > 0) {
        initialFallDelay -= step;
        return;
    }
    everStartedFalling = true;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (fallWaypoints.empty() || (board && board->IsDroppingBlocks())) {
        return;
    }
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const float gravity = driver ? std::abs(driver->FALL_GRAVITY) : 2800.0f;
    const bool forceSilent = driver && driver->ForceSilent;
    const WaypointInfo w = fallWaypoints.front();
    Engine::Vector3 p = transform()->localPosition();
    if (p.y + velocity.y * step > w.dest.y && !forceSilent) {
        p.x += velocity.x * step;
        p.y += velocity.y * step;
        velocity.y += -gravity * step;
        if (w.dest.x != w.start.x) {
            float f = w.dest.y == w.start.y ? 0.0f : (p.y - w.start.y) / (w.dest.y - w.start.y);
            f = std::clamp(f, 0.0f, 1.0f);
            p.x = w.start.x + (w.dest.x - w.start.x) * f;
        }
        transform()->SetLocalPosition(p);
        return;
    }
    transform()->SetLocalPosition({w.dest.x, w.dest.y, p.z});
    fallWaypoints.erase(fallWaypoints.begin());
    if (fallWaypoints.empty()) {
        velocity = {0, 0};
        ++landings;
    }
}

void PZGameBlock::FixedUpdate() {
    if (Engine::Time::timeScale() <= 0) {
        return;
    }
    StepFall(Engine::Time::fixedDeltaTime());
}

} // namespace GXProto
