/*
 * Keeps a number together with the steps that produced it, so that it can be recomputed and
 * explained. A composite starts at 0 and applies each entry to its running value in the order of
 * appending. It is itself an entry, so composites nest: the inner running value becomes the
 * operand of its own operation on the outer one. Changing an inner number does not reach the outer
 * total until the outer one is recalculated, updated or explained. A group holds such composites
 * by index and creates them on first use.
 */
#include "battle/model/CalculatedNumberComposite.h"

#include <cmath>
#include <utility>

#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"

namespace {

using Operation = CalculatedNumberEntry::Operation;

std::string NameOf(CalculatedNumberType type) {
    return Engine::EnumToString(type);
}

// Operands this close to 0 (Add) or 1 (Multiply) change nothing and are not recorded.
bool Negligible(float difference) {
    return std::fabs(difference) < Engine::Mathf::Epsilon;
}

} // namespace

const char* CalculatedNumberOperationName(Operation operation) {
    switch (operation) {
    case Operation::Set:
        return "Set";
    case Operation::Add:
        return "Add";
    case Operation::Multiply:
        return "Multiply";
    case Operation::Round:
        return "Round";
    case Operation::RoundUp:
        return "RoundUp";
    case Operation::RoundDown:
        return "RoundDown";
    case Operation::Min:
        return "Min";
    case Operation::Max:
        return "Max";
    }
    return "";
}

// An empty type takes the operation's name, which is how the rounding steps, created with "", come
// to be labelled.
CalculatedNumberEntry::CalculatedNumberEntry(std::string_view type, float value, Operation operation)
    : type_(type.empty() ? std::string(CalculatedNumberOperationName(operation)) : std::string(type)),
      value_(value), operation_(operation) {}

float CalculatedNumberEntry::ApplyTo(float v) const {
    switch (operation_) {
    case Operation::Set:
        return value_;
    case Operation::Add:
        return v + value_;
    case Operation::Multiply:
        return v * value_;
    case Operation::Round:
        return Engine::Mathf::Round(v);
    case Operation::RoundUp:
        return std::ceil(v);
    case Operation::RoundDown:
        return std::floor(v);
    // Min is a lower bound, not the smaller of two: with a value of 5, 3 becomes 5 and 8 stays 8.
    // Max is the matching upper bound, so 8 becomes 5.
    case Operation::Min:
        return v > value_ ? v : value_;
    case Operation::Max:
        return v < value_ ? v : value_;
    }
    return v;
}

std::string CalculatedNumberEntry::BuildString(int indent) const {
    // A negative indent counts as 0, since casting it to an unsigned size would ask for an
    // enormous string.
    std::string line(indent > 0 ? static_cast<std::size_t>(indent) * 4 : 0, ' ');
    switch (operation_) {
    case Operation::Round:
    case Operation::RoundUp:
    case Operation::RoundDown:
    case Operation::Min:
    case Operation::Max:
        // Rounding steps have no operand to print, and the labels of bounds made by Min and Max
        // already contain the number.
        return line + (type_.empty() ? "null" : type_);
    case Operation::Set:
        line += '=';
        break;
    case Operation::Multiply:
        line += 'x';
        break;
    case Operation::Add:
        break;
    }
    line += Engine::ToString(Engine::FormatArg(value_), "0.##");
    line += ' ';
    line += type_.empty() ? "null" : type_;
    return line;
}

CalculatedNumberSingle::CalculatedNumberSingle(CalculatedNumberType type, float value, Operation operation)
    : CalculatedNumberEntry(NameOf(type), value, operation) {}

// The operation says how this composite's total acts on a parent; it plays no part in combining
// its own entries. The total starts at 0, the value of an empty sum.
CalculatedNumberComposite::CalculatedNumberComposite(CalculatedNumberType type, Operation operation)
    : CalculatedNumberEntry(NameOf(type), 0.0f, operation) {}

void CalculatedNumberComposite::Append(EntryPtr entry) {
    // The entry is used before it is moved into the list, because the pointer is null after the
    // move.
    value_ = entry->ApplyTo(value_);
    entries_.push_back(std::move(entry));
}

