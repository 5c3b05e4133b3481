// The cell's tile damage (three roads), its picture and its pointer input.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_set>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePanels.h"
#include "content/OrvResourceManager.h"
#include "core/OrvUtils.h"
#include "core/data/TileDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resting.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace GXProto {

using DestroyType = PZGameBlock::DestroyType;

// The cell's own board comes first, the global one is the fallback. Both can be absent, so callers
// test the result.
PZGameBoard* PZGameGridCell::Board() const { return board ? board.Get() : PZGameBoard::Instance(); }

bool PZGameGridCell::AllowDestroyBlock(const PZGameBlock* b, DestroyType destroyType, GemType matchGemType) const {
    return b && b->CanBeDestroyed(destroyType, matchGemType);
}

bool PZGameGridCell::AllowDestroyGridCell(DestroyType destroyType) const {
    if (isDestroyed) {
        return false;
    }
    switch (destroyType) {
    case DestroyType::VerticalClear:
    case DestroyType::HorizontalClear:
    case DestroyType::AreaClear:
    case DestroyType::ColorClear:
    // The clear types and the power gem share one flag. Adjacent matches end in the default
    // branch, because their flags are read in CheckDestroyOnAdjacentMatch instead.
    case DestroyType::PowerGem: return destroyedByPowerPieces;
    case DestroyType::Ability: return destroyedByAbilities;
    case DestroyType::SpaceRocket: return destroyedBySpaceRocket;
    default: return false;
    }
}

void PZGameGridCell::ApplyDamage(int damageAmount, DestroyType destroyType, bool silent) {
    const int old = CurrCounter();
    // A tile whose counter is already used up is left alone, which also keeps the destruction
    // below from running again on a later hit.
    if (old <= 0) {
        return;
    }
    SetCurrCounter(std::max(0, old - damageAmount));
    PZGameBoard* b = Board();
    // The test uses the unclamped difference: a counter of 2 hit for 3 is stored as 0, and 2 - 3 =
    // -1 destroys the tile. Without a board the counter still falls, but the tile is not marked
    // destroyed.
    if (old - damageAmount < 1 && b && !isDestroyed) {
        if (!silent) {
            SpawnObjectiveSprites(GetObjectivePrefab());
            SpawnDestroyFX();
        }
        // The board is told before SetDestroyed, so during this call isDestroyed is still false
        // while the counter has already been set to 0.
        b->OnTileDestroyed(this, destroyType, silent);
        SetDestroyed(true);
    }
    SetupSprite();
}

void PZGameGridCell::OnBlockDestroyed(PZGameBlock* b, DestroyType destroyType, bool silent) {
    // For a tile limited to coloured gems, a power gem counts here as well. ProcessAdjacentMatch
    // is stricter and accepts a coloured match only.
    if (destroyedByDestroyedBlock && !isDestroyed && CurrCounter() > 0 && b &&
        (!destroyedByColoredGemsOnly || GemTypeExtension::IsColoredGem(b->gemType) ||
         GemTypeExtension::IsPowerGem(b->gemType))) {
        ApplyDamage(1, destroyType, silent);
    }
}

bool PZGameGridCell::DestroyGridCell(GemMatch*, int, DestroyType destroyType, bool silent) {
    // A tile with nothing left to take, or already destroyed, takes no hit: the block in the
    // cell is hit instead.
    if (CurrCounter() <= 0 || isDestroyed || !AllowDestroyGridCell(destroyType)) {
        return false;
    }
    ApplyDamage(1, destroyType, silent);
    return true;
}

bool PZGameGridCell::CheckDestroyOnAdjacentMatch(DestroyType destroyType, bool silent) {
    // Any type other than the orthogonal one is read as diagonal, so callers should pass only the
    // two adjacent types.
    const bool flag = destroyType == DestroyType::AdjacentMatch_Orthogonal ? destroyedByAdjacentMatches_Orthogonal
                                                                            : destroyedByAdjacentMatches_Diagonal;
    if (!flag || isDestroyed || CurrCounter() <= 0) {
        return false;
    }
    ApplyDamage(1, destroyType, silent);
    return true;
}

