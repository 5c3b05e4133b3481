// The bottom menu's way into the chat screen.
#include "menus/navigation/BottomMenuController.h"

#include "ui/screens/UIManager.h"

namespace {
constexpr const char* kChatScreen = "frontEnd_chat";
}

void BottomMenuController::ShowChatMenu(bool hideBottomOnClose, ChatTab tab) {
    // Without a UI manager the request is dropped, not kept for later. The push is queued, so the
    // chat screen may not be open on return.
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("hideBottomOnClose", hideBottomOnClose);
    info->Set("tab", tab);
    UIManager::Instance()->QueuePush(kChatScreen, info);
}
