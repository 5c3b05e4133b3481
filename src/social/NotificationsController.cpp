/*
 * Builds and runs the notification settings popup, and passes push tokens and support messages to
 * the support kit. In the popup, opening copies the profile's flags into the switches; a tapped
 * switch goes through its handler, which updates the flag, marks the profile changed and
 * recomputes the "all" switch, and Update saves later. The flags mean "disabled", so they are the
 * opposite of what the switches show. preventLoop stops the "all" switch and the rows from
 * answering each other. The push manager subscribes once the service reports itself available and
 * unsubscribes when destroyed.
 */
#include "social/NotificationsController.h"

#include <functional>
#include <utility>

#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/platform/PushKit.h"
#include "engine/platform/Application.h"
#include "engine/util/Journey.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

// The origin the player-support service marks its pushed messages with.
constexpr const char* kSupportOrigin = "helpshift";

using namespace ScreenLayout;
using N = DisableNotificationType;

// Null without a player info instance or a loaded profile, so each caller tests the result before
// using it.
QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Without a player nothing counts as disabled, and the popup then opens with these switches on.
bool Disabled(N type) {
    const QFPlayerData* player = Player();
    return player && player->disableNotifications[static_cast<int>(type)];
}

Engine::Toggle* Switch(const std::string& name, Engine::Transform* parent, float y, const char* key) {
    Engine::GameObject* row = Box(name, parent, {0, y}, {760, 90});
    Paint(row, Engine::Color(0.2f, 0.22f, 0.3f));
    auto* toggle = row->AddComponent<Engine::Toggle>();
    KeyLabel(Box("Label", row->transform(), {-60, 0}, {600, 80}), key, 32);
    Engine::GameObject* mark = Box("On", row->transform(), {330, 0}, {60, 60});
    // The mark ignores touches, so a tap on it reaches the row beneath, which carries the toggle.
    Paint(mark, Engine::Color(0.3f, 0.8f, 0.4f))->raycastTarget = false;
    toggle->graphic.Reset(mark->GetComponent<Engine::Image>());
    return toggle;
}

Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("Notifications", 60);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {820, 1100});
    Paint(content, Engine::Color(0.12f, 0.13f, 0.2f));
    auto* screen = root->AddComponent<NotificationsController>();
    screen->showCloseButton = true;
    screen->titleString = "!!NOTIFICATIONS_TITLE";
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    screen->allToggle.Reset(Switch("All", c, 450, "!!NOTIFICATIONS_ALL"));
    const std::pair<NotificationsController::NotificationToggle*, const char*> rows[] = {
        {&screen->toggleFreeLoot, "!!NOTIFICATIONS_FREE_LOOT"},
        {&screen->toggleDailyPatrol, "!!NOTIFICATIONS_DAILY_PATROL"},
        {&screen->toggleLTEEvents, "!!NOTIFICATIONS_LTE"},
        {&screen->toggleCashContract, "!!NOTIFICATIONS_CASH_CONTRACT"},
        {&screen->toggleCityConstruction, "!!NOTIFICATIONS_CITY_CONSTRUCTION"},
        {&screen->toggleCityProduce, "!!NOTIFICATIONS_CITY_PRODUCE"},
        {&screen->toggleCityCraft, "!!NOTIFICATIONS_CITY_CRAFT"},
        {&screen->toggleEnergyFull, "!!NOTIFICATIONS_ENERGY_FULL"},
    };
    // The eight rows run from y 340 down to 340 - 7 * 105 = -395. Each is 90 high, which leaves a
    // gap of 15 and ends the last row at -440, inside the content's lower edge at -550. A further
    // row would still fit at -500; two would not.
    float y = 340;
    for (const auto& [row, key] : rows) {
        // Adding 2 skips the "!!" of the key, so the first row's object is named
        // "NOTIFICATIONS_FREE_LOOT".
        row->toggle.Reset(Switch(std::string(key + 2), c, y, key));
        y -= 105;
    }
    return root;
}

} // namespace

// ---- the switches ---------------------------------------------------------------------------------

bool NotificationsController::NotificationToggle::isActive() const {
    // Looks at the switch's own active flag, not at its parents', so the answer does not depend on
    // the popup itself being visible.
    return toggle && toggle->gameObject()->activeSelf();
}

void NotificationsController::NotificationToggle::setActive(bool active) {
    UIUtils::SetShown(toggle, active);
    for (const auto& element : bgElements) {
        UIUtils::SetShown(element, active);
    }
}

bool NotificationsController::NotificationToggle::isOn() const {
    // isActive has already tested the reference, so the toggle can be used without a second check.
    return isActive() && toggle->isOn();
}

void NotificationsController::NotificationToggle::setOn(bool on) {
    if (toggle) {
        toggle->SetIsOn(on);
    }
}

void NotificationsController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    // try_emplace leaves a path already registered under this name in place, so calling this again
    // changes nothing.
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

