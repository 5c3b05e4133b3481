// The effects controller's work on the classic board: each cleared or changed gem's effect (its
// modifier's trigger effect, else the effect of how it was destroyed), a match's meter flights,
// and the floating damage and heal numbers over cells.
#include <algorithm>
#include <string>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/IPZGameEventHandler.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/board/presentation/GemIndicators.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "content/OrvLODManager.h"
#include "content/OrvPrefabManager.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/GemType.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"
#include "session/SessionManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// The position of a classic gem type among the type's values (None 0 ... Rainbow 8).
int GemTypePosition(GemType type) {
    switch (type) {
    case GemType::None: return 0;
    case GemType::Black: return 1;
    case GemType::Red: return 2;
    case GemType::Blue: return 3;
    case GemType::Green: return 4;
    case GemType::Yellow: return 5;
    case GemType::Purple: return 6;
    case GemType::Loot: return 7;
    case GemType::Rainbow: return 8;
    default: return -1;
    }
}

} // namespace

// Each template reference listed here is replaced by what FixPrefab returns for it, and so are the
// templates nested in the modifier list. Later spawns read these same fields, so they use the
// replaced objects.
void BattleHudVFXController::Awake() {
    for (Engine::Ref<Engine::GameObject>* effect :
         {&FlyFxPrefab, &GemMatchFXPrefab, &FlyAddPrefab, &AttackFlyFXPrefab, &AttackFinishFXPrefab,
          &GemDamagePrefab, &Match5FXPrefab, &WildGemFXPrefab}) {
        effect->Reset(OrvCore::OrvPrefabManager::FixPrefab(effect->Get()));
    }
    for (GemModifierTriggerFXInfo& info : GemModifierTriggerFXList) {
        for (GemModifierTriggerFXPrefabInfo& entry : info.prefabs) {
            for (Engine::Ref<Engine::GameObject>& effect : entry.prefabs) {
                effect.Reset(OrvCore::OrvPrefabManager::FixPrefab(effect.Get()));
            }
        }
    }
    // Registration comes last, so code that reaches the controller through Instance finds the
    // templates already replaced.
    OrvCore::Singleton<BattleHudVFXController>::Awake();
}

// Runs on the template that Awake has replaced, so the indicator belongs to the object that is
// later copied. Gathering the cameras here spares the first flight that work.
void BattleHudVFXController::Start() {
    if (GemDamagePrefab) {
        gemDamageIndicator.Reset(GemDamagePrefab->GetComponent<GemDamageIndicator>());
    }
    FillActiveCameras();
}

void BattleHudVFXController::Update() {
    const SessionManager* session = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // Asked again each frame until the session is ready; isInitDone then keeps Init from running
    // twice.
    if (!isInitDone && session && session->IsReady()) {
        Init();
    }
}

void BattleHudVFXController::Init() {
    if (SharedSpritesHolder::HasInstance()) {
        SetGemColors();
    } else {
        StartRoutine(
            [this]() -> Engine::Routine {
                SetGemColors();
                co_await Engine::NextFrame{};
            },
            "InitGemColors");
    }
    // Set at once, even when the colours are left to the routine, so that the next Update does not
    // start another one.
    isInitDone = true;
}

void BattleHudVFXController::SetGemColors() {
    const SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    if (sprites && GemDataManager::HasInstance()) {
        for (const GemData* row : GemDataManager::Instance().GetDatabase()) {
            // A row without a blank texture adds no colour, and GetGemColor then answers white for
            // that type unless another row supplies it.
            if (row && !row->TexturePath_Blank.empty()) {
                gemColors[row->BlockColor] = sprites->GetGemColor(row->BlockColor);
            }
        }
    }
    // Written after the rows, so white wins over a colour the table may have given Rainbow.
    gemColors[GemType::Rainbow] = Engine::Color::white();
}

// A type with no entry, which includes every type before the colours are filled, is white. The
// lookup uses find so that asking never adds an entry.
Engine::Color BattleHudVFXController::GetGemColor(GemType gemType) const {
    const auto it = gemColors.find(gemType);
    return it == gemColors.end() ? Engine::Color::white() : it->second;
}

void BattleHudVFXController::SetGemColor(Engine::GameObject* fx, GemType gemType) const {
    if (!fx) {
        return;
    }
    const Engine::Color colour = GetGemColor(gemType);
    for (Engine::ParticleEffect* emitter : fx->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        emitter->startColor = colour;
    }
    if (auto* trail = fx->GetComponentInChildren<Engine::TrailEmitter>(true)) {
        // The same colour at both ends of the gradient makes the trail one plain colour along its
        // length. Only the colour keys are replaced.
        trail->colorGradient.colorKeys = {{colour, 0}, {colour, 1}};
    }
}