void PZGameGridCell::ProcessAdjacentMatch(PZGameGridCell* n, GemMatch* match, int matchIndex, DestroyType destroyType,
                                          bool silent) {
    if (!n) {
        return;
    }
    const GemType matchType = match ? match->GetGemType(matchIndex) : GemType::None;
    if (!n->destroyedByColoredGemsOnly || GemTypeExtension::IsColoredGem(matchType)) {
        // The neighbour's tile is tried before its block. If the tile takes the hit, the block in
        // that cell is spared by this call; if it takes none, the block is hit below.
        if (n->CheckDestroyOnAdjacentMatch(destroyType, silent)) {
            return;
        }
    }
    // Several cells of one match can touch the same neighbour. The stored key keeps that match
    // from lowering the block's counter once for each of them. Without a match there is no key,
    // and each call goes through.
    if (!n->block || (match && std::find(n->processedMatchKeys.begin(), n->processedMatchKeys.end(), match->Key()) !=
                                   n->processedMatchKeys.end())) {
        return;
    }
    Engine::Ref<PZGameGridCell> keep = n;
    Engine::Ref<PZGameBlock> b = n->block;
    const int counter = b->Counter();
    b->DestroyBlock(match, matchIndex, nullptr, destroyType, silent);
    // The hit may remove the block or the cell, so both references are tested again. The key is
    // stored only if the counter moved; a hit without effect leaves the block open to the next
    // cell of the same match.
    if (keep && b && b->Counter() != counter && match) {
        n->processedMatchKeys.push_back(match->Key());
    }
}

void PZGameGridCell::ProcessAdjacentMatches(GemMatch* match, int matchIndex, bool silent) {
    PZGameBoard* b = Board();
    if (!b) {
        return;
    }
    const int c = gridColumn, r = gridRow;
    const struct {
        int dc, dr;
        DestroyType type;
    } order[] = {{0, -1, DestroyType::AdjacentMatch_Orthogonal}, {0, 1, DestroyType::AdjacentMatch_Orthogonal},
                 {-1, 0, DestroyType::AdjacentMatch_Orthogonal}, {1, 0, DestroyType::AdjacentMatch_Orthogonal},
                 {-1, -1, DestroyType::AdjacentMatch_Diagonal},  {-1, 1, DestroyType::AdjacentMatch_Diagonal},
                 {1, -1, DestroyType::AdjacentMatch_Diagonal},   {1, 1, DestroyType::AdjacentMatch_Diagonal}};
    // Sides come before diagonals. For a cell at column 3, row 4 the order is (3,3), (3,5), (2,4),
    // (4,4), then (2,3), (2,5), (4,3), (4,5). Each neighbour is looked up only when its turn
    // comes, so changes made by earlier hits are seen.
    for (const auto& o : order) {
        ProcessAdjacentMatch(b->GetGridCell(c + o.dc, r + o.dr), match, matchIndex, o.type, silent);
    }
}

// ---- picture ------------------------------------------------------------------------------------

void PZGameGridCell::Awake() {
    SetCurrCounter(startingCounter);
    // This must run before Start, whose SetupSprite hands origImageRect to the aspect fix.
    // Captured later, the rectangle could already be that of a fitted picture.
    CaptureTileImage();
    SetupOutlinePieces();
}

void PZGameGridCell::CaptureTileImage() {
    if (!tileImage) {
        return;
    }
    origImageScale = tileImage->transform()->localScale();
    origImageEulerAngles = transform()->localEulerAngles();
    if (const Engine::RectTransform* rect = Engine::AsRectTransform(tileImage->transform())) {
        origImageRect = rect->rect();
    }
}

