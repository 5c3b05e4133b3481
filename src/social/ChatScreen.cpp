/*
 * Builds the chat window and the stacked screen that shows it, and keeps the drawn list in step
 * with the global channel. Channel events change mScrollerData, Refresh reloads the list, and the
 * list calls back into the controller for cell counts, sizes and rows. Typed text goes the other
 * way: it is filtered, trimmed and published to the channel, and is not put in the list directly.
 * A tap on another player's row opens PlayerContextualMenu, which may first fetch data from the
 * server, and its buttons run ChatActions. The screen shows the bottom menu's window when there is
 * one and its own otherwise, so the window code must cope with being shown before its Start has
 * run.
 */
#include "social/ChatScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/components/Camera.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "navigation/DeepLinkHooks.h"
#include "server/ServerSession.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/UserSuspensionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/BlockedUsers.h"
#include "social/ProfanityFilterDataManager.h"
#include "social/SocialFeatureHooks.h"
#include "ui/input/InputFieldSlideScreen.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

using namespace ScreenLayout;

namespace {

constexpr float kPopupDelaySeconds = 0.5f;

// Registration happens during static initialisation, and the variable exists only to carry that
// side effect. The names must match the strings given to AddPersistentListener, KeyButton and
// SendMessage below, because the compiler does not check that link.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<QLUIChatController>("SubmitGlobalChatEntry",
                                                  &QLUIChatController::SubmitGlobalChatEntry);
    Engine::Methods::Register<QLUIChatController>("OnClickBlockedUsers",
                                                  &QLUIChatController::OnClickBlockedUsers);
    Engine::Methods::Register<QLUIChatController>("OnClickClose", &QLUIChatController::OnClickClose);
    Engine::Methods::Register<QLUIChatEntryItem>("OnClicked", &QLUIChatEntryItem::OnClicked);
    Engine::Methods::Register<QLUIChatController>("MenuShowFunc", &QLUIChatController::MenuShowFunc);
    Engine::Methods::Register<QLUIChatController>("JumpUp", &QLUIChatController::JumpUp);
    Engine::Methods::Register<QLUIChatController>("JumpBack", &QLUIChatController::JumpBack);
    return true;
}();

// Null means there is no channel manager. A channel that exists may still have an empty
// channelName, which the callers treat as no room joined yet, so they test for both.
ChatChannel* Global() {
    return ChatChannelManager::HasInstance() ? ChatChannelManager::Instance()->GetChannel(ChatChannelType::GLOBAL)
                                             : nullptr;
}

std::string Localized(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}


// Half a second after a block or report: input back and the popup.
class ChatPopupDelay : public Engine::Behaviour {
public:
    // Block and Report lock the input before they call this, and the routine here is what releases
    // it. The routine runs on an object of its own, so it does not depend on the tapped row or the
    // menu still being there.
    static void After(std::string title, std::string body) {
        auto* go = Engine::GameObject::Create("ChatPopupDelay");
        auto* delay = go->AddComponent<ChatPopupDelay>();
        delay->StartRoutine(delay->Run(std::move(title), std::move(body)));
    }

private:
    // Both texts are taken by value so that they live in the coroutine's frame. A reference to the
    // caller's temporaries would dangle after the first wait.
    Engine::Routine Run(std::string title, std::string body) {
        co_await Engine::WaitForSeconds{kPopupDelaySeconds};
        // The lock may have been released by something else during the wait, so it is only undone
        // if it is still held.
        if (InputLock::IsLocked()) {
            InputLock::Unlock();
        }
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(title, body);
        }
        Engine::Object::Destroy(gameObject());
    }
};

