#include "classic/board/blocks/PZGameBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <execinfo.h>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityBoosts.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptLookup.h"
#include "classic/board/GemDataManager.h"
#include "content/OrvLODManager.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "classic/board/GemModifierDataManager.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "content/fx/EffectCleanup.h"
#include "core/ScenicExtensions.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
// The side whose turn it is, 0 without a battle game.
int SideToMove() {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    return game ? game->CurrentTeam().Index() : 0;
}

std::string Describe(const Engine::Object* object) { return object ? object->name : std::string(); }

std::string CallStack() {
    void* frames[24];
    const int count = backtrace(frames, 24);
    char** names = backtrace_symbols(frames, count);
    std::string out;
    for (int i = 1; names && i < count; ++i) {
        out += "\n  ";
        out += names[i];
    }
    std::free(names);
    return out;
}
} // namespace

void PZGameBlock::Awake() {
    scaleTweenController = nullptr;
    bounceTweenController = nullptr;
    if (Engine::Image* image = modifierImage.Get()) {
        image->gameObject()->SetActive(false);
        image->SetEnabled(false);
    }
    board = PZGameBoard::Instance();
    if (!blockImage) {
        blockImage = gameObject()->GetComponentInChildren<Engine::Image>(true);
    }
    if (Engine::Image* image = blockImage.Get()) {
        origImageScale = image->transform()->localScale();
        origImageEulerAngles = transform()->localEulerAngles();
    }
    SaveScale();
    SavePosition();
}

void PZGameBlock::Start() {
    const PZGameBoard* current = PZGameBoard::Instance();
    playerTurnColorScale = !current || current->currentPlayerIndex == 0 ? 1.0f : 0.75f;
    DoUpdateSpriteColor();
    UpdateGemText();
    for (Engine::ParticleEffect* system : gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        system->gameObject()->GetOrAddComponent<VFX_ParticleCleanup>();
    }
}

void PZGameBlock::OnDestroy() {
    if (PZGameBoard* known = board.Get()) {
        known->OnDestroyBlock(this);
    }
}

void PZGameBlock::OrvUpdate() {
    if (FX_RandomControl* glimmer = fxController.Get()) {
        glimmer->OrvUpdate();
    }
    const PZGameGridCell* cell = gridCell.Get();
    if (cell && (cell->Highlighted || cell->Faded)) {
        DoUpdateSpriteColor();
    }
    if (needToUpdateSpriteColor && PZGame::HasInstance() && PZGame::Instance()->GetPuzzleState() == PZGame::PuzzleState::Play) {
        needToUpdateSpriteColor = false;
        DoUpdateSpriteColor();
    }
}

void PZGameBlock::OrvFixedUpdate() {
    if (PZGameBoard::isDroppingBlocks) {
        return;
    }
    Engine::Transform* t = transform();
    if (!destinations.empty()) {
        const Engine::Vector2 to = destinations.front();
        Engine::Vector3 p = t->localPosition();
        const float x = std::abs(to.x - p.x) <= EPSILON ? to.x : p.x + (to.x - p.x) * SPEED;
        const float y = std::abs(to.y - p.y) <= EPSILON ? to.y : p.y + (to.y - p.y) * SPEED;
        t->SetLocalPosition({x, y, p.z});
        if (std::abs(to.x - x) <= EPSILON && std::abs(to.y - y) <= EPSILON) {
            t->SetLocalPosition({to.x, to.y, p.z});
            destinations.erase(destinations.begin());
            OnBlockMoved();
        }
        return;
    }
    if (fallWaypoints.empty()) {
        return;
    }
    const WaypointInfo w = fallWaypoints.front();
    const float dt = Engine::Time::deltaTime();
    Engine::Vector3 p = t->localPosition();
    if (p.y + velocity.y * dt > w.dest.y) {
        p.x += velocity.x * dt;
        p.y += velocity.y * dt;
        const float gravity = PZGame::HasInstance() ? std::abs(PZGame::Instance()->FALL_GRAVITY) : 2800.0f;
        velocity.y += -gravity * dt;
        if (w.dest.x != w.start.x) {
            float f = w.dest.y == w.start.y ? 0.0f : (p.y - w.start.y) / (w.dest.y - w.start.y);
            f = f < 0 ? 0 : (f > 1 ? 1 : f);
            p.x = w.start.x + (w.dest.x - w.start.x) * f;
        }
        t->SetLocalPosition(p);
        return;
    }
    t->SetLocalPosition({w.dest.x, w.dest.y, p.z});
    fallWaypoints.erase(fallWaypoints.begin());
    if (!fallWaypoints.empty()) {
        return;
    }
    velocity = {0, 0};
    SavePosition();
    PlayBounce();
    OnBlockMoved();
    if (destinationReachedCallback) {
        destinationReachedCallback(this);
    }
}

void PZGameBlock::OnBlockMoved() {
    SetupSprite();
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        board->ResetGridCellPosition(gridCell.Get());
    }
}

