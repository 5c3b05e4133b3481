// Damage and healing worked out as a recorded sequence of steps, so that one structure gives both
// the final number and the explanation of how it came about. Calculations that are asked for a
// breakdown build a composite; without one they compute the plain number.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Enum.h"

// The usual step names of the damage and healing calculations; a member's name is the entry name.
enum class CalculatedNumberType : std::int32_t {
    AllGemsTotal = 0,
    GemMatch = 1,
    GemGroup = 2,
    GemTotal = 3,
    GemBaseAmount = 4,
    GemMultiplier = 5,
    GemDamageBoostPercent = 6,
    BoostAdditions = 7,
    BoostPercentages = 8,
    AbilityGems = 9,
    PinnedDamageUniversalMultiplier = 10,
    PinnedDamageBonusMultiplier = 11,
    StrikeGem = 12,
    PowerGem = 13,
    BlockGem = 14,
    ComboMultiplier = 15,
    AbilityDamageTotal = 16,
    AbilityDamageBase = 17,
    AbilityDamageBoostPercent = 18,
};

template <> struct Engine::EnumTraits<CalculatedNumberType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<CalculatedNumberType> members[] = {
        {"AllGemsTotal", CalculatedNumberType::AllGemsTotal},
        {"GemMatch", CalculatedNumberType::GemMatch},
        {"GemGroup", CalculatedNumberType::GemGroup},
        {"GemTotal", CalculatedNumberType::GemTotal},
        {"GemBaseAmount", CalculatedNumberType::GemBaseAmount},
        {"GemMultiplier", CalculatedNumberType::GemMultiplier},
        {"GemDamageBoostPercent", CalculatedNumberType::GemDamageBoostPercent},
        {"BoostAdditions", CalculatedNumberType::BoostAdditions},
        {"BoostPercentages", CalculatedNumberType::BoostPercentages},
        {"AbilityGems", CalculatedNumberType::AbilityGems},
        {"PinnedDamageUniversalMultiplier", CalculatedNumberType::PinnedDamageUniversalMultiplier},
        {"PinnedDamageBonusMultiplier", CalculatedNumberType::PinnedDamageBonusMultiplier},
        {"StrikeGem", CalculatedNumberType::StrikeGem},
        {"PowerGem", CalculatedNumberType::PowerGem},
        {"BlockGem", CalculatedNumberType::BlockGem},
        {"ComboMultiplier", CalculatedNumberType::ComboMultiplier},
        {"AbilityDamageTotal", CalculatedNumberType::AbilityDamageTotal},
        {"AbilityDamageBase", CalculatedNumberType::AbilityDamageBase},
        {"AbilityDamageBoostPercent", CalculatedNumberType::AbilityDamageBoostPercent},
    };
};

// One step: its name, its operand and how it acts on a running value. Steps are shared by
// pointer: the same step may sit in several composites.
class CalculatedNumberEntry {
public:
    enum class Operation : std::int32_t {
        Set = 0,
        Add = 1,
        Multiply = 2,
        Round = 3, // nearest integer, halves to the even neighbour
        RoundUp = 4,
        RoundDown = 5,
        Min = 6, // at least the operand
        Max = 7, // at most the operand
    };

    virtual ~CalculatedNumberEntry() = default;

    const std::string& Type() const { return type_; }
    float Value() const { return value_; }
    Operation GetOperation() const { return operation_; }

    // The running value v after this step (single precision).
    float ApplyTo(float v) const;

    // This step's line: the name alone for the rounding and bounding steps, otherwise "=" (Set),
    // "x" (Multiply) or nothing (Add), the operand as "0.##", a blank and the name; indented by
    // four blanks per level.
    std::string BuildString(int indent) const;

    // The step's line; a composite gives its whole explanation, which recomputes its values.
    virtual std::string ToString() { return BuildString(0); }

protected:
    // An empty name takes the operation's name.
    CalculatedNumberEntry(std::string_view type, float value, Operation operation);

    std::string type_;
    float value_ = 0.0f;
    Operation operation_ = Operation::Add;
};

const char* CalculatedNumberOperationName(CalculatedNumberEntry::Operation operation);

