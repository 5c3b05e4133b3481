/*
 * Works out what a pending trainer change costs, how the slots of one superstar look while
 * trainers move between them, and which full trainer lists result. PendingCost gathers the parts
 * from which the label, the balance check and the cost text are made. PreventDuplicateTrainer
 * edits the views in place and remembers a taken trainer in otherOriginal, so it relies on being
 * run after each change of a shown trainer. SetChanges and UnsetChanges build new lists from the
 * current ids and leave the characters themselves untouched.
 */
#include "roster/trainers/TrainerSlot.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/model/Trainer.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"

namespace TrainerSlot {

namespace {

// A trainer without a row or with a zero cost adds no part. Costs in one currency merge, so 100
// and 50 become a single part of 150 and the balance is later checked against the sum instead of
// against each half.
void AddBreakCost(std::vector<CostPart>& parts, const CharacterItem* w) {
    if (!w || !w->Form || w->Form->ContractBreakCost == 0) {
        return;
    }
    const std::string currency = BreakCurrencyID(w);
    for (CostPart& part : parts) {
        if (part.currency == currency) {
            part.amount += w->Form->ContractBreakCost;
            return;
        }
    }
    parts.push_back({currency, w->Form->ContractBreakCost});
}

} // namespace

std::string BreakCurrencyID(const CharacterItem* w) {
    return w && w->Form && w->Form->ContractBreakCurrency ? w->Form->ContractBreakCurrency->ID()
                                                          : std::string("SoftCurrency");
}

std::vector<CostPart> PendingCost(const CharacterItem* committed, const CharacterItem* shown,
                                  const std::string& traineeId) {
    std::vector<CostPart> parts;
    AddBreakCost(parts, committed);
    // A trainer that already works for traineeId is just changing slots, so its own contract adds
    // nothing here.
    if (shown && !shown->TraineeID().empty() && shown->TraineeID() != traineeId) {
        AddBreakCost(parts, shown);
    }
    return parts;
}

int TotalCost(const std::vector<CostPart>& parts) {
    int total = 0;
    for (const CostPart& part : parts) {
        total += part.amount;
    }
    return total;
}

std::string SetCostLabel(const std::vector<CostPart>& parts) {
    const int total = TotalCost(parts);
    return total < 1 ? std::string("!!FREE") : std::to_string(total);
}

std::optional<CostPart> Shortfall(const std::vector<CostPart>& parts,
                                  const std::function<int(const std::string& currency)>& balance) {
    for (const CostPart& part : parts) {
        // Without a balance function, a positive part counts as not covered, so the change is
        // refused rather than let through.
        if (part.amount > 0 && (!balance || balance(part.currency) < part.amount)) {
            return part;
        }
    }
    return std::nullopt;
}

std::string CostText(const std::vector<CostPart>& parts, const CharacterItem* shown) {
    std::string out;
    for (const CostPart& part : parts) {
        if (part.amount <= 0) {
            continue;
        }
        out += (out.empty() ? "" : ",") + part.currency + ":" + std::to_string(part.amount);
    }
    if (out.empty()) {
        out = BreakCurrencyID(shown) + ":0";
    }
    return out;
}

State StateOf(bool locked, const CharacterItem* shown) {
    if (locked) {
        return State::Locked;
    }
    return shown ? State::Filled : State::Empty;
}

void PreventDuplicateTrainer(std::vector<View>& slots, int changed) {
    if (changed < 0 || changed >= int(slots.size())) {
        return;
    }
    const View& other = slots[std::size_t(changed)];
    auto same = [](const std::shared_ptr<CharacterItem>& a, const std::shared_ptr<CharacterItem>& b) {
        return a && b && a->ID == b->ID;
    };
    for (int i = 0; i < int(slots.size()); ++i) {
        if (i == changed) {
            continue;
        }
        View& t = slots[std::size_t(i)];
        if (t.locked) {
            continue;
        }
        // Example: slot 0 is committed to A and slot 1 now shows A. Slot 0 notes otherOriginal 1
        // and is emptied below. When slot 1 later shows C, A is free again, so slot 0 gets A back
        // and otherOriginal returns to -1.
        if (same(other.shown, t.committed)) {
            t.otherOriginal = changed;
        }
        if (same(t.shown, other.shown)) {
            // The slot was showing the trainer that the changed slot took. If its committed
            // trainer is not taken, that one returns; otherwise nothing is left to show. This
            // needs otherOriginal to be updated first, as above.
            if (t.otherOriginal < 0) {
                t.shown = t.committed;
            } else {
                t.shown = nullptr;
            }
        } else if (!t.shown && t.otherOriginal >= 0 &&
                   !same(slots[std::size_t(t.otherOriginal)].shown, t.committed)) {
            t.shown = t.committed;
            t.otherOriginal = -1;
        }
        t.state = t.shown ? State::Filled : State::Empty;
    }
}

std::shared_ptr<CharacterItem> TrainerAt(const CharacterItem& w, int slot) {
    return w.GetTrainerWrestlerAt(slot);
}

int FindTrainerIndex(const CharacterItem& w, const std::string& id) {
    const auto ids = w.GetTrainerIDs();
    for (int i = 0; i < int(ids.size()); ++i) {
        // Empty slots hold an empty id, so an empty search id must not match one of them.
        if (!id.empty() && ids[std::size_t(i)] == id) {
            return i;
        }
    }
    return -1;
}

Changes SetChanges(const CharacterItem& superstar, int slot, const CharacterItem& shown,
                   const std::function<std::shared_ptr<CharacterItem>(const std::string& id)>& owned) {
    Changes changes;
    std::vector<std::string> ids = superstar.GetTrainerIDs();
    if (!shown.TraineeID().empty()) {
        if (shown.TraineeID() != superstar.ID) {
            const auto previous = owned ? owned(shown.TraineeID()) : nullptr;
            const int at = previous ? FindTrainerIndex(*previous, shown.ID) : -1;
            if (at < 0) {
                Engine::Debug::LogError("Failed to find trainer in previous trainee");
            } else {
                // The whole list is sent with one entry blanked: {X, T, Y} without T becomes {X,
                // "", Y}, so the other trainers keep their slots.
                std::vector<std::string> theirs = previous->GetTrainerIDs();
                theirs[std::size_t(at)].clear();
                changes.emplace_back(previous->ID, std::move(theirs));
            }
        } else {
            const int at = FindTrainerIndex(superstar, shown.ID);
            if (at < 0) {
                Engine::Debug::LogError("Failed to find trainer in previous trainee");
            } else {
                // Blanked before the write below. Moving T from slot 0 to slot 2 turns {T, "", ""}
                // into {"", "", T}, and setting T into the slot it already holds ends with it in
                // place.
                ids[std::size_t(at)].clear();
            }
        }
    }
    if (slot >= 0 && slot < int(ids.size())) {
        ids[std::size_t(slot)] = shown.ID;
    }
    changes.emplace_back(superstar.ID, std::move(ids));
    return changes;
}

Changes UnsetChanges(const CharacterItem& superstar, int slot) {
    std::vector<std::string> ids = superstar.GetTrainerIDs();
    // A slot out of range leaves the ids as they are, and the list is still returned.
    if (slot >= 0 && slot < int(ids.size())) {
        ids[std::size_t(slot)].clear();
    }
    return {{superstar.ID, std::move(ids)}};
}

} // namespace TrainerSlot