void PZGameBlock::MoveTo(Engine::Vector2 pos, float speed) {
    Engine::Transform* t = transform();
    if (speed < 0) {
        t->SetPosition({pos.x, pos.y, t->position().z});
        return;
    }
    SPEED = speed;
    Engine::Vector3 local{pos.x, pos.y, 0};
    if (t->parent()) {
        local = t->parent()->InverseTransformPoint(local);
    }
    destinations.push_back({local.x, local.y});
}

void PZGameBlock::FallTo(Engine::Vector2 p) {
    Engine::Transform* t = transform();
    Engine::Vector3 dest{p.x, p.y, t->position().z};
    if (t->parent()) {
        dest = t->parent()->InverseTransformPoint(dest);
    }
    const Engine::Vector3 from = t->localPosition();
    fallWaypoints.push_back({{from.x, from.y}, {dest.x, dest.y}});
}

void PZGameBlock::MoveToGridCell(PZGameGridCell* newcell) {
    PZGameGridCell* old = gridCell.Get();
    if (newcell == old) {
        return;
    }
    // The old cell is cleared only while it still points here: a swap or a fall may already have
    // put another block in it, which must keep its cell.
    if (old && old->block.Get() == this) {
        old->block = nullptr;
    }
    if (newcell) {
        if (PZGameBlock* occupying = newcell->block.Get(); occupying && occupying != this) {
            Engine::Debug::LogWarning("a block (" + Describe(this) + ") is being moved to an occupied grid cell (" +
                                      Describe(newcell) + ", occupied by " + Describe(occupying) + " " +
                                      Describe(occupying->gridCell.Get()) + ", from " + Describe(old) + ")" +
                                      CallStack());
        }
        newcell->block = this;
    }
    gridCell = newcell;
    // Pending legs keep their places on screen: old local, world, new local.
    Engine::Transform* t = transform();
    Engine::Transform* oldParent = t->parent();
    Engine::Transform* newParent = newcell ? newcell->transform() : oldParent;
    const auto convert = [&](Engine::Vector2 v) {
        Engine::Vector3 w{v.x, v.y, 0};
        if (oldParent) {
            w = oldParent->TransformPoint(w);
        }
        if (newParent) {
            w = newParent->InverseTransformPoint(w);
        }
        return Engine::Vector2{w.x, w.y};
    };
    // Only the fall legs are converted: straight moves (swaps, placements) set the block's cell
    // and parent themselves before queuing their target and never come through here.
    for (WaypointInfo& w : fallWaypoints) {
        w.start = convert(w.start);
        w.dest = convert(w.dest);
    }
    if (newParent != oldParent) {
        t->SetParent(newParent, true);
    }
    DoUpdateSpriteColor();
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

bool PZGameBlock::IsMoving() const { return gameObject()->activeInHierarchy() && !destinations.empty(); }

void PZGameBlock::SavePosition() {
    fallWaypoints.clear();
    destinations.clear();
    origPos = transform()->position();
}

void PZGameBlock::SaveScale() { origScale = transform()->localScale(); }

void PZGameBlock::PlayScale() {
    if (UITweenController* tween = scaleTweenController.Get()) {
        tween->Play();
    }
}
void PZGameBlock::PlayBounce() {
    if (UITweenController* tween = bounceTweenController.Get()) {
        tween->Play();
    }
}
void PZGameBlock::PlayShake() {
    if (UITweenController* tween = shakeTweenController.Get()) {
        tween->Play();
    }
}

void PZGameBlock::SetHeld(bool b) {
    held = b;
    if (b && scaleTweenController) {
        PlayScale();
    }
    SetupSprite();
}

void PZGameBlock::FlipGem(int playerIndex) {
    CancelFlipGem();
    flippingGemCoroutine = StartRoutine(FlipGemCoroutine(playerIndex), "FlipGemCoroutine");
    if (!flippingGemCoroutine.IsRunning()) {
        flippingGemCoroutine = {};
    }
}

void PZGameBlock::CancelFlipGem() {
    if (!flippingGemCoroutine) {
        return;
    }
    StopRoutine(flippingGemCoroutine);
    flippingGemCoroutine = {};
    transform()->SetLocalPosition(origPosBeforeFlipGem);
    transform()->SetLocalEulerAngles({0, 0, 0});
}

Engine::Routine PZGameBlock::FlipGemCoroutine(int playerIndex) {
    flipGemPlayerIndex = playerIndex;
    const PZGameBoard* board = PZGameBoard::Instance();
    const auto colourScale = [playerIndex, board] {
        const int side = playerIndex >= 0 ? playerIndex : (board ? board->currentPlayerIndex : 0);
        return side == 0 ? 1.0f : 0.75f;
    };
    Engine::Transform* t = transform();
    if (OrvCore::OrvLODManager::IsLowEndDevice()) {
        playerTurnColorScale = colourScale();
        DoUpdateSpriteColor();
        t->SetLocalEulerAngles({0, 0, 0});
        flippingGemCoroutine = {};
        co_return;
    }
    float angle = 0;
    float offset = 0;
    origPosBeforeFlipGem = t->localPosition();
    Engine::Vector3 dir{0, 0, 0};
    if (board) {
        const int w = board->gridWidth;
        const int h = board->gridHeight;
        const auto at = [board](int c, int r) {
            const PZGameGridCell* cell = board->GetGridCell(c, r);
            return cell ? cell->transform()->position() : Engine::Vector3{0, 0, 0};
        };
        const float cx = w % 2 == 1 ? at(w / 2, 0).x : (at(w / 2 - 1, 0).x + at(w / 2, 0).x) / 2;
        const float cy = h % 2 == 1 ? at(0, h / 2).y : (at(0, h / 2).y + at(0, h / 2 - 1).y) / 2;
        const Engine::Vector3 p = t->position();
        const float dx = p.x - cx;
        const float dy = p.y - cy;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0) {
            dir = {dx / length, dy / length, 0};
        }
    }
    while (offset < 5) {
        offset = std::min(offset + Engine::Time::deltaTime() * 150, 5.0f);
        t->SetLocalPosition(origPosBeforeFlipGem + dir * offset);
        co_await Engine::NextFrame{};
    }
    while (angle < 90) {
        angle += Engine::Time::deltaTime() * 1500;
        if (angle >= 90) {
            angle = angle - 90 + 270;
            playerTurnColorScale = colourScale();
            DoUpdateSpriteColor();
        }
        t->SetLocalEulerAngles({0, angle, 0});
        co_await Engine::NextFrame{};
    }
    while (angle < 360) {
        angle = std::min(angle + Engine::Time::deltaTime() * 1500, 360.0f);
        t->SetLocalEulerAngles({0, angle, 0});
        co_await Engine::NextFrame{};
    }
    while (offset > 0) {
        offset = std::max(offset - Engine::Time::deltaTime() * 150, 0.0f);
        t->SetLocalPosition(origPosBeforeFlipGem + dir * offset);
        co_await Engine::NextFrame{};
    }
    t->SetLocalPosition(origPosBeforeFlipGem);
    t->SetLocalEulerAngles({0, 0, 0});
    flippingGemCoroutine = {};
}

