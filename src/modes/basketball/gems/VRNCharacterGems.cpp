/*
 * Turns comma-separated spawn strings into working obstacle gems and registers the block templates
 * they are made from. ProcessSpawnParams splits the string by position, stores the values, picks a
 * picture where the kind has one and passes the raw string on to the base class. Countdown gems
 * then lose a turn in each OnEndTurn and at 0 run CountdownAction, which has to lead to
 * ResetCountdown; the shuffle gem puts that off until its shuffle is reported done. Lock and
 * reduction gems have no countdown: they answer queries from their stored values or hold a battle
 * effect while they live.
 */
#include "modes/basketball/gems/VRNCharacterGems.h"

#include <algorithm>
#include <any>
#include <optional>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/model/PlayerType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/data/GemModifier.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "modes/basketball/match/BattleGameVRN.h"

using GXGem = GXProto::GemType;

// The last value has no comma after it, so it is pushed once the loop is over: an empty string
// gives one empty value and "3," gives two. Values are not trimmed, so "3, Board" yields " Board",
// which no longer equals the shuffle's name.
std::vector<std::string> SplitCharacterGemParams(const std::string& params) {
    std::vector<std::string> values;
    std::string value;
    for (char c : params) {
        if (c == ',') {
            values.push_back(value);
            value.clear();
        } else {
            value += c;
        }
    }
    values.push_back(value);
    return values;
}

namespace {

// A position past the end reads as blank, so trailing parameters may be left out and the readers
// need no length check. The blank is static because a reference to it is returned.
const std::string& At(const std::vector<std::string>& values, std::size_t i) {
    static const std::string none;
    return i < values.size() ? values[i] : none;
}

// A whole number at the position; a blank one is 0 and anything else a data error.
int IntAt(const std::vector<std::string>& values, std::size_t i, const char* what) {
    const std::string& text = At(values, i);
    if (text.empty()) {
        return 0;
    }
    try {
        // std::stoi stops at the first character that is no digit, so "12x" would pass as 12.
        // Comparing the 2 characters used with the length of 3 sends it to the error instead. Text
        // without digits, or too large for an int, throws and ends in the same error.
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) {
            return value;
        }
    } catch (...) {
    }
    Engine::Debug::LogError(std::string("DATA ERROR: character gem ") + what + " is not a number: \"" + text + "\"");
    return 0;
}

// A blank gives the fallback silently, as the parameter is optional. An unknown name gives the
// fallback too but is logged, so a typing mistake in the data shows up without stopping the spawn.
template <class E> E EnumAt(const std::vector<std::string>& values, std::size_t i, E fallback, const char* what) {
    const std::string& text = At(values, i);
    if (text.empty()) {
        return fallback;
    }
    if (const std::optional<E> parsed = Engine::ParseEnum<E>(text)) {
        return *parsed;
    }
    Engine::Debug::LogError(std::string("DATA ERROR: character gem ") + what + " names nothing: \"" + text + "\"");
    return fallback;
}

// Names must match exactly, including case. Blank and unknown names both become Board, so a gem
// that should not shuffle has to spell out "None".
GXProto::PZGame::ShuffleType ShuffleAt(const std::vector<std::string>& values, std::size_t i) {
    using T = GXProto::PZGame::ShuffleType;
    const std::string& text = At(values, i);
    for (auto [name, type] : {std::pair{"None", T::None}, std::pair{"Board", T::Board}, std::pair{"Row", T::Row},
                              std::pair{"Column", T::Column}, std::pair{"Power", T::Power}}) {
        if (text == name) {
            return type;
        }
    }
    if (!text.empty()) {
        Engine::Debug::LogError("DATA ERROR: character gem shuffle names nothing: \"" + text + "\"");
    }
    return T::Board;
}

