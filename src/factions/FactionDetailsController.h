// The faction details screen "frontEnd_allianceDetail": a faction's name, level, members and
// status, with "Join" (open), "Request" (request only) or the closed note for a player in no
// faction, and "Leave" for the faction's own members.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine

class AllianceData;

class FactionDetailsController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceDetail";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceDetail";
    static constexpr const char* kFactionKey = "Faction";

    enum class Action { None, Join, Request, Closed, Leave };

    Engine::Ref<Engine::TextLabel> nameText, infoText;
    Engine::Ref<Engine::GameObject> joinButton, requestButton, leaveButton, closedNote;
    std::shared_ptr<AllianceData> Data;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnClickJoin();
    void OnClickRequest();
    void OnClickLeave();

    // What the screen offers: Leave in one's own faction, otherwise by the faction's status for a
    // player in no faction (an application already sent offers nothing more).
    static Action ActionFor(const AllianceData& faction, const AllianceData& mine, bool applied);
    // Opens the screen for a faction once the server confirms it still exists.
    static void OpenChecked(std::shared_ptr<AllianceData> faction);

private:
    void Refresh();
    bool sending_ = false;
};