// The chat window: the list, the faction tab (hidden), the input with Send, Blocked users and the
// jumps. With chrome it carries its own panel, title and close button (the bottom menu's window,
// shown without a popup frame); without, the popup frame around it gives them.
QLUIChatController* BuildChatWindow(Engine::Transform* parent, Engine::Canvas* canvas, bool chrome) {
    // The controller is added first because the buttons below name it as their listener. Its
    // references are filled at the end of the function, so a call made on it before then would
    // find them empty.
    Engine::GameObject* content = Box("Content", parent, {0, -60}, {1000, 1200});
    auto* chat = content->AddComponent<QLUIChatController>();
    if (chrome) {
        Engine::GameObject* panel = Fill("ChatPanel", content->transform());
        Paint(panel, Engine::Color(0.12f, 0.13f, 0.18f));
        // Along the panel's top, clear of the list below it.
        Engine::GameObject* titleBar = Box("TitleBar", content->transform(), {0, 555}, {980, 90});
        Paint(titleBar, Engine::Color(0.2f, 0.22f, 0.3f));
        KeyLabel(Box("Title", titleBar->transform(), {0, 0}, {600, 80}), "!!CHAT", 48);
        MakeButton("Close", titleBar->transform(), {440, 0}, {80, 80}, "X")
            ->onClick.AddPersistentListener(chat, "OnClickClose");
    }

    // The list starts under the title bar and its close button.
    Engine::GameObject* global = Box("GlobalScrollObject", content->transform(), {0, 120}, {960, 740});
    // With its centre at y 120 and a height of 740 the list ends at 490 on top, 20 under the title
    // bar's lower edge (555 - 45 = 510). Its bottom at -250 leaves 10 above the jump buttons,
    // whose top is -300 + 40 = -260. A change to one of these heights has to be checked against
    // its neighbours.
    Paint(global, Engine::Color(0.1f, 0.12f, 0.18f));
    Engine::GameObject* rows = Box("ChatList", global->transform(), {0, 0}, {940, 720});
    auto* list = rows->AddComponent<Engine::ListView>();
    auto* scroller = rows->AddComponent<ChatScrollerController>();
    Engine::GameObject* spinner = Box("Spinner_Root", global->transform(), {0, 330}, {60, 60});
    // The spinner lies over the top of the list, so it must not take the taps and drags meant for
    // the rows.
    Paint(spinner, Engine::Color(0.95f, 0.7f, 0.2f))->raycastTarget = false;
    spinner->SetActive(false);

    // The row: own lines on the right, other players' lines on the left.
    Engine::GameObject* row =
        Box("ChatEntry", content->transform(), {0, 0}, {920, QLUIChatController::kRowHeight - 8});
    // The row is built 8 units lower than the kRowHeight that GetCellViewSize reports for a chat
    // line, which leaves a gap between neighbouring rows.
    auto* item = row->AddComponent<QLUIChatEntryItem>();
    Paint(row, Engine::Color(0.16f, 0.18f, 0.26f), "UI_Button");
    row->AddComponent<Engine::Button>()->onClick.AddPersistentListener(item, "OnClicked");
    // At 760 wide and shifted by 80, this half reaches 80 + 380 = 460, the right edge of the 920
    // wide row. The other player's half mirrors it to -460. Draw shows one of the two at a time.
    Engine::GameObject* own = Box("PlayerObject", row->transform(), {80, 0}, {760, 100});
    item->PlayerName.Reset(Label(Box("PlayerName", own->transform(), {-250, 28}, {260, 40}), "", 26));
    item->PlayerTimeStamp.Reset(Label(Box("PlayerTimeStamp", own->transform(), {250, 28}, {260, 40}), "", 22));
    item->PlayerChatText.Reset(Label(Box("PlayerChatText", own->transform(), {0, -18}, {740, 56}), "", 32));
    Engine::GameObject* other = Box("OtherObject", row->transform(), {-80, 0}, {760, 100});
    item->OtherPlayerName.Reset(Label(Box("OtherPlayerName", other->transform(), {-250, 28}, {260, 40}), "", 26));
    item->OtherTimeStamp.Reset(Label(Box("OtherTimeStamp", other->transform(), {250, 28}, {260, 40}), "", 22));
    item->OtherChatText.Reset(Label(Box("OtherChatText", other->transform(), {0, -18}, {740, 56}), "", 32));
    item->PlayerObject.Reset(own);
    item->OtherObject.Reset(other);
    // This object is only the template that GetCellView hands to the list, so it stays hidden
    // itself.
    row->SetActive(false);

    // The faction tab of the window: the window shows the global room only, so the window's
    // start hides the tab and switches its button off (faction chat has panels of its own).
    Engine::GameObject* factionTab = Box("FactionTab_RootNode", content->transform(), {300, 540}, {300, 80});
    Engine::GameObject* factionTabBtn = Fill("FactionTab_Btn", factionTab->transform());
    Paint(factionTabBtn, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* factionTabButton = factionTabBtn->AddComponent<Engine::Button>();
    KeyLabel(Fill("FactionTab_BtnLabel", factionTabBtn->transform()), "!!CHAT_TAB_FACTION", 40);
    factionTab->SetActive(false);

    Engine::GameObject* input = Box("ChatInput", content->transform(), {-130, -400}, {700, 110});
    Paint(input, Engine::Color(0.9f, 0.9f, 0.9f), "UI_InputField");
    auto* field = input->AddComponent<Engine::InputField>();
    auto* text = Label(Fill("ChatInputText", input->transform()), "", 36);
    text->SetColor(Engine::Color::black());
    field->textComponent.Reset(text);
    auto* placeholder = Label(Fill("ChatInputPlaceholder", input->transform()), QLUIChatController::kPlaceholder, 36);
    placeholder->SetColor(Engine::Color(0.4f, 0.4f, 0.4f));
    field->placeholder.Reset(placeholder);
    field->SetCharacterLimit(QLUIChatController::kMaxLineLength);
    // The window's own controls: it outlives every shell pushed over it.
    KeyButton("Send", content->transform(), {360, -400}, {220, 110}, "!!CHAT_SEND", chat,
              "SubmitGlobalChatEntry");
    KeyButton("BlockedUsers", content->transform(), {0, -540}, {500, 100}, "!!BLOCKED_USERS", chat,
              "OnClickBlockedUsers");
    // Animated jumps to the oldest and to the newest line, between the list and the input.
    KeyButton("JumpUp", content->transform(), {-370, -300}, {220, 80}, "!!CHAT_JUMP_UP", chat, "JumpUp");
    KeyButton("JumpBack", content->transform(), {370, -300}, {220, 80}, "!!CHAT_JUMP_BACK", chat, "JumpBack");

    // The input sits low on the screen: the panel slides up while the keyboard would cover it.
    auto* slide = content->AddComponent<InputFieldSlideScreen>();
    slide->canvas.Reset(canvas);
    slide->inputFields = {Engine::Ref<Engine::InputField>(field)};

    chat->ChatInput.Reset(field);
    chat->GlobalScrollObject.Reset(global);
    chat->FactionTab_RootNode.Reset(factionTab);
    chat->FactionTab_Btn.Reset(factionTabButton);
    chat->List.Reset(list);
    chat->ScrollerController.Reset(scroller);
    chat->LoadingSpinner.Reset(spinner);
    chat->RowTemplate.Reset(item);
    return chat;
}

// The shell. Its own window, in a popup frame, is for a chat opened with no bottom menu; over a
// bottom menu the shell shows the menu's window and lets its own go at set-up.
Engine::GameObject* BuildChat() {
    Engine::GameObject* root = ScreenRoot("Chat", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    auto* screen = root->AddComponent<ChatStackController>();
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    QLUIChatController* chat =
        BuildChatWindow(root->transform(), root->GetComponent<Engine::Canvas>(), false);
    // chat and contentRoot refer to the same object here. UseMenuWindow compares the two to tell
    // the shell's own window from the menu's, which the shell must not destroy.
    screen->chat.Reset(chat);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(chat->gameObject());
    return root;
}

// The chat list as the scroller sees it.
class ListViewChatView : public ChatScrollerController::View {
public:
    // The view keeps a plain reference to the controller and must not outlive it. Destroy
    // therefore clears the scroller's pointer and then drops the view.
    explicit ListViewChatView(QLUIChatController& chat) : chat_(chat) {}
    float Position() const override { return chat_.List ? chat_.List->ScrollPosition() : 0; }
    void SetPosition(float position) override {
        if (chat_.List) {
            chat_.List->SetScrollPosition(position);
        }
    }
    float Extent() const override { return chat_.List ? chat_.List->ScrollSize() : 0; }
    Engine::Vector2 Velocity() const override {
        Engine::ScrollRect* scroll = chat_.List ? chat_.List->scrollRect() : nullptr;
        return scroll ? scroll->velocity() : Engine::Vector2();
    }
    void SetVelocity(Engine::Vector2 velocity) override {
        if (Engine::ScrollRect* scroll = chat_.List ? chat_.List->scrollRect() : nullptr) {
            scroll->SetVelocity(velocity);
        }
    }
    void SetUserScrolling(bool on) override {
        if (Engine::ScrollRect* scroll = chat_.List ? chat_.List->scrollRect() : nullptr) {
            scroll->SetEnabled(on);
        }
    }
    // This counts entries, not list cells: the padding cell that GetNumberOfCells adds is left
    // out.
    int RowCount() const override { return int(chat_.mScrollerData.size()); }

private:
    QLUIChatController& chat_;
};

} // namespace

// ---- rows ----------------------------------------------------------------------------------------------

void QLUIChatEntryItem::Draw(const std::shared_ptr<ChatEntryInfo>& entry) {
    // Rows are reused for different entries, so each draw sets both halves anew. The entry is kept
    // because taps, time stamps, redraws after a block and the line log all read it later.
    savedEntry = entry;
    playerType = entry && entry->isUser;
    UIUtils::SetShown(PlayerObject, playerType);
    UIUtils::SetShown(OtherObject, !playerType);
    if (!entry) {
        return;
    }
    if (playerType) {
        UIUtils::SetText(PlayerChatText, entry->Message);
        UIUtils::SetText(PlayerName, entry->UserName);
    } else {
        // The text is asked for at draw time and not stored, so drawing the same entry again after
        // its sender is blocked gives the blocked wording. The player's own lines skip this step.
        UIUtils::SetText(OtherChatText, entry->GetMessageWithPlayerBlocking());
        UIUtils::SetText(OtherPlayerName, entry->UserName);
    }
    UpdateTimeStamp();
}

// Both stamps are written, the hidden half's too, so the method need not know which side is
// showing. With no entry they become empty.
void QLUIChatEntryItem::UpdateTimeStamp() {
    const std::string ago = savedEntry ? savedEntry->GetTimeAgo() : std::string();
    UIUtils::SetText(PlayerTimeStamp, ago);
    UIUtils::SetText(OtherTimeStamp, ago);
}

void QLUIChatEntryItem::OnClicked() {
    // There is no menu on the player's own lines, nor on any line while the player is banned from
    // chat.
    if (!savedEntry || savedEntry->isUser || UserSuspensionManager::PlayerBannedFromChat()) {
        return;
    }
    // The buttons share ownership of the tapped entry. The row may be redrawn with another entry
    // while the menu is open, and reading savedEntry at that point would act on the wrong player.
    const std::shared_ptr<ChatEntryInfo> entry = savedEntry;
    std::vector<OrvCore::NewButtonContext> buttons;
    // The block state is read when the menu is built, so the menu offers either Unblock or Block,
    // never both. Report is added in both cases.
    if (ChatEntryInfo::IsUserBlocked(entry->UDID)) {
        buttons.push_back({Localized("!!UNBLOCK"), [entry] { ChatActions::Unblock(entry->UDID); },
                           OrvCore::ButtonColor::Green});
    } else {
        buttons.push_back({Localized("!!BLOCK"), [entry] { ChatActions::Block(entry); }, OrvCore::ButtonColor::Red});
    }
    buttons.push_back({Localized("!!REPORT"), [entry] { ChatActions::Report(entry); }, OrvCore::ButtonColor::Red});
    PlayerContextualMenu::Show(entry->UDID, entry->AllianceId, buttons, gameObject(),
                               Engine::Vector3(0, -0.5f, 0));
}

// ---- the window ----------------------------------------------------------------------------------------

QLUIChatController* QLUIChatController::BuildWindow(Engine::Transform* chatRoot) {
    if (!chatRoot) {
        return nullptr;
    }
    return BuildChatWindow(chatRoot, chatRoot->gameObject()->GetComponentInParent<Engine::Canvas>(true),
                           true);
}

bool QLUIChatController::IsChatOpen() {
    // An existing window is not enough to count as open, since it can be present but inactive. The
    // instance is set in Start, so a window that has not started is reported as closed.
    QLUIChatController* chat = Instance();
    return chat && chat->isActiveAndEnabled();
}

// A code point such as U+1F600 is above 0xFFFF and gives 0, while U+00E9 is returned unchanged.
// The text so far and the position play no part.
char32_t QLUIChatController::ValidateChar(const std::string&, int, char32_t added) {
    // Emoji and everything else outside the basic plane would be a surrogate pair.
    return added > 0xFFFF ? 0 : added;
}

void QLUIChatController::Start() {
    instance_.Reset(this);
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer()) {
        // The tokens are kept for Destroy. Nothing subscribes later, so the player has to be
        // loaded by the time the window starts for block changes to reach it.
        blockToken_ = player->onBlockUser.Subscribe([this](const std::string& udid) { OnBlockUser(udid); });
        unblockToken_ = player->onUnblockUser.Subscribe([this](const std::string& udid) { OnUnblockUser(udid); });
    }
    if (ChatInput) {
        ChatInput->onValidateInput = &QLUIChatController::ValidateChar;
    }
    if (List) {
        List->SetDataSource(this);
        List->RefreshActiveCellViews();
        if (ScrollerController) {
            // view_ owns the adapter and the scroller holds only a raw pointer to it, so the two
            // have to be cleared together.
            view_ = std::make_shared<ListViewChatView>(*this);
            ScrollerController->view = view_.get();
            if (Engine::ScrollRect* scroll = List->scrollRect()) {
                scrolledToken_ = scroll->onValueChanged.AddListener([this](Engine::Vector2) {
                    if (ScrollerController && List) {
                        ScrollerController->OnScrolled(List->ScrollPosition());
                    }
                });
            }
        }
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetChatScroller(ScrollerController.Get(), LoadingSpinner.Get());
    }
    // The shell's push may already have shown the room through MenuShowFunc. In that case the
    // channel is still the one listened to, this call does not rebuild the rows, and the Refresh
    // at the end of Start is what draws them.
    ShowGlobalChat();
    RequestHelpCountOncePerVisit();
    // A window opened on a room already joined tells it, as the join itself does.
    if (ChatChannel* channel = Global(); channel && !channel->channelName.empty()) {
        Engine::Journey::Log("chat subscribed " + channel->channelName);
    }
    UIUtils::SetShown(GlobalScrollObject, true);
    UIUtils::SetShown(FactionTab_RootNode, false);
    if (FactionTab_Btn) {
        FactionTab_Btn->SetInteractable(false);
    }
    // The window's push shows the room before this start, and lines may land in between: they
    // were kept without a list to draw them, so the list is drawn now (after the room is told, as
    // the lines that come later are), from its newest end.
    Refresh(1);
}

