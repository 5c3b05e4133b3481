// The superstar hub: it shows the pushed superstar with its kart on the stand, pages only to owned
// superstars within one lap of its list, keeps one panel open at a time, switches the stand's
// camera off under another full screen, goes back when the superstar's group is gone, and never
// leaves the input locked when it goes away in the middle of an animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "content/OrvResourceManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/visuals/costume/CostumeControllerRoster.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "content/OrvLODManager.h"
#include "engine/components/Cloth.h"
#include "engine/objects/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/details/RosterSuperstarClassStyleInfoScript.h"
#include "roster/inventory/RosterSortBar.h"
#include "roster/levelup/CharacterLevelUpFlyout.h"
#include "teams/LinkBonusController.h"
#include "teams/screens/TeamsController.h"
#include "ui/input/InputLock.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace RosterTest {
namespace {

using SuperstarHub = SuperstarHubFixture;

TEST_F(SuperstarHub, ShowsThePushedSuperstarWithItsKartAndThePartsPanelOpen) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->currentCharacter, one);
    EXPECT_EQ(hub->knownCharcaterGroupID, "SSGroup_1");
    EXPECT_EQ(entered, std::vector<std::string>{"Character_1"});
    EXPECT_TRUE(hub->IsStandShown());
    EXPECT_TRUE(hub->isPartsFlyoutShown);
    EXPECT_EQ(OpenFlyouts(*hub), 1);
    const auto shows = JourneyWith("superstar show ");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0],
              "superstar show Character_1 level=1 rarity=1 ovr=" + std::to_string(Hub::OverallOf(*one)));
    EXPECT_EQ(JourneyWith("stand show "), std::vector<std::string>{"stand show Character_1"});
    EXPECT_EQ(JourneyWith("superstar flyout "), std::vector<std::string>{"superstar flyout parts open"});
    ASSERT_TRUE(hub->val_Level);
    EXPECT_EQ(hub->val_Level->text(), "1");
    ASSERT_TRUE(hub->val_OVR);
    EXPECT_EQ(hub->val_OVR->text(), std::to_string(Hub::OverallOf(*one)));

    // Back drops the kart and closes the hub.
    PressBack();
    Settle();
    EXPECT_FALSE(HubOnStack());
    EXPECT_GE(exits, 1);
    EXPECT_EQ(JourneyWith("stand clear"), std::vector<std::string>{"stand clear"});
    EXPECT_FALSE(InputLock::IsLocked());
}

// FindNextOwned over a list of three where the player owns 1 and 3: a step lands on the first
// owned entry within entries - 1 steps, so a shown superstar outside the list never sees the
// last entry (next) or the first (previous).
TEST_F(SuperstarHub, PagingStepsOnlyToOwnedSuperstarsWithinOneLap) {
    struct Case {
        std::vector<std::string> list;
        std::string shown;
        int direction;
        std::optional<std::string> lands;
    };
    const Case cases[] = {
        {{"Character_1", "Character_2", "Character_3"}, "Character_1", +1, "Character_3"},
        {{"Character_1", "Character_2", "Character_3"}, "Character_1", -1, "Character_3"},
        {{"Character_1", "Character_2", "Character_3"}, "Character_3", +1, "Character_1"},
        {{"Character_1", "Character_2"}, "Character_1", +1, std::nullopt},
        {{"Character_1", "Character_2"}, "Character_1", -1, std::nullopt},
        {{"Character_1"}, "Character_1", +1, std::nullopt},
        {{}, "Character_1", +1, std::nullopt},
        // The shown superstar is not in the list: next looks at the first entry only...
        {{"Character_2", "Character_1"}, "Character_3", +1, std::nullopt},
        // ...and previous from the last down to the second.
        {{"Character_2", "Character_1"}, "Character_3", -1, "Character_1"},
    };
    for (const Case& c : cases) {
        Hub::CharacterList list;
        for (const std::string& id : c.list) {
            list.push_back(Item(id));
        }
        const Hub::CharacterPtr found = Hub::FindNextOwned(list, c.shown, c.direction);
        SCOPED_TRACE(c.shown + " " + std::to_string(c.direction) + " over " + std::to_string(c.list.size()));
        if (c.lands) {
            ASSERT_TRUE(found);
            EXPECT_EQ(found->ID, *c.lands);
            EXPECT_TRUE(found->isPlayerOwned) << "the roster's own item is shown";
        } else {
            EXPECT_FALSE(found);
        }
    }
}

