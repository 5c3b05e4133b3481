// The tiles of the faction chat: one model per shown entry and the tile that draws it as a member
// line, a notice, a join request with Accept and Reject, or a help request with its progress and
// a "Help" that spends one faction token; milestone and trainer-build entries use the
// announcement tile. New tiles slide in one after another.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/ui/ListView.h"
#include "engine/util/Math.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "social/AllianceHelpEntries.h"
#include "social/ChatEntryInfo.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;

class FactionMessageTileData : public ChatEntryData {
public:
    // An entry younger than this (seconds) slides in when its tile first shows.
    static constexpr double IS_NEW_THRESHOLD = 3.0;
    static constexpr const char* kAchievementTemplate = "frontEnd_faction_achievementTile";
    static constexpr const char* kTrainerBuildTemplate = "frontEnd_faction_trainerBuildTile";
    static constexpr const char* kSelfTemplate = "frontEnd_faction_messageTileSelf";
    static constexpr const char* kTemplate = "frontEnd_faction_messageTile";

    explicit FactionMessageTileData(std::shared_ptr<ChatEntryInfo> entry);

    bool isNew = false;
    // The requested character as shown (its row at level 0); null for other entries or an
    // unknown row.
    std::shared_ptr<CharacterItem> wrestler;

    ChatEntryInfo::EType type() const { return chatInfo->Type; }
    bool isUser() const { return chatInfo->isUser; }
    ChatEntryInfo::PolarityType polarity() const { return chatInfo->Polarity; }
    const std::string& UDID() const { return chatInfo->UDID; }
    const std::string& username() const { return chatInfo->UserName; }
    std::string timeAgo() const { return chatInfo->GetTimeAgo(); }
    bool isFromPlayer() const;
    // Own text as it is; another's, or the blocked text for a blocked sender. A notice key the
    // entry could not fill is shown localised.
    std::string message() const;
    // "[role]" of a member the faction manager knows; "" otherwise.
    std::string RoleInBrackets() const;
    // The help request, or null for other entries.
    std::shared_ptr<AllianceHelpChat> help() const;
    // The requested character's display name ("" without a row).
    std::string wrestlerName() const;
    const char* TemplateName() const;
};

// A row of the chat panel's list: a cell the list recycles as it scrolls.
class FactionMessageTileControllerBase : public Engine::ListCellView {
public:
    Engine::Ref<UITweenController> showTween, removeTween;
    std::shared_ptr<FactionMessageTileData> data;
    // The tiles this one waits for before it slides in (its list's, when set).
    std::function<bool()> otherTilesTweening;

    void Populate(std::shared_ptr<FactionMessageTileData> model);
    virtual void PopulateImpl() = 0;
    virtual void UpdateImpl() {}
    void PlayShowTween();
    void PlayRemoveTween(std::function<void()> onFinished);
    bool AnyTweenPlaying() const;
    void Update() override;

private:
    void Refresh();
};

class FactionMessageTileController : public FactionMessageTileControllerBase {
public:
    enum class FactionMessageTileType { System = 0, Request = 1, Help = 2, Chat = 3 };

    FactionMessageTileType m_Type = FactionMessageTileType::Chat;
    // Set on the template: the tint of good and bad news, and the help button's art while it can
    // be pressed and once the help is given (or is the player's own request).
    Engine::Color systemGoodColor{0.35f, 0.85f, 0.4f}, systemBadColor{0.9f, 0.3f, 0.3f}, helpNormalColor{1, 1, 1},
        helpGivenOrDisabledColor{0.5f, 0.5f, 0.5f};
    // The chat part.
    Engine::Ref<Engine::TextLabel> userName, timeStamp, message;
    Engine::Ref<Engine::Button> MessageButton, yesButton, noButton;
    Engine::Ref<UIButtonScale> ButtonScale;
    Engine::Ref<UIButtonArt> yesButtonArt, noButtonArt;
    Engine::Ref<Engine::GameObject> chatObject, chatButtonsObject;
    // The notice part.
    Engine::Ref<Engine::GameObject> systemMessageObject;
    Engine::Ref<Engine::TextLabel> systemMessage, systemTimeStamp;
    Engine::Ref<Engine::Button> SystemMessageButton;
    Engine::Ref<UIButtonScale> SystemButtonScale;
    Engine::Ref<Engine::Image> systemSprite;
    // The help part.
    Engine::Ref<Engine::GameObject> helpObject;
    Engine::Ref<Engine::TextLabel> helpUserName, helpTimeStamp, helpProgress, factionTokenCount, helpInfoText,
        helpWrestlerName;
    Engine::Ref<Engine::Image> helpProgressBar;
    Engine::Ref<Engine::Button> helpButton;
    Engine::Ref<Engine::Image> helpButtonImage;
    Engine::Ref<UIButtonArt> helpButtonArt;
    // The requested character's portrait card, made once from its template under its parent.
    Engine::Ref<Engine::GameObject> wrestlerTileTemplate, wrestlerTileParent;
    Engine::Ref<WrestlerTileScript> wrestlerTile;
    // The help description's tool tip.
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::GameObject> toolTipRoot;
    // Opens the buttons of the context menu; the popup service's unless a test sets it.
    static inline std::function<void(Engine::Vector3 position, const std::vector<OrvCore::NewButtonContext>&)>
        showContext;

    void Start() override;
    void OnDestroy() override;
    void PopulateImpl() override;
    void UpdateImpl() override;
    void OnClickHelp();
    void OnClickAccept();
    void OnClickReject();
    void OnClickWrestler();
    void OnPlayerProfileClicked();
    // Another player's line: view, block or unblock, report; a request or help tile: view only.
    void OnClickChatMessage();
    // A notice about a member: view.
    void OnClickSystemMessage();
    void OnClickInfo();
    OrvCore::NewButtonContext CreateViewButtonContext();
    // Beside the finger, kept within the screen's sides.
    Engine::Vector3 GetButtonPosition() const;

    // The owned faction tokens.
    static int FactionTokens();
    // A line's colour by its polarity; a notice is good or bad, never plain.
    Engine::Color GetMessageColor(bool isBaseMessage) const;

private:
    void SetVariant(FactionMessageTileType type);
    void PopulateChat();
    void SetLineButton();
    void PopulateHelp();
    void PopulateRequest();
    void RefreshRequestButtons();
    void ShowContext(const std::vector<OrvCore::NewButtonContext>& buttons) const;
    std::string HelpDescription() const;
    void PopulateSystem();
    void AcceptHelpWithFactionToken();
    void Answer(bool accept);
    bool MayAnswerRequest() const;
    Engine::SubscriptionToken blockToken_ = 0, unblockToken_ = 0;
};

// Member milestones, feud notices and shared trainer builds.
class FactionAchievementTileController : public FactionMessageTileControllerBase {
public:
    Engine::Ref<Engine::TextLabel> userName, timeStamp, message;
    Engine::Ref<Engine::Image> portrait, milestoneIcon;

    void PopulateImpl() override;
    void UpdateImpl() override;
    // The localised names of the ids with a character row, joined by " and ".
    static std::string NamesOf(const std::vector<std::string>& ids);

private:
    void PopulateMilestone();
    void PopulateFeudNotice();
    void PopulateTrainerBuild();
    static constexpr const char* kPortraitFolder = "UI/Wrestlers/";
    // Shows the portrait of the character row, hidden when there is none; whether it showed. A
    // portrait the shared set lacks is loaded on demand when asked.
    bool ShowPortrait(const std::string& ssid, bool loadWhenMissing);
};
