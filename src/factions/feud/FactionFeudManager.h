// The faction feud's memory of what the player has already been shown: brawl match-making and
// end animations, feud end animations and feud start notifications, each by id. The tables are
// kept in the player's saved state while faction wars are on.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FactionFeudManager {
public:
    // id -> has been shown, in the order first seen.
    using ShownTable = std::vector<std::pair<std::string, bool>>;

    static FactionFeudManager& Instance();

    ShownTable shownAnimForBrawl;
    ShownTable shownAnimForBrawlEnd;
    ShownTable shownAnimForFeudEnd;
    ShownTable factionFeudStartNotification;

    // The feud that is running, as far as its match screens read it; none outside a feud.
    struct FactionFeud {
        std::string scoringID;
    };
    std::optional<FactionFeud> curFactionFeud;

    void LoadBrawlMatchMakeAnim(std::string_view id, bool hasSeen) { Set(shownAnimForBrawl, id, hasSeen); }
    void LoadBrawlEndBrawlAnim(std::string_view id, bool hasSeen) { Set(shownAnimForBrawlEnd, id, hasSeen); }
    void LoadFeudEndAnim(std::string_view id, bool hasSeen) { Set(shownAnimForFeudEnd, id, hasSeen); }
    void LoadFeudStartNotification(std::string_view id, bool hasSeen) {
        Set(factionFeudStartNotification, id, hasSeen);
    }

    // Tests start from nothing shown.
    void Clear();

    // Keeps the four tables in the player's saved section while faction wars are on: each an
    // object of id -> shown, its entries read back in order (entries that are no booleans are
    // skipped).
    static void RegisterSavedTables();

private:
    static void Set(ShownTable& table, std::string_view id, bool value);
};
