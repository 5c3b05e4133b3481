// The faction details screen "frontEnd_allianceDetail": a faction's name, level and experience,
// status, recruiting message and members, with "Join" (open), "Request" (request only; it reads
// as requested while an application waits) or the closed note for a player in no faction, and
// for its own members "Leave" and, as their role allows, the mass message. While it shows the
// player's own faction it reads it again periodically.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class AllianceData;
class FactionRosterController;
class FactionTileController;

class FactionDetailsController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceDetail";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceDetail";
    static constexpr const char* kFactionKey = "faction";

    enum class Action { None, Join, Request, Closed, Leave };

    // The faction's own tile at the top, its status hidden.
    Engine::Ref<FactionTileController> headerTile;
    Engine::Ref<Engine::GameObject> joinButton, requestButton, leaveButton, closedNote;
    // The request button's label: the ask, or that an application is waiting.
    Engine::Ref<Engine::TextLabel> requestLabel;
    Engine::Ref<Engine::TextLabel> currentLevelText, nextLevelText, xpText, statusText, recruitingText;
    Engine::Ref<Engine::GameObject> xpBar, ownGroup, massMessageButton, editButton, perksButton, trophyObject;
    // Shown with the player's own faction: the way back to the search, and the recruiting message
    // for a role that may edit it.
    Engine::Ref<Engine::GameObject> searchGroup, recruitingButton;
    // The way to the feud, in the own-faction group; hidden while feuds are off.
    Engine::Ref<Engine::GameObject> feudButton;
    Engine::Ref<Engine::TextLabel> trophyHelpLabel;
    // The pictures that take the trophy's art.
    std::vector<Engine::Ref<Engine::Image>> trophyImages;
    // Room for the trophy, one in the closed group's layout and one in the search group's.
    Engine::Ref<Engine::GameObject> trophySpacerClosed, trophySpacerSearch;
    // Where and how the trophy's help text shows.
    UIToolTipController::ConfigPtr tooltipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::GameObject> tooltipAnchor;
    // Drawn above everything else on the screen, whatever was added after it.
    Engine::Ref<Engine::GameObject> overlapFrame;
    // Holds the recruiting message; shown to a player looking for a faction.
    Engine::Ref<Engine::GameObject> recruitingContainer;
    // The last text built for the feud trophy; empty until then.
    std::string trophyHelpText;
    std::shared_ptr<AllianceData> Data;
    Engine::Ref<FactionRosterController> roster;

    void Setup() override;
    void OnDestroy() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;
    void OnClickJoin();
    void OnClickMassMessage();
    void OnClickRequest();
    void OnClickLeave();
    void OnClickEdit();
    void OnClickPerks();
    void OnClickTrophyInfo();
    void OnClickSearch();
    void OnClickFeud();
    void OnClickRecruitingMessage();
    // Sends the recruiting message, its profanity replaced; an empty one is sent empty.
    static bool SendRecruitingMessage(const std::string& factionId, const std::string& text);
    // The join request's text as typed: an empty or profane one asks again, any other is sent.
    void OnRequestTyped(const std::string& text);

    // The lead-in, then each boost's name of the trophy row: "\n" before the first, " & " before
    // the last of several, ", " between the others, and "!" at the end. The bare lead-in for an id
    // without a row or a row without boosts.
    static std::string TrophyHelpText(const std::string& trophyId);
    // The message a refused or accepted join, application or creation shows: title and body keys
    // already localised; empty for a result that shows nothing.
    struct ResultMessage {
        std::string title, body;
        bool errorSound = false;
        // Confirming closes the screen.
        bool closes = false;
    };
    static ResultMessage MessageFor(int result, const std::string& shownName,
                                    const std::string& newFactionName);

    // What the screen offers: Leave in one's own faction, otherwise by the faction's status for a
    // player in no faction.
    static Action ActionFor(const AllianceData& faction, const AllianceData& mine);
    // Opens the screen for a faction once the server confirms it still exists.
    static void OpenChecked(std::shared_ptr<AllianceData> faction);
    // The status line's key: open, closed or request-only; empty for a status it does not know.
    static const char* StatusKey(const std::string& status);
    // Whether the player's cached role may send the faction a mass message.
    static bool MaySendMassMessage();
    // Sends a mass message; an empty body is not sent (false).
    static bool SendMassMessage(const std::string& subject, const std::string& body);

    bool menuActive = true;

    // Keeps the faction record (Data, which carries its id) and fills the screen from it.
    virtual void Populate(std::shared_ptr<AllianceData> faction);

private:
    void ShowTrophy();
    // Room after the member list's last row, rounded to whole units.
    void SetMemberListBottomPadding(float padding);
    Engine::Routine ReopenRequest(bool warn);
    Engine::Routine ReopenMassMessage();
    void SendRequest(const std::string& text);
    void Leave();
    void OnPlayerAllianceResult(int result);
    void UpdateButtonsByPermission();
    void StartRefreshRoutine(float initialWait);
    Engine::Routine RefreshRoutine(float initialWait, int generation);
    bool sending_ = false;
    int refreshGeneration_ = 0;
    std::vector<std::function<void()>> unsubscribe_;
};
