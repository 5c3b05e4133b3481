/*
 * Sends a player's request for faction help with healing a character and handles the server
 * messages that follow from it. SendHealRequest checks the open-request limit, marks the faction
 * room as requesting and starts the server op; the HEAL_REQUEST_SENT handler takes that mark off
 * again. Other handlers pass new, updated and removed help entries to the faction chat, and write
 * a finished heal into the player's own character. The list of open requests that the limit counts
 * is replaced whenever GET_HEAL_REQUEST_DATA arrives. RegisterHealRequestMessageHandlers has to
 * run on the bus before the first request, or the answer finds no handler here to release the
 * room.
 */
#include "factions/HealRequestMessages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicExtensions.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Json.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/AllianceHelpEntries.h"
#include "social/ChatChannel.h"
#include "social/PubNubManager.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"

namespace {

using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;
using T = OrvCore::KQMPMessageType;
using Json = Engine::Json::Value;

PlayerInfoScript* Holder() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

QFPlayerData* OwnPlayerData() {
    PlayerInfoScript* holder = Holder();
    return holder ? holder->SaveData.PlayerData.get() : nullptr;
}

// Gives the room without asking whether the player is subscribed to it; SendHealRequest makes that
// check itself.
FactionChatChannel* FactionRoom() {
    ChatChannelManager* chats = ChatChannelManager::HasInstance() ? ChatChannelManager::Instance() : nullptr;
    return chats ? chats->FactionChannel() : nullptr;
}

// Empty when there is no session manager or no open session.
std::string OwnPlayerId() {
    SessionManager* session = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return session && session->session ? session->session->PlayerID : std::string();
}

// A type with no stored response reads as 0, the same as success.
int CodeOf(const KQMultiplayer& bus, const std::string& type) {
    const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
    return response ? response->errorCode : 0;
}

// 4000, 4001 and 4005 take any code other than 0 as an error.
bool NotZero(const KQMultiplayer& bus, const std::string& type) {
    const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
    if (response && response->errorCode != 0) {
        KQMultiplayer::LogErrorToConsole(*response, type);
        return true;
    }
    return false;
}

// A help object, sent as an object or as its JSON text; none for anything else (logged).
std::optional<Engine::Json::Object> HelpObject(const std::string& type, const Json* item) {
    // The object is returned as a copy, so it stays valid after the caller moves the cursor on.
    if (item && item->is_object()) {
        return item->as_object();
    }
    if (item && item->is_string()) {
        if (auto parsed = Engine::Json::TryParse(item->as_string()); parsed && parsed->is_object()) {
            return parsed->as_object();
        }
    }
    // The logged payload is cut to 200 characters so that a large one cannot flood the log.
    Engine::Debug::LogWarning("message " + type + ": no help object: " +
                              (item ? Engine::Json::Write(*item).substr(0, 200) : std::string("nothing")));
    return std::nullopt;
}

void ProcessHealRequest(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (NotZero(bus, type)) {
        return;
    }
    const auto record = HelpObject(type, payload.Current());
    const auto help = record ? AllianceHelpChat::From(*record) : std::nullopt;
    if (help && ChatChannelManager::HasInstance()) {
        ChatChannelManager::Instance()->AddAllianceHelp(*help);
    }
}

void ProcessRemoveHeal(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (NotZero(bus, type)) {
        return;
    }
    const auto record = HelpObject(type, payload.Current());
    const auto removal = record ? AllianceHelpRemove::From(*record) : std::nullopt;
    if (FactionChatChannel* room = FactionRoom(); removal && room) {
        room->AddAllianceHelpRemove(*removal);
    }
}

// The payload holds two items in a fixed order: the progress of the help request, then the healed
// character. Every receiver with a faction room gets the progress in its chat; only the player
// whose id the update carries goes on to the character.
void ProcessAcceptHeal(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (NotZero(bus, type)) {
        return;
    }
    const auto progress = HelpObject(type, payload.Current());
    const auto read = progress ? AllianceHelpUpdate::From(*progress) : std::nullopt;
    if (!read) {
        return;
    }
    payload.MoveNext();
    const Json* healedItem = payload.Current();
    const AllianceHelpUpdate& update = *read;
    if (FactionChatChannel* room = FactionRoom()) {
        room->AddAllianceUpdate(update);
    }
    // An empty object counts as no character, so progress without a heal result ends here, after
    // the chat has been updated.
    if (update.UDID != OwnPlayerId() || !healedItem || !healedItem->is_object() || healedItem->as_object().empty()) {
        return;
    }
    const Engine::Json::Object& healed = healedItem->as_object();
    PlayerInfoScript* holder = Holder();
    if (!holder) {
        return;
    }
    const auto* idItem = healed.if_contains("ID");
    const std::string id = idItem && idItem->is_string() ? std::string(idItem->as_string()) : std::string();
    const std::shared_ptr<CharacterItem> character = holder->SaveData.ResourceData.GetCharacter(id);
    // timeSubmission is in seconds and the converter takes milliseconds, hence the factor 1000.
    // The result is used only in the log line below.
    const Engine::DateTime submitted = OrvCore::RJClockUtils::EpochTimeMillisToUTC(update.timeSubmission * 1000);
    // A heal applies only to the injury it was requested for. An HPInjuredTime of 0 means the
    // character is not injured now; a request older than the current injury belongs to an earlier
    // one. With an injury at 1000, a request submitted at 900 is ignored, while one at 1000 or
    // later is applied.
    if (!character || character->HPInjuredTime == 0 ||
        update.timeSubmission < std::int64_t(character->HPInjuredTime)) {
        Engine::Debug::Log("ignoring outdated GET_ACCEPT_HEAL. injured time: " +
                           (character ? std::to_string(character->HPInjuredTime) : std::string("null")) +
                           ", timeSubmission: " + submitted.ToString("yyyy-MM-dd'T'HH:mm:ss") + "Z");
        return;
    }
    if (holder->SaveData.ResourceData.ProcessUpdateWrestler(healed, character)) {
        holder->SaveData.MultiplayerData.UpdatePvPData(std::vector<std::shared_ptr<CharacterItem>>{});
    }
    // The time was not 0 when the check above passed, so a 0 here means this update ended the
    // injury.
    if (character->HPInjuredTime == 0) {
        Engine::Journey::Log("faction help healed " + id);
    }
}

// Rebuilds the list of characters with an open request, sent as an array or as its JSON text.
// Entries without a string wrestlerId are skipped. A payload that is no array leaves the list
// empty, and that empty list still replaces the stored one.
void ProcessGetHealRequestData(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (bus.IsRefused(type)) {
        return;
    }
    std::vector<std::string> open;
    const Json* item = payload.Current();
    // Declared outside the block because item points into it until the loop is done.
    std::optional<Json> parsed;
    if (item && item->is_string()) {
        parsed = Engine::Json::TryParse(item->as_string());
        item = parsed ? &*parsed : nullptr;
    }
    if (item && item->is_array()) {
        for (const Json& request : item->as_array()) {
            const auto* id = request.is_object() ? request.as_object().if_contains("wrestlerId") : nullptr;
            if (id && id->is_string()) {
                open.emplace_back(id->as_string());
            }
        }
    }
    // The list is replaced, not merged; its size is what SendHealRequest compares with the slot
    // count.
    if (QFPlayerData* player = OwnPlayerData()) {
        player->HealRequestedSS = std::move(open);
    }
    bus.onProcessGetPipCount.Invoke();
}

void ProcessHealRequestSent(KQMultiplayer& bus, const std::string& type, MessageCursor) {
    FactionChatChannel* room = FactionRoom();
    // The request is over either way: a refused one must not block the player's next request.
    if (room) {
        room->requestingHelp = false;
    }
    if (bus.IsRefused(type)) {
        return;
    }
    if (auto* popups = OrvCore::SimplePopupController::Instance()) {
        popups->ShowMessage(OrvCore::OrvLocalization::Get("!!ALLIANCE_HELP_REQUEST_SENT_TITLE"),
                            OrvCore::OrvLocalization::Get("!!ALLIANCE_HELP_REQUEST_SENT_MESSAGE"));
    }
}

// Stays quiet for any code of 0 or above and for a help job that is not found, and only logs a
// lack of funds. The remaining negative codes go to IsRefused, whose result is not needed because
// nothing follows it.
void ProcessAcceptHealSent(KQMultiplayer& bus, const std::string& type, MessageCursor) {
    const int code = CodeOf(bus, type);
    if (code >= 0 || code == OrvCore::Number(OrvCore::QuillfenErrorCode::HELPJOBNOTFOUND)) {
        return;
    }
    if (code == OrvCore::Number(OrvCore::QuillfenErrorCode::INSUFFICIENTFUNDS)) {
        Engine::Debug::LogWarning("Insufficient faction token for accept heal");
        return;
    }
    bus.IsRefused(type);
}

// Replaces every occurrence of token, which must not be empty, since an empty one matches
// everywhere and the loop would not end. The search resumes behind the inserted value, so a value
// containing the token is not expanded again. In "Max <max>!" with the value "3", the match at 4
// gives "Max 3!" and the search goes on from 5.
std::string Replace(std::string text, const std::string& token, const std::string& value) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

} // namespace

