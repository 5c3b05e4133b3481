// The badge counts of the front end: one count per badge kind, addressed by its bit flag. Screens
// subscribe to a set of kinds and receive the sum of their counts whenever one of them changes; a
// negative count asks for attention without a number and counts as 1.
#pragma once
#include <array>
#include <functional>
#include <map>

#include "engine/objects/Event.h"

enum class StackCountType : int {
    Stack_Roster = 1,
    Stack_Loot = 2,
    Stack_AllianceChat = 4,
    Stack_Missions = 8,
    Stack_Inventory = 16,
    Stack_PVP = 32,
    Stack_MailRewards = 64,
    Stack_MailMessages = 128,
    Stack_DailyGacha = 256,
    Stack_AllianceHelp = 512,
    stack_GlobalChat = 1024,
    stack_FactionFeudChat = 2048,
    Stack_StoreOffer = 4096,
    Stack_Battle = 8192,
    Stack_WarGame = 16384,
    Stack_Invasion = 32768,
    Stack_LTPVE = 65536,
    Stack_JobHouseBuild = 131072,
    Stack_Weapons = 262144,
    Stack_Formations = 524288,
};

class StackCountManager {
public:
    static constexpr int kSlotCount = 20;
    using Listener = std::function<void(int)>;

    // The one instance of the run; counts start at 0.
    static StackCountManager& Instance();
    // False before the first Instance() and once the instance is gone at program exit, when
    // objects torn down late must not reach it.
    static bool HasInstance();
    StackCountManager();
    ~StackCountManager();

    // The slot of a flag: the position of its highest bit; 0 for 0 and negative values.
    static int GetIndex(StackCountType type);
    // The stored count; a negative one reads as 1.
    int Get(StackCountType type) const;
    // The sum of Get over every kind in the set.
    int Get(int types) const;
    // Stores the count when it differs from the stored one (a mark and a count of 1 differ) and
    // tells the listeners.
    void Set(StackCountType type, int newCount);
    // Change the stored value and always tell the listeners.
    void Increment(StackCountType type, int delta);
    void Decrement(StackCountType type, int delta);

    // Adds a listener of exactly that set and calls it at once with the set's sum; the token
    // removes it.
    Engine::SubscriptionToken SubscribeToChanged(int types, Listener listener);
    Engine::SubscriptionToken SubscribeToChanged(StackCountType type, Listener listener) {
        return SubscribeToChanged(int(type), std::move(listener));
    }
    template <class T> void SubscribeToChanged(int types, T* target, void (T::*method)(int)) {
        listeners_[types].Subscribe(target, method);
        (target->*method)(Get(types));
    }
    // Removes the listener from exactly that set; nothing when the set has none.
    void UnsubscribeFromChanged(int types, Engine::SubscriptionToken token);
    void UnsubscribeFromChanged(StackCountType type, Engine::SubscriptionToken token) {
        UnsubscribeFromChanged(int(type), token);
    }
    template <class T> void UnsubscribeFromChanged(int types, T* target, void (T::*method)(int)) {
        if (auto found = listeners_.find(types); found != listeners_.end()) {
            found->second.Unsubscribe(target, method);
        }
    }
    // Calls the listeners of every set that shares a bit with the kind, each with its set's sum.
    void DispatchChangedEvent(StackCountType changedType);

    // Back to no counts and no listeners (a new run in tests).
    void Reset();

private:
    std::array<int, kSlotCount> StackCounts{};
    std::map<int, Engine::Event<int>> listeners_;
};
