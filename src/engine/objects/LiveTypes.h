// Which component types have instances alive, so that a search of the scenes for a type that no
// live component is (the usual case when a manager is first asked for) answers without visiting
// every object.
#pragma once
#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/objects/Component.h"

namespace Engine::detail {

struct LiveType {
    const std::type_info* type;
    std::size_t index; // in the order the types were first seen
    std::size_t live = 0;
    // One whole instance, to ask what the type derives from; none once that one is gone.
    Component* sample = nullptr;
};

// Counts c among the live instances of its type; once, when it is first attached to an object.
void CountLive(Component& c);
// Its destruction.
void ForgetLive(Component& c);
const std::vector<LiveType*>& KnownTypes();

// True when no live component is a T. What each type derives from is asked of a sample once and
// remembered; a type alive with no whole sample to ask counts as a possible T.
template <class T>
bool NoneLive() {
    static std::vector<signed char> isT; // per type index: -1 not asked yet
    const std::vector<LiveType*>& types = KnownTypes();
    if (isT.size() < types.size()) {
        isT.resize(types.size(), -1);
    }
    for (LiveType* t : types) {
        if (t->live == 0) {
            continue;
        }
        signed char& verdict = isT[t->index];
        if (verdict < 0) {
            // typeid differs from the recorded type while the sample is being destroyed.
            if (!t->sample || typeid(*t->sample) != *t->type) {
                return false;
            }
            verdict = dynamic_cast<T*>(t->sample) != nullptr;
        }
        if (verdict) {
            return false;
        }
    }
    return true;
}

} // namespace Engine::detail