// Three sources are tried in order: the cellPoint hook, the block's position, then the cell's own.
// A hook that returns no value falls through to the next, and a null cell gives the zero vector.
// The block comes before the cell so that the effect appears where the gem is drawn, even if it is
// away from its cell.
Engine::Vector3 BattleHudVFXController::CellPoint(const PZGameGridCell* gridCell) const {
    if (!gridCell) {
        return {};
    }
    if (cellPoint) {
        if (const std::optional<Engine::Vector3> shown = cellPoint(gridCell)) {
            return *shown;
        }
    }
    const PZGameBlock* block = gridCell->block.Get();
    return ProjectToCanvas(block ? block->transform()->position() : gridCell->transform()->position());
}

Engine::Vector3 BattleHudVFXController::ProjectToCanvas(Engine::Vector3 world) {
    const PZGameBoard* board = PZGameBoard::Instance();
    const PZGameCamera* camera = board ? board->gameCamera.Get() : nullptr;
    // With no effects' canvas there is nothing to project onto, so the world point is returned as
    // it came. A missing board only means that a null camera is passed on.
    if (!ParticleCanvasController::HasInstance()) {
        return world;
    }
    return ParticleCanvasController::Instance()->GetProjectedGemUIPos(world, camera ? camera->theCamera() : nullptr);
}

// A null template gives null, so callers may pass an unset template and need only check the
// result. Without the canvas the copy goes under the given parent or, if there is none, under this
// controller.
Engine::GameObject* BattleHudVFXController::SpawnOnCanvas(const Engine::GameObject* effectTemplate, Engine::Transform* parent) {
    if (!effectTemplate) {
        return nullptr;
    }
    if (ParticleCanvasController::HasInstance()) {
        return ParticleCanvasController::Instance()->SpawnVFX(effectTemplate, parent);
    }
    return Engine::Instantiate(effectTemplate, parent ? parent : transform(), false);
}

void BattleHudVFXController::TriggerMatchEffect(GemMatch* gemMatch, bool, PZGameBlock::DestroyType destroyType,
                                                GemMatch* gemMatchOverride, bool noFlyFX) {
    if (!gemMatch) {
        return;
    }
    // The routine receives its own copy of the cell list, because it runs on for several frames
    // and the match may be changed or gone by then. The flights below do not wait for it.
    StartRoutine(MatchCellsEffects(gemMatch->matches, destroyType), "MatchEffects");
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    auto* handler = dynamic_cast<IPZGameEventHandler*>(registry ? registry->BattleGame() : nullptr);
    // The gem effects need no battle game, but the flights and extra effects do, so only these are
    // dropped without one.
    if (!handler) {
        return;
    }
    for (GemType type : gemMatch->GetUniqueGemTypes()) {
        // Rainbow gems send no flight of their own unless the caller passes an override match. The
        // override is only tested here; the flights are still built from gemMatch.
        if (type == GemType::Rainbow && !gemMatchOverride) {
            continue;
        }
        for (const FlyFXTargetData& target : handler->GetGemBreakTargets(type)) {
            SpawnMatchFX(gemMatch, type, target, noFlyFX);
        }
    }
    handler->ProcessGemBreakExtraEffects(gemMatch);
}

Engine::Routine BattleHudVFXController::MatchCellsEffects(std::vector<Engine::Ref<PZGameGridCell>> cells,
                                                          PZGameBlock::DestroyType type) {
    for (const Engine::Ref<PZGameGridCell>& ref : cells) {
        PZGameGridCell* cell = ref.Get();
        // Checked at each cell's turn, because cells may lose their gem during the waits. A
        // skipped cell costs no wait: of five cells with the third empty, four effects appear one
        // after another without a gap.
        if (!cell || !cell->block) {
            continue;
        }
        InstantiateGemMatchFX(cell, type);
        co_await Engine::WaitForSeconds{0.05f};
    }
}

