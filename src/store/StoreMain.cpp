#include "store/StoreMain.h"

#include <any>

#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "menus/navigation/BottomMenuController.h"
#include "ui/screens/UIManager.h"

bool StoreMain::IsStoreMenuActive() {
    UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
    return top && top->m_PrefabShortName == kShortName;
}

bool StoreMain::IsStoreMenuActiveInTheBackground() {
    return UIManager::HasInstance() && UIManager::Instance()->GetScreen(kShortName);
}

void StoreMain::Show(TabType tab, OfferSortType sort) {
    if (!BottomMenuController::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(kTabKey, tab);
    info->Add(kSortKey, sort);
    BottomMenuController::Instance()->OnClickButtonScreenInfo(MenuType::Store, info, kShortName);
}

void StoreMain::OpenTab(const std::string& tabName) {
    for (const auto& member : Engine::EnumTraits<TabType>::members) {
        if (Engine::EqualsIgnoreCase(member.name, tabName)) {
            currentTab_ = member.value;
            return;
        }
    }
    Engine::Debug::LogWarning("StoreMain.OpenTab: no tab is named " + tabName, this);
}

Engine::Routine StoreMain::PushRoutine(InfoPtr info) {
    if (info && info->KeyExists(kTabKey)) {
        try {
            currentTab_ = info->TryGet<TabType>(kTabKey);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("StoreMain: the push parameter \"tab\" is not a tab", this);
        }
    }
    co_await UIScreen::PushRoutine(std::move(info));
}
