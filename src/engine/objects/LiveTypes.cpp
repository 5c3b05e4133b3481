#include "engine/objects/LiveTypes.h"

#include <unordered_map>

#include "engine/objects/Component.h"

namespace Engine::detail {

namespace {
struct Registry {
    // By the address of the type's record: hashing its name would cost more than the entry saves.
    std::unordered_map<const std::type_info*, LiveType*> byType;
    std::vector<LiveType*> types;
};
// Never freed: components may outlive any static that would own it.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}
} // namespace

void CountLive(Component& c) {
    if (c.liveType_) {
        return;
    }
    Registry& r = TheRegistry();
    LiveType*& entry = r.byType[&typeid(c)];
    if (!entry) {
        entry = new LiveType{&typeid(c), r.types.size()};
        r.types.push_back(entry);
    }
    ++entry->live;
    if (!entry->sample) {
        entry->sample = &c;
    }
    c.liveType_ = entry;
}

void ForgetLive(Component& c) {
    if (LiveType* entry = c.liveType_) {
        --entry->live;
        if (entry->sample == &c) {
            entry->sample = nullptr;
        }
        c.liveType_ = nullptr;
    }
}

const std::vector<LiveType*>& KnownTypes() { return TheRegistry().types; }

} // namespace Engine::detail