void QLUIChatController::OnDestroy() {
    Destroy();
}

void QLUIChatController::RequestHelpCountOncePerVisit() {
    // The help count of the player's faction, for the faction's help lines, once per front-end
    // visit: the menu remembers that it was asked (its own window starts once a visit, a shell's
    // window at every open). Without a bottom menu there is no visit to remember, and the window
    // asks for itself.
    BottomMenuController* menu =
        BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
    if (menu && menu->chatHelpCountAsked) {
        return;
    }
    // A set requestHelpCount takes the place of the server request. With neither the hook nor a
    // session nothing is asked, and the early return leaves the menu's flag unset so that a later
    // window tries again.
    if (requestHelpCount) {
        requestHelpCount();
    } else if (SessionManager::HasInstance() && SessionManager::Instance()->session) {
        Multiplayer::Multiplayer::GetPIPCount(*SessionManager::Instance()->session)->Execute();
    } else {
        return;
    }
    if (menu) {
        menu->chatHelpCountAsked = true;
    }
}

void QLUIChatController::StopListening() {
    // listened_ is a raw pointer to a channel of the manager. It is dereferenced only while
    // listenedOwner_ still finds that manager alive; otherwise the subscriptions went with the
    // channel and only the fields are reset.
    if (listened_ && listening_ && listenedOwner_) {
        listened_->OnMessageAdd.Unsubscribe(addToken_);
        listened_->OnMessageRemove.Unsubscribe(removeToken_);
        listened_->OnMessagesClear.Unsubscribe(clearToken_);
    }
    listening_ = false;
    listened_ = nullptr;
    listenedOwner_.Reset();
    if (ScrollerController) {
        // loadMore is the same raw channel pointer, so it has to be dropped together with
        // listened_.
        ScrollerController->loadMore = nullptr;
    }
}

