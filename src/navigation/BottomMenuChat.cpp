// The bottom menu's way into the chat screen, and its mini chat: the global channel's newest line.
#include <memory>
#include <string>
#include <utility>

#include "navigation/BottomMenuController.h"
#include "navigation/MainMenuStackRoot.h"
#include "social/ChatScreen.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"
#include "social/ChatScrollerController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {
constexpr const char* kChatScreen = "frontEnd_chat";
}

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
    if (UIManager::HasInstance()) {
        if (ChatStackController* chat = UIManager::Instance()->TryGetScreen<ChatStackController>()) {
            chat->CloseScreen();
        }
    }
}

bool BottomMenuController::IsChatMenuActive() const {
    return UIManager::HasInstance() && UIManager::Instance()->TryGetScreen<ChatStackController>() != nullptr;
}

void BottomMenuController::SetChatScroller(ChatScrollerController* scroller, Engine::GameObject* spinner) {
    if (chatScrollerController) {
        chatScrollerController->OnLoadStatusChanged.Unsubscribe(chatLoadToken_);
    }
    chatScrollerController.Reset(scroller);
    Spinner_Root.Reset(spinner);
    SetLoadingSpinnerActive(scroller && scroller->loadingMore());
    if (!scroller) {
        return;
    }
    Engine::Ref<BottomMenuController> self(this);
    chatLoadToken_ = scroller->OnLoadStatusChanged.Subscribe([self](bool loading) {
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
    if (!miniChatEntry) {
        return;
    }
    UIUtils::SetText(MiniChatText, miniChatEntry->UserName + ": " + miniChatEntry->GetMessageWithPlayerBlocking());
}

void BottomMenuController::OnGlobalChatClear() {
    UIUtils::SetText(MiniChatText, "");
}

void BottomMenuController::OnGlobalChatAdd(std::shared_ptr<ChatEntryInfo> entry, int direction) {
    // Older history paged in at the top is not the newest line.
    if (direction < 1 || !entry || ChatEntryInfo::IsUserBlocked(entry->UDID)) {
        return;
    }
    SetMiniChat(std::move(entry));
}

void BottomMenuController::UpdateMiniChatOnBlockChange(const std::string& userId) {
    if (miniChatEntry && miniChatEntry->UDID == userId) {
        SetMiniChat(miniChatEntry);
    }
}
