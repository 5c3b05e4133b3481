// The faction home "frontEnd_allianceMain" of a member: the faction's tile and "Details", the
// message of the day with "Edit" for roles that may edit the faction, the faction chat panel, the
// help stack that opens the request-help popup, and the feud tray's slot (hidden).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "factions/FactionFeudChatController.h"
#include "factions/FactionSearchController.h"
#include "ui/screens/UIScreen.h"

class AllianceData;
class AllianceUserData;
class FactionFeudData;
namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine

class FactionHomeController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceMain";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceMain";
    // A faction to show instead of the player's own.
    static constexpr const char* infoFactionID = "faction_id";
    // The longest message of the day, in characters.
    static constexpr int kMaxMessageOfTheDay = 140;

    Engine::Ref<FactionTileController> factionTile;
    Engine::Ref<Engine::TextLabel> messageOfTheDay, helpStackBadge;
    Engine::Ref<Engine::Button> messageOfTheDayButton;
    Engine::Ref<Engine::GameObject> feudTray;
    Engine::Ref<FactionFeudChatController> chatController;
    std::shared_ptr<AllianceData> currentFaction;
    // The running and the last feud, kept while feuds are on.
    std::shared_ptr<FactionFeudData> currentFeud, prevFeud;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void PostTween() override;
    void OnFocus() override;
    void OnDestroy() override;
    void Populate(std::shared_ptr<AllianceData> faction);
    // The details of the player's own faction, also when another faction is shown.
    void OpenFactionDetails();
    void OnClickEditMessageOfTheDay();
    void OnClickRequestHelp();
    void OnClickStore();
    // The feud's state fetched, then the feud screen the routing word names ("" the hub,
    // "leaderboard", "teamsetup", "selectopponent").
    void onClickGoToFeud(const std::string& routing);
    // Opens the feud hub once the feud's state has been fetched.
    void OnClickFeud();
    void UpdateFactionInfo();
    bool IsPlayerFaction() const;
    static bool CanChangeRole(const AllianceUserData* user, const AllianceUserData* mydata);
    // The message as sent: profanity replaced, cut to the field's limit, one blank for an empty one.
    static std::string MessageOfTheDayToSend(const std::string& input);

private:
    void UpdateHelpStack();
    void PopulateFactionTile();
    // The chat panel on the faction's room, once the screen has shown.
    void BindChat();
    Engine::SubscriptionToken addedToken_ = 0, removedToken_ = 0, updatedToken_ = 0;
};

// The faction area's screens that have nothing to show yet; their set-up says so.
class FactionStoreController : public UIScreen {
public:
    void Setup() override;
};
class FactionWarehouseController : public UIScreen {
public:
    void Setup() override;
};
class FactionItemPopupController : public UIScreen {
public:
    void Setup() override;
};
