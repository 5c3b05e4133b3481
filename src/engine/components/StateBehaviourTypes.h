// The state behaviours an object template may attach to an animator's states, by name. Each
// type's attacher adds one behaviour to the named state and sets it from the template's field
// values (a JSON object, null when the template sets none); it throws std::invalid_argument for
// a field it does not know or a value of the wrong kind.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/util/JsonFwd.h"

namespace Engine {

class Animator;

class StateBehaviourTypes {
public:
    using Attach =
        std::function<void(Animator& animator, const std::string& state, const Json::Value& fields)>;
    // Registering a name again replaces its attacher.
    static void Register(const std::string& name, Attach attach);
    static const Attach* Find(std::string_view name);
};

} // namespace Engine
