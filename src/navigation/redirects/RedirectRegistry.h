// What each redirect kind does is its feature's: the way there and the kind's own check of
// whether the target is reachable are registered here by the kind's class, and the campaign's
// tables, the limited-time events and the fight cards that links name are looked up through it.
// Without a registration a kind's Go refuses ("not in this client") and its target counts as
// reachable; without a look-up a link names nothing. The composition root fills it
// (src/game/NavigationRedirects.cpp); every reader calls EnsureInstalled first.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/data/QuestLineEnum.h"
#include "navigation/redirects/Redirect.h"

class RedirectRegistry {
public:
    using Callback = Redirect::Callback;
    using Step = std::function<void(Redirect&, Callback)>;
    struct Kind {
        Step go;
        Step isAvailable;
    };

    // The steps of the kind R; an empty availability check keeps the base's answer (reachable).
    template <class R>
    static void Register(std::function<void(R&, Callback)> go, std::function<void(R&, Callback)> isAvailable = {}) {
        Kind& kind = Kinds()[std::type_index(typeid(R))];
        kind.go = [go = std::move(go)](Redirect& redirect, Callback callback) {
            go(static_cast<R&>(redirect), std::move(callback));
        };
        if (isAvailable) {
            kind.isAvailable = [check = std::move(isAvailable)](Redirect& redirect, Callback callback) {
                check(static_cast<R&>(redirect), std::move(callback));
            };
        }
    }
    // The steps of the redirect's own kind; null when none registered.
    static const Kind* Find(const Redirect& redirect) {
        const auto it = Kinds().find(std::type_index(typeid(redirect)));
        return it == Kinds().end() ? nullptr : &it->second;
    }

    // The campaign's tables: a league by id, the leagues of a book (null for no book), a quest at
    // a 0-based difficulty, a quest's own league and a league's quest line.
    static inline std::function<LeagueData*(std::string_view id)> league;
    static inline std::function<const std::vector<LeagueData*>*(std::string_view bookId)> book;
    static inline std::function<QuestData*(const std::string& id, int difficulty)> quest;
    static inline std::function<LeagueData*(const QuestData*)> leagueOf;
    static inline std::function<QuestLineEnum(const LeagueData*)> questLineOf;
    // Whether the fight card table has a row of that id, and the offers table's row of an id.
    static inline std::function<bool(std::string_view id)> isFightCardRow;
    static inline std::function<const OffersData*(std::string_view id)> offerRow;
    // A limited-time event by id: the one the player was last sent, else the table's row.
    static inline std::function<std::shared_ptr<RBEEventData>(const std::string& id)> rbeEvent;
    // The current fight card a redirect wants (its league's; none for the daily card).
    static inline std::function<std::shared_ptr<FightCard>(const RedirectToFightCard&)> fightCard;

    // Lets the composition root fill the registry, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            installed = true;
            Install();
        }
    }

private:
    static void Install();
    static std::map<std::type_index, Kind>& Kinds() {
        static std::map<std::type_index, Kind> kinds;
        return kinds;
    }
};