void PZGameBlock::SetupBlockSprites() {
    GemDataManager* gems = GemDataManager::HasInstance() ? &GemDataManager::Instance() : nullptr;
    const GemData* row = gems ? gems->GetDataByGemType(gemType) : nullptr;
    if (!row) {
        return;
    }
    if (SharedSpritesHolder::HasInstance()) {
        const SharedSpritesHolder* holder = SharedSpritesHolder::Instance();
        if (auto icon = holder->GetIconGemSprite(row->BlockColor)) {
            blockSprite = icon;
        }
        if (auto blank = holder->GetBlankGemSprite(row->BlockColor)) {
            blockSprite_Blank = blank;
        }
        gemFXMaskSprite = row->TexturePath_FXMask.empty() ? nullptr : holder->GetGemFXMaskSprite(row->BlockColor);
    }
    SetupSprite();
}

void PZGameBlock::SetupSprite() {
    const std::optional<std::string> path =
        gemModifierData ? gemModifierData->GetTexturePath(_ownerPlayerIndex, counter) : std::nullopt;
    const bool hasPath = path && !path->empty();
    if (Engine::Image* image = blockImage.Get()) {
        const bool blank = _gemModifier != GemModifier::None && gemModifierData && hasPath && blockSprite_Blank;
        image->SetSprite(blank ? blockSprite_Blank : blockSprite);
    }
    std::optional<std::string> wanted;
    if (gemModifierData && hasPath && GemModifierDataManager::IsGemModifierVisible(_gemModifier, _ownerPlayerIndex) &&
        _gemModifier != GemModifier::Countdown) {
        wanted = path;
    }
    if (wanted != modifierSprite) {
        modifierSprite = wanted;
        if (PZGameGemModifierIcon* icon = gemModifierIcon.Get()) {
            Engine::Object::Destroy(icon->gameObject());
        }
        gemModifierIcon = nullptr;
        DestroyGemModifierFX();
        if (wanted) {
            ShowModifierIcon(*wanted);
            // The effect templates are art; the headless board only keeps which picture is shown.
            // Logged only when a modifier picture is wanted: a plain gem loads nothing.
            Engine::Debug::LogError("VFXManager is removed, can't get gem sprite!");
        }
    }
    if (Engine::Image* mask = gemFXMaskImage.Get()) {
        mask->SetSprite(gemFXMaskSprite);
    }
    if (Engine::GameObject* submission = submissionModifier.Get()) {
        submission->SetActive(_gemModifier == GemModifier::Submission);
    }
}