// A step with a fixed operand.
class CalculatedNumberSingle final : public CalculatedNumberEntry {
public:
    CalculatedNumberSingle(std::string_view type, float value, Operation operation)
        : CalculatedNumberEntry(type, value, operation) {}
    CalculatedNumberSingle(CalculatedNumberType type, float value, Operation operation);

    // Replaces the operand; the composites holding the step see it at their next recomputation.
    void Set(float value) { value_ = value; }
};

// A running value (its Value()) built from its steps. Held by another composite it acts as one
// step with its own operation and its value as the operand.
class CalculatedNumberComposite final : public CalculatedNumberEntry {
public:
    using EntryPtr = std::shared_ptr<CalculatedNumberEntry>;

    explicit CalculatedNumberComposite(std::string_view type, Operation operation = Operation::Add)
        : CalculatedNumberEntry(type, 0.0f, operation) {}
    // Own operation Add when addOrMultiply is true, Multiply when false.
    CalculatedNumberComposite(std::string_view type, bool addOrMultiply)
        : CalculatedNumberComposite(type, addOrMultiply ? Operation::Add : Operation::Multiply) {}
    explicit CalculatedNumberComposite(CalculatedNumberType type, Operation operation = Operation::Add);
    CalculatedNumberComposite(CalculatedNumberType type, bool addOrMultiply)
        : CalculatedNumberComposite(type, addOrMultiply ? Operation::Add : Operation::Multiply) {}

    // Each appending step acts on the running value at once and then joins the list.
    void Set(std::string_view type, float value);
    void Set(CalculatedNumberType type, float value);
    // Nothing is recorded for an operand of 0.
    void Add(std::string_view type, float value);
    void Add(CalculatedNumberType type, float value);
    // Nothing is recorded for an operand of 1. A first step that multiplies is logged as an error
    // (it multiplies 0) and still recorded.
    void Multiply(std::string_view type, float value);
    void Multiply(CalculatedNumberType type, float value);
    void Round();
    void RoundUp();
    void RoundDown();
    // The value becomes at least min ("Min (min)").
    void Min(float min);
    // The value becomes at most max ("Max (max)").
    void Max(float max);

    // Appends the step; a step the composite already holds is not added again, the composite
    // recomputes (not its nested composites). A missing step, this composite itself or a
    // composite that holds this one is refused with an error: it would make a loop.
    void Apply(const EntryPtr& calculatedValue);

    // Restarts at 0 and applies every step again; with recursive, nested composites recompute first.
    void Recalculate(bool recursive);

    // Restarts at 0 and applies every step again, giving newValue to the single steps named type
    // first. A nested composite of that name keeps its value (logged as an error); with recursive,
    // nested composites do the same inside first.
    void UpdateValues(std::string_view type, float newValue, bool recursive);
    void UpdateValues(CalculatedNumberType type, float newValue, bool recursive);

    // The value rounded to the nearest integer, halves to the even neighbour.
    int GetFinalValue() const;
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<EntryPtr>& Entries() const { return entries_; }
    void Reset();

    // The explanation: this composite's line, then one line per step that changed the running
    // value (nested composites give their own explanation, one level deeper). Recomputes the values.
    std::string ToString() override;

private:
    void Append(EntryPtr entry);
    bool Holds(const CalculatedNumberEntry* entry) const;
    std::string BuildExplanation(int depth, bool& meaningful);

    std::vector<EntryPtr> entries_;
};

// Numbered composites under one name, for example one per target.
class CalculatedNumberGroup {
public:
    explicit CalculatedNumberGroup(std::string_view id) : ID(id) {}

    // Applies the entry to the composite at index, first growing the list with empty places and
    // creating that composite (named ID, adding) when missing; returns it. A negative index is
    // refused with an error and gives nothing.
    std::shared_ptr<CalculatedNumberComposite> Apply(int index,
                                                     const CalculatedNumberComposite::EntryPtr& entry);

    std::string ID;
    std::vector<std::shared_ptr<CalculatedNumberComposite>> numbers;
};

// The damage and the healing of one action, both groups named the same.
class CalculatedDamageAndHealingGroups {
public:
    explicit CalculatedDamageAndHealingGroups(std::string_view id) : damage(id), healing(id) {}

    CalculatedNumberGroup damage;
    CalculatedNumberGroup healing;
};
