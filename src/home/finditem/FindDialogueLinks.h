// The entries of the where-to-get list: one place where an item can be obtained, with its
// localised description, its kind (which decides the tile's colours), whether the place is still
// locked and the redirect that the tile's go button follows; and the list cell that shows one.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/lists/ScrollerController.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class GachaEventData;
class GrabBagData;
class OffersData;
class PVPLeaderboardEntry;
class PVPMilestoneEntry;
class RBEEventData;
class QuestData;
class Redirect;

enum class FindDialogueLinkType {
    Loot = 0,
    DailyReward = 1,
    PVE = 2,
    FightCard = 3,
    PVP = 4,
    RBE = 5,
    Mission = 6,
    Store = 7,
    GrabBag = 8
};

class FindDialogueFightCardLinkData;
class FindDialogueLinkTileScript;

// A list record: a where-to-get list shows each in a cell of its view.
class FindDialogueLinkData : public MultiViewScrollerData {
public:
    virtual ~FindDialogueLinkData() = default;

    FindDialogueLinkType LinkType = FindDialogueLinkType::Loot;
    bool bModeLocked = false;
    std::string Description;
    std::shared_ptr<Redirect> redirect;

    std::string GetPrefabName() const override { return "frontEnd_find_item_tile"; }
    // Builds the description and sets the kind.
    virtual void Populate() {}
    // Follows the redirect; nothing without one.
    virtual void OnTapGo();
    virtual std::string GetIconPath() const { return {}; }
    virtual void UpdateTile(FindDialogueLinkTileScript& tile);

    static const char* KindName(FindDialogueLinkType type);
    // "!!MODE_NORMAL", "!!MODE_HARD" or "!!MODE_HELL" localised; empty for any other difficulty.
    static std::string GetDifficultyModeText(int difficulty);
};

class FindDialogueDailyRewardLinkData : public FindDialogueLinkData {
public:
    explicit FindDialogueDailyRewardLinkData(int day);
    void Populate() override;
    int targetDay = 0;
};

class FindDialogueOfferLinkData : public FindDialogueLinkData {
public:
    explicit FindDialogueOfferLinkData(OffersData* offer);
    void Populate() override;
    std::string GetIconPath() const override { return "UI/Currency/UI_Currency_Offer"; }
    OffersData* offer = nullptr;
};

class FindDialogueLootLinkData : public FindDialogueLinkData {
public:
    explicit FindDialogueLootLinkData(GachaEventData* loot);
    void Populate() override;
    std::string GetIconPath() const override;
    GachaEventData* loot = nullptr;
};

// A grab bag on sale whose pools hold the item.
class FindDialogueGrabBagLinkData : public FindDialogueLinkData {
public:
    explicit FindDialogueGrabBagLinkData(GrabBagData* bag);
    std::string GetIconPath() const override { return "UI/Currency/UI_Currency_Offer"; }
    GrabBagData* grabBag = nullptr;
};

// A rules-based event whose leaderboard or milestones still ahead give the item.
class FindDialogueRBELinkData : public FindDialogueLinkData {
public:
    FindDialogueRBELinkData(std::shared_ptr<RBEEventData> event, std::string description);
    std::string GetIconPath() const override;
    std::shared_ptr<RBEEventData> RBEEvent;
};

// A mission or achievement whose milestones give the item; the link opens that tab.
class FindDialogueMissionLinkData : public FindDialogueLinkData {
public:
    enum class Tab { Missions = 0, Achievements = 1 };
    FindDialogueMissionLinkData(std::shared_ptr<RBEEventData> event, Tab tab, std::string description);
    std::string GetIconPath() const override;
    std::shared_ptr<RBEEventData> RBEEvent;
    Tab targetTab = Tab::Missions;
};

