// A team: a loadout whose slots hold superstar group IDs, one character per slot. Each slot keeps
// the frame clock of its last change, which decides which of two equal slots is the repeat.
#pragma once
#include <vector>

#include "characters/CharacterItem.h"
#include "fightcard/loadouts/LoadoutItem.h"

class CharacterData;
class QFResourceData;
class SSGroupData;

class CharacterLoadoutItem : public LoadoutItem {
public:
    CharacterLoadoutItem() = default;
    CharacterLoadoutItem(const CharacterLoadoutItem&) = default;
    CharacterLoadoutItem& operator=(const CharacterLoadoutItem&) = default;

    // Every slot's set time becomes now.
    void SetItemIDs(Slots ids) override;
    void SetCharacterGroupIDs(const std::vector<std::string>& ids) { LoadoutItem::Populate(ids); }
    // One slot of the list (a slot outside it is ignored); its set time becomes now.
    void SetCharacterGroupID(int index, std::optional<std::string> groupId);
    using LoadoutItem::Populate;
    void Populate(const Engine::Json::Object& data) override;

    LoadoutValidationResult IsValid(const ILoadoutParamsDataManager& dataManager,
                                    const LoadoutIgnores& ignores = {}) const override;
    LoadoutValidationResult IsValid(const ILoadoutParamsDataManager& dataManager, int index,
                                    const LoadoutIgnores& ignores = {}) const override;

    // A filled slot repeats another when the other was set later; of two set in the same frame
    // the later slot is the repeat, so a list never keeps a character twice.
    bool IsCharacterDuplicated(int slotIndex) const;

    // The player's character of the slot's group, or null.
    CharacterItemPtr GetCharacterItem(int index) const;
    // One entry per slot; a repeat is null when removeDuplicates is set.
    std::vector<CharacterItemPtr> GetCharacterItems(bool removeDuplicates) const;
    std::vector<Slot> GetCharacterGroupIDs(bool removeDuplicates) const;
    std::vector<const CharacterData*> GetCharacterDatas(bool removeDuplicates) const;
    std::vector<const SSGroupData*> GetCharacterGroupData() const;

    const std::vector<double>& SetTimes() const { return setTimes; }

    // The player whose characters the lookups read; the running player when none is given.
    void SetResources(const QFResourceData* resources) { resources_ = resources; }
    const QFResourceData* GivenResources() const { return resources_; }

protected:
    bool RejectsEmptyList() const override { return true; }

private:
    const QFResourceData* Resources() const;

    std::vector<double> setTimes;
    const QFResourceData* resources_ = nullptr;
};