// Starts at most one flight for a gem type, and the type's first gem in the match decides for all
// of them. The early returns neither count a flight nor run the callback, so a caller must not
// wait for a landing here. Once past the checks the callback is delivered, with or without a
// visible effect.
void BattleHudVFXController::SpawnMatchFX(GemMatch* gemMatch, GemType gemType, const FlyFXTargetData& target,
                                          bool noFlyFX, Engine::GameObject* originOverride) {
    Engine::Component* aim = target.target.Get();
    if (!gemMatch || !aim || aim == this) {
        return;
    }
    const std::vector<int> indices = gemMatch->GetGemIndices(gemType);
    // The index comes from another object's bookkeeping, so it is checked against the cell list
    // before use.
    if (indices.empty() || indices.front() < 0 || indices.front() >= int(gemMatch->matches.size())) {
        return;
    }
    const int index = indices.front();
    PZGameGridCell* cell = gemMatch->matches[std::size_t(index)].Get();
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    // Modifiers are looked up per side; without a battle game side 0 is used.
    const int side = game ? game->CurrentTeam().Index() : 0;
    const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    // The gem must be able to charge and have a counter of at least 1. A cell whose gem is already
    // gone skips this test, and its flight then starts from the cell itself.
    if (block && (!PZGameBlock::CanChargeAbility(gemMatch->GetGemModifier(index, side)) || block->Counter() < 1)) {
        return;
    }
    // The fill amount is for the whole gem type, while the multiplier is that of the first gem.
    // This is a local, which is fine because the calls below copy it into the routine.
    const OnFlyFXDoneCallbackData data(aim, float(gemMatch->CalcAbilityFillAmount(gemType)), gemMatch->GetMultiplier(index), {});
    // The fill still reaches the target when flights are switched off: it lands after FlyTime and
    // is counted like a visible one.
    if (noFlyFX) {
        FlyWithoutObject(target.callback, &data);
        return;
    }
    if (!originOverride) {
        SpawnMatchFX(cell, gemType, aim, target.callback, data);
        return;
    }
    if (!GenericFlyFX(nullptr, ProjectToCanvas(originOverride->transform()->position()), aim->transform(),
                      gemType, target.callback, &data)) {
        FlyWithoutObject(target.callback, &data);
    }
}

// The callback is given to GenericFlyFX as a copy, because a false result means it is still needed
// for the unseen flight; only that second use may move it away.
void BattleHudVFXController::SpawnMatchFX(PZGameGridCell* gridCell, GemType gemType,
                                          Engine::Component* target, FlyFXDoneCallback callback,
                                          const OnFlyFXDoneCallbackData& callbackData) {
    if (!target) {
        return;
    }
    // Without a fly template the flight still lands, unseen.
    if (!GenericFlyFX(nullptr, CellPoint(gridCell), target->transform(), gemType, callback, &callbackData)) {
        FlyWithoutObject(std::move(callback), &callbackData);
    }
}

namespace {
// Both pointers must be valid, which the callers have checked. Get-or-add keeps a single record
// even if the effect's template already carries one.
void Mark(Engine::GameObject* fx, const PZGameGridCell* cell, PZGameBlock::DestroyType type) {
    GemMatchFXInfo* info = fx->GetOrAddComponent<GemMatchFXInfo>();
    info->destroyType = type;
    info->column = cell->gridColumn;
    info->row = cell->gridRow;
}
} // namespace

void BattleHudVFXController::PlayGemMatchFX(PZGameGridCell* gridCell, PZGameBlock::DestroyType destroyType) {
    if (HasInstance()) {
        Instance()->InstantiateGemMatchFX(gridCell, destroyType);
    }
}

