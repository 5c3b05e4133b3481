// The bonus stage at the end of a won level: each move left flies a trail from the moves counter
// to a colour gem that becomes a line clear, and the pieces then go off one by one. A tap skips
// it: the board finishes silently and steps out of view behind a still copy of itself.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace GXProto {

namespace {

// A still copy of the object tree under parent: names, places, sizes, activity and pictures.
Engine::GameObject* CopyLook(const Engine::Transform* source, Engine::Transform* parent) {
    const Engine::GameObject* from = source->gameObject();
    Engine::GameObject* copy = Engine::GameObject::Create(from->name, parent);
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(source)) {
        auto* own = copy->AddComponent<Engine::RectTransform>();
        own->SetAnchorMin(rect->anchorMin());
        own->SetAnchorMax(rect->anchorMax());
        own->SetPivot(rect->pivot());
        own->SetSizeDelta(rect->sizeDelta());
        own->SetAnchoredPosition(rect->anchoredPosition());
    } else {
        copy->transform()->SetLocalPosition(source->localPosition());
    }
    copy->transform()->SetLocalRotation(source->localRotation());
    copy->transform()->SetLocalScale(source->localScale());
    if (const auto* image = from->GetComponent<Engine::Image>()) {
        auto* picture = copy->AddComponent<Engine::Image>();
        picture->SetSprite(image->sprite());
        picture->SetColor(image->color());
        picture->raycastTarget = false;
    }
    for (int i = 0; i < source->childCount(); ++i) {
        CopyLook(source->GetChild(i), copy->transform());
    }
    copy->SetActive(from->activeSelf());
    return copy;
}

} // namespace

namespace {

PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

bool BoardAtRest() {
    const PZGame* driver = Driver();
    const PZGameBoard* board = PZGameBoard::Instance();
    return driver && driver->IsDoneDestroyingBlocks(0, 0) && (!board || board->IsDoneDroppingBlocks(false, false));
}

std::string CellName(const PZGameGridCell* cell) {
    return std::to_string(cell->gridColumn) + " " + std::to_string(cell->gridRow);
}

// The trails' gold, the colour of the moves counter they leave.
constexpr Engine::Color kBonusTrailColor{1.0f, 0.85f, 0.2f, 1.0f};

} // namespace

Engine::GameObject* GXGame::BonusStageTrailTemplate() {
    static constexpr const char* kPath = "Prefabs_GX/Battle/VFX/BonusStageTrail";
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, [] {
            Engine::GameObject* root = Engine::GameObject::Create("BonusStageTrail");
            auto* spark = root->AddComponent<Engine::ParticleEffect>();
            spark->trails.enabled = true;
            spark->Play();
            return root;
        });
    }
    return Engine::Resources::Load(kPath);
}

void GXGame::UpdateBonusStage() {
    if (gameState == GameState::Won) {
        const bool iconsBusy = BattleGoalPanel::HasInstance() && BattleGoalPanel::Instance()->AreObjectiveIconsBusy();
        if (!bonusStageStarted && GetMovesLeft() > 0 && BoardAtRest() && !iconsBusy) {
            bonusStageStarted = true;
            SetGameState(GameState::BonusStage_Init);
        }
        return;
    }
    if (gameState == GameState::BonusStage_Init && BoardAtRest()) {
        SetGameState(GameState::BonusStage);
        StartRoutine(BonusStageCoroutine());
    }
}

