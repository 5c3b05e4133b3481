// The block's flip for the board's turn wave: out from the board's centre, over, and back.
#include <algorithm>
#include <cmath>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "content/OrvLODManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"

namespace GXProto {

namespace {
Engine::Routine FlipRoutine(PZGameBlock* block, int playerIndex) {
    PZGameBoard* board = PZGameBoard::Instance();
    Engine::Transform* t = block->transform();
    const auto sideScale = [board, playerIndex] { return board ? board->GetPlayerTurnColorScale(playerIndex) : 1.0f; };
    // Taken before either path: the low-end one returns the block here too, and an earlier
    // flip's place (or none at all) would snap a block over several cells, or one on its way
    // somewhere, onto the wrong spot.
    block->origPosBeforeFlipGem = t->localPosition();
    if (OrvCore::OrvLODManager::IsLowEndDevice()) {
        block->playerTurnColorScale = sideScale();
        block->SetupSprite();
        t->SetLocalPosition(block->origPosBeforeFlipGem);
        t->SetLocalEulerAngles({0, 0, 0});
        co_return;
    }
    float angle = 0, offset = 0;
    Engine::Vector2 centre{0, 0};
    if (board) {
        const int w = board->gridWidth, h = board->gridHeight;
        centre.x = w % 2 ? board->GetWorldBlockX(w / 2) : (board->GetWorldBlockX(w / 2 - 1) + board->GetWorldBlockX(w / 2)) / 2;
        centre.y = h % 2 ? board->GetWorldBlockY(h / 2) : (board->GetWorldBlockY(h / 2) + board->GetWorldBlockY(h / 2 - 1)) / 2;
    }
    const Engine::Vector3 at = t->position();
    Engine::Vector3 dir{at.x - centre.x, at.y - centre.y, 0};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len > 0 ? Engine::Vector3{dir.x / len, dir.y / len, 0} : Engine::Vector3{0, 0, 0};
    const auto place = [&] {
        t->SetLocalPosition({block->origPosBeforeFlipGem.x + dir.x * offset, block->origPosBeforeFlipGem.y + dir.y * offset,
                             block->origPosBeforeFlipGem.z});
    };
    while (offset < PZGameBlock::FLIP_PUSH_OUT) {
        offset = std::min(offset + Engine::Time::deltaTime() * PZGameBlock::FLIP_PUSH_SPEED, PZGameBlock::FLIP_PUSH_OUT);
        place();
        co_await Engine::NextFrame{};
    }
    while (angle < 90) {
        angle += Engine::Time::deltaTime() * PZGameBlock::FLIP_TURN_SPEED;
        if (angle >= 90) {
            angle = angle - 90 + 270;
            block->playerTurnColorScale = sideScale();
            block->SetupSprite();
        }
        t->SetLocalEulerAngles({0, angle, 0});
        co_await Engine::NextFrame{};
    }
    while (angle < 360) {
        angle = std::min(angle + Engine::Time::deltaTime() * PZGameBlock::FLIP_TURN_SPEED, 360.0f);
        t->SetLocalEulerAngles({0, angle, 0});
        co_await Engine::NextFrame{};
    }
    while (offset > 0) {
        offset = std::max(offset - Engine::Time::deltaTime() * PZGameBlock::FLIP_PUSH_SPEED, 0.0f);
        place();
        co_await Engine::NextFrame{};
    }
    t->SetLocalPosition(block->origPosBeforeFlipGem);
    t->SetLocalEulerAngles({0, 0, 0});
}
} // namespace

namespace {
constexpr float kTwoPi = 6.28318530718f;

float Wave(float start, float time, float scale, float count) {
    if (start < 0) {
        return 0;
    }
    const float t = Engine::Time::time() - start;
    if (t > time) {
        return 0;
    }
    return (1 - t / time) * scale * std::sin(kTwoPi * count * t / time);
}
} // namespace

float PZGameBlock::ShakeOffsetX() const { return Wave(shakeXStartTime, SHAKE_TIME_X, SHAKE_SCALE_X, SHAKE_COUNT_X); }
float PZGameBlock::ShakeOffsetY() const { return Wave(shakeYStartTime, SHAKE_TIME_Y, SHAKE_SCALE_Y, SHAKE_COUNT_Y); }
float PZGameBlock::ShakeAngle() const {
    return Wave(shakeRotateStartTime, SHAKE_TIME_ROTATE, SHAKE_SCALE_ROTATE, SHAKE_COUNT_ROTATE);
}

void PZGameBlock::StepShakes() {
    // Without a shake running every offset is 0 and no shake ends: the clock is not read.
    const bool running = shakeXStartTime >= 0 || shakeYStartTime >= 0 || shakeRotateStartTime >= 0;
    const float now = running ? Engine::Time::time() : 0;
    const float x = running ? ShakeOffsetX() : 0, y = running ? ShakeOffsetY() : 0, angle = running ? ShakeAngle() : 0;
    const bool rotating = shakeRotateStartTime >= 0;
    if (shakeXStartTime >= 0 && now - shakeXStartTime > SHAKE_TIME_X) {
        shakeXStartTime = -1;
    }
    if (shakeYStartTime >= 0 && now - shakeYStartTime > SHAKE_TIME_Y) {
        shakeYStartTime = -1;
    }
    if (shakeRotateStartTime >= 0 && now - shakeRotateStartTime > SHAKE_TIME_ROTATE) {
        shakeRotateStartTime = -1;
    }
    if (!translationRoot) {
        return;
    }
    if (TranslationRootIsBlock()) {
        if (running || shakingOwnTransform_) {
            StepShakesOnBlock(x, y, angle, rotating);
        }
        return;
    }
    translationRoot->SetLocalPosition({spriteOffset.x + x, spriteOffset.y + y, translationRoot->localPosition().z});
    // No turn on a root that stands straight: it would stay straight, and every block at rest
    // would otherwise have its picture's world values recomputed each frame.
    if (angle != 0 || !(translationRoot->localRotation() == Engine::Quaternion::identity())) {
        translationRoot->SetLocalEulerAngles({0, 0, angle});
    }
}

void PZGameBlock::StepShakesOnBlock(float x, float y, float angle, bool rotating) {
    // The block's place belongs to its falls and moves: the shake is an offset from where they
    // put it, never a return to where the block was made.
    Engine::Transform* t = transform();
    const Engine::Vector3 p = t->localPosition();
    if (!shakingOwnTransform_) {
        shakeRest_ = p;
    } else if (!(p == shakeWritten_)) {
        // Moved since the last frame: a fall or a move under way stepped on from the shaken place;
        // a block put somewhere exactly (a landing) rests there.
        shakeRest_ = IsDropping() || !destinations.empty()
                         ? Engine::Vector3{p.x - shakeOffset_.x, p.y - shakeOffset_.y, p.z}
                         : p;
    }
    shakeOffset_ = {x, y};
    shakeWritten_ = {shakeRest_.x + x, shakeRest_.y + y, p.z};
    t->SetLocalPosition(shakeWritten_);
    if (rotating) {
        const Engine::Vector3 e = t->localEulerAngles();
        t->SetLocalEulerAngles({e.x, e.y, angle});
    }
    shakingOwnTransform_ = shakeXStartTime >= 0 || shakeYStartTime >= 0 || shakeRotateStartTime >= 0;
}

void PZGameBlock::FlipGem(int playerIndex) {
    CancelFlipGem();
    if (flipGemPlayerIndex == playerIndex) {
        return;
    }
    flipGemPlayerIndex = playerIndex;
    flippingGemCoroutine = StartRoutine(FlipRoutine(this, playerIndex), "FlipGem");
}

void PZGameBlock::CancelFlipGem() {
    if (!flippingGemCoroutine.IsRunning()) {
        return;
    }
    StopRoutine(flippingGemCoroutine);
    flippingGemCoroutine = {};
    transform()->SetLocalPosition(origPosBeforeFlipGem);
    transform()->SetLocalEulerAngles({0, 0, 0});
}

} // namespace GXProto