TEST_F(SuperstarHub, TheArrowsSwitchToTheNextOwnedSuperstarAndReopenTheOpenPanel) {
    const Hub::CharacterList list{one, two, three};
    Hub* hub = Push(one, &list);
    ASSERT_TRUE(hub);
    hub->OnClickGearFlyout();
    journey.clear();
    entered.clear();
    const int exitsBefore = exits;

    hub->OnClickNextSS();
    EXPECT_EQ(hub->currentCharacter, three);
    EXPECT_FALSE(hub->isInSSTransition);
    EXPECT_EQ(exits, exitsBefore + 1) << "the old kart left the stand first";
    EXPECT_EQ(entered, std::vector<std::string>{"Character_3"});
    EXPECT_EQ(JourneyWith("superstar show "),
              std::vector<std::string>{"superstar show Character_3 level=1 rarity=2 ovr=" +
                                       std::to_string(Hub::OverallOf(*three))});
    EXPECT_TRUE(hub->isGearFlyoutShown);
    EXPECT_EQ(OpenFlyouts(*hub), 1);
    ASSERT_TRUE(hub->characterGearFlyout && hub->characterGearFlyout->screenInfo);
    EXPECT_EQ(hub->characterGearFlyout->screenInfo->TryGet<std::shared_ptr<RacingCharacterItem>>(
                  Hub::kTabCharacterKey),
              hub->currentRacingCharacter);

    // A switch while one runs is refused.
    hub->isInSSTransition = true;
    hub->OnClickPrevSS();
    EXPECT_EQ(hub->currentCharacter, three);
    hub->isInSSTransition = false;

    // Only owned superstars: back to 1, never 2.
    hub->OnClickNextSS();
    EXPECT_EQ(hub->currentCharacter, one);
    // The list is paged, the arrows show.
    EXPECT_TRUE(hub->nextCharButton->activeSelf());
}

// With a pre-match screen cached the buttons page through the match's racers, so the arrows
// follow that list and not the pushed one.
TEST_F(SuperstarHub, TheArrowsFollowTheMatchListWhileAPreMatchScreenIsOpen) {
    RosterFeatureHooks::EnsureInstalled();
    struct Restore {
        std::function<bool()> open = RosterFeatureHooks::preMatchOpen;
        PlayerInfoScript* player;
        ~Restore() {
            RosterFeatureHooks::preMatchOpen = open;
            player->StateData.PlayerCharacters.fill(nullptr);
        }
    } restore{RosterFeatureHooks::preMatchOpen, player};
    RosterFeatureHooks::preMatchOpen = [] { return true; };
    player->StateData.PlayerCharacters = {{one}};

    const Hub::CharacterList list{one, two, three};
    Hub* hub = Push(one, &list);
    ASSERT_TRUE(hub);
    hub->UpdateSelectArrows();
    EXPECT_FALSE(hub->nextCharButton->activeSelf()) << "the match lists one racer";
    EXPECT_FALSE(hub->prevCharButton->activeSelf());

    player->StateData.PlayerCharacters = {{one, three}};
    hub->UpdateSelectArrows();
    EXPECT_TRUE(hub->nextCharButton->activeSelf());
    hub->OnClickNextSS();
    EXPECT_EQ(hub->currentCharacter, three);
}

// The developer kart swap replaces what stands on the spawn point with a vehicle of the named
// visuals; an unknown name only clears it. Cloth under a part is switched, hidden parts included.
TEST_F(SuperstarHub, TheDeveloperKartSwapAndTheClothSwitch) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    Engine::GameObject* point = Engine::GameObject::Create("SpawnPoint", root->transform());
    hub->spawnPoint.Reset(point->transform());
    Engine::GameObject::Create("OldKart", point->transform());
    Engine::GameObject* parentVehicle = Engine::GameObject::Create("Vehicle", root->transform());
    parentVehicle->SetActive(false);
    hub->ParentVehiclePrefab.Reset(parentVehicle);
    Engine::GameObject* visuals = Engine::GameObject::Create("KartA", root->transform());
    visuals->SetActive(false);
    hub->TempCarPrefabs = {Engine::Ref<Engine::GameObject>(visuals)};

    hub->Debug_TempReplaceModel("KartA");
    Frames(1);
    ASSERT_EQ(point->transform()->childCount(), 1) << "the old kart is gone";
    Engine::Transform* vehicle = point->transform()->GetChild(0);
    EXPECT_EQ(vehicle->localPosition(), Engine::Vector3(0.0f, 0.0f, 1.3f));
    EXPECT_EQ(vehicle->childCount(), 1) << "it carries the visuals";
    EXPECT_TRUE(vehicle->gameObject()->activeInHierarchy());
    EXPECT_TRUE(point->activeSelf());

    hub->Debug_TempReplaceModel("NoSuchKart");
    Frames(1);
    EXPECT_EQ(point->transform()->childCount(), 0);

    Engine::GameObject* part = Engine::GameObject::Create("Part", root->transform());
    Engine::GameObject* hidden = Engine::GameObject::Create("Hidden", part->transform());
    hidden->SetActive(false);
    auto* cloth = hidden->AddComponent<Engine::Cloth>();
    Hub::ActivateClothObject(part->transform(), false);
    EXPECT_FALSE(cloth->enabled());
    Hub::ActivateClothObject(part->transform(), true);
    EXPECT_TRUE(cloth->enabled());
}

