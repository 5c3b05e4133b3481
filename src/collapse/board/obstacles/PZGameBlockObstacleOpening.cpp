/*
 * Runs obstacles that open or spring out when hit, and the flight of the objective some of them
 * leave. A hit or a turn's end sets a logical state and a target; the frame steps then bring the
 * picture to it, so a hit is judged by the state and not by how far the picture has come. The
 * objective flights are routines run on the board, which outlives the obstacle. They note what
 * they need up front and count as a running destroy on the driver from start to end.
 */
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
#include "collapse/levelgame/BattleCounterIcon.h"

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
        // The step shrinks with the distance left: from 0 to 90 it reaches 9, then 17.1, then
        // 24.39.
        current += (*target - current) * 0.1f;
    }
    // Tested again after the step: 0.946 going to 1 becomes 0.9514, within 0.05, so it lands now
    // rather than one step later.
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
// The obstacle's own objective moves to the board where it stands, so that it outlives the
// obstacle; true then (it goes once it has flown).
bool TakeToBoard(Engine::GameObject* objective, const PZGameBlock& owner) {
    Engine::Transform* board = GXGameBoard::Instance() ? GXGameBoard::Instance()->transform() : nullptr;
    // False also for the owner's own object and for one outside the owner; the caller must then
    // not destroy it, as it was never taken over.
    if (!objective || !board || objective->transform() == owner.transform() ||
        !objective->transform()->IsChildOf(owner.transform())) {
        return false;
    }
    objective->transform()->SetParent(board, true);
    return true;
}
void SetScaleIfChanged(Engine::Transform* t, Engine::Vector3 scale) {
    const Engine::Vector3 now = t->localScale();
    if (now.x != scale.x || now.y != scale.y || now.z != scale.z) {
        t->SetLocalScale(scale);
    }
}
// The objective leaves the goal icon's keeping, shows and flies from where it stands; the
// obstacle's own copy goes after.
void LandObjective(const PZGameBlock::ObjectiveFlight& flight, const Engine::Ref<Engine::GameObject>& objective,
                   bool owned, Engine::Vector3 offset) {
    if (!objective) {
        return;
    }
    if (flight.icon) flight.icon->RemoveDelayedDestroyingObj(objective.Get());
    objective->SetActive(true);
    PZGameBlock::FlyObjective(flight, objective.Get(), objective->transform(), offset);
    // Last, because the flight still reads the object and its transform; an object that was not
    // taken over is left alone.
    if (owned) {
        Engine::Object::Destroy(objective.Get());
    }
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
    PZGameBlockObstacle::Start();
    // The counter mirrors the lid: 2 is closed, 1 is open, and closing puts it back to 2. The
    // starting value is raised to at least 2 to hold the closed state.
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

// The first hit only opens the lid and is refused, so no layer goes; the next one, at counter 1,
// is accepted.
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
    // Only for an oyster with a lid; Update takes the others, so currAngle has a single mover.
    // Ease clears the target on landing, and a lid at rest is not written again.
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
    // The whole span takes 0.3 s: with angles 0 and 90 that is 300 degrees a second, or 6 in a
    // frame of 0.02 s.
    currAngle += std::abs(openAngle - closedAngle) / 0.3f * Engine::Time::deltaTime() * sign;
    if (Silent() || sign == 0 || (sign < 0 && currAngle <= target) || (sign > 0 && currAngle >= target)) {
        currAngle = target;
        targetAngle.reset();
    }
    // Equal angles would divide by zero, so progress stays 0.
    const float progress = openAngle == closedAngle ? 0.0f : (currAngle - closedAngle) / (openAngle - closedAngle);
    // Uses the noted target, as targetAngle may have just been cleared; the last call still needs
    // its direction.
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
        // Fires on crossing the halfway mark: from 0.4 to 0.55 it does, from 0.55 to 0.6 in the
        // same direction it does not.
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
    // The plain image fades over the second half while the frozen one comes in: at 0.25 they are 1
    // and 0, at 0.75 both are 0.5, at 1 the plain one is off.
    SetAlpha(gameObject()->GetComponent<Engine::Image>(), progress < 1, progress < 0.5f ? 1.0f : (1 - progress) * 2);
    SetAlpha(frozenImage.Get(), progress >= 0.5f, progress < 0.5f ? 0.0f : (progress - 0.5f) * 2);
}

Engine::GameObject* PZGameBlockObstacleOyster::GetObjectivePrefab() const {
    // This may be a part of the oyster itself, so BreakRoutine moves it to the board before the
    // oyster goes.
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
    OnLevelBoard(BreakRoutine(this, objectivePrefab, offset));
}

