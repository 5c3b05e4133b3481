// The level board's power pieces: which match earns which piece and where it goes, a group's
// combined effect and dominant piece, the combination tally, the firing of a destroyed piece and
// the conversion of a block into another gem type.
#include <algorithm>
#include <string>

#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "content/audio/OrvSoundPlayer.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"

namespace GXProto {

namespace {
using PET = GXGameBlock::PowerEffectType;

// Works out what a match of power pieces does and carries it through to the start of a clear
// routine. OnDestroyMatch either sets up a group of power pieces or turns a long enough match of
// coloured gems into a new piece. For a group, GetPowerEffectType merges the pieces into one
// effect, SetupPowerEffectTypes gives it to the dominant piece and silences the others, and
// AboutToDestroyBlock reads the block's powerEffectType to pick the routine. The set-up therefore
// has to come before the destruction, or pieces fire with the effect they held earlier.
bool IsLinePiece(GemType t) { return t == GemType::Power_ClearVertical || t == GemType::Power_ClearHorizontal; }
// Both bounds are inclusive, and lying between them is not enough: the type must also count as a
// power gem.
bool IsColorPiece(GemType t) { return int(t) >= 1024 && int(t) <= 65536 && GemTypeExtension::IsPowerGem(t); }

std::string CellText(int col, int row) { return std::to_string(col) + " " + std::to_string(row); }
} // namespace

// Counts the pieces by kind and derives one effect from the counts, so their order in the match
// has no influence on the type. Empty cells and blocks that are not power pieces add nothing; a
// match of plain gems gives None for the type, the cleared colour and the dominant gem type.
void GXGameBoard::GetPowerEffectType(const GemMatch& match, PowerEffectType& type, GemType& clearedColor,
                                     GemType& dominantGemType) {
    int v = 0, h = 0, a = 0, c = 0;
    clearedColor = GemType::None;
    for (const auto& ref : match.matches) {
        const PZGameGridCell* cell = ref.Get();
        if (!cell || !cell->block) {
            continue;
        }
        const GemType t = cell->block->gemType;
        if (t == GemType::Power_ClearVertical) {
            ++v;
        } else if (t == GemType::Power_ClearHorizontal) {
            ++h;
        } else if (t == GemType::Power_ClearArea) {
            ++a;
        } else if (IsColorPiece(t)) {
            ++c;
            if (const auto* level = dynamic_cast<const GXGameBlock*>(cell->block.Get())) {
                // With several colour pieces the last one in match order wins. GetPowerGemTargets
                // does not use the value in that case, because two colour pieces give ClearBoard.
                clearedColor = level->clearedColor;
            }
        }
    }
    const int l = v + h;
    // The first test that holds wins, so the order of the branches is the ranking. One colour
    // piece, one area piece and two line pieces give c = 1, a = 1, l = 2: ColorIntoAreaClear is
    // chosen and the lines add nothing. Three area pieces give the same ClearArea5x5 as two.
    if (c >= 2) {
        type = PET::ClearBoard;
    } else if (c == 1 && a >= 1) {
        type = PET::ColorIntoAreaClear;
    } else if (c == 1 && l >= 1) {
        type = PET::ColorIntoLineClear;
    } else if (a >= 2) {
        type = PET::ClearArea5x5;
    } else if (a == 1 && l >= 1) {
        type = PET::ClearCross3x3;
    } else if (l >= 2) {
        type = PET::ClearCross;
    } else if (c == 1) {
        // At most one power piece is left from here on, as every pairing was taken above; the
        // effect is that piece's own.
        type = PET::ClearColor;
    } else if (a == 1) {
        type = PET::ClearArea3x3;
    } else if (v >= 1) {
        type = PET::ClearVertical;
    } else if (h >= 1) {
        type = PET::ClearHorizontal;
    } else {
        type = PET::None;
    }
    const PZGameBlock* dominant = GetDominantGem(match);
    dominantGemType = dominant ? dominant->gemType : GemType::None;
}

// Stores the merged effect in one block. SetupBlockVfx comes last, when all three fields already
// hold their new values.
void GXGameBoard::GetPowerEffectType(const GemMatch& match, GXGameBlock* block) {
    if (!block) {
        return;
    }
    // Into locals first: the match's colour piece may be this block.
    PowerEffectType type = PET::None;
    GemType cleared = GemType::None, dominant = GemType::None;
    GetPowerEffectType(match, type, cleared, dominant);
    block->powerEffectType = type;
    block->clearedColor = cleared;
    block->dominantGemType = dominant;
    block->SetupBlockVfx();
}

// Finds the piece that stands for the group: colour before area before line, and within a kind the
// first in match order, apart from the tapped colour piece. For line, area, line the rank goes 1,
// then 2, and the last line piece changes nothing because taken is already set. Returns null if
// the match holds no power piece.
PZGameBlock* GXGameBoard::GetDominantGem(const GemMatch& match) {
    PZGameBlock* taken = nullptr;
    int rank = 0;
    // This may be null. The cells compared with it are non-null, so the first colour piece then
    // keeps the lead.
    const PZGameGridCell* tapped = match.swappedGridCells[0].Get();
    for (const auto& ref : match.matches) {
        PZGameGridCell* cell = ref.Get();
        if (!cell || !cell->block) {
            continue;
        }
        const GemType t = cell->block->gemType;
        if (IsLinePiece(t)) {
            if (!taken) {
                taken = cell->block.Get();
                rank = 1;
            }
        } else if (t == GemType::Power_ClearArea) {
            if (rank < 2) {
                taken = cell->block.Get();
                rank = 2;
            }
        } else if (IsColorPiece(t)) {
            // The first colour piece leads; a later one only from the tapped cell.
            if (rank < 3 || cell == tapped) {
                taken = cell->block.Get();
                rank = 3;
            }
        }
    }
    return taken;
}

// Leaves one piece to fire for the whole group. The loop may meet the dominant piece before or
// after the others: GetPowerEffectType works from gem types and clearedColor, and the branch that
// silences a block changes neither.
void GXGameBoard::SetupPowerEffectTypes(const GemMatch& match, const PZGameGridCell*) {
    PZGameBlock* dominant = GetDominantGem(match);
    for (const auto& ref : match.matches) {
        PZGameGridCell* cell = ref.Get();
        if (!cell || !cell->block) {
            continue;
        }
        PZGameBlock* block = cell->block.Get();
        auto* level = dynamic_cast<GXGameBlock*>(block);
        if (block != dominant) {
            block->directionalGemTriggered = true;
            if (level) {
                // Destroyed like a gem: it fires nothing and plays no piece's effect.
                level->powerEffectType = PET::None;
                level->convertFxPrefab.Reset();
                level->destroyFxPrefab.Reset();
            }
        } else if (level) {
            GetPowerEffectType(match, level);
        }
    }
}

// Returns one entry per cell, in match order. Every level block gets the merged effect of the
// whole match rather than its own, and any other entry, an empty cell included, gets
// ClearVertical, so the result always has as many entries as the match has cells.
std::vector<GXGameBoard::PowerEffectType> GXGameBoard::GetPowerEffectTypes(const GemMatch& match) {
    PowerEffectType type = PET::None;
    GemType cleared = GemType::None, dominant = GemType::None;
    GetPowerEffectType(match, type, cleared, dominant);
    std::vector<PowerEffectType> out;
    out.reserve(match.matches.size());
    for (const auto& ref : match.matches) {
        const PZGameGridCell* cell = ref.Get();
        const bool level = cell && cell->block && dynamic_cast<const GXGameBlock*>(cell->block.Get());
        out.push_back(level ? type : PET::ClearVertical);
    }
    return out;
}

// Calls AddPowerCombo for each entry with a combination name, not once per match: an area piece
// and a line piece in two cells both yield ClearCross3x3, so "bomb+rocket" is added twice. Single
// effects have no name, which also keeps the ClearVertical entries of other cells out of the
// tally.
void GXGameBoard::OnMatchMade(GemMatch& match) {
    for (PowerEffectType t : GetPowerEffectTypes(match)) {
        const char* name = nullptr;
        switch (t) {
        case PET::ClearArea5x5: name = "bomb+bomb"; break;
        case PET::ClearCross: name = "rocket+rocket"; break;
        case PET::ClearCross3x3: name = "bomb+rocket"; break;
        case PET::ColorIntoLineClear: name = "blender+rocket"; break;
        case PET::ColorIntoAreaClear: name = "blender+bomb"; break;
        case PET::ClearBoard: name = "blender+blender"; break;
        default: break;
        }
        if (name) {
            AddPowerCombo(name);
        }
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackBattleAction(GemTypeExtension::IsPowerGem(match.GetGemType()) ? "use power gem" : "make match");
    }
}

// The event handler is told and the impact sound plays even for a null match; the rest needs a
// match. A group of power pieces is then prepared for firing, while a coloured match may earn a
// new piece.
void GXGameBoard::OnDestroyMatch(const std::shared_ptr<GemMatch>& match,
                                 const std::vector<std::shared_ptr<GemMatch>>& allMatches) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (driver) {
        if (IPZGameEventHandler* handler = driver->EventHandler()) {
            handler->OnDestroyMatch(match.get());
        }
    }
    OrvCore::OrvSoundPlayer::PlayRandomImpactSound();
    if (!match) {
        return;
    }
    if (driver) {
        match->cascadeLevel = driver->CascadeCount();
        for (int i = 0; i < 2; ++i) {
            // Only empty slots are filled, so a cell the match already names takes precedence over
            // the driver's. This has to happen before the code below, which uses slot 0 as the
            // tapped cell when ranking colour pieces and as the place for a new piece.
            if (!match->swappedGridCells[std::size_t(i)]) {
                match->SetSwappedGridCell(i, driver->swappedGridCells[std::size_t(i)].Get());
            }
        }
    }
    const GemType matchType = match->GetGemType();
    if (GemTypeExtension::IsPowerGem(matchType)) {
        SetupPowerEffectTypes(*match, match->swappedGridCells[0].Get());
        return;
    }
    if (!GemTypeExtension::IsColoredGem(matchType)) {
        return;
    }
    // The thresholds are tried from the colour piece down to the line piece and the first one
    // reached decides. A count below all of them leaves piece at None, and the match earns
    // nothing.
    const int n = match->origMatchCount;
    GemType piece = GemType::None;
    if (n >= MATCH_COUNT_CLEAR_COLOR) {
        piece = GemTypeExtension::GetColorClearPowerGemType(matchType);
    } else if (n >= MATCH_COUNT_CLEAR_AREA) {
        piece = GemType::Power_ClearArea;
    } else if (n >= MATCH_COUNT_CLEAR_LINE) {
        // A float in [0, 100): vertical and horizontal each half the time.
        piece = RuleStream().NextFloat() * 100 > 50 ? GemType::Power_ClearVertical
                                                    : GemType::Power_ClearHorizontal;
    }
    if (piece == GemType::None) {
        return;
    }
    PZGameGridCell* cell = match->swappedGridCells[0].Get();
    if (!cell) {
        return;
    }
    // Every match of a pass puts its piece in the tapped or swapped cell: a later match's piece
    // takes the place of an earlier one's there.
    PZGameBlock* there = cell->block.Get();
    // A block that is being destroyed, or belongs to a match of this pass, is not replaced here;
    // it carries the new type in respawnGemType instead. An empty cell, or one whose block is not
    // involved, gets its piece at once through SpawnPowerGem.
    if (there && (there->isBeingDestroyed || MatchListContainsGridCell(allMatches, cell) || match->Contains(cell))) {
        there->respawnGemType = piece;
        return;
    }
    SpawnPowerGem(piece, cell->gridColumn, cell->gridRow);
}

