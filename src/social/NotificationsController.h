// The notification settings popup "frontEnd_notifications": one switch per reminder type the
// player may turn off, and an "all" switch over six of them. The switches are flags of the saved
// profile that the reminder scheduler reads; changes are written at most once a second.
// And the push-messaging manager: the device's push token and the support service's pushed
// messages go to the player-support kit; the token is never logged in the clear.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/platform/PushKit.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class Toggle;
} // namespace Engine

enum class DisableNotificationType;

class NotificationsController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_notifications";
    static constexpr const char* kTemplatePath = "UI/Popups/Notifications";
    static void RegisterTemplate();

    struct NotificationToggle {
        Engine::Ref<Engine::Toggle> toggle;
        std::vector<Engine::Ref<Engine::GameObject>> bgElements;
        bool isActive() const;
        void setActive(bool active);
        // On only when shown and on.
        bool isOn() const;
        void setOn(bool on);
    };

    Engine::Ref<Engine::Toggle> allToggle;
    NotificationToggle toggleFreeLoot, toggleDailyPatrol, toggleLTEEvents, toggleCashContract, toggleCityConstruction,
        toggleCityProduce, toggleCityCraft, toggleEnergyFull;
    bool isChanged = false;
    float lastUpdate = 0;
    bool preventLoop = false;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Start() override;
    void Update() override;

    void OnToggleCashContractBagReady(bool isOn);
    void OnToggleNewDailyPatrol(bool isOn);
    void OnToggleFreeLoot(bool isOn);
    void OnToggleNewLTE(bool isOn);
    void OnToggleCityConstruction(bool isOn);
    void OnToggleCityProduce(bool isOn);
    void OnToggleCityCraft(bool isOn);
    void OnToggleEnergyFull(bool isOn);
    // The full-health, feud-end and absence reminders have no switch: these take a change and do
    // nothing.
    void OnToggleWrestlerFullHealthAll(bool) {}
    void OnToggleFeudEnded(bool) {}
    void OnToggleInactive(bool) {}
    void OnToggleAll(bool isOn);
    void UpdateDisableNotifications(DisableNotificationType type, bool isOn);
    void UpdateAllToggle();
    bool AreAllTogglesOn() const;
    // Writes the profile (the save hook; the player's saved state unless replaced).
    static inline std::function<void()> saveProfile;

private:
    std::vector<NotificationToggle*> Counted();
};

// The push-messaging component (the push service's cloud-messaging manager under our name): it
// hands the device token and the support service's pushes to the support kit.
class PushMessagingManager : public Engine::Behaviour {
public:
    bool IsInitialized = false;
    // On start, the desktop device's token and waiting pushes (the home's pushes.jsonl) are
    // delivered once the service is up.
    bool deliverDevicePushes = true;

    // Where a message goes: "support" for the support service's (its data's "origin"), else
    // "game" (the game has no use for them yet).
    static std::string Route(const Engine::PushKit::Message& message);
    static void OnToken(const std::string& token);
    static void OnMessage(const Engine::PushKit::Message& message);

    void Start() override;
    void OnDestroy() override;
    // The token as the log shows it: its first four characters and its length.
    static std::string Redacted(const std::string& token);

private:
    Engine::SubscriptionToken tokenToken_ = 0, messageToken_ = 0;
};
