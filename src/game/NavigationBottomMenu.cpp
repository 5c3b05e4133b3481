// The sections, badges and chat behind the bottom menu's providers. Part of the composition root
// because it names them.
#include "navigation/BottomMenuProviders.h"

#include <utility>

#include "campaign/progress/MapExperienceController.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "events/EventsHubController.h"
#include "events/playhub/PlayHubController.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionSearchController.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "fightcard/FightClubController.h"
#include "loot/gacha/SSPreviewController.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"
#include "social/ChatScreen.h"
#include "social/ChatScrollerController.h"
#include "store/StoreMain.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"

namespace {

// Connects the bottom menu to the screens, badges and chat it needs but does not know by type.
// Section slots recognise screens, adjust what is pushed and may hold a menu change until the
// lineup lets the player go. Badge and chat slots read counts or hand out subscription tokens,
// which the caller keeps and gives back to the matching unsubscribe slot. Screens, channels and
// managers are looked up again on each call, so a slot works with what exists at that moment.
template <class T> bool Is(const UIScreen* screen) {
    return dynamic_cast<const T*>(screen) != nullptr;
}

// Null when there is no chat manager. Callers also test the result itself before using it.
ChatChannel* GlobalChannel() {
    return ChatChannelManager::HasInstance() ? ChatChannelManager::Instance()->GetChannel(ChatChannelType::GLOBAL)
                                             : nullptr;
}

// The menu knows the list only as a Component. A null pointer or a component of another type gives
// null here, which the slots below take as no chat list.
ChatScrollerController* ChatList(Engine::Component* list) {
    return dynamic_cast<ChatScrollerController*>(list);
}

} // namespace