// A blank or unknown phase becomes None, which matches neither possession: a gem without a phase
// spawns and can be destroyed, but its drain or reduction never applies.
VRNCharacterGemPhase PhaseAt(const std::vector<std::string>& values, std::size_t i) {
    const std::string& text = At(values, i);
    if (text == "Offense") {
        return VRNCharacterGemPhase::Offense;
    }
    if (text == "Defense") {
        return VRNCharacterGemPhase::Defense;
    }
    if (!text.empty() && text != "None") {
        Engine::Debug::LogError("DATA ERROR: character gem phase names nothing: \"" + text + "\"");
    }
    return VRNCharacterGemPhase::None;
}

BattleGameVRN* Match() {
    return BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
}

// Whether the possession under way is the phase's: Offense the user's, Defense the opponent's.
bool PhaseIsOn(VRNCharacterGemPhase phase, bool userBall) {
    return (phase == VRNCharacterGemPhase::Offense && userBall) || (phase == VRNCharacterGemPhase::Defense && !userBall);
}

// Team index 0 is the user's. Without a match the answer is true as well.
bool UserBall() {
    BattleGameVRN* match = Match();
    return !match || match->CurrentTeam().Index() == 0;
}

} // namespace

// ---- countdown -----------------------------------------------------------------------------------

void VRNCharacterGemCountdown::ProcessSpawnParams(const std::string& params) {
    // Set on each spawn, with or without parameters, so that MayAct holds the gem back at first.
    // An empty string leaves the turn counts as they were.
    skipFirstTurn = true;
    if (!params.empty()) {
        ReadTurns(SplitCharacterGemParams(params));
    }
    PZGameBlockObstacle::ProcessSpawnParams(params);
}

void VRNCharacterGemCountdown::ReadTurns(const std::vector<std::string>& values) {
    // One value feeds both fields: turnsLeft is used up, and initialTurnsLeft is what a reset
    // restores. A blank gives 0, and such a gem acts at the end of every turn.
    initialTurnsLeft = turnsLeft = IntAt(values, 0, "turns");
    UpdateTurnCount();
}

// A gem with 3 turns shows 2, then 1; at the third turn's end the count reaches 0, the action runs
// and resets it, and 3 shows again.
void VRNCharacterGemCountdown::OnEndTurn(bool matched) {
    --turnsLeft;
    if (turnsLeft <= 0) {
        // A shuffle gem still waiting for its shuffle enters with 0 and would otherwise show -1.
        turnsLeft = 0;
        // Logged before the action because the action may move the gem to another cell. A gem
        // without a cell is logged at -1,-1.
        Engine::Journey::Log("basketball gem acted " + Engine::EnumToString(obstacleType) + " " +
                             std::to_string(gridCell ? gridCell->gridColumn : -1) + "," +
                             std::to_string(gridCell ? gridCell->gridRow : -1) + " hp=" + std::to_string(Counter()));
        CountdownAction();
    }
    UpdateTurnCount();
    Bounce();
    PZGameBlockObstacle::OnEndTurn(matched);
}

// The base action does nothing but restart the count. An override must see to that too on each of
// its paths, or the count stays at 0 and the action runs again every turn.
void VRNCharacterGemCountdown::CountdownAction() {
    ResetCountdown();
}

void VRNCharacterGemCountdown::ResetCountdown() {
    turnsLeft = initialTurnsLeft;
    UpdateTurnCount();
}

void VRNCharacterGemCountdown::UpdateTurnCount() {
    if (turnCountText) {
        turnCountText->SetText(std::to_string(turnsLeft));
    }
}

// Keeps a newly placed gem from moving in its own first turn, when turnCount is not yet above 1.
// That wait is dropped while the whole game is on turn 1, so gems of the opening board may move at
// once. The moving and spreading gems ask this themselves; OnEndTurn does not.
bool VRNCharacterGemCountdown::MayAct() const {
    const GXProto::PZGame* game = GXProto::PZGame::HasInstance() ? GXProto::PZGame::Instance() : nullptr;
    const bool boardFirstTurn = game && game->GetTurnCount() == 1;
    return gameObject()->activeInHierarchy() && enabled() && IsInPlay() &&
           (!skipFirstTurn || turnCount > 1 || boardFirstTurn);
}