void QLUIChatController::Destroy() {
    StopListening();
    // Zero stands for no scroll listener, as when the window is destroyed before it started.
    if (scrolledToken_ != 0 && List && List->scrollRect()) {
        List->scrollRect()->onValueChanged.RemoveListener(scrolledToken_);
    }
    scrolledToken_ = 0;
    if (ScrollerController) {
        // The scroller's pointer is cleared before view_ is reset below, so it does not point to a
        // destroyed adapter if the scroller outlives this call.
        ScrollerController->view = nullptr;
        ScrollerController->loadMore = nullptr;
    }
    // The list calls its data source for cells, so it must not keep this one. A source that
    // someone else has set since is left alone.
    if (List && List->dataSource() == this) {
        List->SetDataSource(nullptr);
    }
    view_.reset();
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer()) {
        player->onBlockUser.Unsubscribe(blockToken_);
        player->onUnblockUser.Unsubscribe(unblockToken_);
    }
    blockToken_ = unblockToken_ = 0;
    // A newer window may have started and taken the instance, and that one must stay registered.
    if (instance_.Get() == this) {
        instance_.Reset();
    }
}

void QLUIChatController::ListenTo(ChatChannel* channel) {
    // Listening twice to one channel would add each line twice, so a live subscription is kept.
    // The owner is tested too, because an unchanged pointer says nothing once the manager behind
    // it is gone.
    if (listened_ == channel && listening_ && listenedOwner_) {
        return;
    }
    StopListening();
    if (!channel) {
        return;
    }
    listened_ = channel;
    listening_ = true;
    if (ScrollerController) {
        ScrollerController->loadMore = channel;
    }
    // The channel came from Global(), which returns one only when the manager exists, so
    // Instance() is valid here. Holding the manager is what later tells StopListening whether the
    // raw channel pointer may still be used.
    listenedOwner_.Reset(ChatChannelManager::Instance());
    // The handlers capture this, so the three tokens must reach StopListening before the window
    // goes away.
    addToken_ = channel->OnMessageAdd.Subscribe(
        [this](std::shared_ptr<ChatEntryInfo> entry, int where) { OnMessageAdd(std::move(entry), where); });
    removeToken_ = channel->OnMessageRemove.Subscribe([this](int direction) { OnMessageRemove(direction); });
    clearToken_ = channel->OnMessagesClear.Subscribe([this] { OnMessagesClear(); });
}

// PostPush reaches this by name through SendMessage. The menu's buttons, where there is a menu,
// are shown before the room.
void QLUIChatController::MenuShowFunc() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->ShowBottomMenuButtons();
    }
    ShowGlobalChat();
}

void QLUIChatController::ShowGlobalChat() {
    ChatChannel* channel = Global();
    // The rows are rebuilt only when the tab, the channel or the manager has changed. Showing the
    // same room again therefore keeps the rows and the reader's scroll position. With no channel
    // this ends in an empty list.
    if (_CurrChatChannel != ChatChannelType::GLOBAL || listened_ != channel || !listenedOwner_) {
        _CurrChatChannel = ChatChannelType::GLOBAL;
        ListenTo(channel);
        Rebuild();
    }
    // The first page of the room's history, once per subscription, so that an opened chat shows
    // what was said before this run too.
    if (channel && !channel->channelName.empty()) {
        // The first page may be ready only after the window has gone, so the scroller is held by a
        // reference that can turn empty. In that case the channel is asked to load directly, with
        // no scroller.
        Engine::Ref<ChatScrollerController> scroller = ScrollerController;
        channel->LoadIntialMessages([scroller, channel](int direction, std::int64_t timeToken, int count) {
            if (scroller) {
                scroller->LoadMoreChatMessages(direction, timeToken, count);
            } else {
                channel->LoadMoreChatMessages(direction, timeToken, count, nullptr);
            }
        });
    }
    // Showing the room counts as reading it, so the counter is reset on each call, also when
    // nothing was rebuilt.
    ChatActions::ResetChatStackCounter();
}

// The entries are shared with the channel, not copied. Blocked senders are not left out here,
// unlike in OnMessageAdd; their rows get the blocked wording when they are drawn.
void QLUIChatController::Rebuild(bool jumpToEnd) {
    mScrollerData.clear();
    if (ChatChannel* channel = Global()) {
        for (const auto& entry : channel->chatEntries) {
            mScrollerData.push_back(entry);
        }
    }
    Refresh(jumpToEnd ? 1 : 0);
}

void QLUIChatController::OnMessageAdd(std::shared_ptr<ChatEntryInfo> entry, int where) {
    // A line from a blocked sender is dropped on arrival. Unblocking rebuilds from the channel's
    // own entries, which is how such a line can still turn up later.
    if (!entry || ChatEntryInfo::IsUserBlocked(entry->UDID)) {
        return;
    }
    // A reader of older lines is left where they are; their own line, or a list at its end, follows.
    const bool follow = entry->isUser || NearEnd();
    // A negative where is an older line that goes to the front; anything else goes to the end.
    // follow is worked out before the reload, because the new row changes the extent that NearEnd
    // measures.
    if (where < 0) {
        mScrollerData.insert(mScrollerData.begin(), entry);
    } else {
        mScrollerData.push_back(entry);
    }
    // The jump keeps the direction of the insertion: following an older line gives -1 and goes to
    // the top, following a newer one gives 1 and goes to the end. A reader who does not follow
    // gets 0, which sets no position.
    Refresh(follow ? (where < 0 ? -1 : 1) : 0);
}

void QLUIChatController::OnMessageRemove(int direction) {
    if (mScrollerData.empty()) {
        return;
    }
    // The sign means the same as in OnMessageAdd: negative takes the oldest entry at the front,
    // otherwise the newest at the back goes.
    if (direction < 0) {
        mScrollerData.erase(mScrollerData.begin());
    } else {
        mScrollerData.pop_back();
    }
    Refresh(0);
}

void QLUIChatController::OnMessagesClear() {
    // The rows are read again from the channel instead of just being emptied, so entries the
    // channel still holds stay on screen. No jump is made.
    Rebuild(false);
}

void QLUIChatController::OnBlockUser(const std::string&) {
    // The sender's rows stay and read as the blocked text.
    for (QLUIChatEntryItem* row : ShownRows()) {
        // Drawing the same entry again is enough, because the wording is looked up in Draw. The
        // list is not reloaded, so the scroll position does not move.
        row->Draw(row->savedEntry);
    }
    LogShownLines();
}

void QLUIChatController::OnUnblockUser(const std::string&) {
    // A redraw of the visible rows would not do here: lines dropped on arrival while the sender
    // was blocked are not in mScrollerData and have to be fetched from the channel again.
    OnMessagesClear();
}

void QLUIChatController::JumpUp() {
    if (ScrollerController) {
        ScrollerController->ScrollToPosition(0);
    }
}