TEST_F(SuperstarHub, OnePanelIsOpenAtATime) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    journey.clear();
    hub->OnClickLevelUpFlyout();
    EXPECT_TRUE(hub->isLevelUpFlyoutShown);
    EXPECT_EQ(OpenFlyouts(*hub), 1);
    ASSERT_TRUE(hub->characterLevelUpFlyout);
    EXPECT_EQ(hub->characterLevelUpFlyout->characterItem, one);
    EXPECT_TRUE(hub->characterLevelUpFlyout->ButtonPlus) << "the panel has its controls";
    hub->OnClickPromoteFlyout();
    EXPECT_TRUE(hub->isPromoteFlyoutShown);
    EXPECT_EQ(OpenFlyouts(*hub), 1);
    // The promote panel's rarity preview reaches the hub's stars.
    ASSERT_TRUE(hub->characterPromoteFlyout && hub->characterPromoteFlyout->OnActionChangeRarity);
    hub->characterPromoteFlyout->OnActionChangeRarity(2);
    EXPECT_TRUE(hub->PromoteStars[1]->activeSelf());
    hub->OnClickGearFlyout();
    EXPECT_EQ(OpenFlyouts(*hub), 1);
    EXPECT_FALSE(hub->PromoteStars[1]->activeSelf()) << "closing the promote panel drops its preview";
    hub->OnClickPartsFlyout();
    EXPECT_EQ(OpenFlyouts(*hub), 1);
    hub->CloseActiveFlyout();
    EXPECT_EQ(OpenFlyouts(*hub), 0);
    EXPECT_EQ(JourneyWith("superstar flyout "),
              (std::vector<std::string>{"superstar flyout parts close", "superstar flyout levelup open",
                                        "superstar flyout levelup close", "superstar flyout promote open",
                                        "superstar flyout promote close", "superstar flyout gear open",
                                        "superstar flyout gear close", "superstar flyout parts open",
                                        "superstar flyout parts close"}));
}

TEST_F(SuperstarHub, TheStandCameraIsOffUnderAnotherFullScreenAndOnAgainAfter) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    EXPECT_FALSE(hub->hasLostVisibility);
    EXPECT_TRUE(rosterWorld->IsRosterCamEnabled());
    manager->QueuePush("cover");
    Settle();
    Frames(2);
    EXPECT_TRUE(hub->hasLostVisibility);
    EXPECT_FALSE(rosterWorld->IsRosterCamEnabled());
    manager->QueuePop();
    Settle();
    Frames(2);
    EXPECT_FALSE(hub->hasLostVisibility);
    EXPECT_TRUE(rosterWorld->IsRosterCamEnabled());
}

// The hub puts its superstar on the roster stand: the model routine, the superstar's uniform
// packages (their decal flags reset first) and the costume set-up; popping the hub tears it down.
TEST_F(SuperstarHub, TheSuperstarIsShownOnTheRosterStandUntilTheHubCloses) {
    auto* driver =
        Engine::GameObject::Create("Costumes", root->transform())->AddComponent<CostumeControllerRoster>();
    CostumeODBManager* uniforms = CostumeODBManager::Instance();
    uniforms->UnloadUniformAssetBundle();
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    Frames(3);
    EXPECT_EQ(rosterWorld->loadedCharacter, one) << "the model routine ran for the hub's superstar";
    EXPECT_TRUE(driver->isCharacterODBDone);
    EXPECT_TRUE(driver->LoadingRosterDoneCallback.empty()) << "the costume set-up ran its handlers";
    ASSERT_NE(uniforms->GetUniformPkgFromTeamIndex(0), nullptr) << "the superstar's packages are cached";
    EXPECT_NE(uniforms->GetUniformPkgFromTeamIndex(-1), nullptr);
    EXPECT_TRUE(rosterWorld->IsRosterCamEnabled());

    // Another superstar: the decal flags of the packages in the cache are cleared before dressing.
    uniforms->GetUniformPkgFromTeamIndex(0)->IsGenerateDecalDone = true;
    std::shared_ptr<UniformPackageBundle> before = uniforms->Cached.back();
    rosterWorld->LoadRosterAssets(three, nullptr, BodyThicknessType::Unknown, {}, {});
    EXPECT_FALSE(before->IsGenerateDecalDone);
    Frames(3);
    EXPECT_EQ(rosterWorld->loadedCharacter, three);

    manager->QueuePop();
    Settle();
    Frames(2);
    EXPECT_EQ(HubOnStack(), nullptr);
    EXPECT_EQ(rosterWorld->loadedCharacter, nullptr);
    EXPECT_TRUE(uniforms->Cached.empty()) << "the uniform packages go with the stand";
    EXPECT_FALSE(rosterWorld->IsRosterCamEnabled());
    Engine::Object::DestroyImmediate(driver->gameObject());
}

