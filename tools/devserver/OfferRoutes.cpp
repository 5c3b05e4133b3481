/*
 * Serves the offers list and keeps what the player has seen and clicked. The list request reads
 * the base offers from the data set and lays the player's state over a copy; the two state
 * requests edit a copy of that state and put it back into the holdings only once the whole input
 * has passed. The offer id links a base offer to its state.
 */
#include "devserver/OfferRoutes.h"

#include <httplib.h>

#include <map>
#include <string>

#include "devserver/EconomyPost.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "devserver/StaticFiles.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

// The player's offer state lives in the holdings under this key.
constexpr const char* kStateKey = "offer_state";

// The offer objects of the data set's scripted list (the first element of its 7050 message).
Engine::Json::Array BaseOffers(const ServerOptions& options) {
    // Read on each list request. A file that is absent, unreadable or of another shape gives an
    // empty list, so the request is still answered, with no offers.
    std::string text;
    const auto file = ContentFile::Open(options.dataDir / "devserver", "offers/get_offers.json");
    if (!file || !file->Read(text)) {
        return {};
    }
    const auto parsed = Engine::Json::TryParse(text);
    const auto* data = parsed && parsed->is_object() ? parsed->as_object().if_contains("data") : nullptr;
    if (!data || !data->is_array()) {
        return {};
    }
    // A message holds its type at index 0 and the offers at index 2, hence the size check before
    // the access. The first message that fits is used.
    for (const auto& message : data->as_array()) {
        if (message.is_array() && message.as_array().size() > 2 &&
            IntOf(&message.as_array()[0]) == static_cast<int>(OrvCore::KQMPMessageType::GET_OFFERS) &&
            message.as_array()[2].is_array()) {
            return message.as_array()[2].as_array();
        }
    }
    return {};
}

// Builds one message of type, 0 and then the payload items. With a payload of one list the offers
// land at index 2, the same layout BaseOffers reads; an empty payload gives just [type, 0].
std::string Reply(OrvCore::KQMPMessageType type, Engine::Json::Array payload) {
    Engine::Json::Array message;
    message.emplace_back(static_cast<int>(type));
    message.emplace_back(0);
    for (auto& item : payload) {
        message.emplace_back(std::move(item));
    }
    Engine::Json::Array data;
    data.emplace_back(std::move(message));
    Engine::Json::Object body;
    body["success"] = true;
    body["data"] = std::move(data);
    return Engine::Json::Write(body);
}

} // namespace

// Works on copies, so base and state stay as they are. Only the first offer with a given id takes
// the state: for the ids A, A, B and a click stored for A, the first A is marked and the second
// keeps its base values.
Engine::Json::Array OffersWithState(const Engine::Json::Array& base, const Engine::Json::Object& state) {
    Engine::Json::Array out;
    std::map<std::string, bool> done;
    for (const auto& element : base) {
        if (!element.is_object()) {
            // Passed on in its place, so the result has the length and order of the base list.
            out.push_back(element);
            continue;
        }
        Engine::Json::Object offer = element.as_object();
        const std::string id = TextOf(offer, "OffersID");
        const auto* own = state.if_contains(id);
        if (!id.empty() && !done[id] && own && own->is_object()) {
            // The two fields are laid over separately; one that the state lacks keeps the base
            // value.
            if (const auto* seen = own->as_object().if_contains("SeenTime")) {
                offer["SeenTime"] = *seen;
            }
            if (const auto* clicked = own->as_object().if_contains("IsClicked")) {
                offer["IsClicked"] = *clicked;
            }
        }
        // Marked even when no state was found, so a later duplicate is treated as a repeat in
        // either case.
        done[id] = true;
        out.emplace_back(std::move(offer));
    }
    return out;
}

