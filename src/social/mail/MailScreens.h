// The mail screens: the mail screen "frontEnd_mail_main" with its Messages ("Inbox") and Rewards
// ("PVP" and "FACTIONFEUD") tabs of tiles, check marks, Claim All and Delete; the reveal popup
// "frontEnd_mailReveal" that reads one mail, steps through its mailbox, claims and deletes it; and
// the rewards-claimed popup "frontEnd_mailRewardEarned" of one claim series.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/JsonFwd.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
class TextLabel;
} // namespace Engine

class FadeVisibility;
class TweenVisibility;
class LimitedTimeEventItem;
class UITabManager;
class MailData;
class Mailbox;
class UITweenController;
class QFNotification;
class RewardEntry;
class StackBubbleSpawner;

// The home's mail badge: the unread messages and reward mails.
class MailButtonBadge : public Engine::Behaviour {
public:
    Engine::Ref<StackBubbleSpawner> bubble;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh(int);
    Engine::SubscriptionToken messagesToken_ = 0, rewardsToken_ = 0;
    bool subscribed_ = false;
};

// One row of a mail list.
struct MailBaseCell {
    std::shared_ptr<MailData> MailData;
    bool Selected = false;
};

// One reward of a mail: a generic item tile made under ItemAttachPoint, its amount in the reward
// frame.
class MailRewardRewardItemTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> ItemAttachPoint;

    // The item tile is drawn at scale within the reward tile.
    void Populate(const std::shared_ptr<RewardEntry>& reward, float scale = 0.75f);
    // The reward of a text "<item>:<amount>"; none for a text that does not parse or names no item.
    static std::shared_ptr<RewardEntry> Parse(const std::string& rewardText);
    // Empties grid, then makes one reward tile of that size in it per reward text that parses, at
    // most max; the number of tiles made. With keepUnparsed a text that does not parse takes an
    // empty tile.
    static std::size_t FillGrid(Engine::GameObject* grid, const std::vector<std::string>& rewardTexts,
                                std::size_t max = SIZE_MAX, float tileSize = 150, bool keepUnparsed = false);
};

// The mail list tile: one class for the message tile and the reward tile (rewardTile), with their
// shared base behaviour.
class MailTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> SenderName, TitleText, DescText;
    Engine::Ref<Engine::GameObject> UnreadStackObject, CheckMark, ClaimButtonGroup;
    // The reward tile's reward item tiles, at most four.
    Engine::Ref<Engine::GameObject> RewardGrid;
    // The check mark's fade, made on first use.
    Engine::Ref<FadeVisibility> CheckMark_fader;
    // The reward tile's Claim button.
    OrvCore::OrvSoundPlayer::Clip clickSound;
    bool rewardTile = false;
    std::shared_ptr<MailData> mMailData;
    std::shared_ptr<QFNotification> mNotification;
    int cellIndex = -1;

    void Populate(const MailBaseCell& cell);
    void SetCheckMark(bool on);
    void UpdateStack();
    void OnClicked();
    void OnCheckMarkClicked();
    void OnClaimClicked();
    // The first maxLength characters of a longer text.
    static std::string ShrinkText(const std::string& text, std::size_t maxLength);
    // What a message tile shows as its title and text, none where the tile keeps what it shows: a
    // ban notice's title from its three-part body (its text kept); otherwise the subject
    // (localised as a key) and the body, a key's text before its bar.
    static std::pair<std::optional<std::string>, std::optional<std::string>>
    MessageTexts(const MailData& mail);
};

// One row of the screen's live-events list.
struct MailEventTileCell {
    std::shared_ptr<LimitedTimeEventItem> MailEvent;
};

// A live event's tile: its name, description and countdown, its inbox picture; a tap follows
// the event's link.
class MailEventTileScript : public Engine::Behaviour {
public:
    static constexpr const char* kPvPTexture = "UI/Advertisements/Advert_Wide_PVP";

    std::shared_ptr<LimitedTimeEventItem> EventItem;
    std::vector<Engine::Ref<Engine::Image>> TileImages;
    Engine::Ref<Engine::TextLabel> TitleText, DescText, TimeLimitText;
    Engine::Ref<Engine::GameObject> mInfoBlade;
    // Texture name to the id of its running load.
    std::map<std::string, int> loadTileImagesInProgress;

