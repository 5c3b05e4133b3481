/*
 * Keeps a clip's events sorted as they are added, shares registered clips through one process-wide
 * map, and delivers single events to components. The counting and first-time searches lean on the
 * stored order. Delivery does not consult the map: it takes an event, asks Methods which
 * components offer the named operation and with what parameter types, builds the arguments by type
 * and counts the calls that were taken.
 */
#include "engine/components/AnimationClip.h"

#include <algorithm>
#include <any>
#include <map>
#include <typeinfo>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/util/Log.h"

namespace Engine {

namespace {
// The map is built on first use, so a clip may be registered during static initialisation.
// std::less<> lets Find search with a string_view without building a string.
std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>>& Clips() {
    static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
    return clips;
}
} // namespace

void AnimationClip::AddEvent(ClipEvent event) {
    // upper_bound finds the first strictly later event, so equals keep their order: adding time 1
    // to 0, 1, 2 inserts at index 2.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float time, const ClipEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
}

int AnimationClip::CountEvents(std::string_view functionName) const {
    return int(std::count_if(events_.begin(), events_.end(),
                             [&](const ClipEvent& e) { return e.functionName == functionName; }));
}

std::optional<float> AnimationClip::FirstEventTime(std::string_view functionName) const {
    for (const ClipEvent& e : events_) {
        if (e.functionName == functionName) {
            return e.time;
        }
    }
    return std::nullopt;
}

void AnimationClip::Register(std::shared_ptr<AnimationClip> clip) {
    if (clip) {
        // The clip is filed under the name it has now; renaming it later does not move it.
        // std::move is only a cast here, so the name is read before the pointer is emptied.
        Clips()[clip->name] = std::move(clip);
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Find(std::string_view name) {
    const auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

// A clip obtained earlier from Find stays alive through its shared pointer.
void AnimationClip::ClearAll() { Clips().clear(); }

namespace {
// What an event hands a parameter of that type: the whole event, its text, its whole number or
// its real number; nothing for any other type.
std::any ClipEventArgument(const ClipEvent& event, const std::type_info& parameter) {
    if (parameter == typeid(ClipEvent)) {
        return event;
    }
    if (parameter == typeid(std::string)) {
        return event.text;
    }
    if (parameter == typeid(int)) {
        return event.whole;
    }
    if (parameter == typeid(float)) {
        return event.real;
    }
    return {};
}
} // namespace

int DispatchClipEvent(GameObject& target, const ClipEvent& event) {
    if (!target.activeInHierarchy()) {
        return 0;
    }
    // Receivers may add or remove components; walk the ones there now.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target.components()) {
        if (component && (Methods::ParameterOf(*component, event.functionName) ||
                          Methods::ParametersOf(*component, event.functionName))) {
            receivers.emplace_back(component.get());
        }
    }
    int received = 0;
    for (const Ref<Component>& ref : receivers) {
        // An earlier receiver may have removed this component; one that no longer resolves is
        // skipped and not counted.
        Component* component = ref.Get();
        if (!component) {
            continue;
        }
        const std::type_info* parameter = Methods::ParameterOf(*component, event.functionName);
        if (!parameter) {
            // An operation of several parameters takes each from the event by its type.
            const auto* parameters = Methods::ParametersOf(*component, event.functionName);
            if (!parameters) {
                continue;
            }
            std::vector<std::any> args;
            for (const std::type_info* type : *parameters) {
                args.push_back(ClipEventArgument(event, *type));
            }
            std::string error;
            if (Methods::CallWith(*component, event.functionName, args, error)) {
                // A call that was taken but reports an error still counts, so it is logged here
                // without the no-receiver warning as well.
                if (!error.empty()) {
                    Debug::LogError(
                        "Clip event '" + event.functionName + "' on " + target.name + ": " + error, &target);
                }
                ++received;
            }
            continue;
        }
        if (Methods::Call(*component, event.functionName, ClipEventArgument(event, *parameter))) {
            ++received;
        }
    }
    if (received == 0) {
        Debug::LogWarning("Clip event '" + event.functionName + "' on " + target.name +
                              " has no receiver; ignored",
                          &target);
    }
    return received;
}

} // namespace Engine