TEST_F(SuperstarHub, ASuperstarWhoseGroupIsGoneSendsTheHubBack) {
    Hub* hub = Push(three, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickLevelUpFlyout();
    std::erase(player->SaveData.ResourceData.Characters, three);
    // Even with the input locked by someone else, the hub does not stay up with nothing to show.
    InputLock::Lock();
    EXPECT_FALSE(hub->RefreshStats());
    EXPECT_TRUE(hub->isRefreshOnBack);
    InputLock::Unlock();
    Settle();
    EXPECT_FALSE(HubOnStack());
    EXPECT_FALSE(InputLock::IsLocked());
}

// A promoted superstar (a new item of the same group) replaces the shown one on refresh.
TEST_F(SuperstarHub, ARefreshFindsThePromotedSuperstarByItsGroup) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    std::erase(player->SaveData.ResourceData.Characters, one);
    auto promoted = Item("Character_1");
    promoted->Level = 7;
    player->SaveData.ResourceData.Characters.push_back(promoted);
    EXPECT_TRUE(hub->RefreshStats());
    EXPECT_EQ(hub->currentCharacter, promoted);
    EXPECT_EQ(hub->val_Level->text(), "7");
}

TEST_F(SuperstarHub, BadPushesAreRefusedWithALogAndNoLockLeft) {
    Engine::LogCapture logs;
    manager->QueuePush(Hub::kShortName, std::make_shared<UIScreen::ScreenInfo>());
    Settle();
    Frames(5);
    Settle();
    EXPECT_FALSE(HubOnStack());
    EXPECT_TRUE(logs.Contains("ScreenInfo does not contain an entry for key: wrestler"));
    EXPECT_FALSE(InputLock::IsLocked());

    // A list of another type is logged and ignored; the hub still shows its superstar.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Hub::infoCurrentCharacter, one);
    info->Add(Hub::CHARACTER_CYCLE_LIST, std::string("Character_3"));
    info->Add(Hub::kFromPreRaceKey, std::string("yes"));
    manager->QueuePush(Hub::kShortName, info);
    Settle();
    Hub* hub = HubOnStack();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->characterList.empty());
    EXPECT_TRUE(logs.Contains("\"character_list\" is not a list of superstars"));
    // A flag that is no flag counts as absent, logged.
    EXPECT_TRUE(logs.Contains("\"FromPreRace\" is not a flag"));
    hub->OnClickNextSS();
    EXPECT_EQ(hub->currentCharacter, one);
    EXPECT_FALSE(hub->isInSSTransition);
}

// A superstar whose group row is missing, or whose row is gone altogether, is shown as far as it
// can be, with the data error logged.
TEST_F(SuperstarHub, ASuperstarWithoutItsGroupOrRowIsShownWithoutItsData) {
    Engine::LogCapture logs;
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1"},
        {"ID": "Character_X", "a0": "1", "e8": "SSGroup_Missing"}])");
    auto orphan = Own("Character_X");
    Hub* hub = Push(orphan, nullptr);
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->currentCharacter, orphan);
    EXPECT_FALSE(JourneyWith("superstar show Character_X ").empty());
    EXPECT_TRUE(logs.Contains("DATA ERROR"));
    PressBack();
    Settle();

    auto rowless = CharacterItem::Create();
    rowless->ID = "Character_Gone";
    rowless->SSGroupID = "SSGroup_Gone";
    player->SaveData.ResourceData.Characters.push_back(rowless);
    hub = Push(rowless, nullptr);
    ASSERT_TRUE(hub);
    EXPECT_TRUE(logs.Contains("DATA ERROR: db_Character row Character_Gone is missing"));
    PressBack();
    Settle();
    EXPECT_FALSE(HubOnStack());
    EXPECT_FALSE(InputLock::IsLocked());
}

