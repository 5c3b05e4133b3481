// The bottom menu's badges and chat entry: the badge counts it listens to, mapped onto its
// buttons' badge spawners, the battle mark from the PVP and limited-time counts, the loot badge
// refreshed every minute, the faction help count, and the chat entry in its least form.
#include <optional>
#include <string>
#include <utility>

#include "core/StackCountManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "navigation/BottomMenuController.h"
#include "navigation/BottomMenuProviders.h"
#include "navigation/NavigationHooks.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

using S = StackCountType;
using Providers = BottomMenuProviders;
// The badges the faction button counts.
constexpr int kFactionBadges = int(S::Stack_AllianceHelp) | int(S::Stack_AllianceChat);

// Null without a player session, and also while the save data holds no player, so callers test the
// result.
QFPlayerData* SavedPlayer() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}


} // namespace

// Rebuilds the lookup from the list. When a menu type is listed twice, try_emplace keeps the first
// spawner and ignores the later one.
void BottomMenuController::InitStackSpawnerDict() {
    stackSpawnerDict.clear();
    for (const auto& [type, spawner] : stackSpawners) {
        stackSpawnerDict.try_emplace(type, spawner);
    }
}

StackBubbleSpawner* BottomMenuController::GetStackIndexFromMenuType(MenuType type) const {
    const auto it = stackSpawnerDict.find(type);
    return it == stackSpawnerDict.end() ? nullptr : it->second.Get();
}

// An empty result means no count was ever recorded for the button, which is different from a
// recorded 0.
std::optional<int> BottomMenuController::ShownStackCount(MenuType type) const {
    const auto it = shownCounts_.find(type);
    return it == shownCounts_.end() ? std::nullopt : std::optional<int>(it->second);
}

// A button without a spawner is skipped before anything is recorded, so ShownStackCount stays
// empty for it.
void BottomMenuController::UpdateStackCount(MenuType type, int count) {
    StackBubbleSpawner* spawner = GetStackIndexFromMenuType(type);
    if (!spawner) {
        return;
    }
    spawner->SetCount(count, false);
    // The spawner is set on each call, but the journey log gets a line only for the first count or
    // a changed one: 2 followed by 2 logs once.
    const auto [it, added] = shownCounts_.try_emplace(type, count);
    if (added || it->second != count) {
        it->second = count;
        Engine::Journey::Log("badge menu " + MenuTypes::Name(type) + " " + std::to_string(count));
    }
}

// Ignores the count passed in and reads the roster badge itself, because the new-skin subscription
// also calls this with a count of its own.
void BottomMenuController::OnRosterStackCountChanged(int) {
    UpdateStackCount(MenuType::Roster, StackCountManager::Instance().Get(S::Stack_Roster));
}

void BottomMenuController::OnLootStackCountChanged(int count) {
    UpdateStackCount(MenuType::Gacha, count);
}

void BottomMenuController::OnPVPStackCountChanged(int count) {
    UpdateBattleStackCount(-1, count);
}

void BottomMenuController::OnBattleStackCountChanged(int count) {
    UpdateBattleStackCount(count, -1);
}

// An argument of -1 means "keep the last known count", which lets the two badge handlers each
// update their own half. With a limited-time count of 2 stored, a PVP change to 0 arrives as (-1,
// 0); the sum is still 2, so the button keeps its mark.
void BottomMenuController::UpdateBattleStackCount(int limitedTimeCount, int pvpCount) {
    if (limitedTimeCount != -1) {
        lastKnownLTEcount = limitedTimeCount;
    }
    if (pvpCount != -1) {
        lastKnownPVPcount = pvpCount;
    }
    // The button is never given the sum itself: it gets -1 for a positive sum and 0 otherwise.
    UpdateStackCount(MenuType::FightModal, lastKnownLTEcount + lastKnownPVPcount > 0 ? -1 : 0);
}

void BottomMenuController::OnEventsStackCountChanged(int count) {
    UpdateStackCount(MenuType::PVECircuitSelect_Missions, count > 0 ? -1 : 0);
}