void QLUIChatController::JumpBack() {
    if (ScrollerController && List) {
        ScrollerController->ScrollToPosition(List->ScrollSize());
    }
}

float QLUIChatController::TopPadding() const {
    // The padding pushes a short chat down to the bottom of the view. Taking a row height of 120
    // and a view of 720, two chat lines give 720 - 240 = 480 of padding, and six or more give 0.
    // Entries of other types count as 0, and this has to agree with GetCellViewSize or the last
    // line would not meet the bottom edge.
    float content = 0;
    for (const auto& entry : mScrollerData) {
        content += entry->Type == ChatEntryInfo::EType::Chat ? kRowHeight : 0;
    }
    const float view = List ? List->ViewSize() : 0;
    return content < view ? std::trunc(view - content) : 0;
}

bool QLUIChatController::NearEnd() const {
    // With no list, or one without extent yet, the reader counts as being at the end, so the first
    // lines to arrive are followed.
    if (!List) {
        return true;
    }
    const float extent = List->ScrollSize();
    return extent <= 0 || extent - List->ScrollPosition() <= kNearEnd;
}

void QLUIChatController::Refresh(int jump) {
    // Without a list the rows are still kept in mScrollerData, ready for a later draw.
    if (!List) {
        return;
    }
    List->ReloadData(true);
    if (jump > 0) {
        // The end is read after the reload, so that the size includes the rows just added. Read
        // earlier, it would stop short of the newest line.
        List->SetScrollPosition(List->ScrollSize());
    } else if (jump < 0) {
        List->SetScrollPosition(0);
    }
    List->RefreshActiveCellViews();
    LogShownLines();
}

// The first cell is the padding above the rows; the rows follow it.
int QLUIChatController::GetNumberOfCells(Engine::ListView&) {
    // The padding cell is always counted, even when its height is 0, so the index of a row does
    // not depend on how full the view is. An empty chat has one cell.
    return int(mScrollerData.size()) + 1;
}

float QLUIChatController::GetCellViewSize(Engine::ListView&, int dataIndex) {
    if (dataIndex == 0) {
        return TopPadding();
    }
    // Cell numbers run one ahead of the entries: cell 3 shows mScrollerData[2]. GetCellView uses
    // the same shift, and the two have to change together.
    const auto& entry = mScrollerData[std::size_t(dataIndex - 1)];
    // Only chat lines have a drawer on this screen.
    return entry->Type == ChatEntryInfo::EType::Chat ? kRowHeight : 0;
}

Engine::ListCellView* QLUIChatController::GetCellView(Engine::ListView& listView, int dataIndex, int) {
    // With five entries the cells 1 to 5 are rows, while 0 is the padding and 6 is out of range.
    // Padding and entries that are not chat lines return null and take up only the size reported
    // for them.
    if (dataIndex == 0 || std::size_t(dataIndex) > mScrollerData.size() || !RowTemplate) {
        return nullptr;
    }
    const auto& entry = mScrollerData[std::size_t(dataIndex - 1)];
    if (entry->Type != ChatEntryInfo::EType::Chat) {
        return nullptr;
    }
    // The row may have shown another entry before, so it is drawn in full each time it is handed
    // out.
    auto* row = listView.GetCellView(RowTemplate.Get());
    if (row) {
        row->Draw(entry);
    }
    return row;
}