void BottomMenuProviders::Install() {
    // The sections, by the menu whose button opens them.
    isSectionScreen = [](const UIScreen* screen, MenuType menu) {
        // The test is a dynamic_cast, so a subclass of the named screen also counts, and a null
        // screen matches nothing. A menu not listed here has no section screen.
        switch (menu) {
        case MenuType::Roster: return Is<RosterHubController>(screen);
        case MenuType::Alliance: return Is<FactionHomeController>(screen);
        case MenuType::No_Alliance: return Is<FactionSearchController>(screen);
        case MenuType::Store: return Is<StoreMain>(screen);
        case MenuType::RBEEvent: return Is<RBEEventListController>(screen);
        case MenuType::RBEEvent_Detail: return Is<RBEEventDetailsController>(screen);
        case MenuType::PVECircuitSelect_Missions: return Is<EventsHubController>(screen);
        case MenuType::FightModal: return Is<PlayHubController>(screen);
        case MenuType::PVECircuitSelect: return Is<ModeSelectPVEController>(screen);
        default: return false;
        }
    };
    // The answer has three states: true or false when the roster's inventory page decides for
    // itself, and nullopt when this slot has no say and the caller's own rule stands.
    barShownOver = [](const UIScreen* screen) -> std::optional<bool> {
        const auto* hub = dynamic_cast<const RosterHubController*>(screen);
        if (!hub || !hub->TabManager()) {
            return std::nullopt;
        }
        // The cast also covers a hub without an active tab, since a null pointer casts to null and
        // falls through to nullopt.
        if (const auto* page = dynamic_cast<const RosterInventoryController*>(hub->TabManager()->activeTabScreen())) {
            return page->ShouldShowBottomMenuByMode();
        }
        return std::nullopt;
    };
    holdMenuChange = [](MenuType target, UIScreen::InfoPtr& info,
                        std::function<void(MenuType, const UIScreen::InfoPtr&)> change) {
        // The lineup asks the player before leaving.
        FightClubController* lineup =
            UIManager::HasInstance() ? UIManager::Instance()->GetScreen<FightClubController>() : nullptr;
        // The order matters because CheckAndShowWarning can put a warning on screen. It is asked
        // last, so a missing lineup or a leave already confirmed lets the change through without
        // showing one. Its argument tells whether the player is heading for the main menu.
        if (!lineup || lineup->isLeaveAlreadyConfirmed || !lineup->CheckAndShowWarning(target == MenuType::Main)) {
            return false;
        }
        // The callback, the target and the screen info are parked together so that the change can
        // be completed later; a newer held change overwrites them. The caller's info is moved from
        // here, so after a true result it must not be used again. After false it is untouched.
        FightClubController::onPostLeaveActionWithType() = std::move(change);
        FightClubController::postLeaveActionType() = target;
        FightClubController::postLeaveActionScreenInfo() = std::move(info);
        return true;
    };
    sectionScreenName = [](MenuType menu, const std::string& listed) -> std::string {
        // The alliance button has two destinations: a player without a real alliance gets the
        // search screen, and other cases keep the listed name.
        if (menu == MenuType::Alliance && !AllianceManager::Instance().PlayerAlliance->hasRealAllianceName()) {
            return FactionSearchController::PREFAB_NAME;
        }
        return listed;
    };
    prepareSectionPush = [](MenuType menu, UIScreen::ScreenInfo& info) {
        // Offers is just the default tab. A tab the caller has already put into the info is kept.
        if (menu == MenuType::Store && !info.KeyExists(StoreMain::kTabKey)) {
            info.Add(StoreMain::kTabKey, StoreMain::TabType::Offers);
        }
        if (menu == MenuType::Roster) {
            // A selection's requirements left on the inventory page from an earlier visit go.
            if (auto* page = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>()) {
                page->mRequiredSSGroupIDs.reset();
                page->mSSStableRequirements.reset();
                page->FlagForFullRefresh();
            }
        }
    };
    // The menu is compared first, so other sections answer false without touching the alliance
    // manager.
    awaitsServer = [](MenuType menu) {
        return menu == MenuType::Alliance && AllianceManager::Instance().IsPlayerAllianceAwaited();
    };
    serverAnswerLost = [](MenuType menu) {
        return menu == MenuType::Alliance && AllianceManager::Instance().PlayerAllianceAnswerLost();
    };
    hideLootStand = [](bool closeIfOnTop) {
        UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
        GachaDetailController* detail = screens ? screens->GetScreen<GachaDetailController>() : nullptr;
        // With closeIfOnTop set, the stand is hidden wherever the detail screen sits among the
        // screens. Without it, the stand is hidden only while the detail screen is on top.
        if (!detail || (!closeIfOnTop && screens->TopScreen() != detail)) {
            return;
        }
        if (Engine::GameObject* stand =
                detail->SSPreviewController ? detail->SSPreviewController->gameObject() : nullptr) {
            // It is the stand's parent that is switched off, not the stand; a stand without a
            // parent is left as it is.
            if (Engine::Transform* parent = stand->transform()->parent()) {
                parent->gameObject()->SetActive(false);
            }
        }
    };
    makeMapExperienceFly = [](Engine::GameObject* prefab, Engine::Transform* parent, int amount) {
        MapExperienceController* fly = nullptr;
        // Create serves only a null prefab. A prefab that lacks the controller yields nothing at
        // all, with no fallback.
        if (prefab) {
            if (auto* controller = prefab->GetComponent<MapExperienceController>()) {
                fly = Engine::Instantiate(controller, parent);
            }
        } else {
            fly = MapExperienceController::Create(parent);
        }
        if (fly) {
            fly->gameObject()->SetActive(true);
            fly->Populate(1.0f, amount, MapExperienceController::RewardType::None, Engine::Vector3());
        }
    };

    // The badges.
    limitedEventBadgeCount = [] { return RBEManager::Instance().GetCurrentRBEStackCount(); };
    tellFeudStart = [] {
        FactionFeudManager& feud = FactionFeudManager::Instance();
        // Worked out before the notification is shown, so the result still reports a pending start
        // even if showing it marks it as seen. Without a current feud the ID is not read.
        const bool startPending = feud.curFactionFeud && !feud.HasSeenStartNotification(feud.curFactionFeud->ID());
        if (startPending) {
            feud.ShowFeudStartNotification(feud.curFactionFeud->ID());
        }
        return startPending;
    };
    subscribeFeudUpdates = [](std::function<void()> onUpdate) {
        return FactionFeudManager::Instance().OnFactionFeudUnifiedUpdate.Subscribe(std::move(onUpdate));
    };
    unsubscribeFeudUpdates = [](Engine::SubscriptionToken token) {
        FactionFeudManager::Instance().OnFactionFeudUnifiedUpdate.Unsubscribe(token);
    };
    // Without the manager the callback is dropped and 0 is returned in place of a token.
    // Subscribing again once the manager exists is up to the caller.
    subscribeNewSkins = [](std::function<void(int)> onCount) -> Engine::SubscriptionToken {
        return NewSkinsStackManager::HasInstance()
                   ? NewSkinsStackManager::Instance()->SubscribeToNewSkinCountChanged(std::move(onCount))
                   : 0;
    };
    unsubscribeNewSkins = [](Engine::SubscriptionToken token) {
        if (NewSkinsStackManager::HasInstance()) {
            NewSkinsStackManager::Instance()->UnsubscribeFromNewSkinCountChanged(token);
        }
    };
    factionHelpCount = []() -> std::optional<int> {
        if (!ChatChannelManager::HasInstance()) {
            // Nullopt says there is no chat to count in, which differs from a count of 0.
            return std::nullopt;
        }
        return ChatChannelManager::Instance()->FactionChannel()->GetActiveHelpEntryCount();
    };

    // The chat.
    subscribeGlobalChat = [](std::function<void()> onClear, std::function<void(ChatEntry, int)> onAdd,
                             ChatTokens& tokens) {
        ChatChannel* global = GlobalChannel();
        if (!global) {
            // On false neither event is subscribed and tokens keeps its old content, so the caller
            // may use it only after true.
            return false;
        }
        tokens.clear = global->OnMessagesClear.Subscribe(std::move(onClear));
        tokens.add = global->OnMessageAdd.Subscribe(std::move(onAdd));
        return true;
    };
    unsubscribeGlobalChat = [](const ChatTokens& tokens) {
        // The channel is looked up anew, and if it is gone there is nothing left to unsubscribe
        // from.
        if (ChatChannel* global = GlobalChannel()) {
            global->OnMessagesClear.Unsubscribe(tokens.clear);
            global->OnMessageAdd.Unsubscribe(tokens.add);
        }
    };
    newestGlobalChat = [](ChatEntry& newest) {
        ChatChannel* global = GlobalChannel();
        // newest is written only when true is returned. The last element counts as the newest, so
        // this relies on entries being appended at the end.
        if (!global || global->chatEntries.empty()) {
            return false;
        }
        newest = global->chatEntries.back();
        return true;
    };
    miniChatLine = [](const ChatEntryInfo& entry) {
        // A user Ann whose message reads hi gives "Ann: hi". The text comes through the
        // blocking-aware getter, while the name is used as it stands.
        return entry.UserName + ": " + entry.GetMessageWithPlayerBlocking();
    };
    isFromBlockedSender = [](const ChatEntryInfo& entry) { return ChatEntryInfo::IsUserBlocked(entry.UDID); };
    isFromSender = [](const ChatEntryInfo& entry, const std::string& userId) { return entry.UDID == userId; };
    buildChatWindow = [](Engine::Transform* chatRoot) { QLUIChatController::BuildWindow(chatRoot); };
    chatScreenOpen = [] { return UIManager::Instance()->TryGetScreen<ChatStackController>() != nullptr; };
    closeChatScreen = [] {
        if (ChatStackController* chat = UIManager::Instance()->TryGetScreen<ChatStackController>()) {
            chat->CloseScreen();
        }
    };
    chatListLoading = [](Engine::Component* list) {
        ChatScrollerController* scroller = ChatList(list);
        // A component that is not a chat list counts as not loading.
        return scroller && scroller->loadingMore();
    };
    subscribeChatListLoading = [](Engine::Component* list,
                                  std::function<void(bool)> onLoading) -> Engine::SubscriptionToken {
        ChatScrollerController* scroller = ChatList(list);
        // The 0 stands for no subscription, given when the component is not a chat list.
        return scroller ? scroller->OnLoadStatusChanged.Subscribe(std::move(onLoading)) : 0;
    };
    unsubscribeChatListLoading = [](Engine::Component* list, Engine::SubscriptionToken token) {
        // The token belongs to one list's event, so the caller must pass the same list it
        // subscribed with.
        if (ChatScrollerController* scroller = ChatList(list)) {
            scroller->OnLoadStatusChanged.Unsubscribe(token);
        }
    };
}