// The rows the "all" switch sets and is computed from. The contract and energy switches are left
// out: tapping "all" does not change them. The contract row can be hidden, and a hidden row reads
// as off, so counting it would hold "all" off for players without a contract.
std::vector<NotificationsController::NotificationToggle*> NotificationsController::Counted() {
    return {&toggleDailyPatrol, &toggleFreeLoot, &toggleLTEEvents, &toggleCityConstruction, &toggleCityProduce,
            &toggleCityCraft};
}

void NotificationsController::Start() {
    // The handlers follow the switches from here on; the opening values were set without them.
    using Handler = void (NotificationsController::*)(bool);
    const std::pair<NotificationToggle*, Handler> wired[] = {
        {&toggleFreeLoot, &NotificationsController::OnToggleFreeLoot},
        {&toggleDailyPatrol, &NotificationsController::OnToggleNewDailyPatrol},
        {&toggleLTEEvents, &NotificationsController::OnToggleNewLTE},
        {&toggleCashContract, &NotificationsController::OnToggleCashContractBagReady},
        {&toggleCityConstruction, &NotificationsController::OnToggleCityConstruction},
        {&toggleCityProduce, &NotificationsController::OnToggleCityProduce},
        {&toggleCityCraft, &NotificationsController::OnToggleCityCraft},
        {&toggleEnergyFull, &NotificationsController::OnToggleEnergyFull},
    };
    for (const auto& [row, handler] : wired) {
        if (row->toggle) {
            row->toggle->onValueChanged.AddListener(this, handler);
        }
    }
    if (allToggle) {
        allToggle->onValueChanged.AddListener(this, &NotificationsController::OnToggleAll);
    }
}

// Sets up the switches before the base popup's routine runs. The values are set without notifying,
// so opening the popup neither changes a flag nor causes a save.
Engine::Routine NotificationsController::PushRoutine(InfoPtr info) {
    preventLoop = true;
    const std::pair<NotificationToggle*, N> shown[] = {
        {&toggleDailyPatrol, N::NewDailyPatrol}, {&toggleFreeLoot, N::FreeLoot},
        {&toggleLTEEvents, N::NewLTE},           {&toggleCityConstruction, N::CityConstruction},
        {&toggleCityProduce, N::CityProduce},    {&toggleCityCraft, N::CityCraft},
        {&toggleEnergyFull, N::EnergyFull},
    };
    for (const auto& [row, type] : shown) {
        if (row->toggle) {
            row->toggle->SetIsOnWithoutNotify(!Disabled(type));
        }
    }
    const QFPlayerData* player = Player();
    // The contract row needs the feature gate, a player and a contract in the profile; otherwise
    // it is hidden together with its background elements.
    toggleCashContract.setActive(FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract) && player &&
                                 player->CashContract.has_value());
    preventLoop = false;
    // Must come after preventLoop is cleared, since UpdateAllToggle returns at once while it is
    // set.
    UpdateAllToggle();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void NotificationsController::UpdateDisableNotifications(DisableNotificationType type, bool isOn) {
    QFPlayerData* player = Player();
    if (!player) {
        return;
    }
    bool& flag = player->disableNotifications[static_cast<int>(type)];
    // The flag is the inverse of the switch. Turning a switch off (isOn false) while the flag is
    // false makes the flag true and asks for a save; a second call with the same value stops here,
    // so it causes no write.
    if (flag == !isOn) {
        return;
    }
    flag = !isOn;
    isChanged = true;
}

bool NotificationsController::AreAllTogglesOn() const {
    // The cast is needed only because Counted hands out mutable pointers; the rows are just read
    // here.
    for (const NotificationToggle* row : const_cast<NotificationsController*>(this)->Counted()) {
        if (!row->isOn()) {
            return false;
        }
    }
    return true;
}

void NotificationsController::UpdateAllToggle() {
    if (preventLoop || !allToggle) {
        return;
    }
    // Setting the switch calls OnToggleAll. Without the guard, turning off one row would turn
    // "all" off, and that would turn off the other five rows as well.
    preventLoop = true;
    allToggle->SetIsOn(AreAllTogglesOn());
    preventLoop = false;
}

void NotificationsController::OnToggleAll(bool isOn) {
    if (preventLoop) {
        return;
    }
    // The rows' own handlers still run and update their flags, but their UpdateAllToggle calls do
    // nothing. Otherwise, when "all" is turned on with several rows off, the first row to change
    // would find the others still off and set "all" back to off.
    preventLoop = true;
    for (NotificationToggle* row : Counted()) {
        row->setOn(isOn);
    }
    preventLoop = false;
}

// Each handler stores the flag first and then recomputes the "all" switch. Type is the bare
// enumerator name, which the macro puts after N::, so a wrong name fails to compile.
#define QF_NOTIFICATION_HANDLER(Name, Type)                                                                  \
    void NotificationsController::Name(bool isOn) {                                                          \
        UpdateDisableNotifications(N::Type, isOn);                                                           \
        UpdateAllToggle();                                                                                   \
    }