// Puts a new piece into a cell, removing a block that is in the way. It gives up quietly if the
// cell does not exist, the old block stays, or the spawn is refused.
void GXGameBoard::SpawnPowerGem(GemType gemType, int col, int row) {
    PZGameGridCell* cell = GetGridCell(col, row);
    if (!cell) {
        return;
    }
    if (cell->block) {
        cell->block->DestroyBlock(nullptr, -1, nullptr, DestroyType::None, true);
    }
    // The cell is read again because DestroyBlock may leave its block in place; spawning
    // regardless would put a second block into an occupied cell.
    if (cell->block) {
        return;
    }
    if (!SpawnBlock(col, row, GetWorldBlockX(col), GetWorldBlockY(row), "", gemType, false, nullptr, "", true, false)) {
        return;
    }
    Engine::Journey::Log("board level piece " + Engine::EnumToString(gemType) + " " + CellText(col, row));
    // Reached only after a successful spawn, so a refused one leaves the puzzle state alone.
    if (PZGame::HasInstance()) {
        PZGame::Instance()->SetPuzzleState(PZGame::PuzzleState::DestroyExistingMatches, true);
    }
}

// Tells which cells a piece would hit without firing it: the effect goes into locals and the block
// stays unchanged. Given a match, the merged effect is used, but line and area targets are still
// taken from the block's own cell. A lone Power_ClearArea counts as a = 1, gives ClearArea3x3 and
// so ends in GetAreaClearTargets.
std::vector<PZGameGridCell*> GXGameBoard::GetPowerGemTargets(const PZGameBlock* block, const GemMatch* match) const {
    const auto* level = dynamic_cast<const GXGameBlock*>(block);
    if (!level || !level->gridCell) {
        return {};
    }
    // Declared outside the if because match may point to it after that block closes.
    GemMatch alone(true);
    if (!match) {
        alone.Add(level->gridCell.Get());
        match = &alone;
    }
    PowerEffectType type = PET::None;
    GemType cleared = GemType::None, dominant = GemType::None;
    GetPowerEffectType(*match, type, cleared, dominant);
    switch (type) {
    case PET::ClearVertical:
    case PET::ClearHorizontal:
    case PET::ClearCross:
    case PET::ClearCross3x3: return GetLineClearTargets(level->gridCell.Get(), type);
    case PET::ClearColor:
    case PET::ColorIntoLineClear:
    case PET::ColorIntoAreaClear: return GetColorClearTargets(cleared);
    case PET::ClearArea3x3:
    case PET::ClearArea5x5:
    case PET::ClearBoard: return GetAreaClearTargets(level->gridCell.Get(), type);
    case PET::None: break;
    }
    return {};
}

