/*
 * Holds one program-wide set of packed tags and one event. Request stops empty and packed tags and
 * hands others to the event with their answer action, so tags need registering before sprites ask
 * for them.
 */
#include "engine/ui/SpriteAtlasRequests.h"

namespace Engine::SpriteAtlasRequests {

namespace {
std::set<std::string>& Packed() {
    static std::set<std::string> packed;
    return packed;
}
} // namespace

Event<const std::string&, AtlasAction>& atlasRequested() {
    static Event<const std::string&, AtlasAction> event;
    return event;
}

void RegisterPacked(const std::string& tag) {
    Packed().insert(tag);
}

bool IsPacked(const std::string& tag) {
    return Packed().count(tag) != 0;
}

bool Request(const std::string& tag, AtlasAction action) {
    if (tag.empty() || IsPacked(tag)) {
        return false;
    }
    atlasRequested().Invoke(tag, std::move(action));
    return true;
}

} // namespace Engine::SpriteAtlasRequests
