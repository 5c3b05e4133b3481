// The activate and promote screen "frontEnd_activatePromote": one superstar the player activates
// with its shards and currencies (Activate) or with a poster (PosterActivate), promotes to its
// next rarity (Promote), or only looks at (View). The static Show hands Promote to the promote
// popup and queues this screen for the other modes. The saved notice that reopens one later is
// ActivatePromoteNoticeNode.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "gear/economy/ItemDataStrings.h"
#include "loot/reveal/ActivatePromoteMode.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class CharacterData;
class UIButtonArtSpawner;

// One rarity star of the screen: empty, filled, or filled with rays for the newest star.
class ActivatePromoteStar {
public:
    Engine::Ref<Engine::GameObject> emptyStar;
    Engine::Ref<Engine::GameObject> filledStar;
    Engine::Ref<Engine::GameObject> filledRays;

    void SetStar(bool filled, bool lastFilled, int index);
    Engine::GameObject* GetFilledStar() const { return filledStar.Get(); }
};

// The screen's intro and outro animations are its popup frame's tweens, which the screen base
// plays on push and before every back or close; so Back and CloseScreen need no overrides here.
class ActivatePromoteController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_activatePromote";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/ActivatePromote";
    static constexpr const char* WRESTLER_ID = "wrestlerID";
    static constexpr const char* MODE = "mode";
    static constexpr int kStarCount = 6;
    // Seconds the notice waits once a store visit has made a short cost payable.
    static constexpr float kStoreWatchWait = 0.5f;

    using Mode = ActivatePromoteMode;

    // Raises the screen for the mode; true when a screen was queued, so whoever waits for it to
    // close knows whether it ever comes.
    static bool Show(Mode mode, const std::string& wrestlerID);

    static const char* ModeName(Mode mode);
    // The mode of a member name, case ignored.
    static std::optional<Mode> ParseMode(std::string_view name);

    // The three requests the action sends, each blocking the screen until its reply and calling
    // back with the reply's success. Tests put their own here.
    using Reply = std::function<void(bool success)>;
    struct Requests {
        std::function<void(const std::string& wrestlerID, int cost, Reply)> unlock;
        std::function<void(const std::string& posterID, int cost, Reply)> recruit;
        std::function<void(const std::string& wrestlerID, Reply)> evo;
    };
    static Requests& SendRequests();
    // Puts back the requests that go to the server.
    static void ResetRequests();
    // Told after a granted promotion, once the promoted racer is owned; what holds racers by their
    // old row (the feud lineups) fills it.
    static std::function<void()>& PromotedHook();

    Mode mode = Mode::View;
    std::string wrestlerID;
    std::string nextWrestlerID;
    std::string groupID;
    std::vector<ItemDataStrings> Costs;
    std::optional<ItemDataStrings> notEnoughCost;
    // Activation: whether the player can pay the unlock now (the action button's tint).
    bool activateReady = false;
    static constexpr Engine::Color kReadyButtonColor{0.16f, 0.45f, 0.85f};
    static constexpr Engine::Color kShortButtonColor{0.42f, 0.42f, 0.46f};
    std::array<ActivatePromoteStar, kStarCount> Stars;

    // What the template shows, by role.
    Engine::Ref<Engine::TextLabel> val_Info, val_Name, val_ClassName, val_Power, val_PowerChange, val_Country;
    Engine::Ref<Engine::GameObject> CornerGlows, PosterGroup, ShardGroup, MoveBlock, TacticsLabel,
        NewTacticsLabel;
    Engine::Ref<Engine::TextLabel> val_ShardAmount, val_MoveName, val_MoveDesc;
    Engine::Ref<Engine::GameObject> SingleButton, MultiButton;
    // One action label serves both button arts (single and multi-currency): only one shows.
    Engine::Ref<Engine::TextLabel> val_SinglePrice, val_MultiPrices, val_ButtonLabel;
    // The multi-cost button's currencies (not the shards), set with the costs.
    Engine::Ref<UIButtonArtSpawner> MultiCurrButtonObj;
    // The textures the screen loads (background, poster, shard icon) and the resource bars the
    // costs add to the frame.
    std::string backgroundTexture, posterTexture, shardIcon;
    std::vector<std::string> resourceBars;
    Engine::Ref<Engine::Image> img_ClassIcon, img_Portrait, img_Tier, img_Flag, img_Background, img_Poster,
        img_ShardIcon, img_MoveIcon, img_SinglePriceIcon;
    // The images that take the racer's class colour.
    std::vector<Engine::Ref<Engine::Image>> classColoredImages;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;

    // The action button: Activate and PosterActivate activate, Promote promotes, View does nothing.
    void OnClickActivatePromote();
    void ActivatePromoteCallback(bool success);

    static void RegisterTemplate();

private:
    void PopulateActivate(const CharacterData& row, const CharacterItem& character);
    void PopulatePromote(const CharacterItem& owned);
    void PopulateHeader(const CharacterItem& character);
    void ColorByClass(const CharacterItem& character);
    void PopulateNewMove(const CharacterItem& character, const CharacterItem* next, bool showFirstMove);
    void PopulateStars(int newStarIndex);
    void PopulatePosterOrShards();
    void PopulateCostButton(const std::vector<ItemDataStrings>& costs);
};