ObjectiveTrailScript* GXGame::SpawnBonusStageTrail(PZGameGridCell* cell) {
    ParticleCanvasController* canvas =
        ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    PZGameBoard* board = PZGameBoard::Instance();
    if (!canvas || !cell || !board) {
        return nullptr;
    }
    // From the moves counter, whose count each trail takes one from.
    Engine::Transform* start = nullptr;
    Engine::Camera* startCamera = nullptr;
    if (BattleTopPanel::HasInstance()) {
        if (Engine::TextLabel* moves = BattleTopPanel::Instance()->movesLeft.Get()) {
            start = moves->transform();
            if (const auto* own = moves->gameObject()->GetComponentInParent<Engine::Canvas>(true)) {
                startCamera = own->worldCamera();
            }
        }
    }
    Engine::GameObject* spawned =
        bonusStageTrailPrefab ? canvas->SpawnVFX(bonusStageTrailPrefab.Get(), start) : canvas->SpawnEmptyVFX(start);
    if (!spawned) {
        return nullptr;
    }
    spawned->name = "BonusStageTrail";
    spawned->SetActive(true);
    const Engine::Vector3 from =
        start && startCamera ? ParticleCanvasControllerExtensions::GetProjectedUIPos(canvas, start->position(), startCamera, nullptr)
                             : spawned->transform()->position();
    const Engine::Vector3 to = ParticleCanvasControllerExtensions::GetProjectedUIPos(
        canvas, cell->transform()->position(), OrvCore::OrvUtils::FindCameraForLayer(board->gameObject()->layer), nullptr);
    spawned->transform()->SetPosition(from);
    auto* script = spawned->AddComponent<ObjectiveTrailScript>();
    // Each trail flies on its own copy of the default set: several are in the air at once.
    SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    script->ObjectiveTrailSet = holder && holder->defaultTrailVFXSet
                                    ? std::make_shared<TrailVFXSet>(*holder->defaultTrailVFXSet)
                                    : std::make_shared<TrailVFXSet>();
    script->ObjectiveTrailSet->SetTrailParam(from, to, 0.5f, -0.2f, kBonusTrailColor, true);
    return script;
}

