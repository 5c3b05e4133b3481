/*
 * Holds the marked skins in a list, writes the whole list to the settings store after a change and
 * tells the subscribers. Hooks set during static initialisation bring in skins obtained and
 * removed, and do nothing while there is no instance. Add and Remove change the list, store it and
 * only then notify, so a listener that asks back sees the new state. Load puts the stored marks
 * behind those that arrived before it ran.
 */
#include "roster/skins/NewSkinsStackManager.h"

#include <algorithm>

#include "crew/skins/SkinDataManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

namespace {

// A skin the player newly owns is marked new, its presentation owed.
[[maybe_unused]] const bool hooked = [] {
    QFResourceData::onSkinObtained = [](const std::string& skinID) {
        if (NewSkinsStackManager::HasInstance()) {
            NewSkinsStackManager::Instance()->Add(skinID);
        }
    };
    // A skin taken out of the inventory keeps no badge and no count.
    QFResourceData::onSkinRemoved = [](const std::string& skinID) {
        if (NewSkinsStackManager::HasInstance()) {
            NewSkinsStackManager::Instance()->Remove(skinID);
        }
    };
    // The returned value has no use of its own; it lets the lambda run as the initialiser of a
    // static.
    return true;
}();

} // namespace

void NewSkinsStackManager::Start() {
    Load();
}

void NewSkinsStackManager::Load() {
    if (loaded_) {
        return;
    }
    // Set before the reading, so a value that is rejected below is not tried again. The next Store
    // then overwrites it.
    loaded_ = true;
    const std::string stored = Engine::SettingsStore::GetString(NEW_SKINS_KEY);
    if (stored.empty()) {
        return;
    }
    const auto parsed = Engine::Json::TryParse(stored);
    if (!parsed || !parsed->is_object()) {
        Engine::Debug::LogError(std::string(NEW_SKINS_KEY) + " is not a JSON object; no skin is marked new");
        return;
    }
    // Collected apart from newSkins, so a bad entry halfway leaves the list untouched: a true for
    // one skin followed by a 3 for another marks neither.
    Marks read;
    for (const auto& [key, value] : parsed->as_object()) {
        if (!value.is_bool()) {
            Engine::Debug::LogError(std::string(NEW_SKINS_KEY) + " holds a mark that is not a boolean; no skin is marked new");
            return;
        }
        const std::string id(key);
        if (std::none_of(read.begin(), read.end(), [&](const auto& m) { return m.first == id; })) {
            read.emplace_back(id, value.as_bool());
        }
    }
    for (auto& mark : read) {
        // A mark made before loading wins over the stored one, with its own owed flag and its
        // earlier place. Listeners are not told about loaded marks.
        if (Find(mark.first) == newSkins.end()) {
            newSkins.push_back(std::move(mark));
        }
    }
}

NewSkinsStackManager::Marks::const_iterator NewSkinsStackManager::Find(std::string_view skinID) const {
    return std::find_if(newSkins.begin(), newSkins.end(), [&](const auto& m) { return m.first == skinID; });
}

NewSkinsStackManager::Marks::iterator NewSkinsStackManager::Find(std::string_view skinID) {
    return std::find_if(newSkins.begin(), newSkins.end(), [&](const auto& m) { return m.first == skinID; });
}

void NewSkinsStackManager::Store() const {
    Engine::Json::Object marks;
    for (const auto& [id, owed] : newSkins) {
        marks[id] = owed;
    }
    // The full set replaces the stored one, so a removed mark vanishes from the store by being
    // absent here.
    Engine::SettingsStore::SetString(NEW_SKINS_KEY, Engine::Json::Write(marks));
    Engine::SettingsStore::Save();
}

