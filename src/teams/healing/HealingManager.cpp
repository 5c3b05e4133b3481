/*
 * Decides whether characters can be healed with the packs owned, prices and buys the missing ones,
 * and sends the heal requests. Every request and message goes through one replaceable Requests
 * object, with LiveRequests as the default. The paths with hard currency go in order: price the
 * shortage, prompt if the currency falls short, convert, then hand over to the packs-only path,
 * which checks the balance again before sending. Reported wraps each heal's callback to log its
 * outcome. No state is kept between the steps beyond what the callbacks capture, so each step
 * reads the balances anew.
 */
#include "teams/healing/HealingManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "session/economy/CurrencyManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using OrvCore::KQMPMessageType;

int OwnedPacks() {
    const QFResourceData* res = Economy::Resources();
    // Without loaded resources this is 0, which makes the pricing below treat every required pack
    // as missing.
    return res ? res->HealthPack() : 0;
}

int OwnedHardCurrency() {
    const QFResourceData* res = Economy::Resources();
    return res ? res->HardCurrency() : 0;
}

// The wait for the reply's message type is set up before the op runs, so the reply can't come
// ahead of it. Without a bus the op still runs, just without the block.
void SendBlocking(std::shared_ptr<OrvCore::RJServerOp> op, KQMPMessageType type) {
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->BlockTillMessage(type, nullptr, op);
    }
    op->Execute();
}

Session* LiveSession() {
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // Null both when there is no session manager and when it holds no session; the requests below
    // treat either as a refusal.
    return sessions ? sessions->session.get() : nullptr;
}

// Each request that can't be sent answers its callback with false and no payload, so a chain
// waiting on the reply ends instead of hanging.
class LiveRequests final : public HealingManager::Requests {
public:
    void HealMax(const std::string& characterId, OrvCore::MessageCallback callback) override {
        if (Session* session = LiveSession()) {
            SendBlocking(Multiplayer::Multiplayer::HealWrestlerMax(*session, characterId, std::move(callback)),
                         KQMPMessageType::HEAL_WRESTLER);
        } else if (callback) {
            callback(false, nullptr);
        }
    }
    void HealListMax(const std::vector<std::string>& characterIds, OrvCore::MessageCallback callback) override {
        if (Session* session = LiveSession()) {
            SendBlocking(Multiplayer::Multiplayer::HealWrestlerListMax(*session, characterIds, std::move(callback)),
                         KQMPMessageType::HEAL_WRESTLER_BATCH);
        } else if (callback) {
            callback(false, nullptr);
        }
    }
    void Heal(const std::string& characterId, OrvCore::MessageCallback callback) override {
        if (Session* session = LiveSession()) {
            SendBlocking(Multiplayer::Multiplayer::HealWrestler(*session, characterId, std::move(callback)),
                         KQMPMessageType::HEAL_WRESTLER);
        } else if (callback) {
            callback(false, nullptr);
        }
    }
    void Convert(const std::string& packageId, int toAmount, OrvCore::MessageCallback callback) override {
        // The session is tested here although it isn't passed on, so that a conversion is refused
        // under the same condition as a heal.
        if (CurrencyManager::HasInstance() && LiveSession()) {
            CurrencyManager::Instance()->ConvertCurrency(packageId, std::move(callback), toAmount);
        } else if (callback) {
            callback(false, nullptr);
        }
    }
    void PromptHardCurrency(const std::string& title, const std::string& message, const std::string& notEnoughText,
                            int cost, std::function<void()> confirm) override {
        // A heal's purchase is proposed from the roster to revive a character, whichever screen asked.
        CurrencyPrompts::ShowHardCurrencyPurchasePrompt(message, notEnoughText, cost, std::move(confirm),
                                                        title, {}, {}, {"roster", "revive"});
    }
    void Notice(const std::string& text) override {
        // Without a popup controller the text is dropped. Fail still answers the callback, so the
        // refusal itself is not lost.
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvCore::OrvLocalization::Get("!!HEAL_FULL_TITLE", "NEED HEALTH PACKS"), text);
        }
    }
};

// Holds the replacement set through SetRequests and is empty until then. As a function-local
// static it is created on first use, whatever order the program's globals are built in.
std::shared_ptr<HealingManager::Requests>& Installed() {
    static std::shared_ptr<HealingManager::Requests> requests;
    return requests;
}

std::string Replace(std::string text, std::string_view token, const std::string& value) {
    Engine::ReplaceAll(text, token, value);
    return text;
}

