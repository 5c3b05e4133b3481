// The feud's one confirmation and information box "frontEnd_factionfeud_modals": its mode (given
// at push) picks the title, the body and the one action button: leaving a lineup, healing the
// roster before a join, a failed auto-fill, the rules, and the rest.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

#include <vector>

class CharacterItem;
class FactionFeudData;
class FactionFeudMatchSummaryTileScript;
namespace Engine {
struct AudioClip;
class GameObject;
class Image;
class Sprite;
class TextLabel;
} // namespace Engine

class FactionFeudModalsScript : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_factionfeud_modals";
    static constexpr const char* kTemplatePath = "UI/Popups/FactionFeudModals";
    enum class modalModes : int {
        quitConfirm = 0,
        leaveConfirm = 1,
        lootConfirm = 2,
        healConfirm = 3,
        healAndBuyConfirm = 4,
        joinConfirm = 5,
        buyConfirm = 6,
        autoFillFailed = 7,
        newFeudConfirm = 8,
        readyConfirm = 9,
        moreMembersConfirm = 10,
        noOpponentConfirm = 11,
        matchSummary = 12,
        feudRules = 13,
    };
    enum class Action { None, Quit, Leave, Loot, Heal, HealAndBuy, HealOnlyBuy, Join, Buy };
    struct Content {
        std::string titleKey, bodyKey;
        Action button = Action::None;
        bool rules = false;
    };
    // What the mode shows; the body's "{0}"/"{1}" are filled by Body.
    static Content ForMode(modalModes mode, int packCost, bool isAutoFillFail, bool isVictory);

    modalModes modalMode = modalModes::quitConfirm;
    std::string reqString;
    int packCost = 0, cashCost = 0, numMembers = 0, numMembersMax = 0;
    bool isAutoFillFeal = false, isVictory = false;
    std::function<void()> mConfirmCallback;
    // The join's racers and the tickets it lacks; a join marks the modal as joining.
    std::optional<std::vector<std::string>> joinWrestlers;
    std::shared_ptr<CharacterItem> currentWrestler;
    // The lineup slot the healed "currentWrestler" goes into: "currentSlot" holds the slot component
    // as an Engine::Ref<Engine::Behaviour>.
    Engine::Ref<Engine::Behaviour> currentSlot;
    int numTokensNeeded = 0;
    bool mIsJoining = false;
    // Every push allows closing again.
    bool canClose = false;
    std::string timerMsg;
    Content shown;
    // The running feud when the modal was pushed.
    std::shared_ptr<FactionFeudData> currentFeud;
    // The rules' trophy art: the first place of the running feud's leaderboard, else the generic one.
    std::vector<Engine::Ref<Engine::Image>> TrophyODL;
    Engine::Ref<Engine::TextLabel> titleText, bodyText, body2Text, timerMsgText, timerText;
    // The shown button's price against what the player owns (two for a heal with packs and cash).
    Engine::Ref<Engine::TextLabel> priceText;
    // The heal-and-buy button's two prices, each beside its currency's sprite: packs, then cash.
    Engine::Ref<Engine::GameObject> twoPriceRoot;
    Engine::Ref<Engine::TextLabel> packPriceText, cashPriceText;
    Engine::Ref<Engine::Image> packPriceIcon, cashPriceIcon;
    std::shared_ptr<Engine::Sprite> healthPackSprite, hardCurrencySprite;
    std::shared_ptr<Engine::AudioClip> clickSound;
    Engine::Ref<Engine::GameObject> FeudRulesRoot, buttonQuitObject, buttonLeaveObject, buttonLootObject,
        buttonHealObject, buttonHealAndBuyObject, buttonHealOnlyBuyObject, buttonJoinObject, buttonBuyObject;
    // The HP left on the player's side, shown (and filled) only in the match summary.
    Engine::Ref<FactionFeudMatchSummaryTileScript> matchSummaryTile;

    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    // The frame's close button and the back key come here too.
    void OnClickClose();
    void Back() override;
    // Places the remembered character into the remembered slot, then forgets both.
    void OnWrestlerHealed();
    void OnClickLeave();
    void OnClickQuit() { OnClickLeave(); }
    void OnClickBuyAndHeal();
    void OnClickHeal() { OnClickBuyAndHeal(); }
    // Leaves the lineup for the loot menu.
    void OnClickLoot();
    // Joins when no ticket is lacking, else offers the tickets.
    void OnClickJoin();
    void OnClickBuy();
    void Update() override;

    // The lineup screen's side, filled by the lineup screen: leaving it for the loot menu, and
    // forgetting what it would do after leaving when the modal is closed instead, and keeping its
    // reward buckets still while the rules are read over it.
    struct LineupHooks {
        std::function<void()> leaveForLoot;
        std::function<void()> resetOnClose;
        std::function<void()> pauseBuckets;
        // Puts the character into the slot: through the slot's own pick when it has one.
        std::function<void(Engine::Behaviour& slot, const std::shared_ptr<CharacterItem>& character)> placeInSlot;
    };
    static LineupHooks& Lineup();

private:
    // Plays the frame's outro, then `then`; without an outro `then` runs at once.
    void AfterOutro(std::function<void()> then);
    void CloseWithoutOutro();
    void Forget();
    void Join();
    void ShowBuyPrompt();
    void ShowTimer();
    void ShowPrice();
    bool timerRunning_ = false;
    float timerWait_ = 0;
};
