/*
 * Feeds the server's offers reply into the offers table. The registered action first asks the bus
 * whether the reply was refused, then Offers checks the payload's shape before OffersDataManager
 * touches a row.
 */
#include "store/offers/OfferMessages.h"

#include <string>
#include <utility>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "store/offers/OffersDataManager.h"

namespace {

using OrvCore::MessageCursor;

void Malformed(const std::string& type, const Engine::Json::Value* item) {
    Engine::Debug::LogError("message " + type + " has a malformed payload, nothing changed: " +
                            (item ? Engine::Json::ToText(*item).substr(0, 200) : std::string("(none)")));
}

// 7050: item 0 is the list of offers, which replaces the table.
void Offers(const std::string& type, MessageCursor payload) {
    const Engine::Json::Value* item = payload.Current();
    // This test has to come before SetOffers, which empties the table first: a payload of the
    // wrong shape leaves the current offers standing, while an empty array is valid and clears
    // them all.
    if (!item || !item->is_array()) {
        Malformed(type, item);
        return;
    }
    OffersDataManager::Instance().SetOffers(item->as_array());
}

} // namespace

void RegisterOfferHandlers(OrvCore::KQMultiplayer& bus) {
    // ProcessGetOffers
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::GET_OFFERS,
                                    [&bus](const std::string& type, MessageCursor payload) {
                                        // A refusal is logged by the bus and changes nothing.
                                        if (!bus.IsRefused(type)) {
                                            Offers(type, std::move(payload));
                                        }
                                    });
}
