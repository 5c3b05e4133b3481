// The context of one economic change (a purchase, a draw, a battle reward, a progression step, a
// sale): when it began, the player's balances then, its category and description and free extras.
// The server may attach its own analytics object to a reply, from which a transaction is built.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsKeySet.h"
#include "engine/util/JsonFwd.h"

class QFAnalyticsTransaction {
public:
    // The reset state: id "0", start 0, type and description "unknown", no extras.
    QFAnalyticsTransaction() { reset(); }
    // From the server's analytics object ("ignore", "type", "desc", "extra", "id", "time").
    explicit QFAnalyticsTransaction(const Engine::Json::Object* serverObject);
    explicit QFAnalyticsTransaction(const Engine::Json::Object& serverObject) : QFAnalyticsTransaction(&serverObject) {}
    // A new transaction of the game: a new id, started now.
    QFAnalyticsTransaction(const std::string& type, const std::string& desc,
                           const std::optional<OrvCore::AnalyticsKeySet>& extra = std::nullopt);

    // The shared transaction of changes that are not reported.
    static const std::shared_ptr<QFAnalyticsTransaction>& IGNORE();
    static std::shared_ptr<QFAnalyticsTransaction> Make(const std::string& type, const std::string& desc,
                                                        const std::optional<OrvCore::AnalyticsKeySet>& extra = std::nullopt) {
        return std::make_shared<QFAnalyticsTransaction>(type, desc, extra);
    }

    void reset();
    void SetParameters(const Engine::Json::Object* serverObject);
    void SetParameters(const std::string& type, const std::string& desc,
                       const std::optional<OrvCore::AnalyticsKeySet>& extra);
    void SetSubType(const std::string& subtype) { mTransactionSubType = subtype; }
    // The known categories and descriptions, in the order the reports' readers know them.
    static constexpr std::array<const char*, 14> TransType = {
        "iap", "gacha", "battle", "rewards", "progression", "sell", "badge",
        "use", "buy", "alliance", "debug", "regen", "admin", "rbe"};
    static constexpr std::array<const char*, 58> DescType = {
        "Buy", "PvP", "Premium", "Alliance", "Quest", "Limited Time", "PvE", "PvP Tournament",
        "Limited Time Quest", "Retention", "PvP Battle", "Superstar Level Up", "Superstar Evolve",
        "Superstar Rarity Conversion", "Superstar Recruit", "Superstar Fuse", "Ability Skill Up",
        "Badge Upgrade", "Superstars", "Posters", "Badge", "add", "remove", "Battle Boosts",
        "Progression Boosts", "Health", "Soft Currency", "Roster Slots", "Poster Slots", "Health Refill",
        "Injury Revive", "Attack Boosts", "Create", "Health Request", "Debug", "Daily",
        "Superstar Awakening", "Continue", "Incent Ad", "Incent Offer", "mail", "pvp_leaderboard",
        "pvp_milestone", "PvP Opponent Refresh", "Victory", "Grab Bag", "Mission", "fight_card",
        "consumable", "tutorial", "contract", "Admin", "faction_token", "rbe_leaderboard",
        "rbe_milestone", "milestone reward", "event reward", "SimTickets"};
    // The lists are advisory: any value is accepted and kept as it is.
    static bool ValidateTypeAndDescription(const std::string&, const std::string&, bool) { return true; }
    bool ValidateTypeAndDescription(bool isErrorElseWarning) const {
        return ValidateTypeAndDescription(mTransactionType, mTransactionDescription, isErrorElseWarning);
    }

    struct GachaFacts {
        std::string id;
        std::string name;
        bool limitedTime = false;
    };
    static std::shared_ptr<QFAnalyticsTransaction> CreateGachaGameTransaction(const GachaFacts& gacha, int spincount);

    std::string mTransactionID;
    std::uint32_t mTransactionStartTime = 0;
    int mTransactionStartHardCurrency = 0;
    int mTransactionStartSoftCurrency = 0;
    std::string mTransactionType;
    std::string mTransactionDescription;
    std::optional<OrvCore::AnalyticsKeySet> extra_info;
    bool ignoreGameTransactions = false;
    std::optional<std::string> mTransactionSubType;
};