void CalculatedNumberComposite::Set(std::string_view type, float value) {
    Append(std::make_shared<CalculatedNumberSingle>(type, value, Operation::Set));
}
void CalculatedNumberComposite::Set(CalculatedNumberType type, float value) {
    Set(NameOf(type), value);
}

void CalculatedNumberComposite::Add(std::string_view type, float value) {
    // Skipped operands leave no entry, so a later UpdateValues with this type finds nothing to
    // change.
    if (Negligible(value)) {
        return;
    }
    Append(std::make_shared<CalculatedNumberSingle>(type, value, Operation::Add));
}
void CalculatedNumberComposite::Add(CalculatedNumberType type, float value) {
    Add(NameOf(type), value);
}

void CalculatedNumberComposite::Multiply(std::string_view type, float value) {
    if (Negligible(value - 1.0f)) {
        return;
    }
    // The running value is still 0 here, and 0 times any factor stays 0. Adding 100 first and then
    // multiplying by 1.5 gives 150. The entry is recorded even after the error, so it takes part
    // in later recalculations.
    if (entries_.empty()) {
        Engine::Debug::LogError("When the first entry is Multiply, it will always have no effect!");
    }
    Append(std::make_shared<CalculatedNumberSingle>(type, value, Operation::Multiply));
}
void CalculatedNumberComposite::Multiply(CalculatedNumberType type, float value) {
    Multiply(NameOf(type), value);
}

void CalculatedNumberComposite::Round() {
    Append(std::make_shared<CalculatedNumberSingle>("", 0.0f, Operation::Round));
}
void CalculatedNumberComposite::RoundUp() {
    Append(std::make_shared<CalculatedNumberSingle>("", 0.0f, Operation::RoundUp));
}
void CalculatedNumberComposite::RoundDown() {
    Append(std::make_shared<CalculatedNumberSingle>("", 0.0f, Operation::RoundDown));
}
void CalculatedNumberComposite::Min(float min) {
    Append(std::make_shared<CalculatedNumberSingle>(Engine::Format("Min ({0})", min), min, Operation::Min));
}
void CalculatedNumberComposite::Max(float max) {
    Append(std::make_shared<CalculatedNumberSingle>(Engine::Format("Max ({0})", max), max, Operation::Max));
}

// Searches by identity, not by type name, through every level of nesting. Apply relies on it to
// detect a cycle before one is formed.
bool CalculatedNumberComposite::Holds(const CalculatedNumberEntry* entry) const {
    for (const EntryPtr& e : entries_) {
        if (e.get() == entry) {
            return true;
        }
        if (const auto* nested = dynamic_cast<const CalculatedNumberComposite*>(e.get());
            nested != nullptr && nested->Holds(entry)) {
            return true;
        }
    }
    return false;
}

void CalculatedNumberComposite::Apply(const EntryPtr& calculatedValue) {
    if (calculatedValue == nullptr) {
        Engine::Debug::LogError("cannot apply a missing calculated number to: " + type_);
        return;
    }
    for (const EntryPtr& e : entries_) {
        // An entry already in the list is not appended again. Its own value may have changed since
        // it was applied, so only the total is computed anew, which lets callers apply the same
        // composite repeatedly. Only direct entries are compared, not those deeper down.
        if (e == calculatedValue) {
            Recalculate(false);
            return;
        }
    }
    // A composite inside itself would recompute and explain itself without end.
    if (const auto* nested = dynamic_cast<const CalculatedNumberComposite*>(calculatedValue.get());
        nested != nullptr && (nested == this || nested->Holds(this))) {
        Engine::Debug::LogError("cannot apply calculated number " + nested->Type() +
                                " inside itself: " + type_);
        return;
    }
    // The pointer is shared with the caller, so later changes to the entry show up here at the
    // next recalculation.
    Append(calculatedValue);
}

// Replays the entries from 0. Without recursion, nested composites contribute the totals they
// currently hold; with it, each is recomputed before it is applied, so inner changes travel
// outwards in one pass.
void CalculatedNumberComposite::Recalculate(bool recursive) {
    value_ = 0.0f;
    for (const EntryPtr& e : entries_) {
        if (recursive) {
            if (auto* nested = dynamic_cast<CalculatedNumberComposite*>(e.get())) {
                nested->Recalculate(true);
            }
        }
        value_ = e->ApplyTo(value_);
    }
}

