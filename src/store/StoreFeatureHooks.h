// What store/ asks of the features after it: the city's upsell and reward popups, the events
// carousel's texts, the main menu's advert retry, and the roster's item panel, poster details and parts
// cache. Each slot starts empty, and an empty slot does what the store does without that feature (nothing
// bought, shown or made). The composition root fills them on first use: every reader calls EnsureInstalled
// first.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "loot/reveal/PosterTileMode.h"
#include "session/tiles/RewardTiles.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class CurrencyData;
class EventCarouselData;
class PosterData;
class RewardEntry;

class StoreFeatureHooks {
public:
    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

    // --- the city ---------------------------------------------------------------------------------
    // The city's purchase of a shortfall of one currency; bought runs once it is covered.
    static inline std::function<void(std::function<void()> bought, const std::string& currencyID, int amount)>
        attemptCityPurchase;
    // The city's popups of a reward and of a currency's loot.
    static inline std::function<void(const std::shared_ptr<RewardEntry>& entry, bool noButtons)> showReward;
    static inline std::function<void(const CurrencyData* loot, int amount, bool noButtons, bool bonus,
                                     const std::string& bonusDescription)>
        showLoot;

    // --- the events -------------------------------------------------------------------------------
    // The events carousel row of an id; null when the carousel table has no such row.
    static inline std::function<const EventCarouselData*(const std::string& carouselID)> carouselRow;
    // A carousel row's localised title and description.
    static inline std::function<void(const EventCarouselData& row, std::string& title,
                                     std::string& description)>
        carouselRowTexts;

    // --- the main menu ----------------------------------------------------------------------------
    // The main menu's shared advert retry: loads a video every few seconds of real time until one
    // is loaded; a retry already running is not started again.
    static inline std::function<void()> startAdvertLoadRetry;

    // --- the roster -------------------------------------------------------------------------------
    // The roster's item panel of a reward under parent; null for none (or without the roster's
    // item manager).
    static inline std::function<Engine::GameObject*(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward,
                                                    PosterTileMode posterMode, CurrencyTileScript::TileMode currencyMode,
                                                    bool isGachaReveal, bool showInventoryPopup)>
        populateItemPanel;
    static inline std::function<void(PosterData* poster)> showPosterDetails;
    // The parts cache popup on its main page.
    static inline std::function<void()> openWeaponCache;
    // The roster hub's screen name (the find-item screen offers the parts cache only outside it).
    static inline std::string rosterHubScreen;

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};

inline void StoreFeatureHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}