// One offer or more becomes -1, so the number of offers isn't passed on; 0 goes through as 0.
void BottomMenuController::OnStoreOfferStackCountChanged(int count) {
    UpdateStackCount(MenuType::Store, count >= 1 ? -1 : count);
}

void BottomMenuController::OnFormationStackChanged(int count) {
    UpdateStackCount(MenuType::Formation, count != 0 ? -1 : 0);
}

void BottomMenuController::OnAllianceStackCountChanged(int count) {
    const StackCountManager& badges = StackCountManager::Instance();
    // Read separately because the incoming count covers both badges together; the log line needs
    // each one, and is written only when either has changed.
    const int chat = badges.Get(S::Stack_AllianceChat), help = badges.Get(S::Stack_AllianceHelp);
    if (chat != loggedAllianceChat_ || help != loggedAllianceHelp_) {
        loggedAllianceChat_ = chat;
        loggedAllianceHelp_ = help;
        Engine::Journey::Log("faction badge chat " + std::to_string(chat) + " help " + std::to_string(help));
    }
    // A feud whose start the player has not been told of marks the faction button.
    Providers::EnsureInstalled();
    const bool startPending = Providers::tellFeudStart && Providers::tellFeudStart();
    // A real count wins over the pending start: 3 stays 3, and only a count of 0 turns into -1
    // while a start is pending.
    UpdateStackCount(MenuType::Alliance, count == 0 && startPending ? -1 : count);
}

// A feud update carries no count, so the current faction count is fetched and sent through the
// same handler, which asks again whether a start is pending.
void BottomMenuController::OnFactionFeudUpdate() {
    OnAllianceStackCountChanged(StackCountManager::Instance().Get(kFactionBadges));
}

// Writes to its own label and not to a spawner, so this count never appears in ShownStackCount.
void BottomMenuController::OnGlobalChatStackCountChanged(int count) {
    if (ChatStack) {
        ChatStack->gameObject()->SetActive(true);
        ChatStack->SetText(std::to_string(count));
    }
}

// Missions have two spawners of their own, so this bypasses UpdateStackCount and repeats its
// record and log steps. Unlocked, a count of 2 with 1 from the limited events shows 3 on both;
// locked, the sum stays 0 and both are set to 0.
void BottomMenuController::OnMissionStackCountChanged(int count) {
    int sum = 0;
    if (IsMenuUnlocked(MenuType::Missions)) {
        Providers::EnsureInstalled();
        sum = count + (Providers::limitedEventBadgeCount ? Providers::limitedEventBadgeCount() : 0);
        if (missionStackSpawner_1) {
            missionStackSpawner_1->SetCount(sum, false);
        }
    } else if (missionStackSpawner_1) {
        missionStackSpawner_1->SetCount(0, false);
    }
    if (missionStackSpawner_2) {
        missionStackSpawner_2->SetCount(sum, false);
    }
    const auto [it, added] = shownCounts_.try_emplace(MenuType::Missions, sum);
    if (added || it->second != sum) {
        it->second = sum;
        Engine::Journey::Log("badge menu " + MenuTypes::Name(MenuType::Missions) + " " + std::to_string(sum));
    }
}

// The countdown stands still while the loot menu is locked or no player session exists, since the
// return comes before the subtraction.
void BottomMenuController::UpdateLootStackCount(float deltaSeconds) {
    if (!IsMenuUnlocked(MenuType::Gacha) || !PlayerInfoScript::HasInstance()) {
        return;
    }
    timeTillUpdateLootStackCount -= deltaSeconds;
    if (timeTillUpdateLootStackCount > 0) {
        return;
    }
    timeTillUpdateLootStackCount = kLootStackRefreshSeconds;
    // Only the badge manager is set here; the button follows through the Stack_Loot subscription
    // and OnLootStackCountChanged.
    StackCountManager::Instance().Set(S::Stack_Loot,
                                      PlayerInfoScript::Instance()->SaveData.ResourceData.GetActiveGachaTokenCount());
}

