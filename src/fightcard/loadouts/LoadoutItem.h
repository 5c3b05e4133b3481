// A loadout: an ordered list of slots, each naming one item or nothing, with its validation and
// its JSON form ("item_ids"). Teams are character loadouts; the formations add their own keys.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class LoadoutValidationResult {
public:
    enum class Status {
        OK = 0,
        ItemsUndefined = 1,
        ItemsCountOutOfRange = 2,
        ItemUndefined = 3,
        ItemNotOwnedByPlayer = 4,
        ItemNotAllowedInZone = 5,
        ItemIsWrongType = 6,
        ItemNotUnique = 7,
        ItemNotAllowedInSlot = 8,
        ItemSlotRequirementNotMet = 9,
        CostumeNotOwnedByPlayer = 10,
        CostumeUndefined = 11,
        FormationNotOwnedByPlayer = 12,
        FormationUndefined = 13,
        LayoutUndefined = 14,
        SlotUndefined = 15,
    };

    Status status = Status::OK;
    int invalidItemIndex = -1;

    static const LoadoutValidationResult OK;
    bool IsOK() const { return status == Status::OK; }
    bool operator==(const LoadoutValidationResult&) const = default;
};

const char* LoadoutStatusName(LoadoutValidationResult::Status status);

// The checks a caller skips; empty means none.
using LoadoutIgnores = std::vector<LoadoutValidationResult::Status>;

// The numbers that bound a loadout, given to the sets by their parameter table.
class ILoadoutParamsDataManager {
public:
    virtual ~ILoadoutParamsDataManager() = default;
    virtual std::string LoadoutLimitCurrencyID() const = 0;
    virtual int LoadoutSlotMin() const = 0;
    virtual int LoadoutSlotMax() const = 0;
    virtual int GetLoadoutCountLimit() const = 0;
};

class ICharacterLoadoutParamsDataManager : public virtual ILoadoutParamsDataManager {
public:
    // The groups a default team is made of, in their order; none when the table names none.
    virtual std::optional<std::vector<std::string>> DefaultLoadoutGroupIDs() const = 0;
};

class LoadoutItem {
public:
    // A slot: an item ID, or nothing (null); a blank ID is an empty slot too.
    using Slot = std::optional<std::string>;
    using Slots = std::vector<Slot>;

    LoadoutItem() = default;
    LoadoutItem(const LoadoutItem&) = default;
    LoadoutItem& operator=(const LoadoutItem&) = default;
    virtual ~LoadoutItem() = default;

    virtual bool Equals(const LoadoutItem& other) const;
    virtual std::size_t GetHashCode() const;

    // None for a loadout that was never given a list.
    virtual const std::optional<Slots>& ItemIDs() const { return _ItemIDs; }
    virtual void SetItemIDs(Slots ids) { _ItemIDs = std::move(ids); }
    void Populate(const std::vector<std::string>& itemIDs);

    virtual bool IsEmpty() const;
    virtual void Populate(const Engine::Json::Object& data);
    virtual void SaveToDict(Engine::Json::Object& data) const;

    virtual LoadoutValidationResult IsValid(const ILoadoutParamsDataManager& dataManager,
                                            const LoadoutIgnores& ignores = {}) const;
    virtual LoadoutValidationResult IsValid(const ILoadoutParamsDataManager& dataManager, int index,
                                            const LoadoutIgnores& ignores = {}) const;

    int SlotCount() const { return _ItemIDs ? int(_ItemIDs->size()) : 0; }
    // The slot's ID, or none for an index outside the list or a null, empty or blank slot.
    std::optional<std::string> FilledSlot(int index) const;

protected:
    static bool Ignored(const LoadoutIgnores& ignores, LoadoutValidationResult::Status status);
    // The checks a character loadout adds before the common ones.
    virtual bool RejectsEmptyList() const { return false; }

    std::optional<Slots> _ItemIDs;
};

// True when the text is empty or white space only.
bool IsBlankLoadoutSlot(const LoadoutItem::Slot& slot);