// The fault: the animations hold the input lock across waits; a hub popped, destroyed or switched
// off mid-way must not leave the lock held.
TEST_F(SuperstarHub, AnAnimationCutShortLeavesNoInputLock) {
    enum class Cut { Destroy, Deactivate, Pop };
    for (Cut cut : {Cut::Destroy, Cut::Deactivate, Cut::Pop}) {
        SCOPED_TRACE(int(cut));
        Hub* hub = Push(one, nullptr);
        ASSERT_TRUE(hub);
        hub->PromoteAnimation();
        Frames(3);
        ASSERT_TRUE(InputLock::IsLocked()) << "the promote animation holds the lock over its wait";
        EXPECT_TRUE(hub->IncreaseOVREffectsPlayed() >= 1);
        switch (cut) {
        case Cut::Destroy:
            Engine::Object::DestroyImmediate(hub->gameObject());
            break;
        case Cut::Deactivate:
            hub->gameObject()->SetActive(false);
            break;
        case Cut::Pop:
            // The back key is refused while locked; the stack can still take the hub away.
            manager->QueuePop();
            break;
        }
        Settle();
        Frames(2);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        if (cut == Cut::Deactivate) {
            EXPECT_FALSE(hub->PromoteVFX->activeSelf()) << "the effect goes with the animation";
        }
        if (Hub* left = HubOnStack()) {
            left->gameObject()->SetActive(true);
            manager->QueuePop();
            Settle();
        }
    }
}

TEST_F(SuperstarHub, APromoteAnimationEndsWithThePartsPanelOpenAndTheLockFree) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickLevelUpFlyout();
    hub->PromoteAnimation();
    // A second start restarts rather than doubles: one lock is held.
    hub->PromoteAnimation();
    Frames(2);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    EXPECT_TRUE(hub->PromoteVFX->activeSelf());
    ASSERT_TRUE(world.StepUntil([] { return !InputLock::IsLocked(); }, 400));
    // Nothing of the presentation stays over the hub's pages once it ended.
    EXPECT_FALSE(hub->PromoteVFX->activeSelf());
    EXPECT_FALSE(hub->levelUpPowerEffect->activeSelf());
    EXPECT_TRUE(hub->isPartsFlyoutShown);
    EXPECT_EQ(OpenFlyouts(*hub), 1);
    EXPECT_FALSE(hub->isLevelUpAnimationPlaying);

    // The level-up animation waits for focus before it takes the lock.
    hub->hasFocus = false;
    hub->LevelUpAnimation(0, 0, 0);
    Frames(3);
    EXPECT_TRUE(hub->isLevelUpAnimationPlaying);
    EXPECT_FALSE(InputLock::IsLocked());
    hub->hasFocus = true;
    Frames(2);
    EXPECT_FALSE(hub->isLevelUpAnimationPlaying);
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(SuperstarHub, ThePowerBoxFlashAfterAGainGoesByItself) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub && hub->levelUpPowerEffect);
    hub->PlayIncreaseOVREffect();
    EXPECT_TRUE(hub->levelUpPowerEffect->activeSelf());
    world.StepSeconds(Hub::kIncreaseOVREffectSeconds / 2);
    hub->PlayIncreaseOVREffect(); // a second gain plays it anew
    world.StepSeconds(Hub::kIncreaseOVREffectSeconds * 0.75f);
    EXPECT_TRUE(hub->levelUpPowerEffect->activeSelf());
    world.StepSeconds(Hub::kIncreaseOVREffectSeconds);
    EXPECT_FALSE(hub->levelUpPowerEffect->activeSelf());
}

// The count-up after a level-up is the panel's own routine: the panel fades out for it but stays
// on, so the count-up ends, the panel comes back and the lock is free.
TEST_F(SuperstarHub, ALevelUpFromThePanelEndsItsCountUpWithThePanelBack) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickLevelUpFlyout();
    Frames(30);
    CharacterLevelUpFlyout* flyout = hub->characterLevelUpFlyout.Get();
    ASSERT_TRUE(flyout);
    std::function<void(bool)> reply;
    CharacterLevelUpFlyout::SendLevelUp = [&](const std::string&, const XPItemDictionary&,
                                              std::function<void(bool)> done) { reply = std::move(done); };
    flyout->OnClickLevelUp();
    CharacterLevelUpFlyout::SendLevelUp = nullptr;
    ASSERT_TRUE(reply);
    Frames(30); // the reply comes after the panel's fade
    reply(true);
    ASSERT_TRUE(world.StepUntil([&] { return !flyout->IsLevelUpSequenceRunning(); }, 600));
    EXPECT_EQ(JourneyWith("presentation"),
              (std::vector<std::string>{"presentation start levelup", "presentation end levelup"}));
    EXPECT_TRUE(flyout->gameObject()->activeInHierarchy());
    EXPECT_FALSE(hub->isLevelUpAnimationPlaying);
    EXPECT_FALSE(InputLock::IsLocked());
}