// Works in two stages. The gem's modifier is tried first, and each of its entries may put one
// effect on, along or across the board. Only when none of them spawned anything does the destroy
// type choose the effect. A cell without a gem shows nothing, so this must be called before the
// block is removed.
void BattleHudVFXController::InstantiateGemMatchFX(PZGameGridCell* gridCell, PZGameBlock::DestroyType destroyType) {
    PZGameBlock* block = gridCell ? gridCell->block.Get() : nullptr;
    if (!block) {
        return;
    }
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    const int side = game ? game->CurrentTeam().Index() : 0;
    const GemModifier modifier = block->GetGemModifier(side);
    const int position = int(modifier);
    PZGameBoard* board = PZGameBoard::Instance();
    bool spawnedTrigger = false;
    // The trigger list may be shorter than the set of modifiers; a modifier beyond its end is
    // treated as having no trigger effects.
    if (modifier != GemModifier::None && board && position >= 0 && position < int(GemModifierTriggerFXList.size())) {
        for (const GemModifierTriggerFXPrefabInfo& info : GemModifierTriggerFXList[std::size_t(position)].prefabs) {
            const Engine::GameObject* chosen = nullptr;
            // A single template serves every gem type; otherwise the list is indexed by type. A
            // Blue gem uses entry 3, so a list of three has nothing for it, and that entry is
            // skipped without counting as spawned.
            if (info.prefabs.size() == 1) {
                chosen = info.prefabs.front().Get();
            } else {
                const int at = GemTypePosition(block->gemType);
                chosen = at >= 0 && at < int(info.prefabs.size()) ? info.prefabs[std::size_t(at)].Get() : nullptr;
            }
            if (!chosen) {
                continue;
            }
            // A template on the board's layer becomes a child of the board, others go under the
            // effects' canvas. With neither, the null parent makes SpawnOnCanvas fall back to this
            // controller.
            Engine::Transform* parent = chosen->layer == board->gameObject()->layer ? board->transform()
                                        : ParticleCanvasController::HasInstance()
                                            ? ParticleCanvasController::Instance()->transform()
                                            : nullptr;
            Engine::GameObject* fx = SpawnOnCanvas(chosen, parent);
            if (!fx) {
                continue;
            }
            Engine::Vector3 at = CellPoint(gridCell);
            const Engine::Vector3 boardAt = board->transform()->position();
            const int col = gridCell->gridColumn;
            const int row = gridCell->gridRow;
            // The ends are taken through CellPoint, so a cellPoint hook shifts the diagonals in
            // the same way as single gems.
            auto midpoint = [&](int c1, int r1, int c2, int r2) {
                const Engine::Vector3 a = CellPoint(board->GetGridCell(c1, r1));
                const Engine::Vector3 b = CellPoint(board->GetGridCell(c2, r2));
                return Engine::Vector3((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
            };
            switch (info.placement) {
            case PlacementType::OnGem: break;
            // A row effect keeps the gem's y and takes the board's x, so gems of one row share the
            // same x; a column effect does the reverse.
            case PlacementType::OnRow: at.x = boardAt.x; break;
            case PlacementType::OnColumn: at.y = boardAt.y; break;
            // Walks from the gem to both ends of the diagonal on which column plus row stays
            // constant, then centres the effect between them. On a board 7 wide and 6 high, cell
            // (2, 1) reaches (0, 3) one way and (3, 0) the other, so the effect lies midway
            // between those two cells, not on the gem.
            case PlacementType::Diagonal1: {
                int c1 = col, r1 = row;
                while (c1 > 0 && r1 < board->gridHeight - 1) {
                    --c1;
                    ++r1;
                }
                int c2 = col, r2 = row;
                while (r2 > 0 && c2 < board->gridWidth - 1) {
                    --r2;
                    ++c2;
                }
                at = midpoint(c1, r1, c2, r2);
                break;
            }
            // The diagonal on which column minus row stays constant. The lower end is found in one
            // step, since the smaller coordinate reaches 0 first. On the same 7 by 6 board, cell
            // (4, 1) gives (3, 0) below and (6, 3) above.
            case PlacementType::Diagonal2: {
                const int m = std::min(row, col);
                int c2 = col, r2 = row;
                while (c2 < board->gridWidth - 1 && r2 < board->gridHeight - 1) {
                    ++c2;
                    ++r2;
                }
                at = midpoint(col - m, row - m, c2, r2);
                break;
            }
            }
            fx->transform()->SetPosition(at);
            fx->transform()->SetLocalEulerAngles(info.eulerAngles);
            Mark(fx, gridCell, destroyType);
            // Set only after an effect really exists, so a modifier whose templates are all
            // missing still gets the destroy type's effect.
            spawnedTrigger = true;
        }
    }
    if (spawnedTrigger) {
        return;
    }
    using DT = PZGameBlock::DestroyType;
    const Engine::GameObject* chosen = destroyType == DT::Blast    ? BlastMatchFXPrefab.Get()
                                       : destroyType == DT::Match5 ? Match5FXPrefab.Get()
                                       : destroyType == DT::WildGem ? WildGemFXPrefab.Get()
                                                                    : GemMatchFXPrefab.Get();
    const bool special = destroyType == DT::Blast || destroyType == DT::Match5 || destroyType == DT::WildGem;
    if (!special && !OrvCore::OrvLODManager::IsLowEndDevice()) {
        Engine::Debug::LogError("VFXManager is removed! Can't call BoostLevelGemMatch");
        return;
    }
    // A special destroy type with no template of its own borrows the plain match effect; if that
    // is unset too, nothing is shown.
    if (!chosen) {
        chosen = GemMatchFXPrefab.Get();
    }
    if (!chosen) {
        return;
    }
    if (Engine::GameObject* fx = SpawnOnCanvas(chosen)) {
        fx->transform()->SetPosition(CellPoint(gridCell));
        Mark(fx, gridCell, destroyType);
        Engine::Debug::LogError("VFXManager is removed! Can't call SetVFXColor");
    }
}

void BattleHudVFXController::SpawnStrikeFX(PlayerState*, std::vector<std::pair<PZGameBlock*, int>> strikes,
                                           std::function<void()> done) {
    // The raw block pointers are turned into Refs before the routine starts, because a struck gem
    // may be destroyed while earlier strikes are still being shown.
    std::vector<std::pair<Engine::Ref<PZGameBlock>, int>> held;
    for (const auto& [block, damage] : strikes) {
        held.emplace_back(Engine::Ref<PZGameBlock>(block), damage);
    }
    StartRoutine(StrikeRoutine(std::move(held), std::move(done)), "StrikeFX");
}

Engine::Routine BattleHudVFXController::StrikeRoutine(std::vector<std::pair<Engine::Ref<PZGameBlock>, int>> strikes,
                                                      std::function<void()> done) {
    for (const auto& [ref, damage] : strikes) {
        // Strikes without damage are passed over and take no time. One whose gem is gone shows no
        // number but still keeps its 0.05 s place.
        if (damage <= 0) {
            continue;
        }
        if (PZGameBlock* block = ref.Get(); block && block->gridCell) {
            // The sign is turned because ShowDamageOrHeal expects a change in health: damage of
            // 120 goes in as -120 and is shown as a white 120.
            ShowDamageOrHeal(block->gridCell.Get(), -damage);
        }
        if (Engine::GameObject* fx = SpawnOnCanvas(FlyFxPrefab.Get())) {
            SetGemColor(fx, GemType::None);
        }
        co_await Engine::WaitForSeconds{0.05f};
    }
    // Waits on the count shared by the whole controller, so flights started elsewhere, even during
    // this wait, hold back the done action too. With an empty strike list the routine comes
    // straight here.
    while (mFlyCounter >= 1) {
        co_await Engine::NextFrame{};
    }
    if (done) {
        done();
    }
}

void BattleHudVFXController::ShowDamageOrHeal(PZGameGridCell* gridCell, int healthChange) {
    // Looked up again here, so the method also works when it is called before Start has run.
    if (!gemDamageIndicator && GemDamagePrefab) {
        gemDamageIndicator.Reset(GemDamagePrefab->GetComponent<GemDamageIndicator>());
    }
    const GemDamageIndicator* indicator = gemDamageIndicator.Get();
    if (!indicator || !gridCell) {
        return;
    }
    // Zero falls on the damage side. A change of -35 shows a white 35, 20 shows a green 20, and 0
    // shows a white 0.
    const bool damage = healthChange < 1;
    const std::string name = indicator->gameObject()->name + "_" + (damage ? "damage" : " heal");
    Engine::GameObject* shown = SpawnOnCanvas(indicator->gameObject(), gridCell->transform());
    if (!shown) {
        return;
    }
    // Shown on the canvas: a cell's own object is no canvas, so the number goes to the default
    // spawn point when the cell has a point of its own there.
    if (cellPoint && ParticleCanvasController::HasInstance()) {
        if (Engine::Transform* canvas = ParticleCanvasController::Instance()->VFXSpawnPoint.Get()) {
            shown->transform()->SetParent(canvas, false);
        }
    }
    auto* copy = shown->GetComponent<GemDamageIndicator>();
    if (copy) {
        shown->name = name;
        // The cell is handed the copy's indicator, not the template's, so whatever it does with it
        // leaves later numbers untouched.
        gridCell->AddGemDamageIndicator(copy);
    }
    // Placed only after the possible change of parent, which does not keep the world position; set
    // earlier, the number could end up elsewhere.
    shown->transform()->SetPosition(CellPoint(gridCell));
    RGlyph::OrvRichGlyphLabel* label = copy ? copy->label.Get() : nullptr;
    if (!label && copy) {
        // A copy whose label field is unset is searched for a label among its children; if none is
        // found the number stays as the template made it.
        label = shown->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true);
    }
    if (label) {
        label->SetText(std::to_string(healthChange < 0 ? -healthChange : healthChange));
        label->SetColor(damage ? Engine::Color::white() : Engine::Color(0, 1, 0, 1));
    }
}