// Returns true when the caller may go on with an ordinary destruction. False means that the cell
// refused, that the piece had already fired, or that a clear routine was started and now holds the
// callback. A null block, a block that is not a level block and a missing driver all give true.
bool GXGameBoard::AboutToDestroyBlock(PZGameBlock* block, bool silent, const std::shared_ptr<GemMatch>& match,
                                      int matchIndex, const BlockDestroyedCallback& callback, DestroyType destroyType) {
    if (block && block->gridCell &&
        !block->gridCell->AllowDestroyBlock(block, destroyType, match ? match->GetGemType(matchIndex) : block->gemType)) {
        return false;
    }
    auto* level = dynamic_cast<GXGameBlock*>(block);
    // The effect type decides here, not the gem type: pieces silenced by SetupPowerEffectTypes
    // hold None and go the way of plain gems.
    if (!level || level->powerEffectType == PET::None) {
        return true;
    }
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!driver) {
        return true;
    }
    // A piece already fired: its sequence would end at once (the line clear reads the piece from
    // its cell, which a destroyed piece has left).
    if (level->isPowerGemTriggered) {
        return false;
    }
    Engine::Ref<PZGameBlock> ref(block);
    switch (level->powerEffectType) {
    case PET::ClearVertical:
        // A vertical piece hit by a vertical clear is turned to fire across it, since its own
        // column is already being cleared. The change must precede the routine, which reads the
        // piece from its cell. The horizontal case below mirrors this.
        if (destroyType == DestroyType::VerticalClear) {
            level->ChangeGemType(GemType::Power_ClearHorizontal);
        }
        driver->StartRoutine(TriggerLineClearCoroutine(block->gridCell, silent, match, matchIndex, callback,
                                                       destroyType, PET::None, false, {}),
                             "PowerClear");
        break;
    case PET::ClearHorizontal:
        if (destroyType == DestroyType::HorizontalClear) {
            level->ChangeGemType(GemType::Power_ClearVertical);
        }
        driver->StartRoutine(TriggerLineClearCoroutine(block->gridCell, silent, match, matchIndex, callback,
                                                       destroyType, PET::None, false, {}),
                             "PowerClear");
        break;
    case PET::ClearCross:
    case PET::ClearCross3x3:
        driver->StartRoutine(TriggerLineClearCoroutine(block->gridCell, silent, match, matchIndex, callback,
                                                       destroyType, PET::None, false, {}),
                             "PowerClear");
        break;
    case PET::ClearArea3x3:
    case PET::ClearArea5x5:
        // The area, colour and board routines are told the effect through the last argument, while
        // the line clears above are passed None there.
        driver->StartRoutine(TriggerAreaClearCoroutine(ref, silent, match, matchIndex, callback, destroyType,
                                                       level->powerEffectType),
                             "PowerClear");
        break;
    case PET::ClearColor:
    case PET::ColorIntoLineClear:
    case PET::ColorIntoAreaClear:
        driver->StartRoutine(TriggerColorClearCoroutine(ref, silent, match, matchIndex, callback, destroyType,
                                                        level->powerEffectType),
                             "PowerClear");
        break;
    case PET::ClearBoard:
        driver->StartRoutine(TriggerBoardClearCoroutine(ref, silent, match, matchIndex, callback, destroyType,
                                                        level->powerEffectType),
                             "PowerClear");
        break;
    case PET::None: break;
    }
    return false;
}

