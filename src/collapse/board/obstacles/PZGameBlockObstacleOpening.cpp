#include "collapse/board/obstacles/PZGameBlockObstacleOpening.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"

namespace GXProto {

namespace {
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
bool Silent() {
    const PZGame* d = Driver();
    return d && d->ForceSilent;
}
// One fixed step of a lid, door or figure toward its target: 10 % of the way, there within
// 0.05 (or at once when silent); the target is cleared on arrival.
void Ease(float& current, std::optional<float>& target) {
    if (!target) {
        return;
    }
    if (std::abs(*target - current) <= 0.05f || Silent()) {
        current = *target;
    } else {
        current += (*target - current) * 0.1f;
    }
    if (std::abs(*target - current) <= 0.05f || Silent()) {
        current = *target;
        target.reset();
    }
}
void SetAlpha(Engine::Image* image, bool shown, float alpha) {
    if (!image) {
        return;
    }
    image->SetEnabled(shown);
    Engine::Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
}
// Runs the flight of an obstacle's objective on the level board, holding the driver's count of
// running destroys while it plays.
void OnLevelBoard(Engine::Routine routine) {
    if (GXGameBoard* board = GXGameBoard::Instance()) {
        board->StartRoutine(std::move(routine));
    } else if (PZGameBoard* plain = PZGameBoard::Instance()) {
        plain->StartRoutine(std::move(routine));
    }
}
} // namespace

// ---- oyster -----------------------------------------------------------------------------------------

void PZGameBlockObstacleOyster::Awake() {
    PZGameBlockObstacle::Awake();
    SetAlpha(frozenImage.Get(), false, 0);
    SetAlpha(popsicleImage.Get(), false, 0);
}

void PZGameBlockObstacleOyster::Start() {
    startingCounter = std::max(startingCounter, 2);
    _SetCounter(2, true);
}

void PZGameBlockObstacleOyster::Open() {
    targetAngle = openAngle;
    open = true;
    _SetCounter(1, true);
}

void PZGameBlockObstacleOyster::Close() {
    targetAngle = closedAngle;
    open = false;
    _SetCounter(2, true);
}

bool PZGameBlockObstacleOyster::OnObstacleDamage(DestroyType, GemType, bool) {
    tookDamage = true;
    if (open) {
        return true;
    }
    Open();
    return false;
}

void PZGameBlockObstacleOyster::OnEndTurn(bool matched) {
    if (open && !tookDamage) {
        Close();
    }
    PZGameBlockObstacle::OnEndTurn(matched);
}

void PZGameBlockObstacleOyster::FixedUpdate() {
    PZGameBlockObstacle::FixedUpdate();
    if (topShell && targetAngle) {
        Ease(currAngle, targetAngle);
        topShell->SetLocalEulerAngles({currAngle, 0, 0});
    }
}

void PZGameBlockObstacleOyster::Update() {
    PZGameBlockObstacle::Update();
    if (topShell || !targetAngle) {
        return;
    }
    // Without a lid the oyster freezes open by a cross-fade over 0.3 s.
    const float target = *targetAngle;
    const float sign = target > currAngle ? 1.0f : target < currAngle ? -1.0f : 0.0f;
    currAngle += std::abs(openAngle - closedAngle) / 0.3f * Engine::Time::deltaTime() * sign;
    if (Silent() || sign == 0 || (sign < 0 && currAngle <= target) || (sign > 0 && currAngle >= target)) {
        currAngle = target;
        targetAngle.reset();
    }
    const float progress = openAngle == closedAngle ? 0.0f : (currAngle - closedAngle) / (openAngle - closedAngle);
    const float dir = target == openAngle ? 1.0f : target == closedAngle ? -1.0f : 0.0f;
    UpdateProgress(progress, dir);
}

void PZGameBlockObstacleOyster::UpdateProgress(float progress, float dir) {
    PZGame* driver = Driver();
    if (!Silent()) {
        if (dir != currDir && dir != 0) {
            if (xSpring) xSpring->AddForce(DAMAGE_SPRING_FORCE_X);
            if (ySpring) ySpring->AddForce(DAMAGE_SPRING_FORCE_Y);
        }
        if (dir > 0 && progress >= 0.5f && freezeFXPrefab && (currProgress < 0.5f || currDir <= 0)) {
            ++freezeEffects;
            if (driver) driver->SpawnBoardVfx(transform()->position(), freezeFXPrefab.Get(), this);
        } else if (dir < 0 && progress < 1 && unfreezeFXPrefab && (currDir >= 0 || currProgress >= 1)) {
            ++unfreezeEffects;
            if (driver) driver->SpawnBoardVfx(transform()->position(), unfreezeFXPrefab.Get(), this);
        }
    }
    currProgress = progress;
    currDir = dir;
    if (dir == 0) {
        return;
    }
    SetAlpha(gameObject()->GetComponent<Engine::Image>(), progress < 1, progress < 0.5f ? 1.0f : (1 - progress) * 2);
    SetAlpha(frozenImage.Get(), progress >= 0.5f, progress < 0.5f ? 0.0f : (progress - 0.5f) * 2);
}

Engine::GameObject* PZGameBlockObstacleOyster::GetObjectivePrefab() const {
    if (popsicleImage) {
        return popsicleImage->gameObject();
    }
    if (const Engine::Image* image = gameObject()->GetComponent<Engine::Image>()) {
        return image->gameObject();
    }
    return PZGameBlockObstacle::GetObjectivePrefab();
}

void PZGameBlockObstacleOyster::SpawnObjectiveSprites(Engine::GameObject* objectivePrefab, Engine::Vector3 offset) {
    if (!objectivePrefab) {
        return;
    }
    Engine::Ref<PZGameBlockObstacleOyster> self = this;
    Engine::Ref<Engine::GameObject> objective = objectivePrefab;
    const Engine::Vector3 at = transform()->position();
    OnLevelBoard([](Engine::Ref<PZGameBlockObstacleOyster> o, Engine::Ref<Engine::GameObject> obj, Engine::Vector3 from,
                    Engine::Vector3 off) -> Engine::Routine {
        Engine::Ref<PZGame> driver = Driver();
        if (driver) driver->IncrementDestroyBlockCount();
        while (o && o->targetAngle && o->currProgress < 1 && !Silent()) {
            co_await Engine::NextFrame{};
        }
        if (o) {
            if (o->breakFXPrefab && driver) driver->SpawnBoardVfx(from, o->breakFXPrefab.Get(), o.Get());
            if (o->popsicleSpringX) o->popsicleSpringX->AddForce(POPSICLE_SPRING_FORCE_X);
            if (o->popsicleSpringY) o->popsicleSpringY->AddForce(POPSICLE_SPRING_FORCE_Y);
        }
        for (float t = 0; t < 0.5f && !Silent() && o; t += Engine::Time::deltaTime()) {
            SetAlpha(o->popsicleImage.Get(), true, std::min(1.0f, 4 * t));
            SetAlpha(o->frozenImage.Get(), 2 * t < 1, std::max(0.0f, 1 - 2 * t));
            co_await Engine::NextFrame{};
        }
        if (o && obj) {
            o->PZGameBlockObstacle::SpawnObjectiveSprites(obj.Get(), off);
        }
        if (driver) driver->DecrementDestroyBlockCount();
    }(self, objective, at, offset));
}

// ---- mole -------------------------------------------------------------------------------------------

void PZGameBlockObstacleMole::Awake() {
    if (mole) {
        currY = mole->localPosition().y;
    }
    PZGameBlockObstacle::Awake();
}

void PZGameBlockObstacleMole::Out() {
    targetY = outY;
    isOut = true;
    const PZGame* d = Driver();
    poppedOutTurnCount = d ? d->GetTurnCount() : 0;
}

void PZGameBlockObstacleMole::In() {
    targetY = inY;
    isOut = false;
}

bool PZGameBlockObstacleMole::OnObstacleDamage(DestroyType destroyType, GemType, bool) {
    tookDamage = true;
    if (isOut) {
        return true;
    }
    Out();
    if (destroyType == DestroyType::Ability) {
        forceRetract = true;
    }
    return false;
}

void PZGameBlockObstacleMole::OnBeginTurn() {
    tookDamage = false;
    poppedOutTurnCount = -1;
    forceRetract = false;
}

void PZGameBlockObstacleMole::OnEndTurn(bool matched) {
    const PZGame* d = Driver();
    const int turn = d ? d->GetTurnCount() : 0;
    if (isOut && (poppedOutTurnCount < turn || forceRetract)) {
        In();
    }
    PZGameBlockObstacle::OnEndTurn(matched);
}

void PZGameBlockObstacleMole::FixedUpdate() {
    PZGameBlockObstacle::FixedUpdate();
    if (mole && targetY) {
        Ease(currY, targetY);
        mole->SetLocalPosition({0, currY, 0});
    }
}

// ---- safe -------------------------------------------------------------------------------------------

void PZGameBlockObstacleSafe::Open() {
    targetAngle = openAngle;
    open = true;
}

void PZGameBlockObstacleSafe::Close() {
    targetAngle = closedAngle;
    open = false;
    diamondCollected = false;
}

void PZGameBlockObstacleSafe::OnEndTurn(bool matched) {
    if (open) {
        Close();
    } else {
        if (diamond) {
            diamond->SetActive(!diamondCollected);
        }
        Open();
    }
    PZGameBlockObstacle::OnEndTurn(matched);
}

bool PZGameBlockObstacleSafe::OnObstacleDamage(DestroyType destroyType, GemType, bool) {
    // One hit per opening; a flying rocket reaches it closed.
    if (diamondCollected || (!open && destroyType != DestroyType::SpaceRocket)) {
        return false;
    }
    diamondCollected = true;
    if (diamond) {
        diamond->SetActive(false);
    }
    return true;
}

void PZGameBlockObstacleSafe::FixedUpdate() {
    PZGameBlockObstacle::FixedUpdate();
    if (safeDoor && targetAngle) {
        Ease(currAngle, targetAngle);
        safeDoor->SetLocalEulerAngles({0, currAngle, 0});
    }
}

// ---- magic hat --------------------------------------------------------------------------------------

void PZGameBlockObstacleMagicHat::Update() {
    PZGameBlockObstacle::Update();
    Engine::Vector3 scale = transform()->localScale();
    if (damageSpringX && std::abs(damageSpringX->GetPosition()) > 0.01f) {
        scale.x = origScale.x * (1 + damageSpringX->GetPosition() * 0.1f);
    }
    if (damageSpringY && std::abs(damageSpringY->GetPosition()) > 0.01f) {
        scale.y = origScale.y * (1 - damageSpringY->GetPosition() * 0.05f);
    }
    if (scale.x != currScale.x || scale.y != currScale.y || scale.z != currScale.z) {
        currScale = scale;
        transform()->SetLocalScale(scale);
    }
}

void PZGameBlockObstacleMagicHat::SpawnObjectiveSprites(Engine::GameObject* objectivePrefab, Engine::Vector3) {
    if (!objectivePrefab) {
        return;
    }
    Engine::Ref<PZGameBlockObstacleMagicHat> self = this;
    OnLevelBoard([](Engine::Ref<PZGameBlockObstacleMagicHat> hat, Engine::Ref<Engine::GameObject> obj,
                    Engine::Vector3 off) -> Engine::Routine {
        Engine::Ref<PZGame> driver = Driver();
        if (driver) driver->IncrementDestroyBlockCount();
        if (!Silent() && hat) {
            if (hat->damageSpringX) hat->damageSpringX->AddForce(DAMAGE_SPRING_FORCE_X);
            if (hat->damageSpringY) hat->damageSpringY->AddForce(DAMAGE_SPRING_FORCE_Y);
        }
        if (!Silent()) {
            co_await Engine::WaitForSeconds{0.1f};
        }
        if (hat && obj) {
            hat->PZGameBlockObstacle::SpawnObjectiveSprites(obj.Get(), off);
        }
        if (driver) driver->DecrementDestroyBlockCount();
    }(self, Engine::Ref<Engine::GameObject>(objectivePrefab), objectiveSpriteOffset));
}

} // namespace GXProto
