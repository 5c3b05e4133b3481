// The bottom menu's way into the chat screen, and its mini chat: the global channel's newest line.
#include <memory>
#include <string>
#include <utility>

#include "navigation/BottomMenuController.h"
#include "navigation/BottomMenuProviders.h"
#include "navigation/MainMenuStackRoot.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {
using Providers = BottomMenuProviders;
constexpr const char* kChatScreen = "frontEnd_chat";
}

// The screen is queued rather than opened here. When the main menu root is on top, its Main panel
// is hidden first, and both arguments travel to the chat screen as named entries of the screen
// info.
void BottomMenuController::ShowChatMenu(bool hideBottomOnClose, ChatTab tab) {
    if (!UIManager::HasInstance()) {
        return;
    }
    if (MainMenuStackRoot::isTop()) {
        HideMenu(MenuType::Main);
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("hideBottomOnClose", hideBottomOnClose);
    info->Set("tab", tab);
    UIManager::Instance()->QueuePush(kChatScreen, info);
}

void BottomMenuController::HideChatWindow() {
    Providers::EnsureInstalled();
    if (UIManager::HasInstance() && Providers::closeChatScreen) {
        Providers::closeChatScreen();
    }
}

bool BottomMenuController::IsChatMenuActive() const {
    Providers::EnsureInstalled();
    return UIManager::HasInstance() && Providers::chatScreenOpen && Providers::chatScreenOpen();
}

// Moves the loading subscription from the old scroller to the new one. The old one must be
// released first, while chatScrollerController and chatLoadToken_ still describe it. A null
// scroller only detaches: the spinner goes off and nothing is subscribed.
void BottomMenuController::SetChatScroller(Engine::Component* scroller, Engine::GameObject* spinner) {
    Providers::EnsureInstalled();
    if (chatScrollerController && Providers::unsubscribeChatListLoading) {
        Providers::unsubscribeChatListLoading(chatScrollerController.Get(), chatLoadToken_);
    }
    chatScrollerController.Reset(scroller);
    Spinner_Root.Reset(spinner);
    SetLoadingSpinnerActive(scroller && Providers::chatListLoading && Providers::chatListLoading(scroller));
    if (!scroller || !Providers::subscribeChatListLoading) {
        return;
    }
    // The callback holds a checked reference, so a loading change reported after this controller
    // is gone does nothing.
    Engine::Ref<BottomMenuController> self(this);
    chatLoadToken_ = Providers::subscribeChatListLoading(scroller, [self](bool loading) {
        if (self) {
            self->SetLoadingSpinnerActive(loading);
        }
    });
}

void BottomMenuController::SetLoadingSpinnerActive(bool active) {
    UIUtils::SetShown(Spinner_Root, active);
}

void BottomMenuController::SetMiniChat(std::shared_ptr<ChatEntryInfo> entry) {
    miniChatEntry = std::move(entry);
    // A null entry drops the stored one and leaves the shown text as it is.
    if (!miniChatEntry) {
        return;
    }
    Providers::EnsureInstalled();
    if (Providers::miniChatLine) {
        UIUtils::SetText(MiniChatText, Providers::miniChatLine(*miniChatEntry));
    }
}

void BottomMenuController::OnGlobalChatClear() {
    UIUtils::SetText(MiniChatText, "");
}

void BottomMenuController::OnGlobalChatAdd(std::shared_ptr<ChatEntryInfo> entry, int direction) {
    // Older history paged in at the top is not the newest line.
    Providers::EnsureInstalled();
    // Only a direction of 1 or more counts as newest: 0 and -1 both return here. Without a block
    // provider no sender counts as blocked.
    if (direction < 1 || !entry || (Providers::isFromBlockedSender && Providers::isFromBlockedSender(*entry))) {
        return;
    }
    SetMiniChat(std::move(entry));
}

// Setting the same entry again makes miniChatLine build its text anew after the block change.
// Entries from other senders are left alone.
void BottomMenuController::UpdateMiniChatOnBlockChange(const std::string& userId) {
    Providers::EnsureInstalled();
    if (miniChatEntry && Providers::isFromSender && Providers::isFromSender(*miniChatEntry, userId)) {
        SetMiniChat(miniChatEntry);
    }
}
