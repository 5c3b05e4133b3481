// The Fight Club's confirmations, "frontEnd_fight_card_modals": quit, leave, a required superstar
// to get, healing with packs (and hard currency), joining with a free play or tickets, buying the
// missing tickets, and a failed auto-fill. The join is decided on its own reply; each tap sends
// one request, and a refused conversion or heal closes the popup without charging more.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
class TextLabel;
} // namespace Engine
class CharacterItem;
class FightCard;
class FightCardCharacterTileScript;
class StoreData;

class FightClubModalsScript : public PopupContentScreen {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;
    static constexpr const char* PREFAB_NAME = "frontEnd_fight_card_modals";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FightCard/Modals";
    static constexpr const char* kModeKey = "modalMode";

    enum class modalModes : int {
        quitConfirm = 0,
        leaveConfirm = 1,
        lootConfirm = 2,
        healConfirm = 3,
        healAndBuyConfirm = 4,
        joinConfirm = 5,
        buyConfirm = 6,
        autoFillFailed = 7,
    };
    static const char* ModeName(modalModes mode);

    modalModes mode = modalModes::quitConfirm;
    std::shared_ptr<FightCard> fightCard;
    Engine::Ref<FightCardCharacterTileScript> currentCharBlade;
    CharacterPtr currentWrestler;
    std::vector<CharacterPtr> currentWrestlers;
    bool hasWrestlerList = false;
    std::vector<std::string> joinWrestlers;
    bool hasJoinWrestlers = false;
    std::function<void()> confirmCall;
    int packCost = 0;
    int cashCost = 0;
    bool doJoin = false;
    bool mIsJoining = false;
    bool canClose = true;

    Engine::Ref<Engine::TextLabel> val_Title, val_Body;
    Engine::Ref<Engine::Button> buyButton, quitButton, leaveButton, joinButton, freeJoinButton, healButton,
        healAndBuyButton, lootButton, findButton;

    static void RegisterTemplate();

    // Whole packs that cover the missing tickets, and the tickets they bring.
    struct TicketPurchase {
        int packs = 0;
        int tickets = 0;
    };
    static TicketPurchase TicketPacks(int missing, int perPack);

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Back() override { OnClickClose(); }
    // In buyConfirm mode the ticket offer counts as declined.
    void CloseScreen() override;

    void OnClickClose();
    void OnClickQuit();
    void OnClickLeave();
    void OnClickLoot();
    void OnClickHeal();
    void OnClickBuyAndHeal();
    void OnClickJoin();
    void OnClickBuy();
    // Opens where the ticket store's currency is found; only while finding currencies is on.
    void OnClickFind();

    int currentTicketCost() const;
    int GetPlayerTicketCount() const;
    int numTicketsNeeded() const;
    StoreData* GetTicketStoreData() const;

private:
    // The ticket offer's proposal event, for the ticket store row (none without one).
    void ReportTicketProposal(int action);
    void Join();
    void JoinCallback(bool success);
    void ShowBuyPrompt();
    void BuyTickets();
    void BuyTicketsAndJoin(int numBuyTickets);
    // Heals the lineup's hurt racers, or the one character, with owned packs (and hard currency).
    void Heal(bool buyMissingPacks);
    // The heal's reply, with what the popup held when it sent it: the join to ask again and the
    // tile and character to place.
    static void OnWrestlerHealed(bool success, bool doJoin, Engine::Ref<FightCardCharacterTileScript> blade,
                                 const CharacterPtr& wrestler);
    void GoToFightCardMap();
    void DropReferences();
};
