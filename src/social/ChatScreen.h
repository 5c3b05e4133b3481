// The global chat screen "frontEnd_chat": the lines of the player's language room, oldest at the
// top and the newest next to the input, a text field and "Send". Own lines use the own layout;
// other players' lines show masked when the sender is blocked, and a tap on one opens the player's
// context menu with Block or Unblock and Report. The window follows the global channel and the
// block list while it exists, shown or not, and stops listening when it goes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "navigation/BottomMenuController.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"
#include "social/ChatScrollerController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/SimplePopupController.h"

// One row of the chat list.
class AllianceData;
class AllianceUserData;

class QLUIChatEntryItem : public Engine::ListCellView {
public:
    Engine::Ref<Engine::GameObject> PlayerObject, OtherObject;
    Engine::Ref<Engine::TextLabel> PlayerChatText, PlayerName, PlayerTimeStamp;
    Engine::Ref<Engine::TextLabel> OtherPlayerName, OtherChatText, OtherTimeStamp;
    bool playerType = false;
    std::shared_ptr<ChatEntryInfo> savedEntry;

    void Draw(const std::shared_ptr<ChatEntryInfo>& entry);
    void UpdateTimeStamp();
    void OnClicked();
};

class QLUIChatController : public Engine::Behaviour, public Engine::IListViewDataSource {
public:
    // Longest line the field takes, in characters, typed or set (the field cuts both); the game
    // server refuses longer ones.
    static constexpr int kMaxLineLength = 200;
    // A row's height with the gap below it.
    static constexpr float kRowHeight = 108;
    // A list this close to its end follows new lines.
    static constexpr float kNearEnd = 5;
    static constexpr const char* kPlaceholder = "Enter message here...";
    // Sends the faction help count request; the server call unless a test sets it.
    static inline std::function<void()> requestHelpCount;

    static QLUIChatController* Instance() { return instance_.Get(); }
    // The window of a front-end visit, with its own panel, title and close button, built under the
    // bottom menu's chat root (an overlay canvas of its own).
    static QLUIChatController* BuildWindow(Engine::Transform* chatRoot);
    static bool IsChatOpen();
    // Whether a typed character may go into the field: nothing outside the basic plane.
    static char32_t ValidateChar(const std::string& text, int charIndex, char32_t added);

    Engine::Ref<Engine::InputField> ChatInput;
    Engine::Ref<Engine::GameObject> GlobalScrollObject, FactionTab_RootNode;
    Engine::Ref<Engine::Button> FactionTab_Btn;
    Engine::Ref<Engine::ListView> List;
    Engine::Ref<ChatScrollerController> ScrollerController;
    // Shown while older lines are being paged in at the top (by the bottom menu).
    Engine::Ref<Engine::GameObject> LoadingSpinner;
    Engine::Ref<QLUIChatEntryItem> RowTemplate;
    // The list's rows are the channel's entries themselves: a row needs nothing the entry lacks.
    std::vector<std::shared_ptr<ChatEntryInfo>> mScrollerData;
    BottomMenuController::ChatTab mCurTab = BottomMenuController::ChatTab::Global;
    std::optional<ChatChannelType> _CurrChatChannel;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Destroy();
    // The bottom menu's buttons and the global channel, as the chat panel shows.
    void MenuShowFunc();
    void SubmitGlobalChatEntry();
    // The blocked-users list over the chat.
    void OnClickBlockedUsers();
    // The close button of the window's own title bar: the chat screen's back step.
    void OnClickClose();
    // Shows the global channel (a rebuild unless it is on show already) and zeroes its badge.
    void ShowGlobalChat();
    // The rows again from all the channel's entries, then to the newest end or left where they are.
    void Rebuild(bool jumpToEnd = true);
    // Animated jumps to the top and to the end of the list.
    void JumpUp();
    void JumpBack();
    // The rows shown now, oldest first.
    std::vector<QLUIChatEntryItem*> ShownRows() const;

    int GetNumberOfCells(Engine::ListView& listView) override;
    float GetCellViewSize(Engine::ListView& listView, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::ListView& listView, int dataIndex, int cellIndex) override;

private:
    void OnMessageAdd(std::shared_ptr<ChatEntryInfo> entry, int where);
    void OnMessageRemove(int direction);
    void OnMessagesClear();
    void OnBlockUser(const std::string& udid);
    void OnUnblockUser(const std::string& udid);
    // Hands the list all rows; jump 1 goes to the end, -1 to the top, 0 keeps the position.
    void Refresh(int jump);
    bool NearEnd() const;
    // Space above the rows of a list shorter than its view, so that they sit by the input.
    float TopPadding() const;
    void LogShownLines();
    void ListenTo(ChatChannel* channel);
    void StopListening();
    // The faction help count, once per front-end visit (the bottom menu's life).
    static void RequestHelpCountOncePerVisit();