void PZGameBlock::ShowModifierIcon(const std::string& path) {
    Engine::Image* image = modifierImage.Get();
    const SharedSpritesHolder* holder = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    const Engine::GameObject* iconTemplate = holder ? holder->GetGemModifierIconPrefab(_gemModifier) : nullptr;
    std::shared_ptr<Engine::Sprite> sprite = image ? PZGameGemModifierIcon::LoadSprite(path) : nullptr;
    if (!sprite) {
        return;
    }
    Engine::Transform* parent = modifierParent ? modifierParent.Get() : image->transform()->parent();
    if (modifierParent && blockImage && blockImage->sprite()) {
        Engine::Vector3 at = modifierParent->localPosition();
        at.y = 0;
        modifierParent->SetLocalPosition(at);
    }
    // The effects come with the picture whether or not the holder has an icon template.
    Engine::GameObject* made = parent && iconTemplate ? ScenicExtensions::InstantiateAsChild(parent, iconTemplate) : nullptr;
    if (PZGameGemModifierIcon* icon = made ? made->GetComponent<PZGameGemModifierIcon>() : nullptr) {
        made->transform()->SetLocalPosition({0, 0, 0});
        icon->SetSprite(std::move(sprite));
        gemModifierIcon = icon;
    } else if (made) {
        Engine::Object::Destroy(made);
    }
    if (!parent || !holder) {
        return;
    }
    const auto effect = [parent](const Engine::GameObject* effectTemplate) -> Engine::GameObject* {
        Engine::GameObject* copy = effectTemplate ? ScenicExtensions::InstantiateAsChild(parent, effectTemplate) : nullptr;
        if (copy) {
            copy->transform()->SetLocalPosition({0, 0, 0});
        }
        return copy;
    };
    gemModifierInitiateFX = effect(holder->GetGemModifierInitiateFXPrefab(_gemModifier));
    gemModifierIdleFX = effect(holder->GetGemModifierIdleFXPrefab(gemType));
}

void PZGameBlock::DestroyGemModifierFX() {
    for (Engine::Ref<Engine::GameObject>* fx : {&gemModifierInitiateFX, &gemModifierIdleFX}) {
        if (Engine::GameObject* go = fx->Get()) {
            Engine::Object::Destroy(go);
        }
        *fx = nullptr;
    }
}

void PZGameBlock::SetColorOverride(std::optional<GemType> c) {
    if (c) {
        gemType = *c;
    }
    spriteColorOverride.reset();
    DoUpdateSpriteColor();
}

int PZGameBlock::GetBlockColorIndex(GemType color) {
    const unsigned bits = unsigned(int(color));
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

Engine::Color PZGameBlock::GetBlockColor(GemType c) {
    static const Engine::Color kColors[7] = {{1, 0.5f, 0, 1},
                                             {251 / 255.0f, 0, 21 / 255.0f, 1},
                                             {1 / 255.0f, 90 / 255.0f, 241 / 255.0f, 1},
                                             {75 / 255.0f, 205 / 255.0f, 15 / 255.0f, 1},
                                             {242 / 255.0f, 216 / 255.0f, 46 / 255.0f, 1},
                                             {152 / 255.0f, 34 / 255.0f, 1, 1},
                                             {1, 1, 1, 1}};
    const int index = GetBlockColorIndex(c);
    return index >= 0 && index <= 6 ? kColors[index] : Engine::Color{1, 1, 1, 1};
}

bool PZGameBlock::DoBlockColorsMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType) {
    switch (matchType) {
    case BlockColorMatchType::ExactMatch: return blockColor == tileColor;
    case BlockColorMatchType::MatchAll: return (int(tileColor) & ~int(blockColor)) == 0;
    default: return (int(blockColor) & int(tileColor)) != 0;
    }
}

void PZGameBlock::ChangeGemType(GemType newGemType) {
    gemType = newGemType;
    // The old icon and its effects go first: when the new colour cannot carry the modifier, the
    // sprite set-up below sees no picture wanted and none shown and would leave them behind.
    if (PZGameGemModifierIcon* icon = gemModifierIcon.Get()) {
        Engine::Object::Destroy(icon->gameObject());
    }
    gemModifierIcon = nullptr;
    DestroyGemModifierFX();
    modifierSprite.reset();
    if (!SetGemModifier(_gemModifier, gemModifierParam1, gemModifierParam2, gemModifierAbilityState, _ownerPlayerIndex,
                        true, true)) {
        SetGemModifier(GemModifier::None, {}, {}, nullptr, _ownerPlayerIndex, true, true);
    }
    SetupBlockSprites();
}

bool PZGameBlock::ChangeToRandomGemType() {
    if (_gemModifier != GemModifier::RandomColor || gemType == GemType::Rainbow) {
        return false;
    }
    const GemType t = PZGame::GetRandomGemType(std::vector<GemType>{gemType});
    if (t == GemType::None || t == GemType::Rainbow || t == gemType) {
        return false;
    }
    ChangeGemType(t);
    return true;
}

GemModifier PZGameBlock::GetGemModifier(int playerIndex) const {
    if (playerIndex < 0) {
        playerIndex = SideToMove();
    }
    if (gemModifierData && !gemModifierData->AffectsPlayer(playerIndex, _ownerPlayerIndex)) {
        return GemModifier::None;
    }
    return _gemModifier;
}

GemModifier PZGameBlock::GetGemModifierForOwner(int ownerplayerindex) const {
    return _ownerPlayerIndex < 0 || _ownerPlayerIndex == ownerplayerindex ? _gemModifier : GemModifier::None;
}

int PZGameBlock::GetMultiplier() const {
    if (_gemModifier == GemModifier::Multiplier &&
        (!gemModifierData || gemModifierData->AffectsPlayer(SideToMove(), _ownerPlayerIndex))) {
        return counter;
    }
    return 1;
}

bool PZGameBlock::WillBeDestroyed(int targetPlayerIndex) const {
    return !(_gemModifier == GemModifier::Reinforced &&
             (!gemModifierData || gemModifierData->AffectsPlayer(targetPlayerIndex, _ownerPlayerIndex)));
}

