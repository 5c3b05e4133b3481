/*
 * Answers two signed posts, buying a skin and wearing one, by checking the form against the skin
 * and character tables and then editing the player's holdings in place. A skin reaches racers
 * through its group: the skin row's "SSGroupID" must equal the group found in the character table
 * for the racer. Each handler does its checks before its first change and sets changed only after
 * altering something. Buying pays first and then hands over to GrantSkin, which can also be called
 * from outside and settles duplicates itself.
 */
#include "devserver/SkinRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/JsonValues.h"
#include "devserver/ProgressionRoutes.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

// A currency id and how much of it; PriceOf produces it for costs as well as for duplicate
// conversions.
struct Price {
    std::string currency;
    long long amount = 0;
};

// A "Currency:amount" text of the skin table: the currency alone is one of it; none when it is
// empty or the amount does not read as a whole number of at least 0.
std::optional<Price> PriceOf(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::size_t colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text, so "Gold" reads as 1 of
    // Gold and "Gold:500" as 500.
    Price price{text.substr(0, colon), 1};
    if (price.currency.empty()) {
        return std::nullopt;
    }
    if (colon != std::string::npos) {
        // The amount ends at a second colon or at the end of the text: "Gold:500:x" still reads as
        // 500.
        const std::size_t end = std::min(text.find(':', colon + 1), text.size());
        const char* first = text.data() + colon + 1;
        const char* last = text.data() + end;
        const auto [stop, ec] = std::from_chars(first, last, price.amount);
        // The stop test refuses trailing characters, as in "Gold:5x"; "Gold:" fails through ec
        // because there are no digits.
        if (ec != std::errc() || stop != last || price.amount < 0) {
            return std::nullopt;
        }
    }
    return price;
}

// The group is column "e8" of the racer's row in the character table; it is empty when the racer
// has no row there.
std::string GroupOf(const ServerOptions& options, const JObject& character) {
    const auto row = TableRow(options, "db_Character.json", "ID", TextOf(character, "ID"));
    return row ? TextOf(*row, "e8") : std::string();
}

// The pointers lead into holdings itself, so callers can edit the racers through them; they hold
// only as long as the characters array is not resized or replaced.
std::vector<JObject*> RacersOfGroup(const ServerOptions& options, JObject& holdings, const std::string& group) {
    std::vector<JObject*> out;
    auto& characters = holdings["characters"];
    // An empty group must match nobody, or a skin without a group would fit each racer whose own
    // group is unknown.
    if (group.empty() || !characters.is_array()) {
        return out;
    }
    for (auto& c : characters.as_array()) {
        if (c.is_object() && GroupOf(options, c.as_object()) == group) {
            out.push_back(&c.as_object());
        }
    }
    return out;
}

// A missing list or one that is not an array counts as holding nothing, so callers can pass the
// result of if_contains directly.
bool Holds(const Engine::Json::Value* list, const std::string& id) {
    if (!list || !list->is_array()) {
        return false;
    }
    return std::any_of(list->as_array().begin(), list->as_array().end(),
                       [&](const auto& v) { return v.is_string() && v.as_string() == id; });
}

// Adds the id at most once; a member that is not yet an array is replaced by an empty one first.
void AddTo(JObject& o, const char* key, const std::string& id) {
    auto& list = o[key];
    if (!list.is_array()) {
        list = JArray();
    }
    if (!Holds(&list, id)) {
        list.as_array().emplace_back(id);
    }
}

// Owned when the player's skins or any racer of its group holds it.
bool Owned(const ServerOptions& options, JObject& holdings, const JObject& skin) {
    const std::string id = TextOf(skin, "SkinID");
    if (Holds(holdings.if_contains("skins"), id)) {
        return true;
    }
    for (const JObject* racer : RacersOfGroup(options, holdings, TextOf(skin, "SSGroupID"))) {
        if (Holds(racer->if_contains("SkinsOwned"), id)) {
            return true;
        }
    }
    return false;
}

