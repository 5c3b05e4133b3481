#include "engine/components/AnimationClip.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/util/Log.h"

namespace Engine {

namespace {
std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>>& Clips() {
    static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
    return clips;
}
} // namespace

void AnimationClip::AddEvent(ClipEvent event) {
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
        Clips()[clip->name] = std::move(clip);
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Find(std::string_view name) {
    const auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

void AnimationClip::ClearAll() { Clips().clear(); }

int DispatchClipEvent(GameObject& target, const ClipEvent& event) {
    if (!target.activeInHierarchy()) {
        return 0;
    }
    // Receivers may add or remove components; walk the ones there now.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target.components()) {
        if (component && Methods::ParameterOf(*component, event.functionName)) {
            receivers.emplace_back(component.get());
        }
    }
    int received = 0;
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        if (!component) {
            continue;
        }
        const std::type_info* parameter = Methods::ParameterOf(*component, event.functionName);
        if (!parameter) {
            continue;
        }
        std::any arg;
        if (*parameter == typeid(ClipEvent)) {
            arg = event;
        } else if (*parameter == typeid(std::string)) {
            arg = event.text;
        } else if (*parameter == typeid(int)) {
            arg = event.whole;
        } else if (*parameter == typeid(float)) {
            arg = event.real;
        }
        if (Methods::Call(*component, event.functionName, arg)) {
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