bool PZGameBlock::CanReceiveGemModifier(GemModifier modifier) const {
    if (modifier == GemModifier::None) {
        return true;
    }
    const GemModifierData* row = GemModifierDataManager::HasInstance()
                                     ? GemModifierDataManager::Instance().GetData(Engine::EnumToString(modifier), true)
                                     : nullptr;
    return row && row->IsValidGemType(gemType);
}

void PZGameBlock::_SetGemModifier(GemModifier value, bool setupSprite) {
    if (_gemModifier == GemModifier::Multiplier && value != GemModifier::Multiplier) {
        _SetCounter(1, setupSprite, false);
    }
    gemModifierData = nullptr;
    if (value != GemModifier::None && GemModifierDataManager::HasInstance()) {
        const GemModifierData* row = GemModifierDataManager::Instance().GetData(Engine::EnumToString(value), true);
        if (row && row->IsValidGemType(gemType)) {
            gemModifierData = row;
        }
    }
    _gemModifier = value;
    if (setupSprite) {
        UpdateGemText();
        SetupSprite();
    }
}

void PZGameBlock::_SetCounter(int value, bool updateText, bool applyBoost) {
    counter = value;
    // The modifier's strength grows with its owner's gem-effect buffs.
    const PlayerState* owner = gemModifierAbilityState ? gemModifierAbilityState->OwnerPlayer() : nullptr;
    if (applyBoost && owner && _gemModifier != GemModifier::None) {
        counter = BoostController::Instance().ApplyGemModifierEffectBoost(owner, nullptr, float(counter), false,
                                                                          _gemModifier);
    }
    if (updateText) {
        UpdateGemText();
    }
}

float PZGameBlock::GetInterpolatedParamsValue() const {
    const AbilityItem* item = gemModifierAbilityState ? gemModifierAbilityState->Item.get() : nullptr;
    const auto number = [](const std::any& v, float& out) {
        if (const int* i = std::any_cast<int>(&v)) {
            out = float(*i);
            return true;
        }
        if (const float* f = std::any_cast<float>(&v)) {
            out = *f;
            return true;
        }
        return false;
    };
    float p1 = 0;
    float p2 = 0;
    if (!item || !number(gemModifierParam1, p1) || !number(gemModifierParam2, p2)) {
        return 0;
    }
    return GetInterpolatedParamsValue(p1, p2, item->LevelGrowth());
}

bool PZGameBlock::SetGemModifier(GemModifier value, std::any param1, std::any param2, AbilityState* abilityState,
                                 int ownerplayerindex, bool setupSprite, bool doGemCheck) {
    if (doGemCheck && !CanReceiveGemModifier(value)) {
        return false;
    }
    gemModifierData = nullptr;
    if (ownerplayerindex >= 0) {
        _ownerPlayerIndex = ownerplayerindex;
        if (setupSprite) {
            UpdateGemText();
        }
    }
    _SetGemModifier(value, setupSprite);
    gemModifierParam1 = std::move(param1);
    gemModifierParam2 = std::move(param2);
    gemModifierAbilityState = abilityState;
    const bool owned = abilityState && abilityState->OwnerPlayer();
    const bool withItem = abilityState && abilityState->Item;
    const int* p1 = std::any_cast<int>(&gemModifierParam1);
    switch (value) {
    case GemModifier::Strike:
    case GemModifier::Block:
    case GemModifier::Heal:
    case GemModifier::Power:
        if (!withItem) {
            Engine::Debug::LogError("unable to set counter for " + Engine::EnumToString(value) +
                                    " gem modifier, since ability state was not set and we have no concept of "
                                    "'current player' any more");
            break;
        }
        if (!p1) {
            gemModifierParam1 = 0;
        }
        if (!std::any_cast<int>(&gemModifierParam2)) {
            gemModifierParam2 = 0;
        }
        _SetCounter(int(GetInterpolatedParamsValue()), setupSprite, owned);
        break;
    case GemModifier::Countdown: _SetCounter(p1 ? *p1 : 1, setupSprite, owned); break;
    case GemModifier::Submission: {
        if (!gemModifierParam1.has_value()) {
            gemModifierParam1 = 0;
        }
        const int* count = std::any_cast<int>(&gemModifierParam1);
        const int n = count ? *count : 0;
        gemModifierParam2 = n > 0;
        if (n > 0) {
            _SetCounter(n, setupSprite, owned);
        } else {
            _SetCounter(1, setupSprite, false);
        }
        break;
    }
    case GemModifier::Multiplier: {
        if (!p1) {
            gemModifierParam1 = 2;
        }
        if (!std::any_cast<int>(&gemModifierParam2)) {
            gemModifierParam2 = gemModifierParam1;
        }
        if (!withItem) {
            _SetCounter(std::any_cast<int>(gemModifierParam1), setupSprite, false);
        } else {
            _SetCounter(int(GetInterpolatedParamsValue()), setupSprite, owned);
        }
        break;
    }
    default: break;
    }
    return true;
}

bool PZGameBlock::HasOwnership() const {
    return _ownerPlayerIndex >= 0 && gemModifierData && gemModifierData->HasOwnership();
}