void NewSkinsStackManager::Notify(const std::string& skinID, SkinStackType state) {
    // Taken once before the callbacks run, so all count listeners hear the same number even if one
    // of them changes the marks.
    const int count = GetNewSkinCount();
    // Copies: a listener may unsubscribe itself.
    const auto counts = countCallbacks_;
    for (const auto& [token, callback] : counts) {
        if (callback) {
            callback(count);
        }
    }
    // Looked up after the count listeners have run, so subscriptions they added or dropped are
    // taken into account.
    auto it = changedCallbacks_.find(skinID);
    if (it == changedCallbacks_.end()) {
        return;
    }
    const auto listeners = it->second;
    for (const auto& [token, callback] : listeners) {
        if (callback) {
            callback(state);
        }
    }
}

void NewSkinsStackManager::Add(const std::string& skinID) {
    // A skin that is already marked keeps its flag: obtaining it again does not make a played
    // presentation owed once more.
    if (skinID.empty() || IsMarked(skinID)) {
        return;
    }
    newSkins.emplace_back(skinID, true);
    Store();
    Notify(skinID, SkinStackType::New);
}

void NewSkinsStackManager::Remove(const std::string& skinID) {
    auto it = skinID.empty() ? newSkins.end() : Find(skinID);
    if (it == newSkins.end()) {
        return;
    }
    // skinID must not refer to the string inside this mark, because it is read again after the
    // erase.
    newSkins.erase(it);
    Store();
    Notify(skinID, SkinStackType::None);
}

void NewSkinsStackManager::SetUnlockPresentationPlayed(const std::string& skinID) {
    auto it = Find(skinID);
    if (it == newSkins.end() || !it->second) {
        return;
    }
    // Only the owed flag falls. The mark stays, so the count and the badge are unchanged and no
    // listener is called.
    it->second = false;
    Store();
}

SkinStackType NewSkinsStackManager::GetStackType(const std::string& skinID) const {
    // The mark decides before the inventory does. An unmarked skin is None when the inventory
    // lists it and Locked otherwise, also when there is no inventory to ask.
    if (IsMarked(skinID)) {
        return SkinStackType::New;
    }
    if (const QFResourceData* resources = Economy::Resources()) {
        for (const SkinData* skin : resources->Skins) {
            if (skin && skin->ID() == skinID) {
                return SkinStackType::None;
            }
        }
    }
    return SkinStackType::Locked;
}

std::vector<std::string> NewSkinsStackManager::GetSkinIDsForUnlockPresentation(std::string_view ssGroupID) const {
    std::vector<std::string> out;
    for (const auto& [id, owed] : newSkins) {
        if (!owed) {
            continue;
        }
        if (!ssGroupID.empty()) {
            const SkinData* row =
                SkinDataManager::HasInstance() ? SkinDataManager::Instance().GetData(id, true) : nullptr;
            // With a group given, a mark whose skin row cannot be found is left out, since its
            // group is unknown.
            if (!row || row->SSGroupID != ssGroupID) {
                continue;
            }
        }
        out.push_back(id);
    }
    return out;
}

Engine::SubscriptionToken NewSkinsStackManager::SubscribeToNewSkinCountChanged(CountCallback callback) {
    // Both kinds of subscription draw on one counter that starts at 1, which leaves 0 free to mean
    // no subscription.
    countCallbacks_.emplace_back(++lastToken_, std::move(callback));
    return lastToken_;
}

void NewSkinsStackManager::UnsubscribeFromNewSkinCountChanged(Engine::SubscriptionToken token) {
    std::erase_if(countCallbacks_, [token](const auto& c) { return c.first == token; });
}

Engine::SubscriptionToken NewSkinsStackManager::SubscribeToChanged(const std::string& skinID,
                                                                  ChangedCallback callback) {
    changedCallbacks_[skinID].emplace_back(++lastToken_, std::move(callback));
    return lastToken_;
}

void NewSkinsStackManager::UnsubscribeFromChanged(const std::string& skinID, Engine::SubscriptionToken token) {
    auto it = changedCallbacks_.find(skinID);
    if (it != changedCallbacks_.end()) {
        // The skin's entry stays in the map with an empty list, over which Notify simply runs
        // without a call.
        std::erase_if(it->second, [token](const auto& c) { return c.first == token; });
    }
}
