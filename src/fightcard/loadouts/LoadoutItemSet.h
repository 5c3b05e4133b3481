// The player's loadouts of one kind: an ordered list with a selected index, read from and written
// to the server as a list of JSON objects. Character sets add the default team.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "fightcard/loadouts/CharacterLoadoutItem.h"
#include "fightcard/loadouts/LoadoutItem.h"

// What the game features hold of a set, whatever its loadout kind.
class ILoadoutItemSet {
public:
    virtual ~ILoadoutItemSet() = default;
    std::function<void()> OnSelectedIndexChanged;
    virtual int SelectedLoadoutIndex() const = 0;
    virtual void SetSelectedLoadoutIndex(int index) = 0;
    virtual LoadoutItem* SelectedLoadoutLoadout() = 0;
    virtual int Count() const = 0;
    // An index saved in an earlier run, and the index to save: the saved one while it waits for
    // the loadouts.
    virtual void RestoreSelectedLoadoutIndex(int index) = 0;
    virtual int SelectedLoadoutIndexToSave() const = 0;
    virtual void Populate(const Engine::Json::Array& dataList) = 0;
    virtual void SaveToDict(Engine::Json::Array& dataList) const = 0;
    virtual bool IsValid() const = 0;
};

class ICharacterLoadoutItemSet : public virtual ILoadoutItemSet {
public:
    // GenerateDefaultLoadout for a holder that does not know the loadout kind: the set makes its
    // own kind's default and keeps it.
    virtual void AppendDefaultLoadout() = 0;
};

template <class T>
class LoadoutItemSet : public virtual ILoadoutItemSet {
public:
    explicit LoadoutItemSet(const ILoadoutParamsDataManager& dataManager) : dataManager(&dataManager) {}
    ~LoadoutItemSet() override = default;

    std::vector<T>& Items() { return items_; }
    const std::vector<T>& Items() const { return items_; }
    int Count() const override { return int(items_.size()); }

    int SelectedLoadoutIndex() const override { return _SelectedIndex; }
    void SetSelectedLoadoutIndex(int index) override {
        const int clamped = Clamp(index);
        if (clamped != _SelectedIndex) {
            _SelectedIndex = clamped;
            if (OnSelectedIndexChanged) {
                OnSelectedIndexChanged();
            }
        }
    }
    // The stored index clamped to the list; null for an empty set.
    virtual T* SelectedLoadoutItem() { return items_.empty() ? nullptr : &items_[std::size_t(Clamp(_SelectedIndex))]; }
    LoadoutItem* SelectedLoadoutLoadout() override { return SelectedLoadoutItem(); }

    // An index saved in an earlier run: kept until the loadouts arrive, then selected (clamped to
    // them), so a start that reads it before the server's list does not lose the chosen team.
    void RestoreSelectedLoadoutIndex(int index) override {
        if (items_.empty()) {
            restoredIndex_ = index;
        } else {
            SetSelectedLoadoutIndex(index);
        }
    }
    int SelectedLoadoutIndexToSave() const override { return restoredIndex_.value_or(_SelectedIndex); }

    // Replaces the list; nothing is validated and the stored index stays, unless an index waits
    // from the saved state.
    void Populate(const Engine::Json::Array& dataList) override {
        items_.clear();
        for (const auto& entry : dataList) {
            T loadout = MakeLoadout();
            if (const auto* data = entry.if_object()) {
                loadout.Populate(*data);
            }
            items_.push_back(std::move(loadout));
        }
        ApplyRestoredIndex();
    }
    void SaveToDict(Engine::Json::Array& dataList) const override {
        for (const T& loadout : items_) {
            Engine::Json::Object data;
            loadout.SaveToDict(data);
            dataList.emplace_back(std::move(data));
        }
    }

    bool IsValid() const override {
        if (dataManager->GetLoadoutCountLimit() < Count()) {
            return false;
        }
        return std::all_of(items_.begin(), items_.end(),
                           [this](const T& loadout) { return loadout.IsValid(*dataManager).IsOK(); });
    }
    bool IsValid(int loadoutIndex) const {
        return InRange(loadoutIndex) && items_[std::size_t(loadoutIndex)].IsValid(*dataManager).IsOK();
    }
    bool IsValid(int loadoutIndex, int slotIndex) const {
        return InRange(loadoutIndex) && items_[std::size_t(loadoutIndex)].IsValid(*dataManager, slotIndex).IsOK();
    }
    bool IsSelectedValid() const { return IsValid(_SelectedIndex); }
    bool IsSelectedValid(int slotIndex) const { return IsValid(_SelectedIndex, slotIndex); }

    // Counted against this set's own table, as IsValid is: a set of another mode (the Fight Card's)
    // has its own slot bounds, and the evergreen formation table's would count its teams wrongly.
    int ValidCount() const {
        return int(std::count_if(items_.begin(), items_.end(),
                                 [this](const T& loadout) { return loadout.IsValid(*dataManager).IsOK(); }));
    }