    void Populate(std::shared_ptr<LimitedTimeEventItem> event);
    void OnClick();
    void Update() override;
    void OnDestroy() override;

private:
    void ShowTexture(const std::string& name);
    void StopLoads();
};

class MailMainController : public UIScreen {
public:
    enum class NoticeType { Messages = 0, Rewards = 1 };

    static constexpr const char* PREFAB_NAME = "frontEnd_mail_main";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/MailMain";
    static constexpr const char* kNoticeType = "NoticeType";
    static constexpr const char* kMenuType = "MenuType";

    static void RegisterTemplate();
    static MailMainController* Current();
    // Pushes the screen on the tab the unread rewards ask for.
    static void Open();

    NoticeType Type = NoticeType::Messages;
    int prevType = -1;
    std::vector<MailBaseCell> messageCells, rewardCells;
    std::vector<MailEventTileCell> eventCells;
    // Sprites the event tiles may take instead of loading; emptied on every populate.
    std::map<std::string, std::shared_ptr<Engine::Sprite>> TextureDict;
    // Set while the player has gone from the screen to an event.
    bool isRedirected = false;
    bool mSelectAllToggle = false;
    bool mNeedNotification = false;
    // Set while the list has played out for a tab change; the rebuilt list plays in.
    bool mScrollerHidden = false;
    bool isClaimBarOn = false;
    std::vector<int> claimIndices;
    int currentSelectionIndex = -1;

    Engine::Ref<Engine::GameObject> listRoot, messageTilePrefab, rewardTilePrefab, claimBar, deleteButton,
        claimAllButton, selectAllObject, emptyRoot;
    // The claim bar's buttons fade in and out through these; without them they show and hide at once.
    Engine::Ref<TweenVisibility> DeleteButton, ClaimAllButton;
    Engine::Ref<Engine::TextLabel> emptyText;
    // Tab 0 Messages, tab 1 Rewards, each with its unread badge.
    Engine::Ref<UITabManager> tabManager;
    Engine::Ref<UITweenController> AnimateMailItemsIn, AnimateMailItemsOut, ShowClaimBarTween,
        HideClaimBarTween, HideForRedirectTween, ShowFromRedirectTween;
    OrvCore::OrvSoundPlayer::Clip clickSound, deleteSound;
    // The events list: built, though neither tab shows it.
    Engine::Ref<Engine::GameObject> eventListRoot, eventTilePrefab;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void CloseScreen() override;
    void OnClickBack() { Back(); }
    void OnDestroy() override;

    void OnClickMessages();
    void OnClickRewards();
    void OnClickButton(NoticeType type);
    // A tab by its name, "Messages" or "Rewards"; another name changes nothing.
    void OnClickButton(const std::string& text);
    void ResetUnreadCount();
    void OnSelectAll();
    void OnClaimAll();
    void OnDelete();
    void UpdateMultiSelectionButtons();
    void UpdateStacks(bool onlyTabs);
    void Populate();
    // The live events whose carousel row is active, in carousel order.
    void BuildEvents();
    void Redirect(bool isReturning);
    std::vector<MailBaseCell>& CurrentCells() { return Type == NoticeType::Messages ? messageCells : rewardCells; }
    std::vector<std::shared_ptr<MailData>> Selection() const;

    // Whether a reward mail stays in the Rewards list; fills in what its notification implies
    // (a league change has nothing to claim).
    static bool SetRewardData(MailData& mail);
    // A rules-based event reward's body: the key's text with the event's name and the value (left
    // empty below 1) in place of their markers.
    static std::string RewardBody(const char* key, const std::string& eventId, const char* marker, int value);
    // The reward cells of a mailbox added to the list: mails with custom data, once each, without
    // the current tournament's while it runs; newest first.
    static void AddRewardCells(std::vector<MailBaseCell>& cells, const Mailbox& box, const std::string& tourney);

private:
    void BuildMessages();
    void BuildRewards();
    void ShowList();
    // A message cell for every inbox mail with a subject and a body that no cell shows yet.
    void AddMessageCells();
    void HideClaimBar();
    void ListenToBadges(bool on);
    void ClaimNext();
    void OnReceiveMail(Mailbox* box);
    void OnNotifyNewMail(Mailbox* box);
    void OnFetchComplete(Mailbox* box);
    void Listen(bool on);