std::vector<QLUIChatEntryItem*> QLUIChatController::ShownRows() const {
    std::vector<QLUIChatEntryItem*> rows;
    if (!List) {
        return rows;
    }
    // Cells that are not chat rows are passed over, as are rows that hold no entry, so callers may
    // use savedEntry without testing it.
    for (Engine::ListCellView* cell : List->ActiveCellViews()) {
        if (auto* row = dynamic_cast<QLUIChatEntryItem*>(cell); row && row->savedEntry) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Scrolling brings rows into view without a Refresh, so the visible lines are checked on each late
// update as well.
void QLUIChatController::LateUpdate() {
    LogShownLines();
}

void QLUIChatController::LogShownLines() {
    // Each row the player has not seen in this form yet: a line logged once per entry and text.
    std::vector<std::pair<const ChatEntryInfo*, std::string>> lines;
    const std::string channel = Global() ? Global()->channelName : std::string();
    for (QLUIChatEntryItem* row : ShownRows()) {
        const auto& entry = row->savedEntry;
        lines.emplace_back(entry.get(), entry->isUser ? entry->Message : entry->GetMessageWithPlayerBlocking());
        // The key is the entry together with its text, so a line whose wording changes through a
        // block is logged again. The entry's address serves only for comparison and is not
        // dereferenced from the stored list.
        if (std::find(shownLines_.begin(), shownLines_.end(), lines.back()) == shownLines_.end()) {
            Engine::Journey::Log("chat line " + channel + " " + entry->UDID + " " + lines.back().second);
        }
    }
    // Only the rows visible now are remembered, which keeps the list short. A line that scrolls
    // out of view and comes back counts as new and is logged once more.
    shownLines_ = std::move(lines);
}

void QLUIChatController::SubmitGlobalChatEntry() {
    if (!ChatInput) {
        return;
    }
    // When this returns true the send ends here, with the typed text left in the field.
    if (UserSuspensionManager::HasInstance() && UserSuspensionManager::Instance()->BlockChatAccessIfRequested()) {
        return;
    }
    std::string text = ChatInput->text();
    // A filter without data is skipped and the text goes on as typed.
    if (ProfanityFilterDataManager::HasInstance() && ProfanityFilterDataManager::Instance().GetDataCount() > 0) {
        text = ProfanityFilterDataManager::Instance().ReplaceProfanity(text);
    }
    // Trimming comes after the filter, so the test below sees the text as it would be sent. A line
    // of blanks only becomes empty and is not sent, and neither is the placeholder wording.
    text = std::string(Engine::Trim(text));
    if (text.empty() || text == kPlaceholder) {
        return;
    }
    // The room is checked before the field is cleared: with no room yet the typed line stays.
    ChatChannel* channel = Global();
    if (!channel || channel->channelName.empty()) {
        Engine::Debug::LogWarning("chat: no global room to send to");
        return;
    }
    // No cut here: the field holds typed and set text alike to its limit (kMaxLineLength).
    ChatInput->SetText("");
    // Analytics gets the room name without its leading "Chat": "ChatEurope" becomes "Europe", and
    // a name that starts otherwise is passed whole. Publishing and the journey log keep the full
    // name.
    std::string recipient = channel->channelName;
    if (recipient.rfind("Chat", 0) == 0) {
        recipient = recipient.substr(4);
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackChat(recipient, text);
    }
    // This entry exists only to be serialized. The sender's own line reaches the list through
    // OnMessageAdd like the lines of others, so adding it here as well would show it twice.
    ChatEntryInfo entry;
    entry.UDID = ChatEntryInfo::LocalPlayerId();
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer()) {
        entry.UserName = player->MultiplayerPlayerName;
    }
    entry.Message = text;
    // The hooks must be installed before they are read. With no hook or no faction, both faction
    // fields keep their defaults.
    SocialFeatureHooks::EnsureInstalled();
    if (auto faction =
            SocialFeatureHooks::playerFactionId ? SocialFeatureHooks::playerFactionId() : std::nullopt) {
        entry.AllianceId = *faction;
        entry.TargetAlliance =
            SocialFeatureHooks::playerFactionName ? SocialFeatureHooks::playerFactionName() : "";
    }
    // The stamp is taken from the server clock, so that lines from players whose device clocks
    // differ can be compared.
    entry.TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc();
    channel->Publish(entry.Serialize());
    Engine::Journey::Log("chat sent " + channel->channelName);
}

// ---- the shell -----------------------------------------------------------------------------------------

void ChatStackController::RegisterTemplate() {
    // Both registrations can be repeated: the template is added only when it is missing, and
    // try_emplace leaves a path that is already set for this name.
    if (!Engine::Resources::HasTemplate(ChatStackController::kTemplatePath)) {
        Engine::Resources::RegisterTemplate(ChatStackController::kTemplatePath, BuildChat);
    }
    UIPrefabs::Paths.try_emplace(kShortName, ChatStackController::kTemplatePath);
}

void ChatStackController::Setup() {
    if (UseMenuWindow()) {
        return;
    }
    // With no bottom menu the shell's own window is shown in the popup frame, whose show and hide
    // tweens are the intro and outro.
    SetTitle(Localized("!!CHAT"), false, 600, true);
}

bool ChatStackController::UseMenuWindow() {
    BottomMenuController* menu =
        BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
    QLUIChatController* window =
        menu && menu->ChatRoot ? menu->ChatRoot->GetComponentInChildren<QLUIChatController>(true) : nullptr;
    if (!window) {
        // No window can be found now, but an earlier switch to the menu's window still holds as
        // long as chat refers to a live one. Otherwise the caller goes on with the shell's own
        // window.
        return menuWindow_ && chat;
    }
    // These are set on each call, not only on a switch, so the tweens and the focus root belong to
    // the menu that is present now.
    IntroTween = menu->ShowChatTween;
    OutroTween = menu->HideChatTween;
    hideFocusRoot = menu->ChatRoot;
    if (chat.Get() != window) {
        // The shell's own window goes before it starts: one window listens, the menu's.
        if (QLUIChatController* own = chat.Get();
            own && contentRoot && own->gameObject() == contentRoot.Get()) {
            // Reached only when chat still sits on contentRoot, so the menu's window is never
            // destroyed here. It is switched off as well, so that it stays quiet should the object
            // last until the end of the frame.
            contentRoot->SetActive(false);
            Engine::Object::Destroy(contentRoot.Get());
            contentRoot.Reset();
        }
        chat.Reset(window);
    }
    menuWindow_ = true;
    return true;
}

Engine::Routine ChatStackController::PushRoutine(InfoPtr info) {
    mIsClosing = false;
    // A new visit builds a new bottom menu and its window.
    if (UseMenuWindow()) {
        // The window draws where this screen was put among the stacked ones.
        auto* own = GetComponent<Engine::Canvas>();
        auto* window = hideFocusRoot ? hideFocusRoot->GetComponent<Engine::Canvas>() : nullptr;
        if (own && window) {
            // The menu's window has a canvas of its own, so without this it would keep its old
            // order and could be drawn behind the screens this shell was stacked on.
            window->sortingOrder = own->sortingOrder;
        }
    }
    // The tab has to be read here, because info is moved into the base push below.
    if (info && info->KeyExists(kTab)) {
        mTab = info->TryGet<BottomMenuController::ChatTab>(kTab);
        // This runs beside the push and is not awaited: it waits until the window is active, so
        // awaiting it here would hold up the push.
        StartRoutine(ShowTabWhenActive());
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

Engine::Routine ChatStackController::ShowTabWhenActive() {
    // chat is read again on each frame, since UseMenuWindow may replace it while this waits.
    while (!chat || !chat->isActiveAndEnabled()) {
        co_await Engine::NextFrame{};
    }
    Engine::Tween::Stop(chat->gameObject());
    if (mTab == BottomMenuController::ChatTab::Global) {
        chat->ShowGlobalChat();
        co_return;
    }
    // The faction tab is hidden: a player of a named faction gets the global chat.
    SocialFeatureHooks::EnsureInstalled();
    // The hook returns an optional, so the second test asks whether the player has a faction at
    // all. Without one nothing more is done here.
    if (SocialFeatureHooks::playerFactionId && SocialFeatureHooks::playerFactionId()) {
        chat->ShowGlobalChat();
    }
}

void ChatStackController::PostPush() {
    if (menuWindow_) {
        // No frame: the bottom menu's show tween brings the window in.
        UIScreen::PostPush();
    } else {
        PopupContentScreen::PostPush();
    }
    if (chat) {
        // The method is found by the name registered at the top of the file. Sending it after the
        // base call means that the room is shown once the push is complete.
        chat->gameObject()->SendMessage("MenuShowFunc");
    }
}

Engine::Routine ChatStackController::PopRoutine() {
    // The outro plays here when the screen is popped without CloseScreen having run, for
    // CloseScreen sets mIsClosing first.
    if (!mIsClosing && TweenAutomatically && OutroTween) {
        // The flag is shared with the callback, so a tween that ends after this routine has been
        // dropped still writes to valid memory.
        auto done = std::make_shared<bool>(false);
        ActivateOutroLostTween([done] { *done = true; }, false);
        // The tween is tested along with the flag. If it disappears midway its callback may never
        // come, and waiting on the flag alone would then keep the pop from finishing.
        while (!*done && OutroTween) {
            co_await Engine::NextFrame{};
        }
    }
    co_await PopupContentScreen::PopRoutine();
}

void ChatStackController::CloseScreen() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController* bottom = BottomMenuController::Instance();
        // A missing UI manager counts as few screens. While the menu is shown, a single screen
        // hides the buttons whatever the current menu is, whereas with three screens and Main as
        // the current menu they stay.
        const bool fewScreens = !UIManager::HasInstance() || UIManager::Instance()->ScreenCount() < 2;
        if (bottom->CheckMenuStatus() == BottomMenuController::BottomMenuStatus::Show &&
            (fewScreens || bottom->GetCurrentMenu() != MenuType::Main)) {
            bottom->HideBottomMenuButtons();
        }
    }
    // This has to be set before the base close, because PopRoutine reads it to skip its own outro.
    mIsClosing = true;
    PopupContentScreen::CloseScreen();
}

void QLUIChatController::OnClickBlockedUsers() {
    if (UIManager::HasInstance()) {
        // Input is locked before the push is queued, so that a second tap cannot queue the screen
        // again. The lock is not released in this method.
        InputLock::Lock();
        UIManager::Instance()->QueuePush(BlockedUserStackController::kShortName);
    }
}

void QLUIChatController::OnClickClose() {
    if (UIManager::HasInstance()) {
        // The button sits on the window, but what has to close is the shell that shows it, so the
        // call goes to the shell's Back. With no shell on the stack nothing happens.
        if (ChatStackController* shell = UIManager::Instance()->TryGetScreen<ChatStackController>()) {
            shell->Back();
        }
    }
}

// ---- actions -------------------------------------------------------------------------------------------

namespace ChatActions {

void Block(const std::shared_ptr<ChatEntryInfo>& entry) {
    QFPlayerData* player = ChatEntryInfo::LoadedPlayer();
    // This is tested before the input is locked, since the early return starts no delay that would
    // unlock it again.
    if (!entry || !player) {
        return;
    }
    InputLock::Lock();
    // The log is written only for a new block, while the call below and the popup come either way.
    if (!player->IsUserBlocked(entry->UDID)) {
        Engine::Journey::Log("chat blocked " + entry->UDID);
    }
    player->BlockUser(entry->UDID, entry->UserName);
    ChatPopupDelay::After(ChatActions::FillName(Localized("!!USER_BLOCK_ONBLOCKED_TITLE"), entry->UserName),
                          Localized("!!USER_BLOCK_ONBLOCKED_MESSAGE"));
}

void Unblock(const std::string& udid) {
    QFPlayerData* player = ChatEntryInfo::LoadedPlayer();
    if (player && player->IsUserBlocked(udid)) {
        // Told before the lines it brings back show.
        Engine::Journey::Log("chat unblocked " + udid);
        player->UnblockUser(udid);
    }
}

void Report(const std::shared_ptr<ChatEntryInfo>& entry) {
    QFPlayerData* player = ChatEntryInfo::LoadedPlayer();
    if (!entry || !player) {
        return;
    }
    // A report also blocks the sender. The lock taken here is released by the delayed popup at the
    // end, so that call has to stay on each path from here on.
    InputLock::Lock();
    player->BlockUser(entry->UDID, entry->UserName);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackChatReportEvent(entry->UserName, player->MultiplayerPlayerName, entry->TimestampSubmissionMS,
                                        entry->Message);
    }
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // Without a session nothing goes to the server, but the block stands and the player still sees
    // the confirmation. With no global channel the report carries an empty room name.
    if (manager && manager->session) {
        ChatChannel* channel = Global();
        auto op = Multiplayer::Multiplayer::ReportChat(*manager->session, channel ? channel->channelName : "",
                                                       entry->UDID, entry->UserName, entry->TimestampSubmissionMS,
                                                       entry->Message, player->MultiplayerPlayerName);
        op->Execute();
    }
    Engine::Journey::Log("chat report " + entry->UDID);
    ChatPopupDelay::After(Localized("!!USER_BLOCK_ONREPORT_TITLE"),
                          ChatActions::FillName(Localized("!!USER_BLOCK_ONREPORT_MESSAGE"), entry->UserName));
}

std::string FillName(std::string text, const std::string& name) {
    // The search goes on behind the inserted name, so a name that itself contains "{0}" is not
    // filled again, which would never end. For "{0} blocked" with "Rook" the match at 0 gives
    // "Rook blocked" and the next search starts at 4. A text without the mark is returned as it
    // is.
    for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + name.size())) {
        text.replace(at, 3, name);
    }
    return text;
}