// Pairs the lists by index: the flag at position i belongs to the id at position i. Besides
// unreadable or unequal lists it refuses an id that is empty or not text and a flag that is not a
// boolean. Two empty lists succeed and record nothing.
bool RecordOfferState(Engine::Json::Object& state, const std::string& idsText, const std::string& clickedText,
                      long long nowSeconds) {
    const auto ids = Engine::Json::TryParse(idsText);
    const auto clicked = Engine::Json::TryParse(clickedText);
    if (!ids || !clicked || !ids->is_array() || !clicked->is_array() ||
        ids->as_array().size() != clicked->as_array().size()) {
        return false;
    }
    // This pass only checks and the next one only writes. Merged into one loop, a bad third entry
    // would be found after the first two had been recorded.
    for (std::size_t i = 0; i < ids->as_array().size(); ++i) {
        const auto& id = ids->as_array()[i];
        const auto& flag = clicked->as_array()[i];
        if (!id.is_string() || id.as_string().empty() || !flag.is_bool()) {
            return false;
        }
    }
    // An offer posted unclicked at 100, clicked at 200 and unclicked at 300 ends with SeenTime 100
    // and IsClicked true. An id listed twice in one post is clicked if either flag is true.
    for (std::size_t i = 0; i < ids->as_array().size(); ++i) {
        Engine::Json::Object& own = Member(state, ids->as_array()[i].as_string());
        if (!own.if_contains("SeenTime")) {
            own["SeenTime"] = nowSeconds;
        }
        const auto* was = own.if_contains("IsClicked");
        // A stored value that is not a boolean counts as not clicked.
        const bool before = was && was->is_bool() && was->as_bool();
        own["IsClicked"] = before || clicked->as_array()[i].as_bool();
    }
    return true;
}

void AddOfferRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    using Form = std::map<std::string, std::string>;
    using T = OrvCore::KQMPMessageType;
    // The change flag is left unnamed because listing offers records nothing, not even a seen
    // time; that comes with the state post.
    AddEconomyPost(http, "/offers/get_offers/", T::GET_OFFERS, options, store, replay,
                   [&options](Engine::Json::Object& holdings, const Form&, bool&) {
                       Engine::Json::Array payload;
                       // The whole list goes in as one payload item, which keeps it nested at
                       // index 2 of the message.
                       payload.emplace_back(OffersWithState(BaseOffers(options), Member(holdings, kStateKey)));
                       return Reply(T::GET_OFFERS, std::move(payload));
                   });
    AddEconomyPost(http, "/offers/store_offer_state/", T::STORE_OFFER_STATE, options, store, replay,
                   [&options](Engine::Json::Object& holdings, const Form& form, bool& changed) {
                       // A working copy: it replaces the stored state, and changed is set, only
                       // after RecordOfferState has accepted the lists.
                       Engine::Json::Object state = Member(holdings, kStateKey);
                       if (!RecordOfferState(state, FormText(form, "offer_ids"), FormText(form, "is_clicked"),
                                             options.clock->NowUnixSeconds())) {
                           return Refusal(T::STORE_OFFER_STATE, OrvCore::QuillfenErrorCode::INVALIDINPUT);
                       }
                       holdings[kStateKey] = std::move(state);
                       changed = true;
                       return Reply(T::STORE_OFFER_STATE, {});
                   });
    // The named offers are new again: their seen time and click are forgotten.
    AddEconomyPost(http, "/offers/reset_offer_state/", T::RESET_OFFER_STATE, options, store, replay,
                   [](Engine::Json::Object& holdings, const Form& form, bool& changed) {
                       const auto ids = Engine::Json::TryParse(FormText(form, "offer_ids"));
                       if (!ids || !ids->is_array()) {
                           return Refusal(T::RESET_OFFER_STATE, OrvCore::QuillfenErrorCode::INVALIDINPUT);
                       }
                       // All ids are checked before the first is erased, so one wrong entry
                       // refuses the request as a whole. An empty list passes and forgets nothing.
                       for (const auto& id : ids->as_array()) {
                           if (!id.is_string()) {
                               return Refusal(T::RESET_OFFER_STATE, OrvCore::QuillfenErrorCode::INVALIDINPUT);
                           }
                       }
                       Engine::Json::Object state = Member(holdings, kStateKey);
                       for (const auto& id : ids->as_array()) {
                           state.erase(id.as_string());
                       }
                       holdings[kStateKey] = std::move(state);
                       changed = true;
                       return Reply(T::RESET_OFFER_STATE, {});
                   });
}

} // namespace Devserver
