/*
 * Handles two server messages that set the time of the last rewarded advert.
 * RegisterMessageHandlers ties them to the bus; each handler first looks at the response's error
 * code, then reads a time from the payload and stores it in the player data. The grant also
 * reports its outcome through GrantVideoRewardCallback, while the reset reports nothing.
 */
#include "session/economy/AdRewardMessages.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"

namespace AdRewardMessages {

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;

// A message without a response counts as success, and any code but 0, positive or negative, as a
// refusal.
int CodeOf(const KQMultiplayer& bus, const std::string& type) {
    const auto* response = bus.GetMessageResponse(type);
    return response ? response->errorCode : 0;
}

// An unsigned time, none for anything else (a negative or fractional number, a text).
std::optional<std::uint32_t> TimeOf(const Engine::Json::Value* v) {
    if (v && v->is_int64() && v->as_int64() >= 0) {
        // Too large a time is capped, not wrapped: 5000000000 becomes 4294967295, where a bare
        // cast would give 705032704.
        return static_cast<std::uint32_t>(std::min<std::int64_t>(v->as_int64(), UINT32_MAX));
    }
    if (v && v->is_uint64()) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v->as_uint64(), UINT32_MAX));
    }
    return std::nullopt;
}

void SetLastRewardedTime(std::uint32_t time) {
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->AdvertLastRewardedTime = time;
    }
}

void GrantVideoReward(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    const bool granted = CodeOf(bus, type) == 0;
    if (granted) {
        // The cursor moves on once before reading, unlike in the reset. A value that is present
        // but no valid time leaves the stored one unchanged without a log, and the reward still
        // counts as granted.
        if (payload.MoveNext() && payload.Current() && !payload.Current()->is_null()) {
            if (auto time = TimeOf(payload.Current())) {
                SetLastRewardedTime(*time);
            }
        } else {
            Engine::Debug::LogError(
                "Server authoritative advert reward cooldown is not enforced because server code is outdated!");
        }
    } else {
        // Called for its logging; the result is not needed, since granted is already false.
        bus.IsRefused(type);
    }
    // Comes last, so that the listener already finds the new time stored.
    if (GrantVideoRewardCallback) {
        GrantVideoRewardCallback(granted);
    }
}

void ResetAdvertRewardTime(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (CodeOf(bus, type) != 0) {
        bus.IsRefused(type);
        return;
    }
    if (auto time = TimeOf(payload.Current())) {
        SetLastRewardedTime(*time);
    }
}

} // namespace

void RegisterMessageHandlers(KQMultiplayer& bus) {
    bus.AddCommMessageHandlerAction(KQMPMessageType::GRANT_VIDEO_REWARD,
                                    [&bus](const std::string& type, MessageCursor payload) {
                                        GrantVideoReward(bus, type, std::move(payload));
                                    });
    bus.AddCommMessageHandlerAction(KQMPMessageType::RESET_ADVERT_REWARD_TIME,
                                    [&bus](const std::string& type, MessageCursor payload) {
                                        ResetAdvertRewardTime(bus, type, std::move(payload));
                                    });
}

} // namespace AdRewardMessages
