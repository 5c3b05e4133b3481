/*
 * Stores one integer per badge kind in a fixed array, next to a map from bit set to that set's
 * listeners. A write changes the slot first and dispatches afterwards, so the sum a listener
 * receives already holds the new count. Sums are computed through Get at the moment of each call
 * and are not cached.
 */
#include "core/StackCountManager.h"

#include <vector>

namespace {
// A plain flag outside the object, so HasInstance can still read it after the static instance has
// been destroyed.
bool instanceAlive = false;
} // namespace

StackCountManager::StackCountManager() {
    instanceAlive = true;
}

StackCountManager::~StackCountManager() {
    instanceAlive = false;
}

bool StackCountManager::HasInstance() {
    return instanceAlive;
}

StackCountManager& StackCountManager::Instance() {
    static StackCountManager instance;
    return instance;
}

// Counts the shifts needed to bring the flag down to 1: 64 takes six, giving slot 6.
int StackCountManager::GetIndex(StackCountType type) {
    int value = int(type);
    int index = 0;
    while (value > 1) {
        value >>= 1;
        ++index;
    }
    // Keeps the array access in range: a flag of 1 << 20 would give 20 and is clamped to slot 19.
    return index < kSlotCount ? index : kSlotCount - 1;
}

int StackCountManager::Get(StackCountType type) const {
    const int stored = StackCounts[std::size_t(GetIndex(type))];
    return stored < 0 ? 1 : stored;
}

// Bits above the last slot add nothing. For types 5 with 3 stored in slot 0 and -1 in slot 2, the
// sum is 3 + 1 = 4.
int StackCountManager::Get(int types) const {
    int sum = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (types & (1 << slot)) {
            sum += Get(StackCountType(1 << slot));
        }
    }
    return sum;
}

void StackCountManager::Set(StackCountType type, int newCount) {
    if (newCount == Get(type)) {
        return;
    }
    StackCounts[std::size_t(GetIndex(type))] = newCount;
    DispatchChangedEvent(type);
}

// Works on the raw stored value, not on what Get reports: -1 raised by 3 becomes 2.
void StackCountManager::Increment(StackCountType type, int delta) {
    StackCounts[std::size_t(GetIndex(type))] += delta;
    DispatchChangedEvent(type);
}

void StackCountManager::Decrement(StackCountType type, int delta) {
    StackCounts[std::size_t(GetIndex(type))] -= delta;
    DispatchChangedEvent(type);
}

Engine::SubscriptionToken StackCountManager::SubscribeToChanged(int types, Listener listener) {
    const Engine::SubscriptionToken token = listeners_[types].Subscribe(listener);
    // Calling an empty std::function would throw, so the first call is skipped for one.
    if (listener) {
        listener(Get(types));
    }
    return token;
}

// An emptied set keeps its map entry; dispatch passes over it by its listener count.
void StackCountManager::UnsubscribeFromChanged(int types, Engine::SubscriptionToken token) {
    if (auto found = listeners_.find(types); found != listeners_.end()) {
        found->second.Unsubscribe(token);
    }
}

void StackCountManager::DispatchChangedEvent(StackCountType changedType) {
    // The sets are taken first: a listener may subscribe or unsubscribe (a screen it pops, say)
    // while the others are being called.
    std::vector<int> sets;
    for (const auto& [types, listeners] : listeners_) {
        if ((types & int(changedType)) != 0 && listeners.Count() > 0) {
            sets.push_back(types);
        }
    }
    for (int types : sets) {
        // Looked up again because an earlier listener may have called Reset, which empties the
        // map.
        if (auto found = listeners_.find(types); found != listeners_.end()) {
            found->second.Invoke(Get(types));
        }
    }
}

void StackCountManager::Reset() {
    StackCounts.fill(0);
    listeners_.clear();
}
