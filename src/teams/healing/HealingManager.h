// Healing characters to full HP with health packs, buying the packs that are missing with hard
// currency through the store's "HealthPack" conversion package. The server heals and charges; the
// manager only prices, asks, converts and sends, and the reply updates the saved characters. It
// keeps no state between calls: a pending conversion or prompt holds what it needs in its closure.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerCallbacks.h"

class CharacterItem;
class StoreData;

class HealingManager {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;
    using CharacterList = std::vector<CharacterPtr>;

    // What the manager sends and shows. The default goes to the live session, bus and popups;
    // tests install a recording one.
    struct Requests {
        virtual ~Requests() = default;
        // The heal to full of one character (HEAL_WRESTLER) or of a list (HEAL_WRESTLER_BATCH),
        // with the UI blocked until its message.
        virtual void HealMax(const std::string& characterId, OrvCore::MessageCallback callback) = 0;
        virtual void HealListMax(const std::vector<std::string>& characterIds, OrvCore::MessageCallback callback) = 0;
        // One pack's partial heal of one character (HEAL_WRESTLER).
        virtual void Heal(const std::string& characterId, OrvCore::MessageCallback callback) = 0;
        // Buys toAmount packs with the conversion package.
        virtual void Convert(const std::string& packageId, int toAmount, OrvCore::MessageCallback callback) = 0;
        // The hard-currency spending prompt: run confirm once the player has the currency.
        virtual void PromptHardCurrency(const std::string& title, const std::string& message,
                                        const std::string& notEnoughText, int cost, std::function<void()> confirm) = 0;
        // A notice that a heal could not be done.
        virtual void Notice(const std::string& text) = 0;
    };
    // Null restores the default.
    static void SetRequests(std::shared_ptr<Requests> requests);

    // Packs a full heal takes.
    static int GetTotalNumHealthPacksRequiredForFullHP(CharacterItem& character);
    // Packs that must be bought; knownHealthPackOwned -1 reads the player's balance.
    static int GetNumHealthPacksNeedingToBePurchasedForFullHP(CharacterItem& character, int knownHealthPackOwned);
    // Hard currency for those packs, priced as the server charges a conversion; 0 without a
    // conversion package.
    static int GetHCAmountRequiredForFullHP(CharacterItem& character, int knownHealthPacksOwned);
    // The hard currency the conversion package asks for packs (truncated); 0 for none or no package.
    static int HardCurrencyForPacks(int packs);
    // The "HealthPack" conversion package, or null.
    static StoreData* ConversionPackage();

    // Each calls back with the server's answer; a heal that cannot be done (short of packs, no
    // conversion package, a failed conversion) calls back with failure after a notice.
    static void HealWrestlerWithHealthPacks(const CharacterPtr& character, OrvCore::MessageCallback callback);
    static void HealWrestlerWithHealthPacksAndHardCurrency(const CharacterPtr& character,
                                                           OrvCore::MessageCallback callback);
    static void HealWrestlerListWithHealthPacks(const CharacterList& characters, OrvCore::MessageCallback callback);
    static void HealWrestlerListWithHealthPacksAndHardCurrency(const CharacterList& characters,
                                                               OrvCore::MessageCallback callback);

    // The requests themselves, without the manager's checks (the heal popup decides by its own
    // figures): a heal to full of one character, of a list, or one pack's partial heal. Each logs
    // what the heal changed, or the refusal's code.
    static void SendHealMax(const CharacterPtr& character, OrvCore::MessageCallback callback);
    static void SendHealListMax(const CharacterList& characters, OrvCore::MessageCallback callback);
    static void SendPartialHeal(const CharacterPtr& character, OrvCore::MessageCallback callback);
    // Buys packs with the conversion package: toAmount of them, or one package for 0.
    static void BuyPacks(int toAmount, OrvCore::MessageCallback callback);

    // What the list heal that buys packs must buy and pay: owned packs go to the characters in
    // list order; the rest are bought in one conversion, priced once.
    struct ListPurchase {
        int packsNeeded = 0;
        int toBuy = 0;
        int cost = 0;
    };
    static ListPurchase PriceList(const CharacterList& characters, int owned);

private:
    static Requests& Send();
    static void Fail(const char* key, const char* fallback, const OrvCore::MessageCallback& callback);
};