    Engine::SubscriptionToken receiveToken_ = 0, notifyToken_ = 0, completeToken_ = 0;
    bool listening_ = false;
    // Set once a claim of the current Claim-all series was refused and the player told.
    bool claimRefusalShown_ = false;
    Engine::SubscriptionToken messagesBadgeToken_ = 0, rewardsBadgeToken_ = 0;
    bool badgesListening_ = false;
    std::vector<std::shared_ptr<MailData>> claimSelection_;
    static inline Engine::Ref<MailMainController> current_;
};

class MailRevealController;

// On the ban notice's text: a release there opens the support link.
class MailLinkRelease : public Engine::Behaviour, public Engine::IPointerUpHandler {
public:
    Engine::Ref<MailRevealController> reveal;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
};

class MailRevealController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_mailReveal";
    static constexpr const char* kTemplatePath = "UI/Popups/MailReveal";
    static constexpr const char* kBanTitle = "!!BAN_TOOL_LOC_TITLE";
    // A push parameter that is only logged.
    static constexpr const char* kDebugTest = "debugTest";

    Engine::Ref<Engine::TextLabel> MessageTitleText, MessageDescText, MessageSenderText;
    // The sender's row (hidden for reward mails) and the gap that shows only under a text.
    Engine::Ref<Engine::GameObject> MessageSenderObj, MessageSpacerObj;
    // Where the mail's reward item tiles go.
    Engine::Ref<Engine::GameObject> RewardGrid;
    Engine::Ref<Engine::GameObject> PrevButton, NextButton, DeleteButton, ClaimButton, SupportButton;
    // A mail leaves and the next one enters (directions set by SetSwapDirection); a deleted mail
    // leaves its own way; a claim has its flourish.
    Engine::Ref<UITweenController> SwapStartTween, SwapFinishTween, SwapDeleteTween, MailClaimTween;
    Engine::Ref<FadeVisibility> PrevFader, NextFader, DeleteFader, ClaimFader;
    std::string ExternalUrl;
    bool firstShow = false;
    std::shared_ptr<MailData> mNextMail;
    bool isDeletingMail = false;
    // Set while a slide the delete refresh waits for is running.
    bool mMailTweenActive = false;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    // The frame's close button closes through MenuHideFunc.
    void PostPush() override;
    void MenuShowFunc();
    // Forgets the mail shown and closes the popup.
    void MenuHideFunc();
    // Switches the mail screen to the tab of that name.
    void ResetMail(const std::string& text);
    void SetupButtons(bool showClaimButtons);
    void OnNext();
    void OnPrev();
    void OnClaim();
    void OnDelete();
    // The server's answer to the delete: on success the next mail slides in, or the popup closes
    // after the last one.
    void OnDeleteAnswered(bool success);
    void ClickExternalUrl();
    void OnClickBack() { Back(); }
    void OnDestroy() override;
    // Next: the mail leaves to the left and the next comes in from the right; the opposite else.
    void SetSwapDirection(bool isNext);

private:
    void Step(bool isNext);
    void SetButton(FadeVisibility* fader, bool on);
    Engine::Routine AfterDelete();
    Engine::Routine RefreshAfterDelete();
    // The title on the mail's own label and on the popup frame.
    void ShowTitle(const std::string& title);
    // Once per popup: a release on the ban notice's text opens the support link.
    void AddLinkRelease();
    bool wantClaim_ = false;
    bool holdsInputLock_ = false;
    bool linkReleaseAdded_ = false;
};

class MailRewardEarnedController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_mailRewardEarned";
    static constexpr const char* kTemplatePath = "UI/Popups/MailRewardEarned";

    Engine::Ref<Engine::TextLabel> SubTitle;
    // Where the claimed rewards' item tiles go.
    Engine::Ref<Engine::GameObject> RewardGrid;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    // OK, back and close take the player home when a cash contract is ready to start.
    void OnClickOK();
    void Back() override;
    // The rewards of the gathered claim records, one "<item>:<amount>" per pair.
    static std::vector<std::string> GatheredRewards(const std::vector<Engine::Json::Object>& records);
};
