#include "events/rbe/RBEManager.h"

#include <algorithm>

namespace {

std::string EventOf(const Engine::Json::Value& record) {
    if (!record.is_object()) {
        return {};
    }
    const auto* id = record.as_object().if_contains("eventID");
    return id && id->is_string() ? std::string(id->as_string()) : std::string();
}

Engine::Json::Object* RecordOf(const std::string& eventId) {
    for (Engine::Json::Value& record : RBEManager::progress) {
        if (record.is_object() && EventOf(record) == eventId) {
            return &record.as_object();
        }
    }
    return nullptr;
}

} // namespace

void RBEManager::ParseRBEProgress(const Engine::Json::Array& list, bool partial) {
    if (!partial) {
        progress = list;
        return;
    }
    for (const auto& entry : list) {
        progress.push_back(entry);
    }
}

void RBEManager::ParsePartialUpdatedRBEProgress(const Engine::Json::Array& list) {
    for (const Engine::Json::Value& element : list) {
        const std::string eventId = EventOf(element);
        if (eventId.empty()) {
            continue;
        }
        Engine::Json::Object* record = RecordOf(eventId);
        if (!record) {
            // Progress of an event the client does not hold is dropped.
            const bool held = std::any_of(events.begin(), events.end(), [&](const Engine::Json::Value& e) {
                if (!e.is_object()) {
                    return false;
                }
                const auto* id = e.as_object().if_contains("EventID");
                return id && id->is_string() && id->as_string() == eventId;
            });
            if (held) {
                progress.push_back(element);
            }
            continue;
        }
        for (const auto& member : element.as_object()) {
            (*record)[member.key()] = member.value();
        }
    }
}

void RBEManager::ParseSingleRBEProgress(const std::string& eventId, const Engine::Json::Object* record) {
    progress.erase(std::remove_if(progress.begin(), progress.end(),
                                  [&](const Engine::Json::Value& r) { return EventOf(r) == eventId; }),
                   progress.end());
    if (record) {
        progress.emplace_back(*record);
    }
}

void RBEManager::ParseRBELeaderboards(const Engine::Json::Object& data) {
    lastRBELeaderboard = RBELeaderboard(data, UseDebugLeaderboard);
}

void RBEManager::ParseClaimAllReturns(const Engine::Json::Array& list) {
    lastClaimAllRewards.clear();
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!list[i].is_object()) {
            continue;
        }
        if (const auto* rewards = list[i].as_object().if_contains("rewards")) {
            lastClaimAllRewards.push_back(*rewards);
        }
    }
}

const Engine::Json::Object* RBEManager::GetRBEUser(const std::string& eventId) {
    return RecordOf(eventId);
}
