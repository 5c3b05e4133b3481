/*
 * Turns the server's two grab-bag messages into typed records and hands them to the bus's events.
 * RegisterMessageHandlers ties a handler to each message type; the handler checks the response for
 * an error, reads the payload values in their fixed order and invokes the event that
 * GrabBagManager listens to. A refused message raises no event, but an open reply that says
 * storage is full still does, with no items.
 */
#include "loot/grabbags/GrabBagMessages.h"

#include "core/analytics/QFAnalyticsTransaction.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"

namespace GrabBagMessages {

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;

// Each element of a list of JSON texts (an object element is taken as it stands), parsed into a
// record; an element that is no object is skipped with a log line.
template <class Record>
std::vector<std::shared_ptr<Record>> RecordsOf(const Engine::Json::Value* list, const std::string& type) {
    std::vector<std::shared_ptr<Record>> records;
    if (!list || !list->is_array()) {
        return records;
    }
    for (const auto& element : list->as_array()) {
        std::optional<Engine::Json::Value> parsed;
        // An element may arrive as JSON text inside a string or as a plain value. Both end up in
        // parsed, so the object test below covers failed parsing and wrong types alike.
        if (element.is_string()) {
            parsed = Engine::Json::TryParse(element.as_string());
        } else {
            parsed = element;
        }
        if (!parsed || !parsed->is_object()) {
            Engine::Debug::LogWarning("message " + type + ": an element that is not an object is skipped");
            continue;
        }
        records.push_back(std::make_shared<Record>(parsed->as_object()));
    }
    return records;
}

std::vector<std::string> IdsOf(const Engine::Json::Value* list) {
    std::vector<std::string> ids;
    if (list && list->is_array()) {
        for (const auto& id : list->as_array()) {
            // Entries that are not strings are left out without a log line, so the result can be
            // shorter than the list.
            if (id.is_string()) {
                ids.emplace_back(id.as_string());
            }
        }
    }
    return ids;
}

void ProcessGrabbagOpen(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    const auto* response = bus.GetMessageResponse(type);
    // No recorded response counts as code 0, which is success here.
    const int code = response ? response->errorCode : 0;
    const bool storageFull = code == OrvCore::Number(OrvCore::QuillfenErrorCode::NOGRABBAGRESULTS);
    // Full storage is kept out of the refusal path because listeners still need the ids that come
    // with it.
    if (code < 0 && !storageFull) {
        bus.IsRefused(type);
        return;
    }
    std::vector<std::shared_ptr<GrabBagOpenData>> items;
    std::shared_ptr<QFAnalyticsTransaction> transaction;
    if (!storageFull) {
        items = RecordsOf<GrabBagOpenData>(payload.Current(), type);
    }
    std::vector<std::string> storageLimitIds;
    // The payload is positional: items, then analytics, then storage limit ids. The cursor starts
    // on the items, and each step is taken only if the one before it succeeded, so a shorter
    // payload leaves the later values empty. The analytics value must be stepped over even when it
    // is not used, or the ids would be read from the wrong place.
    if (payload.MoveNext()) {
        const Engine::Json::Value* analytics = payload.Current();
        if (!storageFull && analytics && analytics->is_object()) {
            transaction = std::make_shared<QFAnalyticsTransaction>(analytics->as_object());
        }
        if (payload.MoveNext()) {
            storageLimitIds = IdsOf(payload.Current());
        }
    }
    // The arguments go out as items, ids, transaction, which is not the payload's order. The
    // transaction is null when storage is full or the analytics value is no object.
    if (!bus.onProcessGrabBagOpen.Empty()) {
        bus.onProcessGrabBagOpen.Invoke(items, storageLimitIds, transaction);
    }
}

void ProcessGrabbagPurchasable(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (bus.IsRefused(type)) {
        return;
    }
    const auto bags = RecordsOf<GrabBagPurchasableData>(payload.Current(), type);
    if (!bus.onProcessGrabBagPurchasable.Empty()) {
        bus.onProcessGrabBagPurchasable.Invoke(bags);
    }
}

} // namespace

// The handlers keep a reference to the bus they are registered on, so they must not be called
// after that bus is gone.
void RegisterMessageHandlers(KQMultiplayer& bus) {
    bus.AddCommMessageHandlerAction(KQMPMessageType::GRABBAG_OPEN,
                                    [&bus](const std::string& type, MessageCursor payload) {
                                        ProcessGrabbagOpen(bus, type, std::move(payload));
                                    });
    bus.AddCommMessageHandlerAction(KQMPMessageType::GRABBAG_PURCHASABLE,
                                    [&bus](const std::string& type, MessageCursor payload) {
                                        ProcessGrabbagPurchasable(bus, type, std::move(payload));
                                    });
}

} // namespace GrabBagMessages
