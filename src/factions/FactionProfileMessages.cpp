/*
 * Turns the bus's replies about factions and players into changes to the local state. Each
 * registered handler follows the same path: it reads the response code the bus holds for the
 * message type, gives up on a refusal, decodes the payload's current item, and only then touches
 * AllianceManager or the player's saved data. The two profile messages share AddProfileHandler and
 * FirstProfile and differ only in the callback that receives the profile. Undecodable payloads end
 * in Malformed, which logs and leaves the state as it was.
 */
#include "factions/FactionProfileMessages.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"

namespace {

using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;
using ProfileUse = std::function<void(const std::string& type, const Engine::Json::Value& profile)>;

// A null item is logged as "(none)", and longer payload text is cut to its first 200 characters to
// keep the log line bounded. The reason in brackets appears only when why is not empty, as when an
// exception's text is passed on.
void Malformed(const std::string& type, const Engine::Json::Value* item, const std::string& why = {}) {
    Engine::Debug::LogError("message " + type + " has a malformed payload, nothing changed" +
                            (why.empty() ? std::string() : " (" + why + ")") + ": " +
                            (item ? Engine::Json::ToText(*item).substr(0, 200) : std::string("(none)")));
}

// A payload item that is JSON text, parsed; none for anything else.
std::optional<Engine::Json::Value> JsonTextItem(const Engine::Json::Value* item) {
    // The null test must come first, because a message without a payload item reaches this as a
    // null pointer. Callers see an empty result and report it through Malformed.
    return item && item->is_string() ? Engine::Json::TryParse(item->as_string()) : std::nullopt;
}

// Item 0: the JSON text of a list whose first element is a player's profile; an empty list
// changes nothing.
void FirstProfile(const std::string& type, MessageCursor payload, const ProfileUse& use) {
    const Engine::Json::Value* item = payload.Current();
    const std::optional<Engine::Json::Value> list = JsonTextItem(item);
    if (!list || !list->is_array()) {
        Malformed(type, item);
        return;
    }
    if (list->as_array().empty()) {
        return;
    }
    // This reference points into the local parsed list, which dies when the function returns. The
    // callback must therefore finish with the profile, or copy from it, before it returns.
    const Engine::Json::Value& profile = list->as_array().front();
    if (!profile.is_object()) {
        Malformed(type, &profile);
        return;
    }
    use(type, profile);
}

// "Player not found" is no error for a profile; any other code is.
void AddProfileHandler(KQMultiplayer& bus, OrvCore::KQMPMessageType messageType, ProfileUse use) {
    bus.AddCommMessageHandlerAction(
        messageType, [&bus, use = std::move(use)](const std::string& type, MessageCursor payload) {
            const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
            // Having no recorded response counts as code 0, so the payload is still read.
            const int code = response ? response->errorCode : 0;
            if (code == static_cast<int>(OrvCore::QuillfenErrorCode::PLAYERNOTFOUND)) {
                return;
            }
            if (code != 0) {
                // A non-zero code can only have come from a response, so the pointer is not null
                // here.
                KQMultiplayer::LogErrorToConsole(*response, type);
                return;
            }
            FirstProfile(type, std::move(payload), use);
        });
}

} // namespace

void RegisterFactionProfileHandlers(KQMultiplayer& bus) {
    AddProfileHandler(bus, OrvCore::KQMPMessageType::GET_PLAYER_PROFILE,
                      [](const std::string&, const Engine::Json::Value& profile) {
                          AllianceManager::Instance().LoadPlayerDataFromDict(profile.as_object());
                      });
}

