// The tile of one carousel entry: its name, description and countdown (kept current every frame),
// its logos, portraits, prize rows, starbursts and extra pictures, an offer's price and a
// tournament's banner; a tap goes to the entry's feature. It also sends the
// tournaments request the carousel and the play hub share.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "server/ServerCallbacks.h"

namespace Engine {
class Texture;
} // namespace Engine
class LimitedTimeEventItem;
class RewardEntry;

class LiveEventAdvertisementTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> mTextName;
    Engine::Ref<Engine::TextLabel> mTextDesc;
    Engine::Ref<Engine::TextLabel> mTextTimer;
    std::vector<Engine::Ref<Engine::Image>> mLogos;
    // The two prize rows: per slot an icon (shown through its parent) and an amount.
    std::vector<Engine::Ref<Engine::Image>> mPrizeImageGroup1;
    std::vector<Engine::Ref<Engine::Image>> mPrizeImageGroup2;
    std::vector<Engine::Ref<Engine::TextLabel>> mPrizeAmountGroup1;
    std::vector<Engine::Ref<Engine::TextLabel>> mPrizeAmountGroup2;
    std::vector<Engine::Ref<Engine::TextLabel>> mStarBurst;
    // Portrait slots ("UI/WrestlersPortraitBig/") and extra picture slots ("UI/").
    std::vector<Engine::Ref<Engine::Image>> mTexturesGroup;
    std::vector<Engine::Ref<Engine::Image>> extraImages;
    Engine::Ref<Engine::GameObject> StorePriceGroup;
    Engine::Ref<Engine::TextLabel> StorePriceText;
    // Shows a tournament's banner.
    Engine::Ref<Engine::Image> Background;
    // The description's label objects: the description shows in the one at mCurrentTextIndex.
    std::vector<Engine::Ref<Engine::GameObject>> mDescriptionRoots;
    int mCurrentTextIndex = 0;
    std::shared_ptr<LimitedTimeEventItem> mEvent;
    bool mInitialized = false;

    // Finds the labels a template leaves unset by their objects' names ("Val_EventName", the
    // first description root, "Val_ActiveTimer"), hides "Label_CallToAction", and gives a timer
    // found so the entry's countdown, hiding its holder when there is none to show.
    void Initialize();
    // The description label's text, localised, in the description root in use, which shows. The
    // wait is kept for the template's callers: the description does not scroll.
    void CreateScrollText(float waitSec = 0.f);
    // Writes the description into the root in use; the sizes and the wait are not used.
    void StartAdDescriptionScroll(const std::string& message, float width, float preferredWidth,
                                  float waitSec);
    // Shows the description again and marks the tile filled.
    virtual void SetScrollAnimation();
    // A tile shown again after its fill shows its description afresh.
    void OnEnable() override;

    // A kind of tile of its own (the loot events' one) fills itself its own way.
    virtual void Populate(std::shared_ptr<LimitedTimeEventItem> item);
    // True without an entry.
    bool IsEventActive() const;
    bool IsAdvert() const;
    // An advert whose video is loaded.
    bool IsAdvertActive() const;
    // The offer the entry shows: its id (empty without one) and its kind (None without one).
    std::string GetOfferID() const;
    int GetOfferType() const;
    // Developer action: the event ends at that time (a loot event's end, a league's first window's
    // end, a tournament's end).
    void DebugSetEndTime(Engine::DateTime date);
    // The countdown hides for kinds without one (a main-line league, a rules-based event, ...).
    bool HideTimer() const;
    virtual void OnClickAdButton();
    void Update() override;
    // The store's answer for the offer's product: its price text, or none.
    void ProductInfoReadyCallback(const std::optional<std::string>& localizedPrice);
    // Fades the label in over the time, from transparent.
    static Engine::Routine PriceFadeinSequence(float time, Engine::Ref<Engine::TextLabel> text);

    // Fills a prize row: as many rewards as both its icon and amount slots allow, each with its
    // item's icon and its whole amount; the other slots hidden.
    void SetPrizeInformation(const std::vector<Engine::Ref<Engine::Image>>& images,
                             const std::vector<Engine::Ref<Engine::TextLabel>>& amounts,
                             const std::vector<std::shared_ptr<RewardEntry>>& rewards, int row);
    // Loads the texture into the image; once loaded the image shows, in the entry's colour when its
    // carousel row gives one.
    void SetTextureToImage(const std::string& path, const Engine::Ref<Engine::Image>& image);
    // A texture's load finished: the image shows, tinted with the carousel row's colour when it gives one.
    void LoadODLTextureCallback(const std::string& textureName,
                                const std::shared_ptr<Engine::Texture>& loadedTexture,
                                const Engine::Ref<Engine::Image>& image);

    // A reward's icon loaded into the image, and its amount (the item tiles' loader, which the game
    // sets); unset, only the amount.
    static inline std::function<void(Engine::Image*, const std::shared_ptr<RewardEntry>&, int&)> LoadItemSprite;

    static std::string GetLogoTexturePath(const std::string& texture);
    static std::string GetPortraitBigTexturePath(const std::string& texture) { return "UI/WrestlersPortraitBig/" + texture; }
    static std::string GetExtraImagePath(const std::string& texture) { return "UI/" + texture; }
    // Asks the platform's store for a product's price text and answers once (none: no product).
    // Without a store the price stays hidden.
    static inline std::function<void(const std::string& productId,
                                     std::function<void(const std::optional<std::string>&)> answer)>
        requestProductPrice;

    // The code-built tile under parent.
    static LiveEventAdvertisementTileScript* Spawn(Engine::Transform* parent);
    // The carousel tiles' object templates in the advertisements folder, by the names the
    // carousel rows and the tournaments give: the loot events' tile and the live-event tile.
    static constexpr const char* kGachaTileTemplate = "EventTile_Gacha";
    static constexpr const char* kLiveTileTemplates[] = {"EventTile_RBE", "EventTile_PVP", "EventTile_League",
                                                         "EventTile_Offer", "EventTile_Onboarding",
                                                         "EventTile_Advert", "PVP_Advert"};
    static void RegisterTemplates();
    // Sends the tournaments request and blocks the UI until its reply (GET_TOURNAMENTS); callback
    // may be empty. Nothing is sent without a session or a message bus.
    static void GetPvPTournamentEvent(OrvCore::MessageCallback callback);
};