void BottomMenuController::UpdateAllianceHelpRemaining(float deltaSeconds) {
    timeTillUpdateAllianceHelp -= deltaSeconds;
    if (timeTillUpdateAllianceHelp > 0) {
        return;
    }
    Providers::EnsureInstalled();
    const std::optional<int> help = Providers::factionHelpCount ? Providers::factionHelpCount() : std::nullopt;
    // Without an answer the timer is left run out, so the next call asks again at once; the
    // one-second wait starts only after a count has come.
    if (!help) {
        return;
    }
    timeTillUpdateAllianceHelp = 1.0f;
    const int count = *help;
    StackCountManager::Instance().Set(S::Stack_AllianceHelp, count);
    UIUtils::SetShown(helpNotificationCountBadge, count > 0);
    // The label keeps its old text at 0, which doesn't show because the badge around it has just
    // been hidden.
    if (count > 0) {
        UIUtils::SetText(helpNotificationCountBadgeLabel, std::to_string(count));
    }
}

void BottomMenuController::ShowChatMenu() {
    if (!chatEntryShown_) {
        Engine::Debug::Log("chat: no chat channel is open; the chat button does nothing");
        return;
    }
    if (UIManager::HasInstance()) {
        const UIManager* ui = UIManager::Instance();
        const UIScreen* top = ui->TopScreen();
        // A busy screen stack, a queued screen or a chat already on top swallows the press, so
        // repeated presses don't stack a second chat.
        if (ui->isScreenBusy() || ui->QueueCount() > 0 || (top && top->m_PrefabShortName == "frontEnd_chat")) {
            return;
        }
    }
    if (isExpandLocked) {
        return;
    }
    if (!IsMenuUnlocked(MenuType::Chat)) {
        HandleOnClickLockedMenu(MenuType::Chat);
        return;
    }
    const QFPlayerData* player = SavedPlayer();
    if (!player || player->MultiplayerPlayerName.empty()) {
        NavigationHooks::EnsureInstalled();
        if (NavigationHooks::askPlayerName) {
            // Once the callback comes, the whole method runs again from the top, so each check is
            // made afresh. The menu is looked up anew because it may be gone by then.
            NavigationHooks::askPlayerName([] {
                if (BottomMenuController::HasInstance()) {
                    BottomMenuController::Instance()->ShowChatMenu();
                }
            });
        }
        return;
    }
    ShowChatMenu(false, ChatTab::Global);
}

// The flag also gates ShowChatMenu, so it must change together with the button and the mini chat.
void BottomMenuController::SetChatEntryShown(bool shown) {
    chatEntryShown_ = shown;
    UIUtils::SetShown(ChatButton, shown);
    UIUtils::SetShown(MiniChatRoot, shown);
}