// The callback, with a journey line for each healed character (its HP and the pack balance before
// and after) or for the refusal.
OrvCore::MessageCallback Reported(const HealingManager::CharacterList& characters, KQMPMessageType type,
                                  OrvCore::MessageCallback callback) {
    // The HP and balance are read while the callback is being wrapped, which is before the request
    // is sent. The shared pointers keep the characters alive until the reply, when the second HP
    // is read.
    struct Before {
        std::shared_ptr<CharacterItem> character;
        int hp;
    };
    std::vector<Before> before;
    for (const auto& c : characters) {
        if (c) {
            before.push_back({c, c->CalculateCurrentHP()});
        }
    }
    const int packsBefore = OwnedPacks();
    return [before, packsBefore, type, callback](bool success, const Engine::Json::Object* payload) {
        if (success) {
            for (const auto& b : before) {
                Engine::Journey::Log("heal ok " + b.character->ID + " hp " + std::to_string(b.hp) + "->" +
                                     std::to_string(b.character->CalculateCurrentHP()) + " packs " +
                                     std::to_string(packsBefore) + "->" + std::to_string(OwnedPacks()));
            }
        } else {
            // The callback's own arguments carry no error code, so it is taken from the bus by
            // message type; 0 is logged when there is no response to read.
            const OrvCore::KQMessageResponse* response =
                OrvCore::KQMultiplayer::HasInstance()
                    ? OrvCore::KQMultiplayer::Instance()->GetMessageResponse(type)
                    : nullptr;
            Engine::Journey::Log("heal refused " + std::to_string(response ? response->errorCode : 0));
        }
        if (callback) {
            callback(success, payload);
        }
    };
}

std::vector<std::string> IdsOf(const HealingManager::CharacterList& characters) {
    std::vector<std::string> ids;
    for (const auto& c : characters) {
        // Entries without a Form have no id to send and are skipped, so the result can be shorter
        // than the list, or empty.
        if (c && c->Form) {
            ids.push_back(c->Form->ID());
        }
    }
    return ids;
}

std::string CharacterName(const CharacterItem& character) {
    return character.Form ? OrvCore::OrvLocalization::Get(character.Form->Name()) : character.ID;
}

} // namespace

void HealingManager::SetRequests(std::shared_ptr<Requests> requests) {
    Installed() = std::move(requests);
}

HealingManager::Requests& HealingManager::Send() {
    static LiveRequests live;
    // Chosen on each call, so a replacement takes effect with the next request, and setting a null
    // one brings the live requests back.
    return Installed() ? *Installed() : live;
}

// The shared way out for refusals: the player is told first, then the callback gets false with no
// payload. A caller further up should pass the failure on without another notice.
void HealingManager::Fail(const char* key, const char* fallback, const OrvCore::MessageCallback& callback) {
    Send().Notice(OrvCore::OrvLocalization::Get(key, fallback));
    if (callback) {
        callback(false, nullptr);
    }
}

StoreData* HealingManager::ConversionPackage() {
    // Null before the parameters are loaded. Callers take null to mean that packs can't be bought
    // at the moment.
    return MiscParams::HasInstance() ? MiscParams::Instance().GetUpsellForCurrency("HealthPack") : nullptr;
}

int HealingManager::GetTotalNumHealthPacksRequiredForFullHP(CharacterItem& character) {
    return character.GetRequiredHealthPackCountToMaxHealth();
}

int HealingManager::GetNumHealthPacksNeedingToBePurchasedForFullHP(CharacterItem& character,
                                                                   int knownHealthPackOwned) {
    // The value -1 asks for the current balance; any other number is used as given. A character
    // that takes 8 packs needs 3 more with 5 owned and 0 with 10 owned.
    const int owned = knownHealthPackOwned == -1 ? OwnedPacks() : knownHealthPackOwned;
    return std::max(0, GetTotalNumHealthPacksRequiredForFullHP(character) - owned);
}

int HealingManager::HardCurrencyForPacks(int packs) {
    // Returns 0 both when nothing is missing and when no package exists, so a price of 0 doesn't
    // prove that the packs suffice. Callers that care check the package or the pack count
    // themselves.
    const StoreData* package = packs < 1 ? nullptr : ConversionPackage();
    return package ? package->GetFromAmount(packs) : 0;
}

int HealingManager::GetHCAmountRequiredForFullHP(CharacterItem& character, int knownHealthPacksOwned) {
    return HardCurrencyForPacks(GetNumHealthPacksNeedingToBePurchasedForFullHP(character, knownHealthPacksOwned));
}