// Only the front picture is replaced, so any further ones in the list keep their places. An empty
// entry at a valid index is ignored like an index out of range.
void VRNCharacterGemCountdown::UseIcon(const std::vector<std::shared_ptr<Engine::Sprite>>& icons, int index) {
    if (index < 0 || index >= int(icons.size()) || !icons[std::size_t(index)]) {
        return;
    }
    if (obstacleSprites.empty()) {
        obstacleSprites.push_back(icons[std::size_t(index)]);
    } else {
        obstacleSprites.front() = icons[std::size_t(index)];
    }
    SetupSprite();
}

// ---- countdown actions ---------------------------------------------------------------------------

void VRNCharacterGemChangePlayBar::ProcessSpawnParams(const std::string& params) {
    // The positions are turns, percentage and phase: "3,25,Defense" acts every third turn and
    // takes 25 percent during the opponent's possession.
    const std::vector<std::string> values = SplitCharacterGemParams(params);
    VRNCharacterGemCountdown::ProcessSpawnParams(params);
    percentage = IntAt(values, 1, "percentage");
    phase = PhaseAt(values, 2);
    if (int(phase) >= 0) {
        UseIcon(phaseIcons, int(phase));
    }
}

void VRNCharacterGemChangePlayBar::CountdownAction() {
    BattleGameVRN* match = Match();
    // With a full fill of 200 and a percentage of 25 the change is -200 * 25 * 0.01 = -50. In the
    // other possession nothing is drained, yet the count restarts all the same, so that action is
    // lost and not postponed.
    if (match && PhaseIsOn(phase, UserBall())) {
        // The bar loses the share of its full cost (on defence that raises the opponent's meter).
        match->FillActionBar(::GemType::Rainbow, transform(),
                             -float(match->GetFullBarFill()) * float(percentage) * 0.01f);
    }
    ResetCountdown();
}

void VRNCharacterGemHealCharacterGems::ProcessSpawnParams(const std::string& params) {
    const std::vector<std::string> values = SplitCharacterGemParams(params);
    VRNCharacterGemCountdown::ProcessSpawnParams(params);
    gemCount = IntAt(values, 1, "count");
    healAmount = IntAt(values, 2, "heal amount");
}

// Healing by 2 turns a multiplier of 3 into 5 and makes any other block a multiplier of 3. It is
// static so that a heal landing late can use it without the gem that sent it.
void VRNCharacterGemHealCharacterGems::HealBlock(GXProto::PZGameBlock* block, int amount, int owner) {
    if (!block) {
        return;
    }
    if (block->gemModifier() == GemModifier::Multiplier) {
        block->SetCounter(block->Counter() + amount);
    } else {
        block->SetGemModifier(GemModifier::Multiplier, amount + 1, std::any(), owner, true);
    }
}

void VRNCharacterGemHealCharacterGems::Heal(GXProto::PZGameBlock* block) const {
    HealBlock(block, healAmount, ownerPlayerIndex());
}

void VRNCharacterGemHealCharacterGems::CountdownAction() {
    // Every other obstacle is healed; heal gems never heal each other.
    if (GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance()) {
        // The targets are gathered before any heal is applied, so healing cannot disturb the walk
        // over the board's own list.
        std::vector<Engine::Ref<GXProto::PZGameBlock>> targets;
        for (const auto& block : board->blocks) {
            if (block && block.Get() != this && block->IsObstacleBlock() &&
                !dynamic_cast<VRNCharacterGemHealCharacterGems*>(block.Get())) {
                targets.push_back(block);
            }
        }
        // Each heal is one of the match's own flights, from this gem to its block once the board
        // has stopped dropping (so the move waits for it); without the match it lands at once.
        BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
        // Copied because the flight lands later, when this gem may already be destroyed: the
        // callback captures these values and not this. The target is tested again on landing for
        // the same reason.
        const int amount = healAmount;
        const int owner = ownerPlayerIndex();
        for (const auto& block : targets) {
            Engine::Ref<GXProto::PZGameBlock> target = block;
            if (!match) {
                Heal(target.Get());
                continue;
            }
            match->FlyFX(transform(), target->transform(),
                         [target, amount, owner](const std::any&) {
                             if (target) {
                                 HealBlock(target.Get(), amount, owner);
                             }
                         },
                         std::any(), std::nullopt, true);
        }
    }
    ResetCountdown();
}