namespace OrvCore {

// True means the op was started, not that the server accepted it. On false nothing was sent and
// the callback is not called.
bool KQMultiplayer::SendHealRequest(const std::shared_ptr<CharacterItem>& wrestler, MessageCallback callback) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    QFPlayerData* player = OwnPlayerData();
    if (!wrestler || !wrestler->Form || !player || !manager || !manager->session) {
        return false;
    }
    const std::string staticId = wrestler->Form->ID();
    const int slots = MiscParams::HasInstance() ? MiscParams::HealRequestSlotCount() : 0;
    // With 3 slots, 2 open requests let another through and 3 stop it with the toast. Without
    // MiscParams the slot count is 0, so every request stops here.
    if (int(player->HealRequestedSS.size()) >= slots) {
        ToastController::ShowSimpleText(
            Replace(OrvLocalization::Get("!!FACTION_TOAST_MAX_HELP_REQUEST"), "<max>", std::to_string(slots)));
        return false;
    }
    ChatChannelManager* chats = ChatChannelManager::HasInstance() ? ChatChannelManager::Instance() : nullptr;
    FactionChatChannel* room = chats && chats->IsSubscribedToFaction() ? chats->FactionChannel() : nullptr;
    const std::uint32_t now = ScenicExtensions::UnixTimestamp(RJClockUtils::ServerTimeUtc());
    // Without a subscribed room the request still goes out, only without the check for a
    // duplicate.
    if (room) {
        if (room->requestingHelp || room->HasPendingHelpRequest(staticId, now)) {
            return false;
        }
        // Set only after the last check that can return false; an early return after it would
        // leave the room blocked with no answer on the way to clear it.
        room->requestingHelp = true;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAllianceHelpData("Help Request", staticId, wrestler->Name());
    }
    // The builder names the character as the transaction's sub-type, only now that it goes out.
    auto op = Multiplayer::Multiplayer::SendHealRequest(*manager->session, wrestler->UniqueId, staticId, now,
                                                       wrestler->GetTimeOfRecovery(), std::move(callback));
    // The wait for the answer is set up before Execute starts the op, so the answer cannot come
    // before anything waits for it.
    BlockTillMessage(KQMPMessageType::HEAL_REQUEST_SENT, nullptr, op);
    if (PubNubManager::HasInstance() && PubNubManager::Instance()) {
        PubNubManager::Instance()->ForceResubscribe();
    }
    op->Execute();
    return true;
}

} // namespace OrvCore

// Each stored lambda keeps a reference to the bus, which must therefore stay in place for as long
// as its handlers can run.
void RegisterHealRequestMessageHandlers(KQMultiplayer& bus) {
    auto add = [&bus](T type, void (*handler)(KQMultiplayer&, const std::string&, MessageCursor)) {
        bus.AddCommMessageHandlerAction(type, [&bus, handler](const std::string& t, MessageCursor payload) {
            handler(bus, t, std::move(payload));
        });
    };
    add(T::GET_HEAL_REQUEST, ProcessHealRequest);
    add(T::GET_ACCEPT_HEAL, ProcessAcceptHeal);
    add(T::REMOVE_HEAL_REQUEST, ProcessRemoveHeal);
    add(T::GET_HEAL_REQUEST_DATA, ProcessGetHealRequestData);
    add(T::HEAL_REQUEST_SENT, ProcessHealRequestSent);
    add(T::ACCEPT_HEAL_SENT, ProcessAcceptHealSent);
}