// Puts the request's own message [type, code, payload...] after the given ones. A purchase thus
// answers [[INVENTORY_UPDATE_PARTIAL, 0, {...}], [PURCHASE_ITEM, 0]].
std::string Replied(T type, int code, JArray messages, JArray payload) {
    JArray done;
    done.emplace_back(OrvCore::Number(type));
    done.emplace_back(code);
    for (auto& item : payload) {
        done.emplace_back(std::move(item));
    }
    messages.emplace_back(std::move(done));
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// The order of the checks decides which error the player sees: unknown skin or wrong price, no
// racer of the group, already owned, too little money. Payment comes after all of them.
std::string PurchaseSkin(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    auto field = [&form](const char* key) {
        const auto it = form.find(key);
        return it == form.end() ? std::string() : it->second;
    };
    const std::string id = field("item_id");
    const auto skin = id.empty() ? std::nullopt : TableRow(options, "db_Skins.json", "SkinID", id);
    if (!skin) {
        return Refusal(T::PURCHASE_ITEM, QuillfenErrorCode::INVALIDINPUT);
    }
    // The table prices the skin; the form only says what the player was shown.
    const auto price = PriceOf(TextOf(*skin, "Cost"));
    // The cost is compared as text, so for a price of 500 only "500" passes, not "0500" or
    // "500.0".
    if (!price || price->currency != field("currency_id") || std::to_string(price->amount) != field("cost")) {
        return Refusal(T::PURCHASE_ITEM, QuillfenErrorCode::INVALIDINPUT);
    }
    if (RacersOfGroup(options, h, TextOf(*skin, "SSGroupID")).empty()) {
        return Refusal(T::PURCHASE_ITEM, QuillfenErrorCode::GANTREKNOTFOUND);
    }
    // This also keeps GrantSkin below on its new-skin branch; a duplicate there would be turned
    // into currency after having been paid for.
    if (Owned(options, h, *skin)) {
        return Refusal(T::PURCHASE_ITEM, QuillfenErrorCode::ALREADYPURCHASED);
    }
    JObject& currency = Member(h, "currency");
    const std::map<std::string, long long> prices{{price->currency, price->amount}};
    if (!Covers(currency, prices)) {
        return Refusal(T::PURCHASE_ITEM, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    JObject balances = Pay(currency, prices);
    JObject update = GrantSkin(options, h, id);
    // GrantSkin answered only "Skins" here, so adding the paid balances overwrites nothing.
    update["Currency"] = std::move(balances);
    changed = true;

    JArray inventory;
    inventory.emplace_back(OrvCore::Number(T::INVENTORY_UPDATE_PARTIAL));
    inventory.emplace_back(0);
    inventory.emplace_back(std::move(update));
    JArray messages;
    messages.emplace_back(std::move(inventory));
    return Replied(T::PURCHASE_ITEM, 0, std::move(messages), {});
}

// Changes the look of one racer, found by its "ID", and answers with the racer's whole record. An
// empty skin_id is a valid choice, but a missing field is refused.
std::string SetSkin(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const auto superstar = form.find("superstar_id");
    const auto skinField = form.find("skin_id");
    if (superstar == form.end() || superstar->second.empty() || skinField == form.end()) {
        return Refusal(T::SET_SKIN, QuillfenErrorCode::INVALIDINPUT);
    }
    JObject* character = nullptr;
    if (auto& list = h["characters"]; list.is_array()) {
        for (auto& c : list.as_array()) {
            if (c.is_object() && TextOf(c.as_object(), "ID") == superstar->second) {
                character = &c.as_object();
                break;
            }
        }
    }
    if (!character) {
        return Refusal(T::SET_SKIN, QuillfenErrorCode::GANTREKNOTFOUND);
    }
    const std::string& skinId = skinField->second;
    // The default look has no table row and needs no ownership, so the group and ownership checks
    // are skipped for it.
    if (!skinId.empty()) {
        const auto skin = TableRow(options, "db_Skins.json", "SkinID", skinId);
        if (!skin || TextOf(*skin, "SSGroupID") != GroupOf(options, *character)) {
            return Refusal(T::SET_SKIN, QuillfenErrorCode::INVALIDINPUT);
        }
        // The racer's own list counts here, not the player's "skins".
        if (!Holds(character->if_contains("SkinsOwned"), skinId)) {
            return Refusal(T::SET_SKIN, QuillfenErrorCode::NOTOWNED);
        }
    }
    // The contains test makes sure a racer without the field gets it written, even when the
    // default look is chosen. Wearing the same skin again leaves changed as it was.
    if (TextOf(*character, "SkinID") != skinId || !character->contains("SkinID")) {
        (*character)["SkinID"] = skinId;
        changed = true;
    }
    JArray payload;
    payload.emplace_back(*character);
    return Replied(T::SET_SKIN, 0, {}, std::move(payload));
}

} // namespace

// Ownership is tested before anything is added, since the additions themselves would make the skin
// count as owned.
JObject GrantSkin(const ServerOptions& options, JObject& holdings, const std::string& skinId) {
    const auto skin = TableRow(options, "db_Skins.json", "SkinID", skinId);
    if (!skin) {
        return {};
    }
    JObject update;
    if (Owned(options, holdings, *skin)) {
        const auto conversion = PriceOf(TextOf(*skin, "DuplicateConversionCurrency"));
        // A conversion text that is empty, unreadable or worth 0 gives nothing and leaves the
        // holdings untouched.
        if (!conversion || conversion->amount == 0) {
            return {};
        }
        JObject& currency = Member(holdings, "currency");
        // The update carries the new balance, not the gain: 200 held and a conversion of 50 answer
        // 250.
        const long long now = IntOf(currency.if_contains(conversion->currency)) + conversion->amount;
        currency[conversion->currency] = now;
        JObject balances;
        balances[conversion->currency] = now;
        update["Currency"] = std::move(balances);
        return update;
    }
    // The player's list takes the skin even when no racer of its group is held, so a second grant
    // is still seen as a duplicate.
    AddTo(holdings, "skins", skinId);
    for (JObject* racer : RacersOfGroup(options, holdings, TextOf(*skin, "SSGroupID"))) {
        AddTo(*racer, "SkinsOwned", skinId);
    }
    JObject skins;
    skins[skinId] = 1;
    update["Skins"] = std::move(skins);
    return update;
}

void AddSkinRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    AddEconomyPost(http, "/qf_inventory/purchase_item/", T::PURCHASE_ITEM, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return PurchaseSkin(options, h, form, changed);
                   });
    AddEconomyPost(http, "/qf_skins/set_skin/", T::SET_SKIN, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return SetSkin(options, h, form, changed);
                   });
}

} // namespace Devserver