void VRNCharacterGemPositionChange::CountdownAction() {
    GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    // A gem that may not act yet still restarts its count below, so its next chance comes a full
    // countdown later.
    if (board && gridCell && MayAct()) {
        std::vector<GXProto::PZGameGridCell*> others;
        // Any other cell qualifies, whatever it holds. The gem's own cell is left out, since
        // swapping with it would be no move, and the list is checked for being empty before
        // RuleIndex picks from it.
        for (const auto& cell : board->gridCells) {
            if (cell && cell.Get() != gridCell.Get()) {
                others.push_back(cell.Get());
            }
        }
        if (!others.empty()) {
            GXProto::PZGameGridCell* to = others[std::size_t(RuleIndex(int(others.size())))];
            // The two blocks change places on screen as well, each moving to its new cell.
            board->SwapBlocks(gridCell.Get(), to, false, false);
        }
    }
    ResetCountdown();
}

// The positions are turns, colour and amount: "4,Red,2" takes 2 from Red's charge every fourth
// turn. The amount is written as a positive number and negated when the gem acts.
void VRNCharacterGemReduceAbilityCharge::ProcessSpawnParams(const std::string& params) {
    const std::vector<std::string> values = SplitCharacterGemParams(params);
    colorToReduce = EnumAt(values, 1, GXGem::None, "colour");
    UseIcon(coloredIcons, GXProto::SharedSpritesHolderGX::GetGemTypeIndex(colorToReduce, true));
    chargeReductionAmount = IntAt(values, 2, "amount");
    VRNCharacterGemCountdown::ProcessSpawnParams(params);
}

void VRNCharacterGemReduceAbilityCharge::CountdownAction() {
    if (BattleGameVRN* match = Match()) {
        // There is no phase test here, so unlike the play bar gem this one acts in both
        // possessions. The colour is converted because abilities go by the core gem type and not
        // the board's.
        match->FillAbilities(GXProto::GemTypeExtension::ToCoreGemType(colorToReduce), -chargeReductionAmount,
                             transform());
    }
    ResetCountdown();
}

void VRNCharacterGemShuffle::ProcessSpawnParams(const std::string& params) {
    using T = GXProto::PZGame::ShuffleType;
    const std::vector<std::string> values = SplitCharacterGemParams(params);
    shuffleType = ShuffleAt(values, 1);
    // The enum's value doubles as the index, so shuffleIcons must be listed in the order of
    // ShuffleType.
    UseIcon(shuffleIcons, int(shuffleType));
    // Board and None take no count: position 2 is ignored for them and shuffleCount keeps its
    // value.
    if (shuffleType == T::Row || shuffleType == T::Column || shuffleType == T::Power) {
        shuffleCount = IntAt(values, 2, "count");
    }
    VRNCharacterGemCountdown::ProcessSpawnParams(params);
}

void VRNCharacterGemShuffle::CountdownAction() {
    ShuffleBoard();
}

