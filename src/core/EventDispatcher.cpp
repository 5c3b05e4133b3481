/*
 * Stores, removes and calls listeners, for single dispatchers and for a process-wide map keyed by
 * event name. Changes put a new immutable list in place, so a firing under way keeps walking the
 * one it took. The ready dispatcher stores listeners until it fires, then calls newcomers on
 * arrival.
 */
#include "core/EventDispatcher.h"

#include <exception>

#include "engine/util/Log.h"

void EventDispatcher::AddListener(const Callback& action) {
    // Two separate bindings of one method and receiver are different objects, so both are stored
    // and the method runs twice per firing; one removal then takes away just the later entry.
    if (!action || eventListener.Get().ContainsIdentical(action)) {
        return;
    }
    eventListener.Add(action);
}

void EventDispatcher::RemoveListener(const Callback& action) {
    if (eventListener) {
        eventListener.Remove(action);
    }
}

void EventDispatcher::FireEvent() {
    eventListener.Get()();
}

namespace OrvCore {

void ReadyEventDispatcher::AddListener(const Callback& action) {
    if (action && ready) {
        action();
        return;
    }
    ::EventDispatcher::AddListener(action);
}

void ReadyEventDispatcher::FireEvent() {
    // Set before the listeners run, so that a listener added by one of them is called at once
    // instead of being stored and then dropped by the clearing below.
    ready = true;
    ::EventDispatcher::FireEvent();
    ClearListeners();
}

std::any EventInfo::Get(int index) const {
    if (index < 0 || index >= Count()) {
        Engine::Debug::Log("invalid index [" + std::to_string(index) + "]");
        return {};
    }
    return info[std::size_t(index)];
}

void EventInfo::LogInvalidProperty(int index) {
    Engine::Debug::Log("Invalid propery at index [" + std::to_string(index) + "]");
}

std::unordered_map<std::string, GlobalEvent::Callback>& GlobalEvent::observers() {
    static std::unordered_map<std::string, Callback> map;
    return map;
}

void GlobalEvent::AddListener(const std::string& eventName, const Callback& evt) {
    if (!evt) {
        return;
    }
    auto& map = observers();
    auto it = map.find(eventName);
    if (it == map.end()) {
        map.emplace(eventName, evt);
    } else {
        it->second = Callback::Combine(it->second, evt);
    }
}

void GlobalEvent::RemoveListener(const std::string& eventName, const Callback& evt) {
    auto& map = observers();
    auto it = map.find(eventName);
    if (it == map.end()) {
        Engine::Debug::Log("Unable to find Event [" + eventName + "]");
        return;
    }
    it->second = Callback::Remove(it->second, evt);
    // An emptied entry is erased, which keeps HasEntry true only for names that have listeners.
    if (!it->second) {
        map.erase(it);
    }
}

bool GlobalEvent::HasEntry(const std::string& eventName) {
    return observers().count(eventName) != 0;
}

void GlobalEvent::InvokeWith(const std::string& eventName, std::vector<std::any> eventInfo) {
    EventInfo info(eventName, std::move(eventInfo));
    auto& map = observers();
    auto it = map.find(eventName);
    if (it == map.end()) {
        return;
    }
    // A listener may remove itself and so erase the map entry; this copy keeps the list alive and
    // the iterator is not used again.
    Callback listeners = it->second; // the snapshot this post walks
    try {
        listeners(info);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Post [" + eventName + "] ERROR [" + e.what() + "]");
    } catch (...) {
        Engine::Debug::LogError("Post [" + eventName + "] ERROR [unknown exception]");
    }
}

} // namespace OrvCore