    // Every ordered selection of count pairwise unequal items, first element slowest, handed to
    // visit one at a time until visit answers false. Returns false when stopped.
    template <class Item, class Visit>
    static bool ForEachPermutation(const std::vector<Item>& items, int count, Visit&& visit) {
        std::vector<Item> prefix;
        return Permute(items, count, prefix, visit);
    }
    template <class Item>
    static std::vector<std::vector<Item>> GetPermutations(const std::vector<Item>& items, int count) {
        std::vector<std::vector<Item>> out;
        ForEachPermutation(items, count, [&](const std::vector<Item>& p) {
            out.push_back(p);
            return true;
        });
        return out;
    }

protected:
    virtual T MakeLoadout() const { return T(); }
    void ApplyRestoredIndex() {
        if (restoredIndex_ && !items_.empty()) {
            const int index = *restoredIndex_;
            restoredIndex_.reset();
            SetSelectedLoadoutIndex(index);
        }
    }
    int Clamp(int index) const { return items_.empty() ? 0 : std::clamp(index, 0, Count() - 1); }
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    const ILoadoutParamsDataManager* dataManager;
    std::vector<T> items_;
    int _SelectedIndex = 0;
    std::optional<int> restoredIndex_;

private:
    template <class Item, class Visit>
    static bool Permute(const std::vector<Item>& items, int count, std::vector<Item>& prefix, Visit& visit) {
        if (count < 1) {
            return true;
        }
        for (const Item& x : items) {
            std::vector<Item> rest;
            std::copy_if(items.begin(), items.end(), std::back_inserter(rest), [&](const Item& y) { return !(y == x); });
            prefix.push_back(x);
            bool go = true;
            if (count == 1) {
                go = visit(static_cast<const std::vector<Item>&>(prefix));
            } else if (!rest.empty()) {
                go = Permute(rest, count - 1, prefix, visit);
            }
            prefix.pop_back();
            if (!go) {
                return false;
            }
        }
        return true;
    }
};

template <class T>
class CharacterLoadoutItemSet : public LoadoutItemSet<T>, public ICharacterLoadoutItemSet {
public:
    explicit CharacterLoadoutItemSet(const ICharacterLoadoutParamsDataManager& dataManager)
        : LoadoutItemSet<T>(dataManager), dataManager(&dataManager) {}

    // The player whose characters the set reads; the running player when none is given.
    void SetResources(const QFResourceData* resources) { resources_ = resources; }

    T* SelectedLoadoutItem() override {
        if (this->items_.empty()) {
            Engine::Debug::Log("Request for selected formation loadout but there are none, so creating a default "
                               "loadout. This should never happen after getting the data from the server.");
            this->items_.push_back(GenerateDefaultLoadout());
        }
        return LoadoutItemSet<T>::SelectedLoadoutItem();
    }
    void Populate(const Engine::Json::Array& dataList) override {
        LoadoutItemSet<T>::Populate(dataList);
        if (this->items_.empty()) {
            this->items_.push_back(GenerateDefaultLoadout());
        }
        this->ApplyRestoredIndex();
    }
    bool IsValid() const override { return !this->items_.empty() && LoadoutItemSet<T>::IsValid(); }
    using LoadoutItemSet<T>::IsValid;
    void AppendDefaultLoadout() override { this->items_.push_back(GenerateDefaultLoadout()); }

    virtual T GenerateDefaultLoadout() const {
        T loadout = this->MakeLoadout();
        loadout.SetCharacterGroupIDs(GenerateDefaultLoadoutCharacterGroupIDs());
        return loadout;
    }
    T GenerateEmptyLoadout(int count) const {
        T loadout = this->MakeLoadout();
        const int slots = std::clamp(count, dataManager->LoadoutSlotMin(), std::max(dataManager->LoadoutSlotMin(),
                                                                                       dataManager->LoadoutSlotMax()));
        loadout.SetItemIDs(LoadoutItem::Slots(std::size_t(std::max(0, slots))));
        return loadout;
    }

    // The table's default groups the player owns, else the player's first characters, the last of
    // them first; each group once, so a default team never holds a character twice.
    std::vector<std::string> GenerateDefaultLoadoutCharacterGroupIDs() const {
        std::vector<std::string> owned;
        if (const QFResourceData* resources = Resources()) {
            for (const auto& character : resources->Characters) {
                if (character) {
                    owned.push_back(character->SSGroupID);
                }
            }
        }
        const auto contains = [](const std::vector<std::string>& list, const std::string& id) {
            return std::find(list.begin(), list.end(), id) != list.end();
        };
        std::vector<std::string> result;
        const auto defaults = dataManager->DefaultLoadoutGroupIDs();
        if (defaults && !defaults->empty()) {
            for (const auto& id : *defaults) {
                if (contains(owned, id) && !contains(result, id)) {
                    result.push_back(id);
                }
            }
        } else {
            const int n = std::min(int(owned.size()), dataManager->LoadoutSlotMax());
            for (int i = n - 1; i >= 0; --i) {
                if (!contains(result, owned[std::size_t(i)])) {
                    result.push_back(owned[std::size_t(i)]);
                }
            }
        }
        if (int(result.size()) < dataManager->LoadoutSlotMin()) {
            Engine::Debug::Log("default character loadout has less than required minimum " +
                               std::to_string(dataManager->LoadoutSlotMin()) +
                               " because player doesn't own enough characters " + std::to_string(owned.size()));
        }
        return result;
    }

protected:
    T MakeLoadout() const override {
        T loadout;
        loadout.SetResources(resources_);
        return loadout;
    }
    const QFResourceData* Resources() const { return resources_ ? resources_ : Economy::Resources(); }

    const ICharacterLoadoutParamsDataManager* dataManager;
    const QFResourceData* resources_ = nullptr;
};