void ResetChatStackCounter() {
    // With a loaded player the reset goes through the player data; otherwise the counter is set to
    // 0 directly.
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer()) {
        player->ResetChatStackCounter();
    } else {
        StackCountManager::Instance().Set(StackCountType::stack_GlobalChat, 0);
    }
}

} // namespace ChatActions

// ---- the context menu ------------------------------------------------------------------------------------

namespace PlayerContextualMenu {

bool IAllianceIdValid(const std::string& allianceId) {
    // defaultGuid stands for no faction, the same as an empty id.
    return !allianceId.empty() && allianceId != defaultGuid;
}

namespace {

void Open(const std::vector<OrvCore::NewButtonContext>& buttons, Engine::GameObject* parent,
          std::optional<Engine::Vector3> offset) {
    // The pointer is read when the menu opens, not when the row was tapped. After a fetch the menu
    // therefore appears where the pointer is at that moment.
    const Engine::Vector3 at = GetButtonPosition(parent, offset);
    // The first of three ways that is available wins: the hook with a position, the hook without
    // one, then the popup controller. With none of them no menu opens.
    if (showContextAt) {
        showContextAt(at, buttons);
        return;
    }
    if (showContext) {
        showContext(buttons);
        return;
    }
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNewContext(at, buttons);
    }
}

std::string CachedFaction(const std::shared_ptr<AllianceUserData>& user) {
    SocialFeatureHooks::EnsureInstalled();
    // An empty string covers an unknown member, a missing hook and a member without a faction.
    // Show relies on that when it compares the result with its own empty id.
    return user && SocialFeatureHooks::memberFactionId ? SocialFeatureHooks::memberFactionId(*user) : std::string();
}

std::shared_ptr<AllianceUserData> CachedMember(const std::string& userId) {
    SocialFeatureHooks::EnsureInstalled();
    return SocialFeatureHooks::cachedMember ? SocialFeatureHooks::cachedMember(userId) : nullptr;
}

std::shared_ptr<AllianceData> CachedFactionData(const std::string& factionId) {
    SocialFeatureHooks::EnsureInstalled();
    return SocialFeatureHooks::cachedFaction ? SocialFeatureHooks::cachedFaction(factionId) : nullptr;
}

// A blocking request of the bus: the spinner and the input lock until its message comes back.
void Blocking(OrvCore::KQMPMessageType type,
              const std::function<std::shared_ptr<OrvCore::RJServerOp>(ServerSession&,
                                                                       OrvCore::MessageCallback)>& build,
              Done done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus =
        OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    // done still runs when there is nothing to ask with, so the menu opens with whatever the cache
    // holds instead of never appearing.
    if (!manager || !manager->session || !bus) {
        if (done) {
            done();
        }
        return;
    }
    // Success flag and payload are both ignored. The callers look in the cache afterwards, so a
    // failed request leads on to the same step as a good one.
    auto op = build(*manager->session, [done](bool, const Engine::Json::Object*) {
        if (done) {
            done();
        }
    });
    // The wait is set up before the request is sent, so a quick reply cannot arrive before
    // anything is waiting for it.
    bus->BlockTillMessage(type, nullptr, op);
    op->Execute();
}

} // namespace

float ButtonPositionPixelsPerUnit() {
    // A screen 1920 pixels high gives 192 pixels to the unit.
    return float(Engine::Screen::height()) / 10;
}