void RegisterFactionHandlers(KQMultiplayer& bus) {
    AddProfileHandler(bus, OrvCore::KQMPMessageType::GET_PLAYER_PROFILE_BY_ID,
                      [](const std::string& type, const Engine::Json::Value& profile) {
                          // The constructor arguments are placeholders until LoadFromDict fills
                          // the record. Loading into a fresh object means that a profile which
                          // throws halfway leaves no half-read member in the cache.
                          auto member = std::make_shared<AllianceUserData>("", "", 1, 0, 0, 0, 0);
                          try {
                              member->LoadFromDict(profile.as_object());
                          } catch (const std::exception& e) {
                              Malformed(type, &profile, e.what());
                              return;
                          }
                          AllianceManager::Instance().AddAllianceUserData(std::move(member));
                      });

    // ProcessAlliance: another faction's record joins the list of other factions (duplicates kept).
    bus.AddCommMessageHandlerAction(
        OrvCore::KQMPMessageType::GET_ALLIANCE, [&bus](const std::string& type, MessageCursor payload) {
            const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
            // Any non-zero code stops here, positive ones included, unlike the help count below,
            // which goes on unless the code is negative.
            if (response && response->errorCode != 0) {
                Engine::Debug::LogWarning(
                    "Alliance retrieval failed!: " + KQMultiplayer::TranslateErrorCode(response->errorCode) +
                    "(" + std::to_string(response->errorCode) + ")");
                return;
            }
            // The item is a single JSON object as text, not a list as in the profile messages, so
            // a list is rejected as malformed.
            const Engine::Json::Value* item = payload.Current();
            const std::optional<Engine::Json::Value> record = JsonTextItem(item);
            if (!record || !record->is_object()) {
                Malformed(type, item);
                return;
            }
            auto alliance = std::make_shared<AllianceData>();
            try {
                alliance->LoadFromDict(record->as_object());
            } catch (const std::exception& e) {
                Malformed(type, item, e.what());
                return;
            }
            // Reached only after the whole record has loaded, so the list gains no partly filled
            // faction.
            AllianceManager::Instance().OtherAlliances.push_back(std::move(alliance));
        });

    // ProcessGetPipCount. The help count: [count, most, rate], or a bare count with the usual most and rate.
    // It belongs to the player's own record, which announces it.
    bus.AddCommMessageHandlerAction(
        OrvCore::KQMPMessageType::GET_PIP_COUNT, [&bus](const std::string& type, MessageCursor payload) {
            const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
            // Only a negative code is a refusal.
            if (response && response->errorCode < 0) {
                KQMultiplayer::LogErrorToConsole(*response, type);
                return;
            }
            const Engine::Json::Value* item = payload.Current();
            // Reads an integer or a floating number and drops the fraction, so 4.9 becomes 4.
            // Other kinds, such as text, give no value, which makes the whole message malformed.
            auto number = [](const Engine::Json::Value& v) -> std::optional<int> {
                if (v.is_int64()) {
                    return int(v.as_int64());
                }
                if (v.is_double()) {
                    return int(v.as_double());
                }
                return std::nullopt;
            };
            std::optional<int> count, most, rate;
            // A list of [3, 5, 240] and a bare 3 both end as 3, 5 and 240. A list shorter than
            // three sets nothing and falls through to Malformed, while elements after the third
            // are ignored.
            if (item && item->is_array() && item->as_array().size() >= 3) {
                const auto& list = item->as_array();
                count = number(list[0]);
                most = number(list[1]);
                rate = number(list[2]);
            } else if (item && !item->is_array()) {
                count = number(*item);
                most = 5;
                rate = 240;
            }
            // The three values are stored together or not at all.
            if (count && most && rate) {
                PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
                if (holder && holder->SaveData.PlayerData) {
                    holder->SaveData.PlayerData->PIPCount = *count;
                    holder->SaveData.PlayerData->PIPCountMax = *most;
                    holder->SaveData.PlayerData->PIPCountRate = *rate;
                }
                // Listeners are told after the fields are written, so they read the new numbers.
                // The event also fires when there is no player record to write to.
                bus.onProcessGetPipCount.Invoke();
                return;
            }
            Malformed(type, item);
        });
}