// The shuffle is only queued here, so the count stays at 0 until ShuffleDone restarts it. Without
// a game no such call would come, and the count restarts at once.
void VRNCharacterGemShuffle::ShuffleBoard() {
    GXProto::PZGame* game = GXProto::PZGame::HasInstance() ? GXProto::PZGame::Instance() : nullptr;
    if (!game) {
        ResetCountdown();
        return;
    }
    // Subscribing comes before queueing so that the end of the shuffle cannot be missed. The flag
    // stops a second action during the wait from subscribing again, which would overwrite the
    // token and leave the first handler with no way to remove it.
    if (!listening_) {
        shuffleDone_ = game->onShuffleDone.Subscribe([this] { ShuffleDone(); });
        listening_ = true;
    }
    game->QueueShuffle(shuffleType, shuffleCount);
}

void VRNCharacterGemShuffle::ShuffleDone() {
    // Listens for one ending only, so later shuffles that this gem did not start leave its count
    // alone.
    if (listening_ && GXProto::PZGame::HasInstance()) {
        GXProto::PZGame::Instance()->onShuffleDone.Unsubscribe(shuffleDone_);
    }
    listening_ = false;
    ResetCountdown();
}

// The handler holds a bare this, so it must leave the event if the gem is destroyed between
// queueing the shuffle and its end.
void VRNCharacterGemShuffle::OnDestroy() {
    if (listening_ && GXProto::PZGame::HasInstance()) {
        GXProto::PZGame::Instance()->onShuffleDone.Unsubscribe(shuffleDone_);
    }
    listening_ = false;
    PZGameBlockObstacle::OnDestroy();
}

// Obstacles are not among the accepted blocks, so a spreader never takes the place of another
// character gem. Null is refused here, which lets the caller pass on whatever GetGridCell returns
// for a place beyond the edge.
bool VRNCharacterGemSpreader::IsCandidate(GXProto::PZGameGridCell* cell) const {
    if (!cell || !cell->CanContainBlock(this)) {
        return false;
    }
    const GXProto::PZGameBlock* block = cell->block.Get();
    return !block || block->IsEmptyBlock() || GXProto::GemTypeExtension::IsColoredGem(block->gemType) ||
           GXProto::GemTypeExtension::IsPowerGem(block->gemType);
}

void VRNCharacterGemSpreader::CountdownAction() {
    GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    if (board && gridCell && MayAct()) {
        // Saved before the swap, after which gridCell may name the new cell; the replacement gem
        // below has to go to the old one.
        const int col = gridCell->gridColumn;
        const int row = gridCell->gridRow;
        std::vector<GXProto::PZGameGridCell*> candidates;
        // The four cells that share a side; diagonals do not count.
        for (auto [c, r] : {std::pair{col - 1, row}, std::pair{col + 1, row}, std::pair{col, row - 1}, std::pair{col, row + 1}}) {
            if (GXProto::PZGameGridCell* cell = board->GetGridCell(c, r); IsCandidate(cell)) {
                candidates.push_back(cell);
            }
        }
        if (!candidates.empty()) {
            GXProto::PZGameGridCell* to = candidates[std::size_t(RuleIndex(int(candidates.size())))];
            // The block is taken off the board, cleared from its cell and destroyed before the
            // swap. The target is then empty, so nothing is swapped back into the cell that the
            // basic gem is to fill.
            if (GXProto::PZGameBlock* taken = to->block.Get()) {
                board->RemoveBlock(taken);
                to->block = {};
                Engine::Object::Destroy(taken->gameObject());
            }
            board->SwapBlocks(gridCell.Get(), to, false, false);
            // The cell it left gets a new basic gem.
            const std::string basic = VRNCharacterGems::TemplatePath(GXProto::ObstacleType::CharacterGem_Basic);
            auto* prefab = Engine::Resources::Load(basic);
            GXProto::PZGameBlock* block = prefab ? prefab->GetComponent<GXProto::PZGameBlock>() : nullptr;
            if (block) {
                // Made in its own cell, not flown in from the board's origin.
                board->SpawnBlock(col, row, board->GetWorldBlockX(col), board->GetWorldBlockY(row), std::string(),
                                  GXGem::Obstacle, true, block, std::string(), false, false);
            }
        }
    }
    ResetCountdown();
}

