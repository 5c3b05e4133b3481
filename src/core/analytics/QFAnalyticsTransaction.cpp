/*
 * Fills a transaction either from the game's own type and description or from the server's JSON
 * object. Both ways start from the reset state, and the JSON form ends up in the plain form, which
 * stamps a new id, the current time and the balances; the server's id and time are then laid over
 * these. An ignored transaction stops before that and keeps its reset values. The balances are
 * read when the parameters are set, so a transaction has to be built before the change it
 * describes.
 */
#include "core/analytics/QFAnalyticsTransaction.h"

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "engine/util/Json.h"
#include "engine/util/Uuid.h"

using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;

// Leaves ignoreGameTransactions and the sub type untouched, so a transaction marked as ignored
// stays so after a reset.
void QFAnalyticsTransaction::reset() {
    mTransactionID = "0";
    mTransactionStartTime = 0;
    mTransactionStartHardCurrency = 0;
    mTransactionStartSoftCurrency = 0;
    mTransactionType = "unknown";
    mTransactionDescription = "unknown";
    extra_info.reset();
}

QFAnalyticsTransaction::QFAnalyticsTransaction(const Engine::Json::Object* serverObject) {
    reset();
    SetParameters(serverObject);
}

QFAnalyticsTransaction::QFAnalyticsTransaction(const std::string& type, const std::string& desc,
                                               const std::optional<AnalyticsKeySet>& extra) {
    reset();
    SetParameters(type, desc, extra);
}

void QFAnalyticsTransaction::SetParameters(const std::string& type, const std::string& desc,
                                           const std::optional<AnalyticsKeySet>& extra) {
    ValidateTypeAndDescription(type, desc, false);
    OrvCore::AnalyticsHost& host = OrvCore::GetAnalyticsHost();
    mTransactionID = Engine::Uuid::NewText();
    mTransactionStartTime =
        static_cast<std::uint32_t>(OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()));
    mTransactionStartHardCurrency = host.CurrencyAmount("HardCurrency");
    mTransactionStartSoftCurrency = host.CurrencyAmount("SoftCurrency");
    mTransactionType = type;
    mTransactionDescription = desc;
    // Engaged even without extras, so that the tournament keys below can be written into it.
    extra_info = extra.value_or(AnalyticsKeySet{});
    if (auto tournament = host.LastActiveTournament()) {
        extra_info->Set("season_id", tournament->seasonId);
        extra_info->Set("tournament_id", tournament->tournamentId);
    }
}

namespace {

// A missing or null member gives the fallback; a value that is not a string is turned into text.
std::string TextOr(const Engine::Json::Object& o, const char* key, const char* fallback) {
    const auto* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return fallback;
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

} // namespace

void QFAnalyticsTransaction::SetParameters(const Engine::Json::Object* serverObject) {
    if (!serverObject) {
        return;
    }
    const Engine::Json::Object& o = *serverObject;
    // Only a boolean changes the flag. With any other value, or none, the flag set earlier still
    // decides.
    if (const auto* ignore = o.if_contains("ignore"); ignore && ignore->is_bool()) {
        ignoreGameTransactions = ignore->as_bool();
    }
    if (ignoreGameTransactions) {
        return;
    }
    const std::string type = TextOr(o, "type", "unknown");
    const std::string desc = TextOr(o, "desc", "unknown");
    std::optional<AnalyticsKeySet> extra;
    if (const auto* e = o.if_contains("extra"); e && e->is_object()) {
        AnalyticsKeySet keys;
        for (const auto& member : e->as_object()) {
            AnalyticsValue value = AnalyticsValue::FromJson(member.value());
            // Extras whose text starts with "!!" are replaced by their localized text; the rest
            // pass unchanged.
            if (const std::string* text = value.Text(); text && text->rfind("!!", 0) == 0) {
                value = OrvCore::GetAnalyticsHost().Localize(*text);
            }
            keys.Set(std::string(member.key()), std::move(value));
        }
        extra = std::move(keys);
    }
    // Has to come before the id and time are read, as it writes a fresh id and the current time
    // that would otherwise overwrite the server's.
    SetParameters(type, desc, extra);
    if (const auto* id = o.if_contains("id"); id && !id->is_null()) {
        const std::string text = id->is_string() ? std::string(id->as_string()) : Engine::Json::ToText(*id);
        if (!text.empty()) {
            mTransactionID = text;
        }
    }
    if (const auto* time = o.if_contains("time")) {
        // A negative or non-integer time is passed over, which leaves the current time in place.
        if (time->is_int64() && time->as_int64() >= 0) {
            mTransactionStartTime = static_cast<std::uint32_t>(time->as_int64());
        } else if (time->is_uint64()) {
            mTransactionStartTime = static_cast<std::uint32_t>(time->as_uint64());
        }
    }
}

const std::shared_ptr<QFAnalyticsTransaction>& QFAnalyticsTransaction::IGNORE() {
    // Built once, on the first call, and shared by all callers, so a change made through one
    // pointer is seen through the others.
    static const std::shared_ptr<QFAnalyticsTransaction> ignored = [] {
        auto t = std::make_shared<QFAnalyticsTransaction>();
        t->ignoreGameTransactions = true;
        return t;
    }();
    return ignored;
}

std::shared_ptr<QFAnalyticsTransaction> QFAnalyticsTransaction::CreateGachaGameTransaction(const GachaFacts& gacha,
                                                                                           int spincount) {
    std::string desc;
    // The time limit is tested first and wins over the id: a limited "DailyGacha" is described as
    // "Limited Time", not "Daily". An id that matches none leaves the description empty.
    if (gacha.limitedTime) {
        desc = "Limited Time";
    } else if (gacha.id == "PremiumGacha") {
        desc = "Premium";
    } else if (gacha.id == "QuestGacha") {
        desc = "Quest";
    } else if (gacha.id == "VictoryGacha") {
        desc = "Victory";
    } else if (gacha.id == "DailyGacha") {
        desc = "Daily";
    } else if (gacha.id == "PVPGacha") {
        desc = "PvP";
    }
    AnalyticsKeySet extra{{"gacha_pack", spincount}, {"gacha_pack_name", gacha.name}, {"context", gacha.id}};
    return std::make_shared<QFAnalyticsTransaction>("gacha", desc, extra);
}
