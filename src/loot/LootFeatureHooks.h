// What loot/ asks of the features after it: the roster's screens and tiles a pull's results and
// the loot screens open or fill, and the store's badge, pack offer, adverts and contracts the
// grab bags use. Each slot starts empty, and an empty slot does what loot does without that
// feature (nothing shown, refreshed or counted; no advert wait, no running contract). The
// composition root fills them on first use: every reader calls EnsureInstalled first.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/QFAdsPlacementType.h"
#include "engine/objects/Event.h"
#include "loot/reveal/ActivatePromoteMode.h"
#include "loot/reveal/PosterTileMode.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class PosterData;
class PosterTileScript;
class RewardEntry;

class LootFeatureHooks {
public:
    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

    // --- the roster -------------------------------------------------------------------------------
    // Rebuilds the roster's inventory tab the next time it shows, when it is the active tab.
    static inline std::function<void()> refreshRosterInventory;
    // Queues the poster screen with the info; a loot id (when not empty) names the loot it was
    // opened from.
    static inline std::function<void(std::shared_ptr<UIScreen::ScreenInfo> info, const std::string& lootId)>
        pushPosterScreen;
    static inline std::function<void(PosterData* poster)> showPosterDetails;
    // Raises the activate and promote screen; whether one was queued.
    static inline std::function<bool(ActivatePromoteMode mode, const std::string& wrestlerID)> showActivatePromote;
    // The roster's item panel of a reward under parent (a poster as a display tile); null for none.
    static inline std::function<Engine::GameObject*(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward,
                                                    PosterTileMode mode)>
        populatePosterPanel;
    // The skin reward tile of a skin reward under parent, for a reveal (no tap action); null for none.
    static inline std::function<Engine::GameObject*(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward)>
        populateSkinTile;
    // What a reveal does with the skin tile or the poster tile on a tile object; nothing without one.
    enum class TileEffect { SkinDuplicate, SkinFlipOver, SkinConvertedToCurrency, PosterPrepReveal, PosterShowReveal };
    static inline std::function<void(Engine::GameObject* tile, TileEffect effect)> playTileEffect;
    // The tap callback of the poster tile on a tile object.
    static inline std::function<void(Engine::GameObject* tile, std::function<void(PosterTileScript*)> callback)>
        setPosterTileClick;
    static inline std::function<PosterData*(PosterTileScript* tile)> posterOfTile;

    // --- the store --------------------------------------------------------------------------------
    static inline std::function<void()> updateStoreBadgeCount;
    // The pack offer for a hard-currency shortfall; where names the place it was proposed from.
    static inline std::function<void(int shortfall, const std::string& actionText, std::function<void()> action,
                                     const std::string& where)>
        showCashPackOffer;
    // Covers amount of a currency through the find-item flow (exact conversion, confirmed).
    static inline std::function<void(const std::string& currencyID, int amount)> upsellAndFind;
    // The open store screen's grab bag tiles filled again.
    static inline std::function<void()> refreshStoreGrabBagTiles;
    // Adverts: the seconds until the next rewarded video (0 for now), a video for the placement, and
    // the listener of a video's reward (no token without the adverts).
    static inline std::function<long long()> advertRewardWait;
    static inline std::function<void(QFAdsPlacementType placement)> showRewardedVideo;
    static inline std::function<std::optional<Engine::SubscriptionToken>(std::function<void()> earned)>
        subscribeAdvertRewards;
    static inline std::function<void(Engine::SubscriptionToken token)> unsubscribeAdvertRewards;
    // Cash contracts: the running contract's drops (claimed so far, in all), its next drop claimed
    // (the callback hears whether it succeeded), and the running contract's screen.
    struct ContractDrops {
        int claimed = 0;
        int drops = 0;
    };
    static inline std::function<std::optional<ContractDrops>()> runningContractDrops;
    static inline std::function<void(std::function<void(bool succeeded)> done)> claimContractDrop;
    static inline std::function<void()> showActiveContract;
    // The home's test switch of the contract bag: its open shows a local draw instead of claiming.
    static inline std::function<bool()> contractTestReveal;

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};

inline void LootFeatureHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}