Engine::Vector3 GetButtonPosition(Engine::GameObject* parent, std::optional<Engine::Vector3> offset) {
    Engine::Vector3 screen = Engine::Input::mousePosition();
    // The first touch takes precedence over the mouse position.
    if (Engine::Input::touchCount() > 0) {
        const Engine::Vector2 touch = Engine::Input::GetTouch(0).position;
        screen = Engine::Vector3(touch.x, touch.y, 0);
    }
    // The parent supplies only the depth, and without one it is 0. This is what lets a menu open
    // after its row has gone.
    float z = parent ? parent->transform()->position().z : 0.0f;
    if (offset) {
        z += offset->z;
    }
    if (const Engine::Camera* camera = Engine::Camera::main()) {
        const Engine::Vector3 world = camera->ScreenToWorldPoint(screen);
        // Only x is held within the range; y follows the pointer.
        return {std::clamp(world.x, -kButtonPositionMaxX, kButtonPositionMaxX), world.y, z};
    }
    // Without a main camera the world is the overlay canvas in pixels: the range is held around the
    // screen's centre, a unit being a tenth of the screen's height (an orthographic half-height of 5).
    const float centre = float(Engine::Screen::width()) / 2;
    // On a 1080 by 1920 screen the centre is 540 and a unit is 192 pixels. If the limit were 2
    // units, the reach would be 384 and x would stay between 156 and 924.
    const float reach = kButtonPositionMaxX * ButtonPositionPixelsPerUnit();
    return {std::clamp(screen.x, centre - reach, centre + reach), screen.y, z};
}

void GetPlayerData(const std::string& userId, Done done) {
    if (getPlayerData) {
        // The hook takes over the whole request, including the duty to call done. If it does not,
        // the menu that waits on it never opens. GetAlliance follows the same rule.
        getPlayerData(userId, std::move(done));
        return;
    }
    // The type is the message the block waits for, so it has to be the one that answers the
    // request built below.
    Blocking(
        OrvCore::KQMPMessageType::GET_PLAYER_PROFILE_BY_ID,
        [userId](ServerSession& session, OrvCore::MessageCallback callback) {
            return Multiplayer::Multiplayer::GetPlayerProfileById(session, userId, std::move(callback));
        },
        std::move(done));
}

void GetAlliance(const std::string& allianceId, Done done) {
    if (getAlliance) {
        getAlliance(allianceId, std::move(done));
        return;
    }
    Blocking(
        OrvCore::KQMPMessageType::GET_ALLIANCE,
        [allianceId](ServerSession& session, OrvCore::MessageCallback callback) {
            return Multiplayer::Multiplayer::GetAlliance(session, allianceId, std::move(callback));
        },
        std::move(done));
}

void OnPlayerProfileClicked(const std::shared_ptr<AllianceUserData>& user) {
    if (!user) {
        return;
    }
    SocialFeatureHooks::EnsureInstalled();
    Engine::Journey::Log("chat menu view " +
                         (SocialFeatureHooks::memberId ? SocialFeatureHooks::memberId(*user) : std::string()));
    if (SocialFeatureHooks::openMemberProfile) {
        SocialFeatureHooks::openMemberProfile(*user);
    }
}

void ShowPlayerProfile(const std::string& userId) {
    // This looks only in the cache and sends no request, so an unknown id does nothing.
    if (const auto user = CachedMember(userId)) {
        OnPlayerProfileClicked(user);
    }
}

void OnPlayerAllianceClicked(const std::shared_ptr<AllianceData>& faction) {
    if (!faction) {
        return;
    }
    // The lock is tested before any jump. A locked faction menu is passed to the bottom menu to
    // answer, and the links are not touched.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Alliance)) {
        Engine::Journey::Log("chat menu faction locked");
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::Alliance);
        }
        return;
    }
    SocialFeatureHooks::EnsureInstalled();
    Engine::Journey::Log("chat menu faction " +
                         (SocialFeatureHooks::factionId ? SocialFeatureHooks::factionId(*faction) : std::string()));
    if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
        // The target is set before the jump is started, because the start call does not name it.
        links->JumpToFactionDetails(faction);
        links->StartDeepLinkJump(true);
    }
}

void ShowFromCache(const std::string& userId, const std::vector<OrvCore::NewButtonContext>& extra,
                   Engine::GameObject* parent, std::optional<Engine::Vector3> offset) {
    std::vector<OrvCore::NewButtonContext> buttons;
    // Nothing is requested here, so buttons whose data is missing are simply left out. The buttons
    // hold the member and the faction by shared pointer, so both live as long as the menu needs
    // them.
    if (const auto user = CachedMember(userId)) {
        buttons.push_back({Localized("!!BUTTON_VIEW"), [user] { OnPlayerProfileClicked(user); },
                           OrvCore::ButtonColor::Green});
        if (const auto faction = CachedFactionData(CachedFaction(user))) {
            buttons.push_back({Localized("!!BUTTON_ALLIANCE"), [faction] { OnPlayerAllianceClicked(faction); },
                               OrvCore::ButtonColor::Green});
        }
    }
    // The caller's buttons come last. For another player's chat line with member and faction
    // cached, the menu reads View, Alliance, Block or Unblock, then Report.
    buttons.insert(buttons.end(), extra.begin(), extra.end());
    if (!buttons.empty()) {
        Open(buttons, parent, offset);
    }
}

void Show(const std::string& userId, const std::string& allianceId,
          const std::vector<OrvCore::NewButtonContext>& extra, Engine::GameObject* parent,
          std::optional<Engine::Vector3> offset) {
    // Invalid ids become empty, so that they compare equal to what CachedFaction returns for a
    // member without a faction.
    const std::string faction = IAllianceIdValid(allianceId) ? allianceId : std::string();
    if (userId.empty()) {
        if (!extra.empty()) {
            Open(extra, parent, offset);
        }
        return;
    }
    // The player's own menu is built from the cache alone, with no request.
    if (userId == ChatEntryInfo::LocalPlayerId()) {
        ShowFromCache(userId, extra, parent, offset);
        return;
    }
    const auto user = CachedMember(userId);
    // The id that came with the call is taken as the newer one: a member cached in faction A whose
    // line says B is fetched again. A member cached without a faction, on a line without one,
    // needs no request. A matching faction still needs one when its own data is not cached.
    const bool fetch = !user || CachedFaction(user) != faction || (!faction.empty() && !CachedFactionData(faction));
    if (!fetch) {
        ShowFromCache(userId, extra, parent, offset);
        return;
    }
    // A row gone while the reply was on its way opens the menu at depth 0.
    auto then = [userId, extra, offset, held = Engine::Ref<Engine::GameObject>(parent)] {
        ShowFromCache(userId, extra, held.Get(), offset);
    };
    // Without a faction there is only the profile to fetch.
    if (faction.empty()) {
        GetPlayerData(userId, then);
        return;
    }
    GetAlliance(faction, [userId, faction, then] {
        // The faction's reply may have brought the member into the cache, which saves the second
        // request. Otherwise the profile is fetched and the menu opens without another check, so a
        // server that keeps disagreeing with the chat line costs at most two requests.
        if (CachedFaction(CachedMember(userId)) == faction && CachedMember(userId)) {
            then();
        } else {
            GetPlayerData(userId, then);
        }
    });
}

} // namespace PlayerContextualMenu