void PZGameGridCell::SetupOutlinePieces() {
    // Each edge or corner piece shows or hides with all its pictures.
    allEdgeCornerSprites.clear();
    for (const auto& piece : edgeCornerSprites) {
        std::vector<Engine::Ref<Engine::Image>> images;
        if (piece) {
            // The piece's own pictures even while it is hidden (a hidden piece is shown later
            // through them), then those of its active children.
            const std::function<void(const Engine::GameObject&, bool)> collect =
                [&](const Engine::GameObject& go, bool own) {
                    // A hidden child cuts off its whole subtree, even if objects below it are
                    // active themselves. Only the piece itself is exempt from the test.
                    if (!own && !go.activeSelf()) {
                        return;
                    }
                    for (Engine::Image* image : go.GetComponents<Engine::Image>()) {
                        images.push_back(image);
                    }
                    for (Engine::Transform* child : go.transform()->children()) {
                        collect(*child->gameObject(), false);
                    }
                };
            collect(*piece->gameObject(), true);
        }
        // A null piece still adds an empty list, so the index of a piece in edgeCornerSprites
        // stays valid in allEdgeCornerSprites.
        allEdgeCornerSprites.push_back(std::move(images));
    }
    // A cell rebuilt in play, once the level is read, takes over the outline of the cell it
    // replaces.
    const PZGameBoard* b = PZGameBoard::Instance();
    const bool editor = PZGame::HasInstance() && PZGame::Instance()->InLevelEditor();
    // The outline is made in the editor, while the level is being read, before it is read, and
    // when there is no board at all. Only a board that has finished reading prevents it in play.
    if (borderAndBGPrefab && !borderAndBG && (editor || !(b && b->deserialized && !b->deserializing))) {
        if (Engine::GameObject* outline = Engine::Instantiate(borderAndBGPrefab.Get(), transform())) {
            borderAndBG = outline->GetComponent<PZGameGridCellBorderBG>();
        }
    }
}

void PZGameGridCell::OnDestroy() {
    for (const auto& piece : movedChildren) {
        if (piece) {
            Engine::Object::Destroy(piece->gameObject());
        }
    }
    movedChildren.clear();
}

void PZGameGridCell::Start() {
    Unselect(0);
    SetupSprite();
    SetupPoints();
}

void PZGameGridCell::Update() {
    if (!animateTileSprites || animateTileSpritesFPS == 0) {
        return;
    }
    // Drawing comes before the step, so the first picture is shown before time is added to the
    // position.
    SetupSprite();
    const float count = float(tileSprites.size());
    // The position counts pictures, not seconds: at 8 frames per second a step of 0.05 s adds 0.4,
    // and the picture changes when the whole part does. A negative rate plays the list backwards.
    animateTileSpritesFrame += animateTileSpritesFPS * Engine::Time::deltaTime();
    if (animateTileSpritesFrame < 0 || animateTileSpritesFrame >= count) {
        // The overshoot is dropped rather than carried over. An empty list ends here too, which
        // does no harm since SetupSprite reads the list only when it holds a picture.
        animateTileSpritesFrame = animateTileSpritesFPS < 0 ? count - 1 : 0;
    }
}

void PZGameGridCell::SetupPoints() {
    // The value stays 0 when the prefab, the data manager or the row for the prefab's name is
    // missing.
    Points = 0;
    if (gridCellPrefab && TileDataManager::HasInstance()) {
        if (const TileData* row = TileDataManager::Instance().GetData(gridCellPrefab->name, true)) {
            Points = row->Points();
        }
    }
}