Engine::Routine GXGame::BonusStageCoroutine() {
    Engine::Ref<GXGame> self = this;
    bool wasCancelled = false, skipped = false;
    auto skipIfAsked = [&]() {
        if (CheckForSkip(wasCancelled, skipped)) {
            Engine::Journey::Log("level bonus skip");
            StartRoutine(DoSkip(0));
        }
    };
    const int gems = std::max(0, GetMovesLeft()) / MOVES_PER_BONUS_GEM;
    bonusStageGemCount = 0;
    Engine::Journey::Log("level bonus start gems=" + std::to_string(gems));
    auto newPowerGems = std::make_shared<std::vector<Engine::Ref<PZGameBlock>>>();
    auto match = std::make_shared<GemMatch>(false);
    std::vector<PZGameGridCell*> chosen;
    // The cells and the pieces are the board's rule draws: a skipped stage scores as a watched one.
    for (int i = 0; i < gems && self; ++i) {
        skipIfAsked();
        GXGameBoard* board = GXGameBoard::Instance();
        if (!board) {
            break;
        }
        std::vector<PZGameGridCell*> candidates;
        for (int row = 0; row < board->gridHeight; ++row) {
            for (int col = 0; col < board->gridWidth; ++col) {
                PZGameGridCell* cell = board->GetGridCell(col, row);
                if (cell && cell->block && GemTypeExtension::IsColoredGem(cell->block->gemType) &&
                    std::find(chosen.begin(), chosen.end(), cell) == chosen.end()) {
                    candidates.push_back(cell);
                }
            }
        }
        if (candidates.empty()) {
            break;
        }
        PZGameGridCell* cell = candidates[std::size_t(board->RuleStream().Next(0, int(candidates.size())))];
        const GemType piece =
            board->RuleStream().Next(0, 2) == 0 ? GemType::Power_ClearVertical : GemType::Power_ClearHorizontal;
        chosen.push_back(cell);
        ++bonusStageGemCount;
        if (BattleTopPanel::HasInstance()) {
            BattleTopPanel::Instance()->AddBonusStageTurnCount(MOVES_PER_BONUS_GEM);
        }
        Engine::Journey::Log("level bonus gem " + std::to_string(i + 1) + " " + CellName(cell) + " " +
                             Engine::EnumToString(piece));
        ++bonusStageTrailCount;
        ObjectiveTrailScript* trail = SpawnBonusStageTrail(cell);
        StartRoutine(PlayTrailVFX(Engine::Ref<ObjectiveTrailScript>(trail), Engine::Ref<PZGameGridCell>(cell), piece,
                                  newPowerGems, match, [self] {
                                      if (self) self->OnTrailVFXFinished();
                                  }));
        co_await GXGameBoard::WaitForSecondsOrSkip(BONUS_STAGE_DELAY1);
    }
    while (self && bonusStageTrailCount > 0) {
        skipIfAsked();
        co_await Engine::NextFrame{};
    }
    // The pieces go off one after another in the order they were drawn (not the order their
    // trails landed, which a skip changes), each once the board has settled from the last.
    std::vector<Engine::Ref<PZGameBlock>> pieces;
    for (PZGameGridCell* cell : chosen) {
        if (cell && cell->block &&
            std::find(newPowerGems->begin(), newPowerGems->end(), cell->block) != newPowerGems->end()) {
            pieces.push_back(cell->block);
        }
    }
    int fired = 0;
    for (std::size_t i = 0; self && i < pieces.size(); ++i) {
        skipIfAsked();
        PZGameBlock* block = pieces[i].Get();
        PZGame* driver = Driver();
        // A piece another one's clear has already set off is on its way out.
        const auto* levelBlock = dynamic_cast<const GXGameBlock*>(block);
        if (!block || !block->gridCell || !driver || !GemTypeExtension::IsPowerGem(block->gemType) ||
            !block->IsInPlay() || (levelBlock && levelBlock->isPowerGemTriggered)) {
            continue;
        }
        PZGameGridCell* cell = block->gridCell.Get();
        Engine::Journey::Log("level bonus fire " + CellName(cell) + " " + Engine::EnumToString(block->gemType));
        ++fired;
        auto own = std::make_shared<GemMatch>(false);
        own->Add(cell);
        if (driver->EventHandler()) {
            driver->EventHandler()->OnCreateGemMatch(own.get(), true);
        }
        driver->DestroyGridCell(cell, own, nullptr, PZGameBlock::DestroyType::BonusStage, 0, 0, false, -1, false);
        while (Driver() && !Driver()->IsDoneDestroyingBlocks(0, 0)) {
            co_await Engine::NextFrame{};
        }
        if (PZGame* d = Driver()) {
            d->DropBlocks(false, true, false, false, false);
        }
        while (PZGameBoard::Instance() && !PZGameBoard::Instance()->IsDoneDroppingBlocks(true, false)) {
            co_await Engine::NextFrame{};
        }
        co_await GXGameBoard::WaitForSecondsOrSkip(BONUS_STAGE_DELAY2);
    }
    if (!self) {
        co_return;
    }
    skipIfAsked();
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel* top = BattleTopPanel::Instance();
        top->EnableFullScreenClickDetector(false, {}, 0.75f);
        top->ShowTapToSkipPrompt(false);
    }
    // A skip's copy is in place once the board has settled.
    while (self && skipped && Engine::GameObject::Find(kBoardCloneName) == nullptr &&
           PZGameBoard::Instance() && Driver()) {
        co_await Engine::NextFrame{};
    }
    if (skipped) {
        const PZGameBoard* set = PZGameBoard::Instance();
        const Engine::Vector3 at = set ? set->transform()->localPosition() : Engine::Vector3{};
        Engine::Journey::Log(std::string("level bonus skipped board=") + std::to_string(int(at.x)) + "," +
                             std::to_string(int(at.y)) +
                             (Engine::GameObject::Find(kBoardCloneName) ? " copy=" + std::string(kBoardCloneName) : ""));
    }
    const GXGameBoard* board = GXGameBoard::Instance();
    const int score = board ? board->score : 0;
    Engine::Journey::Log("level bonus end gems=" + std::to_string(bonusStageGemCount) + " fired=" +
                         std::to_string(fired) + " score=" + std::to_string(score) +
                         " stars=" + std::to_string(GetStarsToReward(levelIndex, score)) +
                         (skipped ? " skipped" : ""));
    if (PZGame* driver = Driver()) {
        driver->ForceSilent = false;
    }
    SetGameState(GameState::GameOver);
}

