// The superstar hub in a test world: the front-end screen stack with a bottom screen under the
// hub, three sample superstars (the player owns the first and the third), the roster stand's
// camera, and a recording stand on the kart manager's enter and exit hooks that places each kart
// at once unless told to hold it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/RosterWorldController.h"
#include "engine/components/Camera.h"
#include "home/MenusFixture.h"
#include "modes/racing/kart/CarODBManager.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/superstar/SuperstarFlyouts.h"

namespace RosterTest {

using namespace MenusTest;
using Hub = RosterSuperstarHubController;

// Drives the hub through the screen stack and records what reaches the stand. SetUp loads the
// tables, makes the superstars from them, then subscribes to the kart manager's hooks and queues
// the bottom screen. Push hands a superstar to the hub, waits for the stack to settle and returns
// the hub found there. The hooks note each kart in entered, count exits and switch the camera, so
// a test can read the stand's state without real karts.
class SuperstarHubFixture : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "a0": "!!SS_NAME_1"},
            {"ID": "SSGroup_2", "a0": "!!SS_NAME_2"}, {"ID": "SSGroup_3", "a0": "!!SS_NAME_3"}])");
        // Each e8 names a group row, so the groups are loaded first.
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "1", "e8": "SSGroup_2"}, {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])");
        one = Own("Character_1");
        // Made from its row but never added to the roster, so lists can hold a superstar the
        // player does not own.
        two = Item("Character_2");
        three = Own("Character_3");

        Engine::GameObject* cameraObject = Engine::GameObject::Create("RosterCamera", root->transform());
        camera = cameraObject->AddComponent<Engine::Camera>();
        rosterWorld = Engine::GameObject::Create("RosterWorld", root->transform())
                          ->AddComponent<RosterWorldController>();
        // The same camera is switched by the hooks below, so the roster world and the hooks act on
        // one object.
        rosterWorld->RosterCamera.Reset(camera);

        cars = CarODBManager::Instance();
        // Both handlers capture this, so TearDown has to unsubscribe them before the fixture goes.
        enterToken = cars->onEnterRoster.Subscribe(
            [this](CarODBManager::Character character, CarODBManager::ObjectCallback placed) {
                // A null character is recorded as an empty string, so each call leaves an entry.
                entered.push_back(character ? character->ID : std::string());
                camera->SetEnabled(true);
                // A held callback waits until the test calls it, and may be empty. Otherwise it is
                // answered at once, with no kart object.
                if (holdKarts) {
                    held.push_back(std::move(placed));
                } else if (placed) {
                    placed(nullptr);
                }
            });
        exitToken = cars->onExitRoster.Subscribe([this] {
            ++exits;
            camera->SetEnabled(false);
        });
        RegisterScreen<Probe<1>>("bottom");
        RegisterScreen<Probe<2>>("cover");
        manager->QueuePush("bottom");
        Settle();
    }
    void TearDown() override {
        // The manager may already be gone by now, so it is looked up again and the cars pointer is
        // not used.
        if (CarODBManager* found = CarODBManager::FindInstance()) {
            found->onEnterRoster.Unsubscribe(enterToken);
            found->onExitRoster.Unsubscribe(exitToken);
        }
        // The superstars are dropped before the tables they were read from are unloaded.
        player->SaveData.ResourceData.Characters.clear();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }

    // Needs the character table loaded; the item is neither owned nor in the roster.
    std::shared_ptr<CharacterItem> Item(const std::string& id) {
        auto character = CharacterItem::Create();
        character->Populate(id, 0);
        return character;
    }
    std::shared_ptr<CharacterItem> Own(const std::string& id) {
        auto character = Item(id);
        character->isPlayerOwned = true;
        player->SaveData.ResourceData.Characters.push_back(character);
        return character;
    }

    // Pushes the hub for shown with the list to page through (none: no "character_list").
    Hub* Push(const std::shared_ptr<CharacterItem>& shown, const Hub::CharacterList* list) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Hub::infoCurrentCharacter, shown);
        // A null list leaves the key out altogether, while an empty list is still passed on as a
        // list.
        if (list) {
            info->Add(Hub::CHARACTER_CYCLE_LIST, *list);
        }
        manager->QueuePush(Hub::kShortName, info);
        Settle();
        Frames(2);
        return HubOnStack();
    }
    // Searches the whole stack, so a hub under another screen is found too. Null means it was
    // refused or has closed.
    Hub* HubOnStack() const {
        for (UIScreen* screen : manager->ScreenList()) {
            if (auto* hub = dynamic_cast<Hub*>(screen)) {
                return hub;
            }
        }
        return nullptr;
    }
    // Adds up the flags, so two panels open at once give 2 and do not pass for one.
    static int OpenFlyouts(const Hub& hub) {
        return int(hub.isLevelUpFlyoutShown) + int(hub.isPromoteFlyoutShown) + int(hub.isGearFlyoutShown) +
               int(hub.isPartsFlyoutShown);
    }

    std::shared_ptr<CharacterItem> one, two, three;
    Engine::Camera* camera = nullptr;
    RosterWorldController* rosterWorld = nullptr;
    CarODBManager* cars = nullptr;
    Engine::SubscriptionToken enterToken = 0, exitToken = 0;
    std::vector<std::string> entered;
    std::vector<CarODBManager::ObjectCallback> held;
    // Read at each enter call, so it must be set before the push or switch whose kart is to wait.
    bool holdKarts = false;
    int exits = 0;
};

} // namespace RosterTest
