// The play hub's world tab "frontEnd_playWorldTabScreen": the PVP tile (the tournament's time left
// and the player's rank points, locked until PVP opens), the campaign tile and the survivor
// stories tile. Opening it refreshes the tournament and the player's PVP record when they are
// missing or over.
#pragma once
#include <vector>

#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/screens/UITabScreen.h"
#include "ui/widgets/StackBubbleSpawner.h"

class QuestData;

class PlayWorldTabScreen : public UITabScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_playWorldTabScreen";
    static constexpr const char* SEEN_UNLOCKED_PVP = "SeenUnlockedPvP";

    // Element 1 the survivor stories' badge, element 2 the PVP badge.
    std::vector<Engine::Ref<StackBubbleSpawner>> StackSpawners;
    Engine::Ref<Engine::TextLabel> PvPTournamentName;
    Engine::Ref<Engine::Image> PvPTournamentArt;
    Engine::Ref<Engine::TextLabel> PvPTournamentTimer;
    Engine::Ref<Engine::GameObject> TimerBlade;
    Engine::Ref<Engine::GameObject> NotorietyDisplayObject;
    Engine::Ref<Engine::TextLabel> NotorietyAmountText;
    Engine::Ref<Engine::GameObject> LockedOverlayObj;
    Engine::Ref<Engine::Image> PVETileImage;
    Engine::Ref<Engine::Button> PVEMainButton;
    Engine::Ref<Engine::TextLabel> CompRateRoadStarsText;
    Engine::Ref<Engine::Image> SurvivorTileImage;
    Engine::Ref<Engine::TextLabel> val_SurvivorTitle, val_SurvivorSubtitle, val_SurvivorStarCount;
    Engine::Ref<Engine::GameObject> SurvivorLockedGroup;
    Engine::Ref<Engine::TextLabel> val_SurvivorRequirement;

    bool SelectActivated = false;
    bool IsBlockingCall = false;
    QuestData* mQuickNavQuest = nullptr;

    void Populate(UIScreen::InfoPtr info) override;
    void OnLostFocus() override { SelectActivated = false; }
    void Update() override;

    void OnClickPVP();
    void OnClickPVE();
    void OnClickSurvivorStories();
    // Opens the campaign map at the quick-navigation quest while its league is active.
    void OnClickQuickNav();
    void DeactivateSelect() { SelectActivated = false; }

    // Shows the lock while PVP is locked; once open, reports "unlock" the first time only.
    void RefreshPVPLock();
    void PopulatePVP(bool serverRefresh);
    void PopulatePVE();
    void SetSurvivorStoriesProgression();

protected:
    void OnDestroy() override;

private:
    Engine::Routine RefreshPVP();
    void SetPVPBadge();
    Engine::SubscriptionToken pvpBadgeToken_ = 0;
};
