// The notification settings: the "all" switch follows six reminder types (not energy nor the
// contract), switching it off turns those six off and leaves the others, a switched-off type opens
// off, and the flags are written at most once a second.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Selectable.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/NotificationsController.h"

namespace {

using N = DisableNotificationType;

// Each test puts a PlayerInfoScript in the world, opens the settings screen from its template and
// drives the toggles, then reads the outcome from the player's disableNotifications. The two sides
// are inverted: a toggle that is on matches a flag that is false. Saves are counted through the
// static saveProfile hook.
class NotificationSettings : public ::testing::Test {
protected:
    void SetUp() override {
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        NotificationsController::saveProfile = [this] { ++saves; };
        world.Step();
    }
    // The hook is static and captures this fixture, so left in place it would outlive the object
    // whose counter it increments.
    void TearDown() override { NotificationsController::saveProfile = nullptr; }
    void Open() {
        NotificationsController::RegisterTemplate();
        Engine::GameObject* root = Engine::Instantiate(Engine::Resources::Load(NotificationsController::kTemplatePath));
        root->SetActive(true);
        screen = root->GetComponent<NotificationsController>();
        screen->StartRoutine(screen->PushRoutine(nullptr));
        world.Step(2);
    }
    bool Off(N type) { return Player().disableNotifications[static_cast<int>(type)]; }
    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }

    Engine::Testing::World world;
    PlayerInfoScript* holder = nullptr;
    NotificationsController* screen = nullptr;
    int saves = 0;
};

TEST_F(NotificationSettings, TheAllSwitchFollowsSixTypesAndTurnsOnlyThoseOff) {
    Player().disableNotifications[static_cast<int>(N::EnergyFull)] = true;
    Open();
    EXPECT_FALSE(screen->toggleEnergyFull.toggle->isOn()) << "a switched-off type opens off";
    EXPECT_TRUE(screen->allToggle->isOn()) << "energy does not count";

    screen->allToggle->SetIsOn(false);
    for (N type : {N::NewDailyPatrol, N::FreeLoot, N::NewLTE, N::CityConstruction, N::CityProduce, N::CityCraft}) {
        EXPECT_TRUE(Off(type)) << static_cast<int>(type);
    }
    EXPECT_FALSE(Off(N::CashContractBagReady));
    EXPECT_FALSE(Off(N::Inactive)) << "the absence reminders have no switch";

    // One type back on clears its own flag, but with the other five still off the "all" switch
    // stays off.
    screen->toggleFreeLoot.toggle->SetIsOn(true);
    EXPECT_FALSE(screen->allToggle->isOn());
    EXPECT_FALSE(Off(N::FreeLoot));
}

TEST_F(NotificationSettings, ChangesAreWrittenAtMostOnceASecond) {
    Open();
    world.StepSeconds(1.5f);
    EXPECT_EQ(saves, 0) << "nothing changed";
    // Three changes between two steps end in a single save, so the write happens on a step and not
    // in the toggle's handler.
    screen->toggleCityCraft.toggle->SetIsOn(false);
    screen->toggleCityCraft.toggle->SetIsOn(true);
    screen->toggleCityCraft.toggle->SetIsOn(false);
    world.Step();
    EXPECT_EQ(saves, 1);
    // This change comes right after a save: at 0.5 s it is still held back, at 1.5 s it has been
    // written, so it is delayed and not lost.
    screen->toggleCityProduce.toggle->SetIsOn(false);
    world.StepSeconds(0.5f);
    EXPECT_EQ(saves, 1) << "within the second";
    world.StepSeconds(1.0f);
    EXPECT_EQ(saves, 2);
}

} // namespace