bool PZGameBlock::SetGemOwner(int ownerplayerindex) {
    if (ownerplayerindex == _ownerPlayerIndex) {
        return false;
    }
    _ownerPlayerIndex = ownerplayerindex;
    UpdateGemText();
    SetupSprite();
    if (PZGameGridCell* cell = gridCell.Get()) {
        BattleHudVFXController::PlayGemMatchFX(cell, DestroyType::None);
    }
    return true;
}

PZGameBlock::SavedBlockInfo PZGameBlock::SaveBlock() const {
    SavedBlockInfo info;
    info.block = const_cast<PZGameBlock*>(this);
    info.gemType = gemType;
    info.modifier = _gemModifier;
    info.param1 = gemModifierParam1;
    info.param2 = gemModifierParam2;
    info.abilityState = gemModifierAbilityState;
    info.ownerPlayerIndex = _ownerPlayerIndex;
    info.counter = counter;
    return info;
}

void PZGameBlock::RestoreBlock(const SavedBlockInfo& info) {
    const bool wasMultiplier = _gemModifier == GemModifier::Multiplier;
    gemType = info.gemType;
    // Restores what look-ahead changed; the modifier goes back without the gem check, since the
    // restored type is the one that carried it.
    SetGemModifier(info.modifier, info.param1, info.param2, info.abilityState, info.ownerPlayerIndex, wasMultiplier,
                   false);
    counter = info.counter;
}

bool PZGameBlock::HoldsPlain(const SavedBlockInfo& info) const {
    return info.modifier == GemModifier::None && _gemModifier == GemModifier::None && !gemModifierData &&
           gemType == info.gemType && counter == info.counter && gemModifierAbilityState == info.abilityState &&
           (info.ownerPlayerIndex < 0 || _ownerPlayerIndex == info.ownerPlayerIndex) && !info.param1.has_value() &&
           !info.param2.has_value() && !gemModifierParam1.has_value() && !gemModifierParam2.has_value();
}

// ---- damage, healing, charge -------------------------------------------------------------------------

float PZGameBlock::CalculateDamage(const PlayerState* player, GemType gt, int multiplier, float additionalDamageBoostPercent,
                                   GemModifier _gem_mod, CalculatedNumberComposite* calculatedDamage) {
    const float base = player ? float(player->GetStatForGemType(gt)) : 0.0f;
    if (calculatedDamage) {
        calculatedDamage->Add(Engine::EnumToString(CalculatedNumberType::GemBaseAmount) + "_" + Engine::EnumToString(gt), base);
    }
    // With a breakdown the boost steps go into it and d is only its sentinel.
    const float d = AbilityBoosts::ApplyGemDamage(player, base, false, gt, _gem_mod, calculatedDamage);
    const float boost = player ? float(player->CalculateDamageBoostPercent(gt, DamageBoostInfo::DamageType::Gem)) : 0.0f;
    const float f = 1 + (additionalDamageBoostPercent + boost) * 0.01f;
    if (!calculatedDamage) {
        return d * float(multiplier) * f;
    }
    calculatedDamage->Multiply(CalculatedNumberType::GemMultiplier, float(multiplier));
    calculatedDamage->Multiply(CalculatedNumberType::GemDamageBoostPercent, f);
    return d;
}

int PZGameBlock::CalculateDamage(const PlayerState* player, GemType gemtype, GemModifier modifier, int multiplier,
                                 const GemMatch* gemMatch, CalculatedNumberComposite* calculatedDamage) {
    constexpr int kExplained = -2147483647 - 1;
    if (modifier == GemModifier::Injured || modifier == GemModifier::Heal) {
        return calculatedDamage ? kExplained : 0;
    }
    const std::vector<GemType> types = gemMatch ? gemMatch->GetUniqueGemTypes() : std::vector<GemType>{gemtype};
    float sum = 0;
    for (GemType u : types) {
        if ((int(u) & int(gemtype)) == 0) {
            continue;
        }
        if (!calculatedDamage) {
            sum += CalculateDamage(player, u, multiplier, 0, modifier, nullptr);
        } else {
            auto total = std::make_shared<CalculatedNumberComposite>(CalculatedNumberType::GemTotal, true);
            CalculateDamage(player, u, multiplier, 0, modifier, total.get());
            calculatedDamage->Apply(total);
        }
    }
    return calculatedDamage ? kExplained : int(std::trunc(sum));
}

int PZGameBlock::CalculateDamage(const PlayerState* player, const GemMatch& gemMatch, int matchIndex,
                                 const GemMatch* gemMatchOverride, CalculatedNumberComposite* calculatedDamage) {
    const int side = player ? player->GetPlayerIndex() : SideToMove();
    return CalculateDamage(player, gemMatch.GetGemType(matchIndex), gemMatch.GetGemModifier(matchIndex, side),
                           gemMatch.GetMultiplier(matchIndex), gemMatchOverride ? gemMatchOverride : &gemMatch,
                           calculatedDamage);
}

float PZGameBlock::CalculateDamage(const PlayerState* player, CalculatedNumberComposite* calculatedDamage) const {
    return CalculateDamage(player, gemType, GetMultiplier(), 0, _gemModifier, calculatedDamage);
}