void PZGameGridCell::SetupSprite() {
    const int count = int(tileSprites.size());
    // A starting counter of 1 or more takes this branch even if animateTileSprites is set, so
    // damage pictures win over animation.
    if (tileImage && startingCounter >= 1 && count >= 1) {
        // The pictures run from intact to the last damage step; a tile with fewer steps than
        // pictures starts further along the list.
        const int n = std::min(startingCounter, count - 1);
        const int offset = count - 1 - n;
        int index = -1;
        if (CurrCounter() >= 1) {
            index = int(std::ceil((1.0f - float(CurrCounter()) / float(startingCounter)) * float(n))) + offset;
        }
        const bool shown = index >= 0 && index < count;
        tileImage->SetEnabled(shown);
        if (shown) {
            tileImage->SetSprite(tileSprites[std::size_t(index)]);
            FixImageAspect();
        }
    } else if (tileImage && animateTileSprites && count >= 1) {
        // A position whose frame is not in the list starts again (the last frame's whole span
        // shows: a position just past it still truncates to it).
        if (animateTileSpritesFrame < 0 || animateTileSpritesFrame >= float(count)) {
            animateTileSpritesFrame = 0;
        }
        tileImage->SetEnabled(true);
        tileImage->SetSprite(tileSprites[std::size_t(int(animateTileSpritesFrame))]);
        FixImageAspect();
    }
    UpdateText();
}

void PZGameGridCell::UpdateText() {
    if (!counterLabel) {
        return;
    }
    const int c = CurrCounter();
    // showHP covers only counters above 1. The values 1 and below 1 depend on their own flags, so
    // a tile with showHP alone loses its label when the counter falls from 2 to 1.
    const bool shown = (showHP && c > 1) || (c == 1 && showHPWhen1) || (c < 1 && showHPWhen0);
    if (counterLabel->gameObject()) {
        counterLabel->gameObject()->SetActive(shown);
    }
    // The text is set even while the label is hidden.
    counterLabel->SetText(std::to_string(c));
}

void PZGameGridCell::FixImageAspect() {
    if (!dontFixSpriteAspect && tileImage) {
        OrvCore::OrvUtils::FixImageAspect(tileImage.Get(), origImageRect, spriteFitToWidth);
    }
}

void PZGameGridCell::SpawnObjectiveSprites(Engine::GameObject* objectivePrefab) {
    GXGameBoard* board = GXGameBoard::Instance();
    if (!objectivePrefab || !board || !board->useGoals || !gridCellPrefab || !BattleGoalPanel::HasInstance()) {
        return;
    }
    const auto& icons = BattleGoalPanel::Instance()->goalIcons;
    // Goals and icons are paired by index, so the two lists must keep the same order. A matching
    // goal without an icon is skipped, and if several goals name this tile, a sprite is started
    // for each of them.
    for (std::size_t i = 0; i < board->goals.size(); ++i) {
        const GXGameGoal::GoalInfo& goal = board->goals[i];
        if (goal.goalType == GXGameGoal::GoalType::ClearTiles && goal.tileName && *goal.tileName == gridCellPrefab->name &&
            i < icons.size() && icons[i]) {
            board->StartRoutine(board->SpawnObjectiveSprite(objectivePrefab, icons[i].Get(), transform(),
                                                            Engine::Color::white(), {0, 0, 0}, {}, {}, false));
        }
    }
}

void PZGameGridCell::SpawnDestroyFX() {
    if (destroyFxPrefab && PZGame::HasInstance()) {
        PZGame::Instance()->SpawnBoardVfx(transform()->position(), destroyFxPrefab.Get(), nullptr);
    }
}

void PZGameGridCell::ChangeGridCellPrefab(const std::string& tileName) {
    // If nothing is loaded, the old prefab and its points stay. Otherwise the points are looked up
    // again, because they hang on the prefab's name, as does the goal test in
    // SpawnObjectiveSprites.
    if (Engine::GameObject* object = OrvCore::OrvResourceManager::LoadResource("Prefabs_GX/Battle/GridCells/" + tileName)) {
        gridCellPrefab = object;
        SetupPoints();
    }
}

namespace {

// The cells highlighted or faded now. A set of addresses, not a count: a copy of a marked cell
// is not in it, and a cell destroyed while marked leaves it.
std::unordered_set<const PZGameGridCell*>& MarkedCells() {
    static std::unordered_set<const PZGameGridCell*> cells;
    return cells;
}

} // namespace

bool PZGameGridCell::AnyMarked() { return !MarkedCells().empty(); }