void HealingManager::SendHealMax(const CharacterPtr& character, OrvCore::MessageCallback callback) {
    if (!character || !character->Form) {
        Fail("!!HEAL_NO_CHARACTER", "There is no character to heal.", callback);
        return;
    }
    Send().HealMax(character->Form->ID(), Reported({character}, KQMPMessageType::HEAL_WRESTLER, std::move(callback)));
}

void HealingManager::SendHealListMax(const CharacterList& characters, OrvCore::MessageCallback callback) {
    Send().HealListMax(IdsOf(characters),
                       Reported(characters, KQMPMessageType::HEAL_WRESTLER_BATCH, std::move(callback)));
}

void HealingManager::SendPartialHeal(const CharacterPtr& character, OrvCore::MessageCallback callback) {
    if (!character || !character->Form) {
        Fail("!!HEAL_NO_CHARACTER", "There is no character to heal.", callback);
        return;
    }
    // Differs from SendHealMax in the request alone; the reply has the same message type, so
    // blocking and error lookup work the same way.
    Send().Heal(character->Form->ID(), Reported({character}, KQMPMessageType::HEAL_WRESTLER, std::move(callback)));
}

void HealingManager::BuyPacks(int toAmount, OrvCore::MessageCallback callback) {
    StoreData* package = ConversionPackage();
    if (!package) {
        Fail("!!HEAL_NO_PACKAGE", "Health packs cannot be bought right now.", callback);
        return;
    }
    // The caller's callback isn't handed to Convert directly, because a failure must first be
    // shown to the player. Fail then answers it, so it runs once either way.
    Send().Convert(package->ID(), toAmount, [callback](bool success, const Engine::Json::Object* payload) {
        if (!success) {
            Fail("!!HEAL_CONVERSION_FAILED", "The health packs could not be bought.", callback);
            return;
        }
        if (callback) {
            callback(true, payload);
        }
    });
}

void HealingManager::HealWrestlerWithHealthPacks(const CharacterPtr& character, OrvCore::MessageCallback callback) {
    if (!character || !character->Form) {
        Fail("!!HEAL_NO_CHARACTER", "There is no character to heal.", callback);
        return;
    }
    // This path buys nothing: a character that is even one pack short is refused, although the
    // server could heal it in part.
    if (GetNumHealthPacksNeedingToBePurchasedForFullHP(*character, -1) != 0) {
        Fail("!!HEAL_SHORT_OF_PACKS", "You do not have enough health packs.", callback);
        return;
    }
    SendHealMax(character, std::move(callback));
}

void HealingManager::HealWrestlerWithHealthPacksAndHardCurrency(const CharacterPtr& character,
                                                                OrvCore::MessageCallback callback) {
    if (!character || !character->Form) {
        Fail("!!HEAL_NO_CHARACTER", "There is no character to heal.", callback);
        return;
    }
    const int n = GetNumHealthPacksNeedingToBePurchasedForFullHP(*character, -1);
    // Nothing is missing, so the currency plays no part and the packs-only path finishes the heal.
    if (n < 1) {
        HealWrestlerWithHealthPacks(character, std::move(callback));
        return;
    }
    StoreData* package = ConversionPackage();
    // Has to come before the pricing: without a package the cost would be 0, the shortfall test
    // would pass and the code would go on to buy.
    if (!package) {
        Fail("!!HEAL_NO_PACKAGE", "Health packs cannot be bought right now.", callback);
        return;
    }
    const int cost = HardCurrencyForPacks(n);
    const int shortfall = cost - OwnedHardCurrency();
    if (shortfall > 0) {
        std::string message = OrvCore::OrvLocalization::Get("!!Wrestler_Resurrect_Body");
        // The text names the missing part while the prompt receives the whole cost. With a cost of
        // 100 and 30 owned, the message says 70 and the prompt gets 100.
        message = Replace(message, "<cost>", std::to_string(shortfall));
        message = Replace(message, "<currency>", OrvCore::OrvLocalization::Get("!!CURRENCY_HARD"));
        message = Replace(message, "<name>", CharacterName(*character));
        Send().PromptHardCurrency(OrvCore::OrvLocalization::Get("!!Wrestler_Resurrect"), message,
                                  OrvCore::OrvLocalization::Get("!!CURRENCY_CASH_HEALTHPACK_PURCHASE"), cost,
                                  [character, callback] {
                                      // Starts over from the beginning when confirmed, so the
                                      // packs, the price and the currency are all read again
                                      // rather than trusted from before the prompt.
                                      HealWrestlerWithHealthPacksAndHardCurrency(character, callback);
                                  });
        return;
    }
    BuyPacks(n, [character, callback](bool success, const Engine::Json::Object* payload) {
        // BuyPacks has already told the player, so the failure is just passed on.
        if (!success) {
            if (callback) {
                callback(false, payload);
            }
            return;
        }
        // The packs-only path measures the need again with the new balance, so a conversion that
        // brought too few packs ends in a refusal and not in a short heal.
        HealWrestlerWithHealthPacks(character, callback);
    });
}