void GXGame::BackgroundClicked() {
    bonusStageCanceled = true;
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel* top = BattleTopPanel::Instance();
        top->EnableFullScreenClickDetector(false, {}, 0.75f);
        top->ShowTapToSkipPrompt(false);
    }
    if (PZGame::HasInstance()) {
        PZGame::Instance()->ForceSilent = true;
    }
}

bool GXGame::CheckForSkip(bool& wasCancelled, bool& skipped) const {
    if (skipped || wasCancelled || !bonusStageCanceled) {
        wasCancelled = bonusStageCanceled;
        return false;
    }
    wasCancelled = true;
    skipped = true;
    return true;
}

Engine::Routine GXGame::DoSkip(int saveDirectionalGemCount) {
    // The driver can go while the board settles (the player leaves the level): the skip ends then.
    const Engine::Ref<PZGame> driver = Driver();
    if (!driver) {
        co_return;
    }
    driver->ForceSilent = true;
    while (driver && !driver->IsDoneDestroyingBlocks(0, saveDirectionalGemCount)) {
        co_await Engine::NextFrame{};
    }
    PZGameBoard* board = PZGameBoard::Instance();
    while (driver && board && !board->IsDoneDroppingBlocks(false, false)) {
        co_await Engine::NextFrame{};
        board = PZGameBoard::Instance();
    }
    if (!driver || !board) {
        co_return;
    }
    // The copy is built beside the board from its look alone (places, sizes and pictures): a
    // copy of the live objects would wake a second board with cells and blocks of its own.
    Engine::GameObject* clone = CopyLook(board->transform(), board->transform()->parent());
    clone->name = kBoardCloneName;
    // The copy carries the board's scaler as a copy of its object would, and takes the board's
    // unshrunk scale from it. The scaler's waking shrink would shrink the shared parent a second
    // time, so the parent keeps the height it had.
    if (const auto* scaler = board->GetComponent<ScaleGameBoardForThinScreens>()) {
        auto* parentRect = dynamic_cast<Engine::RectTransform*>(clone->transform()->parent());
        const float parentHeight = parentRect ? parentRect->rect().height : 0;
        auto* own = clone->AddComponent<ScaleGameBoardForThinScreens>();
        own->ReferenceAspectRatio = scaler->ReferenceAspectRatio;
        own->CopyScale(scaler);
        if (parentRect) {
            parentRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, parentHeight);
        }
    }
    board->transform()->SetLocalPosition({9999, 9999, 0});
}

Engine::Routine GXGame::PlayTrailVFX(Engine::Ref<ObjectiveTrailScript> objectiveTrail, Engine::Ref<PZGameGridCell> gc,
                                     GemType gt, std::shared_ptr<std::vector<Engine::Ref<PZGameBlock>>> newPowerGems,
                                     std::shared_ptr<GemMatch> match, std::function<void()> callback) {
    // The flight runs on the driver, which may go before it lands: the cell is then left as it
    // is, and the caller still hears that the trail is over, so it waits for no trail in flight.
    const Engine::Ref<PZGame> driver = Driver();
    BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    if (driver && effects) {
        Engine::RoutineHandle flight =
            driver->StartRoutine(effects->PlayObjectiveTrailVFX(objectiveTrail, nullptr, nullptr, {0, 0, 0}));
        while (flight.IsRunning()) {
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::NextFrame{};
    if (driver && gc && gc->block) {
        PZGameBlock* block = gc->block.Get();
        if (GXGameBoard* board = GXGameBoard::Instance()) {
            board->ConvertGem(block, gt, PZGameBlock::DestroyType::BonusStage);
        }
        if (newPowerGems) {
            newPowerGems->emplace_back(block);
        }
        driver->AddToGemMatch(gc->gridColumn, gc->gridRow, match.get());
    }
    if (callback) {
        callback();
    }
}

} // namespace GXProto