namespace {

// A teams screen under the hub that only keeps what it is told: its own set-up needs a match.
class TeamsUnderHub : public TeamsController {
public:
    void Start() override { UIScreen::Start(); }
    void OnDestroy() override { UIScreen::OnDestroy(); }
    Engine::Routine PushRoutine(InfoPtr info) override { co_await UIScreen::PushRoutine(std::move(info)); }
    void PostPush() override { UIScreen::PostPush(); }
    void PostTween() override { UIScreen::PostTween(); }
    void OnFocus() override { UIScreen::OnFocus(); }
    bool RefillPending() const { return rePopulateOnFocus; }
};

} // namespace

TEST_F(SuperstarHub, ALevelUpFromThePanelTellsAnOpenTeamsScreenToFillItselfAgain) {
    RegisterScreen<TeamsUnderHub>("teams");
    manager->QueuePush("teams");
    Settle();
    auto* teams = dynamic_cast<TeamsUnderHub*>(manager->TopScreen());
    ASSERT_TRUE(teams);
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickLevelUpFlyout();
    Frames(30);
    CharacterLevelUpFlyout* flyout = hub->characterLevelUpFlyout.Get();
    ASSERT_TRUE(flyout);
    std::function<void(bool)> reply;
    CharacterLevelUpFlyout::SendLevelUp = [&](const std::string&, const XPItemDictionary&,
                                              std::function<void(bool)> done) { reply = std::move(done); };
    for (const bool granted : {false, true}) {
        flyout->OnClickLevelUp();
        ASSERT_TRUE(reply);
        Frames(30);
        reply(granted);
        EXPECT_EQ(teams->RefillPending(), granted);
        EXPECT_EQ(JourneyWith("teams character upgraded"),
                  granted ? std::vector<std::string>{"teams character upgraded Character_1"} : std::vector<std::string>{});
        ASSERT_TRUE(world.StepUntil([&] { return !flyout->IsLevelUpSequenceRunning(); }, 600));
        reply = nullptr;
    }
    CharacterLevelUpFlyout::SendLevelUp = nullptr;
}

TEST_F(SuperstarHub, ADragTurnsTheStandByFiveDegreesPerEventWhateverItsLength) {
    Engine::GameObject* turntable = Engine::GameObject::Create("Turntable", root->transform());
    RosterWorldViewZU::CarSpawnPoint.Reset(turntable->transform());
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    Engine::PointerEventData drag(nullptr);
    drag.delta = {300, 10};
    hub->OnDrag(drag);
    const float afterLong = turntable->transform()->localEulerAngles().y;
    drag.delta = {2, 0};
    hub->OnDrag(drag);
    const float afterShort = turntable->transform()->localEulerAngles().y;
    // Dragging right turns the negative way: 360 - 5, then 360 - 10 (near enough: the long drag
    // has a small vertical part).
    EXPECT_NEAR(afterLong, 355.0f, 0.05f);
    EXPECT_NEAR(afterShort, 350.0f - (355.0f - afterLong), 0.05f);
    EXPECT_NEAR(hub->modelRotation.y, afterShort, 0.001f);
    RosterWorldViewZU::CarSpawnPoint.Reset();
}

TEST_F(SuperstarHub, PowerAndStarPreviews) {
    Hub* hub = Push(three, nullptr);
    ASSERT_TRUE(hub);
    const int overall = Hub::OverallOf(*three);
    hub->UpdateOVR(overall + 12);
    EXPECT_FALSE(hub->val_OVR->gameObject()->activeSelf());
    EXPECT_TRUE(hub->val_OVR_LevelUp->gameObject()->activeSelf());
    EXPECT_EQ(hub->val_OVR_LevelUp->text(), std::to_string(overall + 12));
    hub->UpdateOVR(-1);
    EXPECT_TRUE(hub->val_OVR->gameObject()->activeSelf());
    EXPECT_EQ(hub->val_OVR->text(), std::to_string(overall));

    struct StarCase {
        int rarity;
        int shownIndex; // -1: none
    };
    for (const StarCase& c : {StarCase{3, 2}, StarCase{2, -1}, StarCase{1, -1}, StarCase{7, -1}}) {
        SCOPED_TRACE(c.rarity);
        hub->startingRarity = -1;
        hub->UpdateUpgradeStar(c.rarity);
        for (int i = 0; i < int(hub->PromoteStars.size()); ++i) {
            EXPECT_EQ(hub->PromoteStars[std::size_t(i)]->activeSelf(), i == c.shownIndex) << i;
        }
    }
}