// Changes the block in place, so it keeps its object and its cell. Nothing happens if the block is
// null, has no cell, or the cell does not allow it.
void GXGameBoard::ConvertGem(PZGameBlock* block, GemType gemType, DestroyType destroyType) {
    if (!block || !block->gridCell || !block->gridCell->AllowDestroyBlock(block, destroyType, GemType::None)) {
        return;
    }
    // This has to run before ChangeGemType, while the block still has its old gem type.
    // Conversions by an ability, and blocks that are not of type Gem, skip this step and only
    // change type.
    if (destroyType != DestroyType::Ability && block->blockType == PZGameBlock::BlockType::Gem) {
        block->DestroyBlockByConvert(nullptr, destroyType);
    }
    // The host hears of the conversion from the block's gem type change, which tells it for
    // every conversion; telling it here as well would report this one twice.
    block->ChangeGemType(gemType);
    block->SetupSprite();
    if (block->convertFxPrefab && PZGame::HasInstance()) {
        PZGame::Instance()->SpawnBoardVfx(block->transform()->position(), block->convertFxPrefab.Get(), nullptr);
    }
    // Logged in the same form as in SpawnPowerGem, so a piece made by conversion and one spawned
    // afresh read alike in the journal.
    if (GemTypeExtension::IsPowerGem(gemType)) {
        Engine::Journey::Log("board level piece " + Engine::EnumToString(gemType) + " " +
                             CellText(block->gridCell->gridColumn, block->gridCell->gridRow));
    }
}

