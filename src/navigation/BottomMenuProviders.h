// What the bottom menu asks of the sections it opens, without naming them. The sections are
// known by their menu ids: which screen is a section's own (for the re-click check, where the bar
// shows and which button is lit), what a section's push carries, and the detour a section's
// screen may hold a change for. The badges' counts and the chat entry come from their features
// the same way. Each slot starts empty, and then the menu does without it (no screen is a
// section's, no badge counts, no chat runs). The composition root fills them
// (src/game/NavigationBottomMenu.cpp); every reader calls EnsureInstalled first.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/features/MenuType.h"
#include "engine/objects/Event.h"
#include "ui/screens/UIScreen.h"

class ChatEntryInfo;
namespace Engine {
class Component;
class GameObject;
class Transform;
} // namespace Engine

class BottomMenuProviders {
public:
    // --- the sections ------------------------------------------------------------------------------
    // Whether the screen is the menu's own section screen (none: false).
    static inline std::function<bool(const UIScreen* screen, MenuType menu)> isSectionScreen;
    // A section screen's own say on whether the bar shows over it (the roster's inventory page
    // hides it while it picks a racer); none when the screen has no say.
    static inline std::function<std::optional<bool>(const UIScreen* screen)> barShownOver;
    // A screen on the stack holds the change to the menu until the player confirms the leave, and
    // then runs change; false when nothing holds it.
    static inline std::function<bool(MenuType target, UIScreen::InfoPtr& info,
                                     std::function<void(MenuType, const UIScreen::InfoPtr&)> change)>
        holdMenuChange;
    // The screen a section's button pushes, given the one its entry names (a player without a
    // faction gets the faction search).
    static inline std::function<std::string(MenuType menu, const std::string& listed)> sectionScreenName;
    // Readies a section's push: its parameters and the state its screen opens on.
    static inline std::function<void(MenuType menu, UIScreen::ScreenInfo& info)> prepareSectionPush;
    // Whether the change to the menu waits for the server's word first (the faction menu, until
    // the player's faction is known), and whether that word was lost.
    static inline std::function<bool(MenuType menu)> awaitsServer;
    static inline std::function<bool(MenuType menu)> serverAnswerLost;
    // Hides the loot details' racer stand: wherever that screen is open with the flag, else only
    // while it is the top screen.
    static inline std::function<void(bool closeIfOnTop)> hideLootStand;
    // The campaign's faction-XP fly-in, made under parent from the template when there is one.
    static inline std::function<void(Engine::GameObject* prefab, Engine::Transform* parent, int amount)>
        makeMapExperienceFly;

    // --- the badges --------------------------------------------------------------------------------
    // The limited-time events' own count on the missions badge.
    static inline std::function<int()> limitedEventBadgeCount;
    // Tells the player of a feud start not yet told; true when there was one.
    static inline std::function<bool()> tellFeudStart;
    static inline std::function<Engine::SubscriptionToken(std::function<void()>)> subscribeFeudUpdates;
    static inline std::function<void(Engine::SubscriptionToken)> unsubscribeFeudUpdates;
    // The new-skin count's changes; 0 when no count runs.
    static inline std::function<Engine::SubscriptionToken(std::function<void(int)>)> subscribeNewSkins;
    static inline std::function<void(Engine::SubscriptionToken)> unsubscribeNewSkins;
    // The faction's open help requests; none without a chat.
    static inline std::function<std::optional<int>()> factionHelpCount;

    // --- the chat ----------------------------------------------------------------------------------
    using ChatEntry = std::shared_ptr<ChatEntryInfo>;
    struct ChatTokens {
        Engine::SubscriptionToken clear = 0, add = 0;
    };
    // The global channel's clear and add; false without a global channel.
    static inline std::function<bool(std::function<void()> onClear, std::function<void(ChatEntry, int)> onAdd,
                                     ChatTokens& tokens)>
        subscribeGlobalChat;
    static inline std::function<void(const ChatTokens&)> unsubscribeGlobalChat;
    // The global channel's newest line; false when it has none.
    static inline std::function<bool(ChatEntry& newest)> newestGlobalChat;
    // "<sender>: <text>", a blocked sender's text masked.
    static inline std::function<std::string(const ChatEntryInfo&)> miniChatLine;
    static inline std::function<bool(const ChatEntryInfo&)> isFromBlockedSender;
    static inline std::function<bool(const ChatEntryInfo&, const std::string& userId)> isFromSender;
    // Builds the chat window under the menu's chat root (none: the menu has no window).
    static inline std::function<void(Engine::Transform* chatRoot)> buildChatWindow;
    // The chat screen: whether it is open, and its close.
    static inline std::function<bool()> chatScreenOpen;
    static inline std::function<void()> closeChatScreen;
    // A chat list's paging: whether it loads now, and its changes.
    static inline std::function<bool(Engine::Component* list)> chatListLoading;
    static inline std::function<Engine::SubscriptionToken(Engine::Component* list, std::function<void(bool)>)>
        subscribeChatListLoading;
    static inline std::function<void(Engine::Component* list, Engine::SubscriptionToken)> unsubscribeChatListLoading;

    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            installed = true;
            Install();
        }
    }

private:
    static void Install();
};