TEST_F(SuperstarHub, OnALowEndDeviceAPendingPromotionOpensThePromotePanelAfterItsBanner) {
    auto* evo = Engine::GameObject::Create("Evo", root->transform())->AddComponent<EvoSequenceController>();
    Frames(1);
    evo->QueuePromotePresentation(*one);
    OrvCore::OrvLODManager::forceLowEndDevice = true;
    Hub* hub = Push(one, nullptr);
    OrvCore::OrvLODManager::forceLowEndDevice = false;
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->Roster_2d_Character_Texture->gameObject()->activeSelf()) << "the 2D portrait stands in";
    EXPECT_TRUE(InputLock::IsLocked());
    EXPECT_FALSE(hub->isPromoteFlyoutShown);
    ASSERT_TRUE(world.StepUntil([&] { return hub->isPromoteFlyoutShown; }, 300));
    EXPECT_EQ(OpenFlyouts(*hub), 1);
    ASSERT_TRUE(world.StepUntil([] { return !InputLock::IsLocked(); }, 300));
}

// A racer shown as a 2D portrait: its big portrait comes from the look it wears, the group's
// default when none is set.
TEST_F(SuperstarHub, ThePortraitOfARacerWithoutALookIsItsGroupsDefaultBigPortrait) {
    Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a7": "Big1"}])");
    struct Guard {
        ~Guard() { SkinVisualDataManager::Instance().Unload(); }
    } guard;
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "d1": "Look_1"}, {"ID": "SSGroup_2"},
        {"ID": "SSGroup_3"}])");
    // The character rows point at their group: reloaded after it.
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1"},
        {"ID": "Character_1b", "a0": "2", "e8": "SSGroup_1"}, {"ID": "Character_2", "a0": "1", "e8": "SSGroup_2"},
        {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])");
    player->SaveData.ResourceData.Characters.clear();
    one = Own("Character_1");
    // A low-end device shows every racer as its 2D portrait; this one's look was never chosen.
    one->EquipedSkinVisual = nullptr;
    ASSERT_TRUE(OrvCore::OrvResourceManager::HasInstance());
    OrvCore::OrvLODManager::forceLowEndDevice = true;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Hub::infoCurrentCharacter, one);
    manager->QueuePush(Hub::kShortName, info);
    // Frame by frame while the hub opens: a load that finds no texture here ends within a few.
    bool asked = false;
    Hub* hub = nullptr;
    for (int frame = 0; frame < 20 && !asked; ++frame) {
        Frames(1);
        hub = HubOnStack();
        asked = hub && OrvCore::OrvResourceManager::Instance()->IsODLLoading(
                           "UI/WrestlersPortraitBig/Big1", hub->Roster_2d_Character_Texture.Get());
    }
    OrvCore::OrvLODManager::forceLowEndDevice = false;
    ASSERT_TRUE(hub);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(hub->Roster_2d_Character_Texture->gameObject()->activeSelf());
}

TEST_F(SuperstarHub, OnlyTheLevelUpBannerUnlocksTheBottomMenuWhenItHides) {
    BuildFrontEnd();
    auto* evo = Engine::GameObject::Create("Evo", root->transform())->AddComponent<EvoSequenceController>();
    Frames(1);
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    for (EvoSequenceMode mode : {EvoSequenceMode::Promote, EvoSequenceMode::LevelUp}) {
        SCOPED_TRACE(int(mode));
        hub->ShowBanner(mode, nullptr);
        EXPECT_TRUE(hub->isLevelUpBannerShown);
        EXPECT_TRUE(bottom->isExpandLocked);
        bool finished = false;
        hub->HideBanner([&] { finished = true; });
        EXPECT_FALSE(finished) << "the wait lasts until the banner has hidden";
        ASSERT_TRUE(world.StepUntil([&] { return !hub->isLevelUpBannerShown; }, 400));
        Frames(2);
        EXPECT_TRUE(finished);
        EXPECT_EQ(bottom->isExpandLocked, mode != EvoSequenceMode::LevelUp);
    }
    EXPECT_EQ(Hub::GetBannerText(EvoSequenceMode::LevelUp), "LEVEL UP!");
    EXPECT_EQ(Hub::GetBannerText(EvoSequenceMode::None), "");
    (void)evo;
}

