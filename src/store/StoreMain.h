// The store screen "frontEnd_store", the Store section of the bottom menu. Only its frame and its
// tabs' names exist yet: it opens through the bottom menu at a tab and switches tabs while open;
// its offers and purchases come with the store.
#pragma once
#include <string>

#include "engine/util/Enum.h"
#include "ui/screens/UIScreen.h"

class StoreMain : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_store";
    static constexpr const char* kTabKey = "tab";
    static constexpr const char* kSortKey = "sortType";
    enum class TabType { None = 0, Offers = 1, Gold = 2, Cash = 3 };
    enum class OfferSortType { Default = 0, WeaponFirst = 1 };

    // The store screen is on top.
    static bool IsStoreMenuActive();
    // A store screen is anywhere on the stack.
    static bool IsStoreMenuActiveInTheBackground();
    // Opens the store through the bottom menu at the tab, with the offer order.
    static void Show(TabType tab, OfferSortType sort);

    // Switches the open store to the tab of that name (case ignored); an unknown name is logged.
    void OpenTab(const std::string& tabName);
    TabType currentTab() const { return currentTab_; }

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;

private:
    TabType currentTab_ = TabType::Offers;
};

template <> struct Engine::EnumTraits<StoreMain::TabType> {
    using T = StoreMain::TabType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None}, {"Offers", T::Offers}, {"Gold", T::Gold}, {"Cash", T::Cash}};
};