    static inline Engine::Ref<QLUIChatController> instance_;
    // The channel listened to, valid while its manager lives.
    ChatChannel* listened_ = nullptr;
    Engine::Ref<ChatChannelManager> listenedOwner_;
    Engine::SubscriptionToken addToken_ = 0, removeToken_ = 0, clearToken_ = 0;
    Engine::SubscriptionToken blockToken_ = 0, unblockToken_ = 0;
    bool listening_ = false;
    std::vector<std::pair<const ChatEntryInfo*, std::string>> shownLines_;
    // Made at Start (a template copy has none).
    std::shared_ptr<ChatScrollerController::View> view_;
    Engine::SubscriptionToken scrolledToken_ = 0;
};

// The screen shell pushed as "frontEnd_chat". Over a bottom menu it shows and hides the menu's
// window, which lives for the whole front-end visit and keeps its rows while the shell is closed;
// with no bottom menu it holds a window of its own in a popup frame.
class ChatStackController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_chat";
    static constexpr const char* kTemplatePath = "UI/Popups/Chat";
    static constexpr const char* kHideBottomOnClose = "hideBottomOnClose";
    static constexpr const char* kTab = "tab";
    static void RegisterTemplate();

    Engine::Ref<QLUIChatController> chat;
    bool mIsClosing = false;
    BottomMenuController::ChatTab mTab = BottomMenuController::ChatTab::Global;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    // The outro, unless the screen is closing (its close has played it).
    Engine::Routine PopRoutine() override;
    // Hides the bottom menu's buttons when they show and nothing of the main menu is left under
    // the chat, then closes.
    void CloseScreen() override;

private:
    // Takes the bottom menu's window, its tweens and root, when the menu has one; false otherwise
    // (the shell keeps its own window).
    bool UseMenuWindow();
    bool menuWindow_ = false;
    // Shows the global channel once the window is up, for the tab the push named.
    Engine::Routine ShowTabWhenActive();
};

namespace ChatActions {
// Block, unblock and report a line's sender, with their popups after half a second.
void Block(const std::shared_ptr<ChatEntryInfo>& entry);
void Unblock(const std::string& udid);
void Report(const std::shared_ptr<ChatEntryInfo>& entry);
// The chat badge to 0 and ChatLastReceivedAt to now.
void ResetChatStackCounter();
// A localised text with its "{0}" filled.
std::string FillName(std::string text, const std::string& name);
} // namespace ChatActions

// The small popup of buttons for another player: view the profile and open the faction when their
// records are cached, fetching them first when needed, then the caller's extra buttons.
namespace PlayerContextualMenu {
inline constexpr const char* defaultGuid = "00000000-0000-0000-0000-000000000000";
using Done = std::function<void()>;
// The blocking fetches of a profile (47) and a faction (202); the server calls unless a test sets
// them. Done runs when the reply has been handled, whatever it said.
inline std::function<void(const std::string& userId, Done done)> getPlayerData;
inline std::function<void(const std::string& allianceId, Done done)> getAlliance;
// Opens the menu; the popup service's context menu unless a test sets it.
inline std::function<void(const std::vector<OrvCore::NewButtonContext>& buttons)> showContext;
// The same with the point the menu opens at; taken before showContext when a test sets it.
inline std::function<void(Engine::Vector3 at, const std::vector<OrvCore::NewButtonContext>& buttons)>
    showContextAt;
// The range the menu's x is held in, in world units.
inline constexpr float kButtonPositionMaxX = 4.0f;

bool IAllianceIdValid(const std::string& allianceId);
// The menu opens by the finger (GetButtonPosition) at the depth of the tapped object (parent),
// moved in depth by the offset's z.
void Show(const std::string& userId, const std::string& allianceId,
          const std::vector<OrvCore::NewButtonContext>& extra, Engine::GameObject* parent = nullptr,
          std::optional<Engine::Vector3> offset = std::nullopt);
void ShowFromCache(const std::string& userId, const std::vector<OrvCore::NewButtonContext>& extra,
                   Engine::GameObject* parent = nullptr,
                   std::optional<Engine::Vector3> offset = std::nullopt);
// Pixels of the overlay canvas taken as one world unit when there is no main camera.
float ButtonPositionPixelsPerUnit();
// The first touch, else the mouse, through the main camera into the world: x held in
// [-kButtonPositionMaxX, kButtonPositionMaxX], y as it is, z the parent's plus the offset's. With no
// main camera x is held within kButtonPositionMaxX units of the screen's centre.
Engine::Vector3 GetButtonPosition(Engine::GameObject* parent, std::optional<Engine::Vector3> offset);
// View: the member profile popup of the cached player.
void OnPlayerProfileClicked(const std::shared_ptr<AllianceUserData>& user);
void ShowPlayerProfile(const std::string& userId);
// Faction: the locked-menu notice while the faction menu is locked, else the faction's details.
void OnPlayerAllianceClicked(const std::shared_ptr<AllianceData>& faction);
void GetPlayerData(const std::string& userId, Done done);
void GetAlliance(const std::string& allianceId, Done done);
} // namespace PlayerContextualMenu