// Connects the badge sources to the handlers above and keeps the tokens for UnsubscribeBadges,
// which has to be called before subscribing again or the earlier tokens are overwritten or
// doubled.
void BottomMenuController::SubscribeBadges() {
    StackCountManager& badges = StackCountManager::Instance();
    // Each callback carries this reference and tests it first, so a call that arrives when the
    // menu is gone does nothing.
    Engine::Ref<BottomMenuController> self(this);
    const auto listen = [&](int types, void (BottomMenuController::*method)(int)) {
        // The type mask is stored beside its token because unsubscribing needs both.
        badgeTokens_.emplace_back(types, badges.SubscribeToChanged(types, [self, method](int count) {
            if (self) {
                (self.Get()->*method)(count);
            }
        }));
    };
    listen(kFactionBadges, &BottomMenuController::OnAllianceStackCountChanged);
    listen(int(S::stack_GlobalChat), &BottomMenuController::OnGlobalChatStackCountChanged);
    listen(int(S::Stack_Roster), &BottomMenuController::OnRosterStackCountChanged);
    listen(int(S::Stack_Loot), &BottomMenuController::OnLootStackCountChanged);
    listen(int(S::Stack_PVP), &BottomMenuController::OnPVPStackCountChanged);
    listen(int(S::Stack_StoreOffer), &BottomMenuController::OnStoreOfferStackCountChanged);
    listen(int(S::Stack_Battle), &BottomMenuController::OnBattleStackCountChanged);
    listen(int(S::Stack_WarGame) | int(S::Stack_Invasion) | int(S::Stack_LTPVE),
           &BottomMenuController::OnEventsStackCountChanged);
    listen(int(S::Stack_Formations), &BottomMenuController::OnFormationStackChanged);
    listen(int(S::Stack_Missions), &BottomMenuController::OnMissionStackCountChanged);
    Providers::EnsureInstalled();
    if (Providers::subscribeNewSkins) {
        newSkinToken_ = Providers::subscribeNewSkins([self](int count) {
            if (self) {
                self->OnRosterStackCountChanged(count);
            }
        });
    }
    Providers::ChatTokens chat;
    const auto onClear = [self] {
        if (self) {
            self->OnGlobalChatClear();
        }
    };
    const auto onAdd = [self](Providers::ChatEntry entry, int direction) {
        if (self) {
            self->OnGlobalChatAdd(std::move(entry), direction);
        }
    };
    if (Providers::subscribeGlobalChat && Providers::subscribeGlobalChat(onClear, onAdd, chat)) {
        chatClearToken_ = chat.clear;
        chatAddToken_ = chat.add;
        // Shows the newest message straight away instead of leaving the mini chat waiting for the
        // next one to be added.
        if (Providers::ChatEntry newest; Providers::newestGlobalChat && Providers::newestGlobalChat(newest)) {
            SetMiniChat(std::move(newest));
        }
    }
    if (QFPlayerData* player = SavedPlayer()) {
        // Remembers which player object issued the two tokens; UnsubscribeBadges hands them back
        // only to that same object.
        blockSource_ = player;
        const auto onBlockChange = [self](const std::string& userId) {
            if (self) {
                self->UpdateMiniChatOnBlockChange(userId);
            }
        };
        blockToken_ = player->onBlockUser.Subscribe(onBlockChange);
        unblockToken_ = player->onUnblockUser.Subscribe(onBlockChange);
    }
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        if (Providers::subscribeFeudUpdates) {
            feudUpdateToken_ = Providers::subscribeFeudUpdates([self] {
                if (self) {
                    self->OnFactionFeudUpdate();
                }
            });
        }
        // Called once by hand so that a feud start already pending marks the button without
        // waiting for an update.
        OnFactionFeudUpdate();
    }
    // An entry already shown stays shown; otherwise the room check decides, and a missing check
    // counts as no open room.
    SetChatEntryShown(chatEntryShown_ || (chatRoomOpen && chatRoomOpen()));
}

void BottomMenuController::UnsubscribeBadges() {
    StackCountManager& badges = StackCountManager::Instance();
    for (const auto& [types, token] : badgeTokens_) {
        badges.UnsubscribeFromChanged(types, token);
    }
    badgeTokens_.clear();
    Providers::EnsureInstalled();
    if (newSkinToken_ && Providers::unsubscribeNewSkins) {
        Providers::unsubscribeNewSkins(newSkinToken_);
    }
    if (Providers::unsubscribeGlobalChat) {
        Providers::unsubscribeGlobalChat({chatClearToken_, chatAddToken_});
    }
    // Only the block list listened to, while it is still the player's.
    if (QFPlayerData* player = SavedPlayer(); player && player == blockSource_) {
        player->onBlockUser.Unsubscribe(blockToken_);
        player->onUnblockUser.Unsubscribe(unblockToken_);
    }
    if (feudUpdateToken_ && Providers::unsubscribeFeudUpdates) {
        Providers::unsubscribeFeudUpdates(feudUpdateToken_);
    }
    // Zeroed tokens and a null block source keep a second call from ending the skin, feud and
    // block subscriptions twice.
    newSkinToken_ = chatClearToken_ = chatAddToken_ = blockToken_ = unblockToken_ = feudUpdateToken_ = 0;
    blockSource_ = nullptr;
}