// A PVP fame milestone or league reward of the running tournament that gives the item.
class FindDialoguePVPLinkData : public FindDialogueLinkData {
public:
    explicit FindDialoguePVPLinkData(const PVPMilestoneEntry* milestone);
    explicit FindDialoguePVPLinkData(const PVPLeaderboardEntry* leaderboard);
    const PVPMilestoneEntry* pvpMilestone = nullptr;
    const PVPLeaderboardEntry* pvpLeaderboard = nullptr;
    int FamePoint = 0;
    std::string pvpLeaderboardID;
};

// A campaign quest that gives the item.
class FindDialoguePVELinkData : public FindDialogueLinkData {
public:
    FindDialoguePVELinkData(QuestData* quest, int difficulty, std::string item);
    void Populate() override;
    QuestData* GetQuest() const { return quest; }
    int GetDifficulty() const { return difficulty; }
    const std::string& GetItem() const { return item; }
    // The player's stars on the quest at the link's difficulty; -1 without a record.
    int GetStarCount() const;
    virtual bool CanSim() const;

protected:
    // The description with the book, chapter, level number and level name filled in.
    std::string QuestText(const char* key) const;

    QuestData* quest = nullptr;
    int difficulty = 0;
    std::string item;
};

// A quest of a limited-time tour.
class FindDialogueLTPVELinkData : public FindDialoguePVELinkData {
public:
    FindDialogueLTPVELinkData(QuestData* quest, int difficulty, std::string item);
    void Populate() override;
};

// A match of a running fight card whose tier reward is the item; the link opens the card.
class FindDialogueFightCardLinkData : public FindDialoguePVELinkData {
public:
    // The difficulty slot holds the tier's index; the item is not kept.
    FindDialogueFightCardLinkData(QuestData* quest, int tierIndex, std::string item);
    void Populate() override;
    // The card's league can be simulated at the link's tier.
    bool CanSim() const override;
    int fcTier = 0; // 1-based
};

// The list cell of one link: its description, go button, lock and, for a quest, the simulate
// button with the quest's stars.
class FindDialogueLinkTileScript : public Engine::Behaviour {
public:
    static constexpr int kSimStars = 3;

    Engine::Ref<Engine::TextLabel> description;
    Engine::Ref<Engine::Image> BGPlate, BackgroundBlock;
    Engine::Ref<Engine::GameObject> goLock, goGoButton, goGoWithIconButton, SimButton, SimReadyBG,
        SimNotReadyBG;
    Engine::Ref<Engine::Image> iconImage;
    std::vector<Engine::Ref<Engine::GameObject>> EmptyStars, ProgressStars;
    // A fight card link's simulate group: ready, or the league's stars and the simulations left.
    Engine::Ref<Engine::GameObject> SimEventGroup, SimEventReadyGroup, SimEventNotReadyGroup;
    Engine::Ref<Engine::TextLabel> StarCountText, AvailableSimCountText;
    Engine::Color UnlockedBlockColor{0.25f, 0.3f, 0.4f, 1}, LockedBlockColor{0.2f, 0.2f, 0.2f, 1},
        SimmableBlockColor{0.25f, 0.45f, 0.3f, 1};
    bool cannotNav = false;
    std::shared_ptr<FindDialogueLinkData> Data;

    // A cell under parent, built in code.
    static FindDialogueLinkTileScript* Create(Engine::Transform* parent, int index);
    // The plate colour of a kind.
    static Engine::Color PlateColor(FindDialogueLinkType type);
    // The screens that, when open, make following a link of this kind pointless.
    static std::vector<std::string> ScreensBlocking(FindDialogueLinkType type);

    void Populate(std::shared_ptr<FindDialogueLinkData> data);
    void OnClickGo();
    void OnClickSim();
    void UpdateSimButton();
    // Loot, event and store links with an icon, and mission links, go through the button that
    // shows the place's icon instead of the plain one.
    void ActivateIconButton();

private:
    void UpdateFightCardSim(const FindDialogueFightCardLinkData& card);
};
