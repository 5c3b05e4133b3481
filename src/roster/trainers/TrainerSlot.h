// The rules of one trainer slot of a superstar: its look by state, the contract break cost of a
// pending change (one part per currency, each checked against its own balance), the one-trainer-
// one-slot rule between the slots of a superstar, and the trainer lists a set or an unset sends.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CharacterItem;

namespace TrainerSlot {

enum class State { Filled = 0, Empty = 1, Locked = 2 };

// One currency's share of a cost.
struct CostPart {
    std::string currency;
    int amount = 0;
    bool operator==(const CostPart&) const = default;
};

// The currency a trainer's contract break is paid in: its row's, soft currency when the row names
// none or a currency that is no row. A set and a release of the same trainer charge alike.
std::string BreakCurrencyID(const CharacterItem* w);
// The committed trainer's break cost when the slot has one, plus the shown trainer's when it
// trains a superstar other than traineeId; parts of one currency are added, parts of different
// currencies stay apart (in that order).
std::vector<CostPart> PendingCost(const CharacterItem* committed, const CharacterItem* shown,
                                  const std::string& traineeId);
// The sum of the parts (what the set cost label shows).
int TotalCost(const std::vector<CostPart>& parts);
// The set cost label: the total, or "!!FREE" below 1.
std::string SetCostLabel(const std::vector<CostPart>& parts);
// The first part the player's balance of its own currency does not cover; none when all do.
std::optional<CostPart> Shortfall(const std::vector<CostPart>& parts,
                                  const std::function<int(const std::string& currency)>& balance);
// "<currency>:<n>" per part joined by ","; a free change names the shown trainer's currency with 0.
std::string CostText(const std::vector<CostPart>& parts, const CharacterItem* shown);

// The state of a slot that shows trainer (may be null).
State StateOf(bool locked, const CharacterItem* shown);

// What one slot shows: its committed trainer, the shown one (committed or pending) and the slot
// that took its committed trainer (-1 for none).
struct View {
    std::shared_ptr<CharacterItem> committed;
    std::shared_ptr<CharacterItem> shown;
    int otherOriginal = -1;
    bool locked = false;
    State state = State::Empty;
};
// After slot changed took a new shown trainer: every other slot gives up a trainer the changed
// one now shows, and gets its committed trainer back once the slot that took it shows another.
void PreventDuplicateTrainer(std::vector<View>& slots, int changed);

// The trainer lists to send: superstar id -> one id per slot (empty for none), in the order
// built: the superstar that gives a trainer up comes before the one that takes it.
using Changes = std::vector<std::pair<std::string, std::vector<std::string>>>;
// Puts shown into the slot of superstar, taking it out of the slot it holds elsewhere (of
// another superstar, found by its trainee id among owned, or of this superstar). A trainee that
// does not hold it is logged and left out.
Changes SetChanges(const CharacterItem& superstar, int slot, const CharacterItem& shown,
                   const std::function<std::shared_ptr<CharacterItem>(const std::string& id)>& owned);
// Empties the slot.
Changes UnsetChanges(const CharacterItem& superstar, int slot);

// The character of the trainer in a slot of w; null for an empty slot or one out of range.
std::shared_ptr<CharacterItem> TrainerAt(const CharacterItem& w, int slot);
// The slot of w that trainer id holds; -1 when none does.
int FindTrainerIndex(const CharacterItem& w, const std::string& id);

} // namespace TrainerSlot