// Plays the extra effect of a combination at the tapped cell. The type is read from the dominant
// piece, so SetupPowerEffectTypes must have stored the merged effect there first.
void GXGameBoard::SpawnPowerCombineFx(const PZGameBlock* dominant, const PZGameGridCell* tappedCell) {
    const GXGameBlock* piece = dominant ? dynamic_cast<const GXGameBlock*>(dominant) : nullptr;
    const PowerEffectType type = piece ? piece->powerEffectType : PET::None;
    // The listed types show nothing here, and that includes one combination, ClearCross3x3. None
    // is not listed: it goes on to the prefab lookup like the remaining types and ends there if no
    // entry is found.
    switch (type) {
    case PET::ClearVertical:
    case PET::ClearHorizontal:
    case PET::ClearArea3x3:
    case PET::ClearCross3x3:
    case PET::ClearColor: return;
    default: break;
    }
    if (!tappedCell || !SharedSpritesHolderGX::HasInstance() || !ParticleCanvasController::HasInstance()) {
        return;
    }
    const auto* entry = SharedSpritesHolderGX::Instance()->GetPowerEffectCombineVfxPrefab(int(type));
    if (!entry || !entry->vfxPrefab) {
        return;
    }
    ParticleCanvasController* canvas = ParticleCanvasController::Instance();
    Engine::GameObject* fx = canvas->SpawnVFX(entry->vfxPrefab.Get());
    if (!fx) {
        return;
    }
    // The cell lies on the board but the effect lives on the canvas, so the position is projected
    // through the camera that draws the board's layer.
    Engine::Vector3 at = ParticleCanvasControllerExtensions::GetProjectedUIPos(
        canvas, tappedCell->transform()->position(), OrvCore::OrvUtils::FindCameraForLayer(gameObject()->layer), nullptr);
    // The offset is given along the effect's own axes, so it is turned with the effect before
    // being added. A projected point of (10, 5, 0) and a turned offset of (0, 2, 0) place it at
    // (10, 7, 0).
    const Engine::Vector3 off = fx->transform()->TransformDirection(entry->offset);
    fx->transform()->SetPosition({at.x + off.x, at.y + off.y, at.z + off.z});
}

} // namespace GXProto