// A racer just unlocked: the unlock popup celebrates it first, and the kart comes to the stand when
// the hub has its focus back.
TEST_F(SuperstarHub, AnUnlockedRacerIsCelebratedBeforeItsKartComes) {
    CharacterDetailsPopup::isShowingUnlock = false;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Hub::infoCurrentCharacter, one);
    info->Add(Hub::kUnlockedKey, true);
    manager->QueuePush(Hub::kShortName, info);
    Settle();
    Frames(2);
    Hub* hub = HubOnStack();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(CharacterDetailsPopup::isShowingUnlock);
    EXPECT_FALSE(hub->showUnlockedPopUp);
    ASSERT_TRUE(world.StepUntil([] { return !CharacterDetailsPopup::isShowingUnlock; }, 600));
    Settle();
    Frames(2);
    EXPECT_EQ(manager->TopScreen(), hub);
    EXPECT_TRUE(hub->IsStandShown());
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(SuperstarHub, TabPagesReadTheSuperstarUnderBothKeys) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    const UIScreen::InfoPtr info = hub->GetScreenInfo("any_tab");
    EXPECT_EQ(info->TryGet<std::shared_ptr<CharacterItem>>("infoCharacter"), one);
    EXPECT_EQ(info->TryGet<std::shared_ptr<CharacterItem>>("wrestler"), one);
}

// The class badge beside the info button shows the racer's class icon from the shared art; with no
// icon for the class (no art loaded, or a racer of no class) it is not drawn at all, rather than as
// a blank white square.
TEST_F(SuperstarHub, TheClassBadgeShowsTheClassIconOrNothing) {
    Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Color_Red", "LinkCategory": "Color"}])");
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1", "cat": ["Color_Red"]},
        {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])");
    RPSDataManager::Instance(); // the class table the icons are looked up through
    // The fixture's racers were read from the rows just replaced.
    player->SaveData.ResourceData.Characters.clear();
    auto red = Own("Character_1");
    auto plain = Own("Character_3");
    struct Case {
        const char* what;
        bool art;
        std::shared_ptr<CharacterItem> racer;
        const char* icon; // the sprite drawn, or null when the badge is not drawn
    };
    SharedSpritesHolder* art = nullptr;
    for (const Case& c : {Case{"no art loaded", false, red, nullptr}, Case{"a red racer", true, red, "Class0"},
                          Case{"a racer of no class", true, plain, nullptr}}) {
        if (c.art && !art) {
            art = Engine::GameObject::Create("SharedSprites")->AddComponent<SharedSpritesHolder>();
            for (const char* name : {"Class0", "Class1", "Class2"}) {
                art->ClassIcons.push_back(Engine::Sprite::Create(name, {4, 4}));
            }
        }
        Hub* hub = Push(c.racer, nullptr);
        ASSERT_TRUE(hub && hub->ClassIcon) << c.what;
        EXPECT_EQ(hub->ClassIcon->enabled(), c.icon != nullptr) << c.what;
        if (c.icon) {
            ASSERT_TRUE(hub->ClassIcon->activeSprite()) << c.what;
            EXPECT_EQ(hub->ClassIcon->activeSprite()->name, c.icon) << c.what;
        }
        PressBack();
        Settle();
    }
    if (art) {
        Engine::Object::DestroyImmediate(art->gameObject());
    }
    CharacterCategoryDataManager::Instance().Unload();
}

// A tap on the class badge opens the class-and-style popup: the racer's class and description,
// and the classes it is strong and weak against by the class table.
TEST_F(SuperstarHub, TheClassBadgeOpensTheClassAndStylePopup) {
    Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Color_Red", "LinkCategory": "Color"},
        {"ID": "Color_Green", "LinkCategory": "Color"}, {"ID": "Color_Blue", "LinkCategory": "Color"}])");
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1", "cat": ["Color_Red"]}])");
    Reload(RPSDataManager::Instance(), R"([{"ID": "Color_Red", "vs": "Color_Blue", "pct": -10},
        {"ID": "Color_Red", "vs": "Color_Green", "pct": 20}])");
    player->SaveData.ResourceData.Characters.clear();
    auto red = Own("Character_1");
    Hub* hub = Push(red, nullptr);
    ASSERT_TRUE(hub && hub->ClassIcon);
    auto* badge = hub->ClassIcon->GetComponent<Engine::Button>();
    ASSERT_NE(badge, nullptr);
    badge->onClick.Invoke();
    Settle();
    auto* popup = manager->GetScreen<RosterSuperstarClassStyleInfoScript>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->UserClassnameText->text(), Engine::Unicode::ToUpper(CharacterItem::GetClassName(GemType::Red)));
    EXPECT_EQ(popup->ClassDescText->text(), CharacterItem::GetClassInfo(GemType::Red));
    EXPECT_EQ(popup->StrongClassNameText->text(), CharacterItem::GetClassName(GemType::Green));
    EXPECT_EQ(popup->WeakClassNameText->text(), CharacterItem::GetClassName(GemType::Blue));
    popup->OnClickClose();
    Settle();
    EXPECT_EQ(manager->GetScreen<RosterSuperstarClassStyleInfoScript>(), nullptr);
    RPSDataManager::Instance().Unload();
    CharacterCategoryDataManager::Instance().Unload();
}

} // namespace
} // namespace RosterTest