// Gives a new value to every single entry whose type matches, duplicates included, and replays the
// total in the same pass. With entries Base 100 and Multiply 1.5, setting Base to 200 moves the
// total from 150 to 300.
void CalculatedNumberComposite::UpdateValues(std::string_view type, float newValue, bool recursive) {
    value_ = 0.0f;
    for (const EntryPtr& e : entries_) {
        auto* nested = dynamic_cast<CalculatedNumberComposite*>(e.get());
        if (recursive && nested != nullptr) {
            // The nested total must be up to date before ApplyTo below uses it.
            nested->UpdateValues(type, newValue, true);
        }
        if (e->Type() == type) {
            if (auto* single = dynamic_cast<CalculatedNumberSingle*>(e.get())) {
                single->Set(newValue);
            } else {
                // A composite's value is the result of its entries, so it cannot be replaced by
                // one number. It is still applied with its current total.
                Engine::Debug::LogError("cannot reset value of multi-value calculated number: " + e->Type());
            }
        }
        value_ = e->ApplyTo(value_);
    }
}

void CalculatedNumberComposite::UpdateValues(CalculatedNumberType type, float newValue, bool recursive) {
    UpdateValues(NameOf(type), newValue, recursive);
}

// Rounds only the answer; the running value keeps its fraction for later steps.
int CalculatedNumberComposite::GetFinalValue() const {
    return Engine::Mathf::RoundToInt(value_);
}

void CalculatedNumberComposite::Reset() {
    value_ = 0.0f;
    entries_.clear();
}

// Not const, because building the text recomputes the running values on the way.
std::string CalculatedNumberComposite::ToString() {
    bool meaningful = false;
    return BuildExplanation(0, meaningful);
}

std::string CalculatedNumberComposite::BuildExplanation(int depth, bool& meaningful) {
    // The heading shows the total, so it is built before the value is cleared for the replay.
    std::string text = BuildString(depth);
    meaningful = false;
    value_ = 0.0f;
    for (const EntryPtr& e : entries_) {
        const float before = value_;
        bool nestedMeaningful = false;
        auto* nested = dynamic_cast<CalculatedNumberComposite*>(e.get());
        // Explaining a nested composite also recomputes it, so this must come before ApplyTo reads
        // its value.
        std::string line = nested != nullptr ? nested->BuildExplanation(depth + 1, nestedMeaningful)
                                             : e->BuildString(depth + 1);
        value_ = e->ApplyTo(value_);
        // Steps that leave the value as it was are dropped from the text, such as a lower bound of
        // 5 applied to 8. A nested composite that adds 5 and then takes 5 away changes nothing
        // here, yet its line stays because its own steps matter.
        if (!Negligible(value_ - before) || nestedMeaningful) {
            text += '\n';
            text += line;
            // A multiplying composite that only went from 0 to 1 multiplies by nothing.
            if (operation_ != Operation::Multiply || !(before == 0.0f && value_ == 1.0f)) {
                meaningful = true;
            }
        }
    }
    return text;
}

std::shared_ptr<CalculatedNumberComposite>
CalculatedNumberGroup::Apply(int index, const CalculatedNumberComposite::EntryPtr& entry) {
    if (index < 0) {
        Engine::Debug::LogError(
            Engine::Format("cannot apply to place {0} of calculated number group: {1}", index, ID));
        return nullptr;
    }
    const auto place = static_cast<std::size_t>(index);
    // Grows the list just far enough: index 2 in an empty group makes three places, with 0 and 1
    // staying null until they are used.
    if (numbers.size() <= place) {
        numbers.resize(place + 1);
    }
    std::shared_ptr<CalculatedNumberComposite>& number = numbers[place];
    if (number == nullptr) {
        number = std::make_shared<CalculatedNumberComposite>(ID);
    }
    // An entry refused by the composite is logged there, and the composite for this place is
    // returned all the same. Null is returned only for a negative index.
    number->Apply(entry);
    return number;
}