// ---- locks and reductions ------------------------------------------------------------------------

void VRNCharacterGemColorLock::ProcessSpawnParams(const std::string& params) {
    // With no countdown the colour comes first, at position 0, where countdown gems keep their
    // turns.
    const std::vector<std::string> values = SplitCharacterGemParams(params);
    colorToLock = EnumAt(values, 0, GXGem::None, "colour");
    const int index = GXProto::SharedSpritesHolderGX::GetGemTypeIndex(colorToLock, true);
    // A colour with no icon in the list keeps the picture the block already has. UseIcon belongs
    // to the countdown gems, so its steps are written out here.
    if (index >= 0 && index < int(coloredIcons.size()) && coloredIcons[std::size_t(index)]) {
        if (obstacleSprites.empty()) {
            obstacleSprites.push_back(coloredIcons[std::size_t(index)]);
        } else {
            obstacleSprites.front() = coloredIcons[std::size_t(index)];
        }
        SetupSprite();
    }
    PZGameBlockObstacle::ProcessSpawnParams(params);
}

void VRNCharacterGemPreventSpawn::ProcessSpawnParams(const std::string& params) {
    VRNCharacterGemColorLock::ProcessSpawnParams(params);
    // A second call keeps the effect already added, because replacing it would lose the pointer
    // needed to remove it. With no colour given there is nothing to hold back and no effect is
    // made.
    if (colorToLock != GXGem::None && !effect) {
        effect = std::make_shared<GXProto::GXBattleEffectPreventSpawn>(colorToLock);
        GXProto::GXBattleEffectManager::Instance().AddBattleEffect(effect, -1);
    }
}

// Both ways of going call this, often one after the other; the reset makes the second call do
// nothing. The manager may already be gone when objects are torn down, hence the test before
// asking for it.
void VRNCharacterGemPreventSpawn::RemoveEffect() {
    if (effect && GXProto::GXBattleEffectManager::HasInstance()) {
        GXProto::GXBattleEffectManager::Instance().RemoveBattleEffect(effect.get());
    }
    effect.reset();
}

void VRNCharacterGemPreventSpawn::DoDestroyBlock(DestroyType destroyType, bool silent) {
    RemoveEffect();
    VRNCharacterGemColorLock::DoDestroyBlock(destroyType, silent);
}

void VRNCharacterGemPreventSpawn::OnDestroy() {
    RemoveEffect();
    VRNCharacterGemColorLock::OnDestroy();
}

void VRNCharacterGemReduceGemDamage::ProcessSpawnParams(const std::string& params) {
    const std::vector<std::string> values = SplitCharacterGemParams(params);
    colorToAffect = EnumAt(values, 0, GXGem::None, "colour");
    std::shared_ptr<Engine::Sprite> icon;
    // Rainbow has an icon of its own outside the coloured list, so it is handled before any index
    // is looked up.
    if (colorToAffect == GXGem::Rainbow) {
        icon = rainbowIcon;
    } else if (const int index = GXProto::SharedSpritesHolderGX::GetGemTypeIndex(colorToAffect, true);
               index >= 0 && index < int(coloredIcons.size())) {
        icon = coloredIcons[std::size_t(index)];
    }
    if (icon) {
        if (obstacleSprites.empty()) {
            obstacleSprites.push_back(icon);
        } else {
            obstacleSprites.front() = icon;
        }
        SetupSprite();
    }
    percentage = IntAt(values, 1, "percentage");
    phase = PhaseAt(values, 2);
    PZGameBlockObstacle::ProcessSpawnParams(params);
}

