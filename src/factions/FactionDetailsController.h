// The faction details screen "frontEnd_allianceDetail": a faction's name, level and experience,
// status, recruiting message and members, with "Join" (open), "Request" (request only) or the
// closed note for a player in no faction, and for its own members "Leave" and, as their role
// allows, the mass message. While it shows the player's own faction it reads it again
// periodically.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine

class AllianceData;
class FactionRosterController;

class FactionDetailsController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceDetail";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceDetail";
    static constexpr const char* kFactionKey = "Faction";

    enum class Action { None, Join, Request, Closed, Leave };

    Engine::Ref<Engine::TextLabel> nameText, infoText;
    Engine::Ref<Engine::GameObject> joinButton, requestButton, leaveButton, closedNote;
    Engine::Ref<Engine::TextLabel> currentLevelText, nextLevelText, xpText, statusText, recruitingText;
    Engine::Ref<Engine::GameObject> xpBar, ownGroup, massMessageButton;
    std::shared_ptr<AllianceData> Data;
    Engine::Ref<FactionRosterController> roster;

    void Setup() override;
    void OnDestroy() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void OnClickJoin();
    void OnClickMassMessage();
    void OnClickRequest();
    void OnClickLeave();

    // What the screen offers: Leave in one's own faction, otherwise by the faction's status for a
    // player in no faction (an application already sent offers nothing more).
    static Action ActionFor(const AllianceData& faction, const AllianceData& mine, bool applied);
    // Opens the screen for a faction once the server confirms it still exists.
    static void OpenChecked(std::shared_ptr<AllianceData> faction);
    // The status line's key: open, closed or request-only; empty for a status it does not know.
    static const char* StatusKey(const std::string& status);
    // Whether the player's cached role may send the faction a mass message.
    static bool MaySendMassMessage();
    // Sends a mass message; an empty body is not sent (false).
    static bool SendMassMessage(const std::string& subject, const std::string& body);

    bool menuActive = true;

private:
    void Refresh();
    void UpdateButtonsByPermission();
    void StartRefreshRoutine(float initialWait);
    Engine::Routine RefreshRoutine(float initialWait, int generation);
    bool sending_ = false;
    int refreshGeneration_ = 0;
    std::vector<std::function<void()>> unsubscribe_;
};
