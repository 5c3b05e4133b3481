// The item modal "frontEnd_inventory_modal": one item's picture, title, description, amount and
// the buttons that lead to more of it. For a currency its entry points first decide whether the
// item gets this modal or the find screen (where to get more). The latest calls are kept, so the
// screens that open it can be checked.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

#include "engine/util/Math.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class TextLabel;
class Transform;
} // namespace Engine
class CurrencyData;
class GrabBag;
class RewardEntry;
class WeaponData;
enum class InventoryType : int;
enum class CurrencyCategoryEnum : int;

class InventoryModalsScript : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_inventory_modal";
    enum class Mode : int { Poster = 0, Square = 1, Consumable = 2, Weapon = 3 };
    enum class TimerMode : int { HealthPack = 0, FightTicket = 1, Other = 2 };

    struct Shown {
        std::string kind; // "loot" or "reward"
        std::string itemID;
        int amount = 0;
        bool noButtons = false;
        bool bonus = false;
        std::string bonusDesc;
    };

    static void RegisterTemplate();
    static void ShowLoot(const CurrencyData* loot, int amount, bool no_buttons, bool bonus, const std::string& bonus_desc);
    static void ShowReward(const std::shared_ptr<RewardEntry>& entry, bool no_buttons);
    static void ShowLootWeapon(const WeaponData* weaponData, bool no_buttons);
    static void ShowGrabBag(const std::shared_ptr<GrabBag>& bag, int amount, bool no_buttons, bool bonus,
                            const std::string& bonus_desc);
    static void ShowGeneric(const std::shared_ptr<Engine::Sprite>& spr, const std::string& title, const std::string& desc,
                            bool bonus, const std::string& bonus_desc, const std::string& odlPath);
    // A part's own modal, straight away (no find-screen choice).
    static void ShowWeapon(const WeaponData* weaponData);
    static const char* ModeName(Mode mode);

    // The modal (true) or the find screen (false) for an item of that tab and currency: consumables
    // on their tab, research tokens unless finding is off, and on the loot tab skin shard tokens,
    // regenerating or gacha-redeemable currencies and grab bag tokens.
    struct Facts {
        bool hasType = false;
        InventoryType type{};
        CurrencyCategoryEnum category{};
        bool regenerates = false;
        bool redeemable = false;
        bool grabBagToken = false;
        bool isGrabBag = false;
        bool noFind = false;
    };
    static bool ShowsModal(const Facts& facts);
    static bool NoFindButton();
    static bool CurrentScreenPreventsFind() { return false; }
    static bool isRedeemableForLoot(const std::string& currencyId);
    static bool isGrabbagToken(const std::string& currencyId);
    static bool hasWeaponBag();
    static bool hasWeaponLab();

    // The calls made so far in this run, oldest first (the latest few only).
    static const std::vector<Shown>& Recorded();
    static void ClearRecorded();

    Mode mode = Mode::Square;
    std::string itemID;
    int amount = 0;
    bool getMoreLab = false, getMoreBag = false;
    std::shared_ptr<RewardEntry> findReward;
    std::shared_ptr<GrabBag> mGrabBag;

    bool isFindXPCurrency = false, isFindAbilityToken = false;
    // The refill timer's kind, while one runs.
    std::optional<TimerMode> timerMode;

    Engine::Ref<Engine::TextLabel> val_Title, ItemDescription, SquareItemAmount, ConsumableAmount, lblFactionBonusDesc,
        HealthpackTimerText, val_EffectList;
    Engine::Ref<Engine::GameObject> SquareImageGroup, ConsumableGroup, PosterGroup, WeaponGroup, ButtonBar,
        ButtonGetMore, ButtonFind, ButtonGoLoot, ButtonGoStore, ButtonOpen, UnavailableGO, goLabelFactionBonus,
        ButtonGoSuperstar, ButtonGoRoster, ButtonConfirm, ButtonWeaponCache, ButtonConvertHealthPack,
        HealthpackTimerObject, SquareItemAmountRoot, tpRoot;
    Engine::Ref<Engine::Transform> WeaponAttachPoint;
    // The gaps around the description, hidden with it for a part.
    std::vector<Engine::Ref<Engine::GameObject>> descSpacers;
    Engine::Ref<Engine::Image> PosterImage, SquareImage, ConsumableImage;

    // The picture's size inside a box of the image's former size: the longer side fills the box,
    // the other keeps the picture's proportions; a picture without height leaves the box as it was.
    static Engine::Vector2 FitImageSize(Engine::Vector2 box, Engine::Vector2 picture);
    // The consumable's match ability described; empty, and logged, for a currency no consumable
    // row names.
    static std::string ConsumableDescription(const std::string& currencyId);

    // The health pack's description with its heal, refill time and bank capacities filled in.
    static std::string PopulateHealthPackDescription(const std::string& text);
    // The refill timer's text: "!!MAX" at the cap, the wait for the next one otherwise, none
    // (hidden) with a negative wait.
    static std::optional<std::string> RefillText(bool atMax, long long seconds);

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void SetMode(Mode newMode);
    void ClearButtons();
    void OnClickSuperstar();
    void OnClickRoster();
    void OnClickGetMore();
    void OnTapFind();
    void OnClickLoot();
    void OnClickStore();
    void OnClickWeaponChache();
    void OnClickConfirm() { Back(); }
    void OnClickClose() { Back(); }

private:
    // The modal when show (or in a match), else the find screen for the item.
    static void OpenItemPopup(const InfoPtr& info, const std::string& itemId, bool show);
    void StartRefillTimer(TimerMode mode);
    void TickRefillTimer();
    void PopulateWeaponGroup(const WeaponData& row);
    void FitPosterToItsPicture(Engine::Vector2 box);
    void ShowPosterPicture(const InfoPtr& info);
    const CurrencyData* currency_ = nullptr;
    std::optional<Engine::Vector2> posterBox_;
    float sinceTick_ = 0;
    bool timerChecked_ = false, timerOverInventory_ = false;
};