// The set holds plain addresses. Without this, AnyMarked would stay true after a marked cell is
// gone, and a new cell at the same address would pass for marked.
PZGameGridCell::~PZGameGridCell() { MarkedCells().erase(this); }

void PZGameGridCell::UpdateMarked() {
    // Highlighted and faded share one entry, so clearing one flag keeps the cell in the set while
    // the other is still on.
    if (!highlighted && !faded) {
        MarkedCells().erase(this);
        return;
    }
    MarkedCells().insert(this);
    // The block that lands here later paints itself each frame only if it is awake.
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        // Every block on the board is woken, not just the one in this cell, since any of them may
        // land here while the mark lasts. Clearing the mark does not put them back to rest.
        for (const auto& b : board->blocks) {
            if (b) {
                Engine::SetResting(*b.Get(), false);
            }
        }
    }
    // The cell's own block is woken separately, which also covers the case without a board
    // instance.
    if (block) {
        Engine::SetResting(*block.Get(), false);
    }
}

void PZGameGridCell::SetHighlighted(bool value) {
    // The flag and the set are brought up to date before the block redraws, so that the redraw can
    // already see the new state.
    highlighted = value;
    UpdateMarked();
    if (block) {
        block->SetupSprite();
    }
}

void PZGameGridCell::SetFaded(bool value) {
    faded = value;
    UpdateMarked();
    if (block) {
        block->SetupSprite();
    }
}

void PZGameGridCell::ShowInvalidClick() {
    if (block) {
        block->ShowInvalidClick();
    }
}

// ---- pointer input --------------------------------------------------------------------------------

namespace {
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
} // namespace

void PZGameGridCell::OnPointerDown(Engine::PointerEventData& eventData) {
    if (PZGame* d = Driver()) {
        d->OnGridCellPress(this, true, eventData.pointerId);
    }
}

void PZGameGridCell::OnPointerUp(Engine::PointerEventData& eventData) {
    if (PZGame* d = Driver()) {
        d->OnGridCellPress(this, false, eventData.pointerId);
    }
}

void PZGameGridCell::OnPointerClick(Engine::PointerEventData& eventData) {
    if (PZGame* d = Driver()) {
        d->OnGridCellClick(this, eventData.pointerId);
    }
}

void PZGameGridCell::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (PZGame* d = Driver()) {
        // The start of a drag is reported without a target; the cell under the pointer is looked
        // for only in OnDrag.
        d->OnGridCellDrag(this, eventData.pointerId);
    }
}

void PZGameGridCell::OnDrag(Engine::PointerEventData& eventData) {
    PZGame* d = Driver();
    if (!d) {
        return;
    }
    // The cell under the pointer: among the parents of what the pointer is over, else the cell
    // of a block there.
    PZGameGridCell* target = nullptr;
    if (Engine::GameObject* over = eventData.pointerCurrentRaycast.gameObject.Get()) {
        // The walk starts at the object itself and stops at the nearest ancestor that carries a
        // cell. A block that hangs under no cell is resolved through its gridCell, and one without
        // a gridCell gives no target.
        for (Engine::Transform* t = over->transform(); t && !target; t = t->parent()) {
            target = t->gameObject()->GetComponent<PZGameGridCell>();
        }
        if (!target) {
            if (PZGameBlock* b = over->GetComponentInParent<PZGameBlock>(); b && b->gridCell) {
                target = b->gridCell.Get();
            }
        }
    }
    if (target) {
        // The first argument is the cell that receives the event, the second the one under the
        // pointer; they can be the same cell.
        d->OnGridCellDragOver(this, target, eventData.pointerId);
    } else {
        d->OnGridCellDrag(this, eventData.pointerId);
    }
}

void PZGameGridCell::OnEndDrag(Engine::PointerEventData& eventData) {
    if (PZGame* d = Driver()) {
        d->OnGridCellDragEnd(this, eventData.pointerId);
    }
}

} // namespace GXProto