// No flow of the classic board calls this; it is kept for a gem inspect the board does not have.
int PZGameBlock::CalculateDamage(const PlayerState* player, const GemMatch& gemMatch,
                                 CalculatedNumberComposite* calculatedDamage) const {
    return CalculateDamage(player, gemType, _gemModifier, GetMultiplier(), &gemMatch, calculatedDamage);
}

// No flow of the classic board calls this; it is kept for a gem inspect the board does not have.
int PZGameBlock::CalculateHealing(const PlayerState* player, const GemMatch& gemMatch,
                                  CalculatedNumberComposite* calculatedHealing) const {
    return CalculateHealing(player, gemType, GetGemModifier(), gemModifierParam1, gemModifierParam2,
                            gemModifierAbilityState, GetMultiplier(), &gemMatch, calculatedHealing);
}

int PZGameBlock::CalculateHealing(const PlayerState*, GemType gemtype, GemModifier modifier, const std::any& p1,
                                  const std::any& p2, const AbilityState* abilityState, int multiplier,
                                  const GemMatch* gemMatch, CalculatedNumberComposite* calculatedHealing) {
    constexpr int kExplained = -2147483647 - 1;
    if (!CanHeal(modifier)) {
        return calculatedHealing ? kExplained : 0;
    }
    const AbilityItem* item = abilityState ? abilityState->Item.get() : nullptr;
    if (!item) {
        // Gems a boost makes carry no ability: they heal their first parameter.
        Engine::Debug::LogWarning("a healing gem without its ability heals its first parameter");
    }
    const float growth = item ? item->LevelGrowth() : 0.0f;
    const int* a = std::any_cast<int>(&p1);
    const int* b = std::any_cast<int>(&p2);
    const float low = a ? float(*a) : 0.0f;
    const float high = b ? float(*b) : low;
    const float h = growth * (high - low) + low;
    const std::vector<GemType> types = gemMatch ? gemMatch->GetUniqueGemTypes() : std::vector<GemType>{gemtype};
    float sum = 0;
    for (GemType u : types) {
        if ((int(u) & int(gemtype)) == 0) {
            continue;
        }
        if (!calculatedHealing) {
            sum += h * float(multiplier);
        } else {
            auto total = std::make_shared<CalculatedNumberComposite>(CalculatedNumberType::GemTotal, true);
            total->Add(CalculatedNumberType::GemBaseAmount, h);
            total->Multiply(CalculatedNumberType::GemMultiplier, float(multiplier));
            calculatedHealing->Apply(total);
        }
    }
    return calculatedHealing ? kExplained : int(std::trunc(sum));
}

int PZGameBlock::CalculateHealing(const PlayerState* player, const GemMatch& gemMatch, int matchIndex,
                                  const GemMatch* gemMatchOverride, CalculatedNumberComposite* calculatedHealing) {
    const int side = player ? player->GetPlayerIndex() : SideToMove();
    return CalculateHealing(player, gemMatch.GetGemType(matchIndex), gemMatch.GetGemModifier(matchIndex, side),
                            gemMatch.GetGemModifierParam1(matchIndex, side), gemMatch.GetGemModifierParam2(matchIndex, side),
                            gemMatch.GetGemModifierAbilityState(matchIndex, side), gemMatch.GetMultiplier(matchIndex),
                            gemMatchOverride ? gemMatchOverride : &gemMatch, calculatedHealing);
}

bool PZGameBlock::CanChargeAbility(GemModifier gemModifier) {
    if (gemModifier == GemModifier::Silenced) {
        return false;
    }
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    const AbilityState* using_ = game ? game->usingAbilityState() : nullptr;
    if (!using_ || !using_->Item || !using_->Item->Form()) {
        return true;
    }
    return using_->Item->Form()->GenerateMP;
}

bool PZGameBlock::CanChargeAbility(int playerIndex) const {
    if (!CanChargeAbility(_gemModifier)) {
        return false;
    }
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    if (!game) {
        return false;
    }
    for (const PlayerState* player : game->GetActivePlayers(playerIndex)) {
        if (player && !player->GetAbilitiesOfType(gemType).empty()) {
            return true;
        }
    }
    return false;
}

std::string PZGameBlock::GetDamageString(const PlayerState* player) const {
    if (gemType == GemType::Rainbow) {
        return "???";
    }
    return std::to_string(std::int64_t(std::trunc(CalculateDamage(player, nullptr))));
}

// No flow of the classic board calls this; it is kept for a gem inspect the board does not have.
std::string PZGameBlock::GetDisplayName(std::string& modDisplayName) const {
    modDisplayName.clear();
    if (gemModifierData && GemModifierDataManager::IsGemModifierVisible(_gemModifier, _ownerPlayerIndex)) {
        modDisplayName = OrvCore::OrvLocalization::Get(gemModifierData->DisplayName);
    }
    if (gemType == GemType::None) {
        return {};
    }
    const GemData* row = GemDataManager::Instance().GetDataByGemType(gemType);
    return row ? OrvCore::OrvLocalization::Get(row->DisplayName) : std::string();
}