// Hands the packs out in list order. With 10 owned and needs of 4, 8 and 3, the first is covered,
// the second gets the remaining 6 and lacks 2, and the third lacks 3: packsNeeded is 15 and toBuy
// 5. The cost adds the price of 2 packs to the price of 3; it isn't one price for 5.
HealingManager::ListPurchase HealingManager::PriceList(const CharacterList& characters, int owned) {
    ListPurchase out;
    int allocated = 0;
    for (const auto& c : characters) {
        if (!c) {
            continue;
        }
        const int t = GetTotalNumHealthPacksRequiredForFullHP(*c);
        out.packsNeeded += t;
        // While owned is zero or more, allocated can't pass it, so remaining stays at zero or
        // above. That matters because -1 would make the pricing below read the live balance
        // instead.
        if (allocated + t > owned) {
            // The packs left go to this character; every later one is priced as if none were left.
            const int remaining = owned - allocated;
            out.cost += GetHCAmountRequiredForFullHP(*c, remaining);
            out.toBuy += std::max(0, t - remaining);
            allocated += std::max(remaining, 0);
        } else {
            allocated += std::max(t, 0);
        }
    }
    return out;
}

void HealingManager::HealWrestlerListWithHealthPacks(const CharacterList& characters,
                                                     OrvCore::MessageCallback callback) {
    // Each character is measured alone against the whole balance; the server shares the packs out.
    int cost = 0;
    // With 5 packs owned, two characters that take 4 each both pass, though together they take 8.
    // One that takes 6 makes the cost positive, if a package gives it a price, and the whole list
    // is refused.
    for (const auto& c : characters) {
        if (c && GetNumHealthPacksNeedingToBePurchasedForFullHP(*c, -1) != 0) {
            cost += GetHCAmountRequiredForFullHP(*c, -1);
        }
    }
    if (cost > 0) {
        Fail("!!HEAL_SHORT_OF_PACKS", "You do not have enough health packs.", callback);
        return;
    }
    SendHealListMax(characters, std::move(callback));
}

void HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency(const CharacterList& characters,
                                                                    OrvCore::MessageCallback callback) {
    const ListPurchase purchase = PriceList(characters, OwnedPacks());
    // Nothing to pay (no packs to buy, or no package to buy them with): the owned packs go as they are.
    if (purchase.cost < 1) {
        HealWrestlerListWithHealthPacks(characters, std::move(callback));
        return;
    }
    const int shortfall = purchase.cost - OwnedHardCurrency();
    if (shortfall > 0) {
        std::string message = OrvCore::OrvLocalization::Get("!!Wrestler_Resurrect_Body");
        message = Replace(message, "<cost>", std::to_string(shortfall));
        message = Replace(message, "<currency>", OrvCore::OrvLocalization::Get("!!CURRENCY_HARD"));
        // As for a single character, the message shows the shortfall and the prompt gets the full
        // cost, but no name is filled in because the purchase is for several.
        Send().PromptHardCurrency(OrvCore::OrvLocalization::Get("!!Wrestler_Resurrect"), message,
                                  OrvCore::OrvLocalization::Get("!!CURRENCY_CASH_HEALTHPACK_PURCHASE"), purchase.cost,
                                  [characters, callback] {
                                      HealWrestlerListWithHealthPacksAndHardCurrency(characters, callback);
                                  });
        return;
    }
    // Asks for the total missing over the list in one conversion. The heal waits for its success,
    // since the batch is meant to be sent with the new packs in the balance.
    BuyPacks(purchase.toBuy, [characters, callback](bool success, const Engine::Json::Object* payload) {
        if (!success) {
            if (callback) {
                callback(false, payload);
            }
            return;
        }
        HealWrestlerListWithHealthPacks(characters, callback);
    });
}