QF_NOTIFICATION_HANDLER(OnToggleCashContractBagReady, CashContractBagReady)
QF_NOTIFICATION_HANDLER(OnToggleNewDailyPatrol, NewDailyPatrol)
QF_NOTIFICATION_HANDLER(OnToggleFreeLoot, FreeLoot)
QF_NOTIFICATION_HANDLER(OnToggleNewLTE, NewLTE)
QF_NOTIFICATION_HANDLER(OnToggleCityConstruction, CityConstruction)
QF_NOTIFICATION_HANDLER(OnToggleCityProduce, CityProduce)
QF_NOTIFICATION_HANDLER(OnToggleCityCraft, CityCraft)
QF_NOTIFICATION_HANDLER(OnToggleEnergyFull, EnergyFull)
#undef QF_NOTIFICATION_HANDLER

void NotificationsController::Update() {
    const float now = Engine::Time::time();
    // Several quick changes end in one save. After a save at 10.0 s, a change at 10.4 s waits for
    // the first frame later than 11.0 s, and changes made meanwhile go out with it.
    if (!isChanged || now - lastUpdate <= 1.0f) {
        return;
    }
    if (saveProfile) {
        saveProfile();
    } else if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
    isChanged = false;
    lastUpdate = now;
}

// ---- push messaging ---------------------------------------------------------------------------------

std::string PushMessagingManager::Redacted(const std::string& token) {
    // An eight-character token "abcdefgh" is logged as "abcd… (8 characters)". An empty token is
    // accepted too and gives a length of 0.
    return token.substr(0, 4) + "… (" + std::to_string(token.size()) + " characters)";
}

std::string PushMessagingManager::Route(const Engine::PushKit::Message& message) {
    const auto origin = message.data.find("origin");
    // The origin must match exactly, letter case included; a message without one goes to "game".
    return origin != message.data.end() && origin->second == kSupportOrigin ? "support" : "game";
}

void PushMessagingManager::OnToken(const std::string& token) {
    // The token lets anyone message the device: the log shows only enough to tell tokens apart.
    Engine::Debug::Log("Received Registration Token: " + Redacted(token));
    Engine::Journey::Log("push token " + Redacted(token));
    Engine::SupportKit::RegisterDeviceToken(token);
}

void PushMessagingManager::OnMessage(const Engine::PushKit::Message& message) {
    Engine::Debug::Log("Received a new message from: " + message.from);
    const auto title = message.data.find("title");
    // A missing title and an empty one are treated alike, so the journey line always has some
    // text, such as "push support (untitled)".
    const std::string shown = title != message.data.end() && !title->second.empty() ? title->second : "(untitled)";
    const std::string route = Route(message);
    Engine::Journey::Log("push " + route + " " + shown);
    // Only support messages are handed on, with their whole data. For the others a log line is
    // written when the origin is missing or empty.
    if (route == "support") {
        Engine::SupportKit::HandlePushNotification(message.data);
    } else if (const auto origin = message.data.find("origin"); origin == message.data.end() || origin->second.empty()) {
        Engine::Debug::Log("push message with no origin: left to the game");
    }
}

void PushMessagingManager::Start() {
    if (IsInitialized) {
        return;
    }
    // The answer may come after this component is gone, so the callback holds a reference it can
    // test instead of a bare this.
    Engine::Ref<PushMessagingManager> self(this);
    Engine::PushKit::CheckAndFixDependencies([self](Engine::PushKit::DependencyStatus status) {
        if (status != Engine::PushKit::DependencyStatus::Available) {
            const char* name = status == Engine::PushKit::DependencyStatus::UnavailableMissing ? "UnavailableMissing"
                                                                                                : "UnavailableOther";
            Engine::Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") + name);
            // IsInitialized stays false here, so a later call of Start would check the service
            // again and OnDestroy has nothing to undo.
            return;
        }
        if (!self) {
            return;
        }
        self->tokenToken_ = Engine::PushKit::tokenReceived().Subscribe(&PushMessagingManager::OnToken);
        self->messageToken_ = Engine::PushKit::messageReceived().Subscribe(&PushMessagingManager::OnMessage);
        // Set only once both subscriptions exist, because OnDestroy relies on it to know that the
        // two tokens are valid.
        self->IsInitialized = true;
        if (self->deliverDevicePushes) {
            // Comes after the subscriptions, so that the token and messages it delivers find their
            // handlers listening.
            Engine::PushKit::DeliverDevicePushes(Engine::Application::persistentDataPath());
        }
    });
}

void PushMessagingManager::OnDestroy() {
    if (!IsInitialized) {
        return;
    }
    IsInitialized = false;
    Engine::PushKit::tokenReceived().Unsubscribe(tokenToken_);
    Engine::PushKit::messageReceived().Unsubscribe(messageToken_);
}