// No flow of the classic board calls this; it is kept for a gem inspect the board does not have.
std::string PZGameBlock::GetDescription(int playerType, const std::string&) const {
    std::string text = "<size=+6>" + OrvCore::OrvLocalization::Get("!!DAMAGE_FOR_GEM_DESC");
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    std::vector<std::string> amounts;
    long long total = 0;
    for (const PlayerState* player : game ? game->GetActivePlayers(playerType) : std::vector<PlayerState*>{}) {
        const std::string amount = GetDamageString(player);
        amounts.push_back(amount);
        char* end = nullptr;
        const long long value = std::strtoll(amount.c_str(), &end, 10);
        if (!amount.empty() && end && *end == '\0' && value >= 1) {
            total += value;
        }
    }
    if (total < 1) {
        text += "<b>???</b></size>";
    } else {
        std::string joined;
        for (const std::string& amount : amounts) {
            joined += (joined.empty() ? "" : "+") + amount;
        }
        text += " <b>" + std::to_string(total) + "</b></size><i>\n(" + joined + ")</i>";
    }
    if (gemType != GemType::None) {
        if (const GemData* row = GemDataManager::Instance().GetDataByGemType(gemType); row && !row->Description.empty()) {
            text += "\n\n" + row->Description;
        }
    }
    if (gemModifierData && GemModifierDataManager::IsGemModifierVisible(_gemModifier, _ownerPlayerIndex)) {
        const std::string* desc = nullptr;
        if (gemModifierData->AffectsPlayer(playerType, _ownerPlayerIndex)) {
            desc = &gemModifierData->Description_AffectsSelf;
        } else if (gemModifierData->AffectsPlayer(1 - playerType, _ownerPlayerIndex)) {
            desc = &gemModifierData->Description_AffectsOpponent;
        }
        if (desc && !desc->empty()) {
            const AbilityItem* item = gemModifierAbilityState ? gemModifierAbilityState->Item.get() : nullptr;
            GemModifierDescriptionView view;
            view.gemModifierParam1 = gemModifierParam1;
            view.gemModifierParam2 = gemModifierParam2;
            view.counter = counter;
            view.ownerPlayerIndex = _ownerPlayerIndex;
            view.abilityState = gemModifierAbilityState;
            view.interpolatedParams = GetInterpolatedParamsValue();
            text += "\n\n" + gemModifierData->ParseDescription(&view, *desc, item ? item->LevelGrowth() : 0.0f);
        }
    }
    return text;
}

void PZGameBlock::ProcessTrapTrigger() {
    lastTrapTrigger = nullptr;
    lastTrapDamage = 0;
    if (_gemModifier != GemModifier::Trap) {
        return;
    }
    std::optional<std::string> id;
    if (_ownerPlayerIndex >= 0 && gemModifierData) {
        const std::any& p = SideToMove() == _ownerPlayerIndex ? gemModifierParam2 : gemModifierParam1;
        if (const std::string* text = std::any_cast<std::string>(&p); text && !text->empty()) {
            id = *text;
        }
    }
    AbilityState* ability = gemModifierAbilityState;
    SetGemModifier(GemModifier::None, {}, {}, nullptr, -1, true, true);
    if (!ability || !id) {
        return;
    }
    lastTrapTrigger = TriggerScriptLookup::GetTriggerScript(*id, ability->Item.get());
    if (lastTrapTrigger) {
        const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
        const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
        const PlayerState* target = game ? game->GetTeamTarget(ability->Owner().Index()) : nullptr;
        lastTrapDamage = ability->CalcDamageBoosted(target, lastTrapTrigger, -1.0f, nullptr);
    }
}

void PZGameBlock::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                               DestroyType destroyType, bool silent) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    IPZGameEventHandler* handler = driver ? driver->EventHandler() : nullptr;
    if (GetGemModifier(-1) == GemModifier::Reinforced) {
        _SetGemModifier(GemModifier::None, true);
        if (handler) {
            handler->OnBreakReinforcedModifierEvent(this);
        }
        isBeingDestroyed = false;
    } else {
        isBeingDestroyed = true;
        if (!silent) {
            ProcessTrapTrigger();
            if (handler) {
                handler->OnDestroyBlock(this, match, matchIndex);
            }
        }
        if (PZGameGridCell* cell = gridCell.Get()) {
            cell->OnBlockDestroyed(this, destroyType, silent);
            // A block destroyed after it left its cell (moved on, or replaced by the cell's own
            // step above) must not empty the cell of the block now in it.
            if (cell->block.Get() == this) {
                cell->block = nullptr;
            }
        }
        if (PZGameBoard* board = PZGameBoard::Instance()) {
            board->RemoveBlock(this);
        }
        if (driver) {
            driver->OnBlockDestroyed(this, destroyType, silent);
        }
        PlayDestroyAnim(destroyType, silent);
    }
    if (callback) {
        callback(this);
    }
}

void PZGameBlock::DoDestroyBlock(DestroyType, bool silent) {
    if (silent) {
        Engine::Object::DestroyImmediate(gameObject());
    } else if (TestShrinkGem) {
        ShrinkGemThenDestroy();
    } else {
        Engine::Object::Destroy(gameObject());
    }
}