// With the parameters "Red,30,Defense" a matching gem gets 30 when offense is false and 0 when it
// is true; a gem that does not match gets 0 either way. A phase of None gives 0 for both sides.
int VRNCharacterGemReduceGemDamage::GetGemDamageReductionPercentage(GXGem gemType, bool offense) const {
    const bool colour = GXProto::PZGameBlock::DoGemTypesMatch(gemType, colorToAffect, BlockColorMatchType::MatchAny);
    const bool side = offense ? phase == VRNCharacterGemPhase::Offense : phase == VRNCharacterGemPhase::Defense;
    return colour && side ? percentage : 0;
}

// ---- templates -----------------------------------------------------------------------------------

namespace VRNCharacterGems {

// Registration and the spreader's lookup both build the path here, so they cannot drift apart. The
// enumerator's name is part of it: CharacterGem_Basic gives
// "Prefabs_GX/Battle/Blocks/Block_VRNCharacterGem_Basic".
std::string TemplatePath(GXProto::ObstacleType kind) {
    return std::string("Prefabs_GX/Battle/Blocks/Block_VRN") + Engine::EnumToString(kind);
}

namespace {

template <class T> void Register(GXProto::ObstacleType kind) {
    const std::string path = TemplatePath(kind);
    // A path that already has a template keeps it, so registering again replaces nothing.
    if (Engine::Resources::HasTemplate(path)) {
        return;
    }
    // The kind is captured by value because the factory can run after Register has returned.
    Engine::Resources::RegisterTemplate(path, [kind] {
        Engine::GameObject* root = Engine::GameObject::Create("Block_VRN" + Engine::EnumToString(kind));
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({90, 90});
        root->AddComponent<Engine::Image>();
        T* gem = root->AddComponent<T>();
        gem->obstacleType = kind;
        gem->gemType = GXGem::Obstacle;
        gem->blockType = GXProto::PZGameBlock::BlockType::Obstacle;
        gem->startingCounter = 1;
        gem->_SetCounter(1, false);
        // Only the countdown classes have turnCountText, so this must be decided while compiling:
        // with a plain if the lock gems would not compile.
        if constexpr (std::is_base_of_v<VRNCharacterGemCountdown, T>) {
            Engine::GameObject* label = Engine::GameObject::Create("TurnCount", root->transform());
            label->AddComponent<Engine::RectTransform>()->SetSizeDelta({40, 40});
            gem->turnCountText = Engine::Ref<Engine::Text>(label->AddComponent<Engine::Text>());
        }
        return root;
    });
}

} // namespace

// The spreader loads the basic gem's template by path when it moves, so registration belongs
// before any gem acts; if the load finds nothing, the cell it left gets no new gem. A new kind
// needs its line here to tie it to a class.
void RegisterTemplates() {
    using K = GXProto::ObstacleType;
    Register<GXProto::PZGameBlockObstacle>(K::CharacterGem_Basic);
    Register<VRNCharacterGemColorLockDamage>(K::CharacterGem_ColorLock);
    Register<VRNCharacterGemReduceGemDamage>(K::CharacterGem_ReduceGemDamage);
    Register<VRNCharacterGemShuffle>(K::CharacterGem_Shuffle);
    Register<VRNCharacterGemColorLockAbility>(K::CharacterGem_AbilityLock);
    Register<VRNCharacterGemSpreader>(K::CharacterGem_Spreader);
    Register<VRNCharacterGemPositionChange>(K::CharacterGem_PositionChange);
    Register<GXProto::PZGameBlockObstacle>(K::CharacterGem_Stuck);
    Register<VRNCharacterGemPowerGemLock>(K::CharacterGem_PowerGemLock);
    Register<VRNCharacterGemPreventSpawn>(K::CharacterGem_PreventSpawn);
    Register<VRNCharacterGemReduceAbilityCharge>(K::CharacterGem_ReduceAbilityCharge);
    Register<VRNCharacterGemHealCharacterGems>(K::CharacterGem_HealCharacterGems);
    Register<VRNCharacterGemChangePlayBar>(K::CharacterGem_ChangePlayBar);
}

} // namespace VRNCharacterGems