Engine::Routine PZGameBlockObstacleOyster::BreakRoutine(PZGameBlockObstacleOyster* oyster, Engine::GameObject* objective,
                                                        Engine::Vector3 offset) {
    // Everything the flight needs is noted now: the oyster is gone at the end of this frame.
    Engine::Ref<PZGameBlockObstacleOyster> o = oyster;
    Engine::Ref<Engine::GameObject> obj = objective;
    const Engine::Vector3 from = oyster->transform()->position();
    const ObjectiveFlight flight = oyster->NoteObjectiveFlight();
    Engine::Ref<OrvCore::OrvSpring> springX = oyster->popsicleSpringX, springY = oyster->popsicleSpringY;
    Engine::Ref<PZGame> driver = Driver();
    // Held until the last line of the routine; an exit added between them would leave the driver
    // counting a destroy that never ends.
    if (driver) driver->IncrementDestroyBlockCount();
    const bool owned = TakeToBoard(objective, *oyster);
    Engine::Ref<Engine::Image> popsicle = oyster->popsicleImage, frozen = oyster->frozenImage;
    Engine::Vector3 popsicleScale{1, 1, 1}, frozenScale{1, 1, 1};
    if (popsicle) {
        TakeToBoard(popsicle->gameObject(), *oyster);
        // Read after the move, since a local scale depends on the parent.
        popsicleScale = popsicle->transform()->localScale();
    }
    if (frozen) {
        TakeToBoard(frozen->gameObject(), *oyster);
        frozenScale = frozen->transform()->localScale();
    }
    if (Engine::Image* shell = oyster->gameObject()->GetComponent<Engine::Image>()) {
        shell->SetEnabled(false);
    }
    if (flight.icon) flight.icon->AddDelayedDestroyingObj(objective, false);

    // Waits for the opening to finish, but ends at once when the oyster is gone, so o is tested
    // before each use.
    while (o && o->targetAngle && o->currProgress < 1 && !Silent()) {
        co_await Engine::NextFrame{};
    }
    if (o && o->breakFXPrefab && driver) driver->SpawnBoardVfx(from, o->breakFXPrefab.Get(), o.Get());
    if (springX) springX->AddForce(POPSICLE_SPRING_FORCE_X);
    if (springY) springY->AddForce(POPSICLE_SPRING_FORCE_Y);
    // At 0.125 s the popsicle has alpha 0.5 and scale 1.125, the frozen image alpha 0.75 and scale
    // 1.25. The popsicle is at its full 1.25 by 0.25 s.
    for (float t = 0; t < 0.5f && !Silent(); t += Engine::Time::deltaTime()) {
        if (popsicle) {
            SetAlpha(popsicle.Get(), true, std::min(1.0f, 4 * t));
            // Starts from the noted scale each frame, so the factors do not pile up. A spring
            // position of 1 makes it 10 % wider and 5 % lower.
            Engine::Vector3 scale = popsicleScale;
            if (springX && std::abs(springX->GetPosition()) > 0.01f) scale.x *= 1 + springX->GetPosition() * 0.1f;
            if (springY && std::abs(springY->GetPosition()) > 0.01f) scale.y *= 1 - springY->GetPosition() * 0.05f;
            const float grow = 1 + 0.25f * std::min(1.0f, 4 * t);
            SetScaleIfChanged(popsicle->transform(), {scale.x * grow, scale.y * grow, scale.z * grow});
        }
        if (frozen) {
            SetAlpha(frozen.Get(), 2 * t < 1, std::max(0.0f, 1 - 2 * t));
            const float grow = 1 + std::min(1.0f, 2 * t);
            SetScaleIfChanged(frozen->transform(), {frozenScale.x * grow, frozenScale.y * grow, frozenScale.z * grow});
        }
        co_await Engine::NextFrame{};
    }
    if (popsicle) {
        // Sets the end state outright, because a silent run skips the loop and a long frame can
        // end it early.
        popsicle->transform()->SetLocalScale({popsicleScale.x * 1.25f, popsicleScale.y * 1.25f, popsicleScale.z * 1.25f});
        // As the objective it must live on for the flight that LandObjective plays below;
        // otherwise its part is over.
        if (popsicle->gameObject() == obj.Get()) {
            SetAlpha(popsicle.Get(), true, 1);
        } else {
            Engine::Object::Destroy(popsicle->gameObject());
        }
    }
    if (frozen) {
        if (frozen->gameObject() == obj.Get()) {
            frozen->SetEnabled(false);
        } else {
            Engine::Object::Destroy(frozen->gameObject());
        }
    }
    LandObjective(flight, obj, owned, offset);
    if (driver) driver->DecrementDestroyBlockCount();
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
    // Lets OnEndTurn tell a mole that came out this turn from an older one.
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
    // An ability brings it out for the rest of this turn only.
    if (destroyType == DestroyType::Ability) {
        forceRetract = true;
    }
    return false;
}

void PZGameBlockObstacleMole::OnBeginTurn() {
    tookDamage = false;
    // A mole that came out in turn 5 stays out at that turn's end, as 5 is not below 5; here its
    // mark becomes -1, which is below 6 and sends it in at the end of turn 6.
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
    // Changes state at every turn's end. Struck by a rocket while closed, it keeps
    // diamondCollected set, so it opens empty and has a diamond again only after the next closing.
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
        // Measured from origScale, so repeated frames do not pile up: position 1 gives 1.1 times
        // the width and, below, 0.95 times the height.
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
    OnLevelBoard(PopRoutine(this, objectivePrefab, objectiveSpriteOffset));
}

Engine::Routine PZGameBlockObstacleMagicHat::PopRoutine(PZGameBlockObstacleMagicHat* hat, Engine::GameObject* objective,
                                                         Engine::Vector3 offset) {
    // Noted now: the hat is gone at the end of this frame.
    Engine::Ref<Engine::GameObject> obj = objective;
    const ObjectiveFlight flight = hat->NoteObjectiveFlight();
    Engine::Ref<PZGame> driver = Driver();
    if (driver) driver->IncrementDestroyBlockCount();
    const bool owned = TakeToBoard(objective, *hat);
    if (flight.icon) flight.icon->AddDelayedDestroyingObj(objective, false);
    if (!Silent()) {
        if (hat->damageSpringX) hat->damageSpringX->AddForce(DAMAGE_SPRING_FORCE_X);
        if (hat->damageSpringY) hat->damageSpringY->AddForce(DAMAGE_SPRING_FORCE_Y);
    }
    // From here on the hat is not touched; only the noted values are used, and the count taken
    // above is given back at the end.
    co_await GXGameBoard::WaitForSecondsOrSkip(0.1f);
    LandObjective(flight, obj, owned, offset);
    if (driver) driver->DecrementDestroyBlockCount();
}

} // namespace GXProto
