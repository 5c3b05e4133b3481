// The roster hub on the code-built front end: the page it opens by its info, the tab it records,
// the fade to black around a card's departure, and the inventory filled after the push.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/StackCountManager.h"
#include "engine/ui/Selectable.h"
#include "engine/objects/Resources.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "home/MenusFixture.h"
#include "navigation/BottomMenuController.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/RosterLayouts.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "support/PlayerRanks.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"

namespace {

class Hub : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The superstar hub's place, recording the info it is pushed with.
        ScreensTest::RegisterScreen<ScreensTest::Probe<54>>(RosterInventoryController::kSuperstarHubName);
        BuildFrontEnd();
        journeyToken = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { journey.push_back(line); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        MenusFixture::TearDown();
    }
    RosterHubController* Open(UIScreen::InfoPtr info = nullptr) {
        Push(RosterHubController::kShortName, std::move(info));
        return manager->TryGetScreen<RosterHubController>();
    }
    std::vector<std::string> journey;
    Engine::SubscriptionToken journeyToken = 0;
};

} // namespace

TEST_F(Hub, OpensTheInventoryAndRecordsItsTab) {
    RosterHubController* hub = Open();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->TabManager());
    EXPECT_EQ(hub->TabManager()->activeTabPrefabName(), RosterHubController::kInventoryTab);
    ASSERT_TRUE(hub->info);
    EXPECT_EQ(hub->info->Get<int>("default_tab"), 0);
    EXPECT_TRUE(RosterInventoryController::ActivePage());
    EXPECT_FALSE(hub->IsBlackOutScrimVisible());
    // The page is filled once the hub is on show, after its push line.
    RosterInventoryController* page = RosterInventoryController::ActivePage();
    ASSERT_TRUE(page && page->selector);
    EXPECT_GE(page->selector->RefreshCount(), 1);
    EXPECT_TRUE(page->CardsShown()) << "an empty roster has nothing to draw";
    const auto push = std::find(journey.begin(), journey.end(), "screen push frontEnd_roster_hub");
    ASSERT_NE(push, journey.end());
    EXPECT_EQ(std::find_if(journey.begin(), push, [](const std::string& l) { return l.rfind("roster ", 0) == 0; }), push);
}

TEST_F(Hub, ALockedPartsTabKeepsTheInventory) {
    // The parts open at rank 2; the player is at rank 1.
    Reload(PlayerRankRewardsDataManager::Instance(), R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Roster_Weapons"}])");
    if (!player->SaveData.PlayerData) {
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    }
    PlayerRanks::Set(*player->SaveData.PlayerData, 1);
    ASSERT_FALSE(BottomMenuController::IsMenuUnlocked(MenuType::Roster_Weapons));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("default_tab", 1);
    RosterHubController* hub = Open(info);
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->TabManager()->activeTabPrefabName(), RosterHubController::kInventoryTab);
    EXPECT_FALSE(hub->CanTabBeOpened(1, RosterHubController::kWeaponTab));
    EXPECT_TRUE(hub->CanTabBeOpened(0, RosterHubController::kInventoryTab));
    // The parts cache asked for directly pushes nothing while locked.
    const auto before = manager->ScreenList().size();
    RosterHubController::OpenWeaponCachePopup(nullptr, nullptr, WeaponCacheTabController::WeaponMenuMode::MAIN);
    Settle();
    EXPECT_EQ(manager->ScreenList().size(), before);
}

TEST_F(Hub, ACardsDepartureFadesToBlackAndTheReturnFromBlack) {
    RosterHubController* hub = Open();
    ASSERT_TRUE(hub);
    hub->LosingFocusToManage();
    EXPECT_EQ(hub->LostFocusTween.Get(), hub->outroToBlackTween.Get());
    hub->OnLostFocus();
    EXPECT_EQ(hub->LostFocusTween.Get(), hub->normalOutroTween.Get());
    hub->OnFocus();
    EXPECT_EQ(hub->IntroTween.Get(), hub->introFromBlackTween.Get());
    EXPECT_FALSE(hub->isLostFocusToManage);
    hub->OnFocus();
    EXPECT_EQ(hub->IntroTween.Get(), hub->normalIntroTween.Get()) << "any other return uses the normal intro";
}

TEST_F(Hub, ACardTapPushesTheSuperstarHubWithTheRacerAndTheHubsPagingList) {
    RosterHubController* hub = Open();
    ASSERT_TRUE(hub);
    RosterInventoryController* page = RosterInventoryController::ActivePage();
    ASSERT_TRUE(page);
    auto racer = CharacterItem::Create();
    racer->ID = "Character_1";
    racer->SSGroupID = "SSGroup_1";
    page->OnPortraitClicked(racer, false);
    page->OnPortraitClicked(racer, true); // a second quick tap opens nothing more
    Settle();
    Frames(30);
    UIScreen* top = manager->TopScreen();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->m_PrefabShortName, RosterInventoryController::kSuperstarHubName);
    ASSERT_TRUE(top->InfoParam);
    EXPECT_EQ(top->InfoParam->Get<std::shared_ptr<CharacterItem>>("wrestler"), racer);
    EXPECT_TRUE(top->InfoParam->KeyExists("character_list"));
    EXPECT_FALSE(top->InfoParam->KeyExists("Unlocked"));
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "screen push frontEnd_roster_ss"), 1);
}

TEST_F(Hub, TabsWithNothingNewShowNoBadge) {
    // An empty roster: nothing new among the racers or the parts.
    RosterHubController* hub = Open();
    ASSERT_TRUE(hub);
    Settle();
    for (const std::string& line : journey) {
        EXPECT_NE(line.rfind("tab badge ", 0), 0u) << "a count of 0 draws no \"!\": " << line;
    }
}

// The part cache's close button closes the hub through the hub's own close, which asks the open
// page first: a page in another mode only steps back to its main mode, and the hub stays.
TEST_F(Hub, ThePartCacheCloseButtonClosesTheHubThroughItsOwnClose) {
    if (!player->SaveData.PlayerData) {
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("default_tab", 1);
    RosterHubController* hub = Open(info);
    ASSERT_TRUE(hub);
    ASSERT_EQ(hub->TabManager()->activeTabPrefabName(), RosterHubController::kWeaponTab);
    auto* page = dynamic_cast<WeaponCacheTabController*>(hub->TabManager()->activeTabScreen());
    ASSERT_TRUE(page);
    page->SetMenuMode(WeaponCacheTabController::WeaponMenuMode::EQUIP);
    page->OnTapClose();
    Settle();
    EXPECT_EQ(page->menuMode, WeaponCacheTabController::WeaponMenuMode::MAIN);
    ASSERT_TRUE(manager->TryGetScreen<RosterHubController>()) << "the page stepped back; the hub stays";

    page->OnTapClose();
    Settle();
    EXPECT_FALSE(manager->TryGetScreen<RosterHubController>());
}

// The inventory's header tips: a boost header's info shows its tip at the header's tip root in
// its own look, with a countdown to the header's end time and none when it has none; a link
// header taps the category tiles of its link in the list and no other; the total-talent tip
// stands at its own anchor.
TEST_F(Hub, TheHeadersTipsShowWhereAndHowTheirTemplateSays) {
    RosterHubController* hub = Open();
    ASSERT_TRUE(hub);
    RosterInventoryController* page = RosterInventoryController::ActivePage();
    ASSERT_TRUE(page && page->GetScrollerRoot());
    UIToolTipController* tips = UIToolTipController::HasInstance()
                                    ? UIToolTipController::Instance()
                                    : Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    Engine::Transform* list = page->GetScrollerRoot()->transform();
    const auto cell = [&](const char* name) {
        Engine::GameObject* made = Engine::Instantiate(UIPrefabs::GetPrefab(name), list);
        made->SetActive(true);
        return made;
    };
    auto* header = cell("frontEnd_roster_inventory_section")->GetComponent<RosterInventorySectionScript>();
    ASSERT_TRUE(header && header->toolTipRoot && header->TotalTalentTipAnchor);

    RosterInventorySection boost;
    boost.Section = RosterInventorySection::sectionType::Boost;
    boost.tooltipID = "Quicker moves";
    const Engine::DateTime end(2031, 3, 1, 12, 0, 0, Engine::DateTimeKind::Utc);
    for (const std::optional<Engine::DateTime>& endTime :
         {std::optional<Engine::DateTime>(end), std::optional<Engine::DateTime>()}) {
        boost.endTime = endTime;
        header->Populate(&boost);
        header->OnTapInfo();
        EXPECT_EQ(tips->textOrigin, "Quicker moves");
        EXPECT_EQ(tips->currentConfig, header->toolTipConfig);
        EXPECT_EQ(tips->endTime, endTime) << (endTime ? "with" : "without") << " an end time";
        if (tips->root) {
            EXPECT_EQ(tips->root->position(), header->toolTipRoot->transform()->position());
        }
    }

    std::vector<RosterInventoryCategoryTileScript*> tiles;
    for (const char* id : {"Link_Harbour", "Link_Docks", "Link_Harbour"}) {
        auto* tile = cell("frontEnd_roster_inventory_category_tile")
                         ->GetComponent<RosterInventoryCategoryTileScript>();
        ASSERT_TRUE(tile);
        tile->tooltipID = id;
        tile->Desc = std::string("about ") + id;
        tiles.push_back(tile);
    }
    RosterInventorySection link;
    link.Section = RosterInventorySection::sectionType::Link;
    link.tooltipID = "Link_Harbour";
    header->Populate(&link);
    header->OnTapInfo();
    EXPECT_EQ(tiles[0]->lastTip, "about Link_Harbour");
    EXPECT_EQ(tiles[1]->lastTip, "") << "another link's tile";
    EXPECT_EQ(tiles[2]->lastTip, "about Link_Harbour");
    EXPECT_EQ(tips->currentConfig, tiles[2]->statToolTipConfig);

    header->OnClickTotalTalent();
    EXPECT_EQ(tips->textOrigin, "The power of all your racers: 0") << "an empty roster";
    EXPECT_EQ(tips->currentConfig, header->TotalTalentTipConfig);
    if (tips->root) {
        EXPECT_EQ(tips->root->position(), header->TotalTalentTipAnchor->transform()->position());
    }
}

namespace {

Engine::Button* ButtonNamed(Engine::GameObject* root, const std::string& name) {
    for (auto* button : root->GetComponentsInChildren<Engine::Button>(true)) {
        if (button->gameObject()->name == name) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

// The inventory page's own buttons, as its template binds them: the total-talent tip at its
// anchor, the class-advantage chart from both of its buttons, and the sort button's sound.
TEST_F(Hub, TheInventoryPagesButtonsReachTheirHandlers) {
    ASSERT_TRUE(Open());
    RosterInventoryController* page = RosterInventoryController::ActivePage();
    ASSERT_TRUE(page && page->totalTalentTipAnchor && page->sortButtonAudio);
    UIToolTipController* tips = UIToolTipController::HasInstance()
                                    ? UIToolTipController::Instance()
                                    : Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    Engine::Button* talent = ButtonNamed(page->gameObject(), "TotalTalent");
    ASSERT_TRUE(talent);
    talent->onClick.Invoke();
    EXPECT_EQ(tips->textOrigin, "The power of all your racers: 0") << "an empty roster";
    EXPECT_EQ(tips->currentConfig, page->totalTalentTipConfig);
    if (tips->root) {
        EXPECT_EQ(tips->root->position(), page->totalTalentTipAnchor->transform()->position());
    }

    Engine::Button* sort = ButtonNamed(page->gameObject(), "Sort");
    ASSERT_TRUE(sort);
    sort->onClick.Invoke();
    EXPECT_EQ(page->sortButtonAudio->playCount(), 1);

    for (const char* name : {"ClassAdvantage", "ClassAdvantageInfo"}) {
        SCOPED_TRACE(name);
        journey.clear();
        Engine::Button* button = ButtonNamed(page->gameObject(), name);
        ASSERT_TRUE(button);
        button->onClick.Invoke();
        Settle();
        EXPECT_EQ(std::count(journey.begin(), journey.end(), "screen push all_rps_popup"), 1);
        if (manager->TopScreen() && manager->TopScreen()->m_PrefabShortName == "all_rps_popup") {
            Close();
            Settle();
        }
    }
}

// A pick through a calling screen's callback clicks, every pick switches karts, with the clips the
// template gives the page; the card's own tap clicks except on a card still secret.
TEST_F(Hub, PicksAndCardTapsPlayTheirClips) {
    ASSERT_TRUE(Open());
    RosterInventoryController* page = RosterInventoryController::ActivePage();
    ASSERT_TRUE(page);
    auto racer = CharacterItem::Create();
    racer->Populate(std::string("Character_1"), 0);
    WrestlerTileScript* card = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
    card->gameObject()->SetActive(true);
    card->TileMode = WrestlerTileMode::RosterInventory;
    card->Populate(racer, false);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();

    OrvCore::OrvSoundPlayer::ResetCounts();
    int picks = 0;
    page->mWrestlerSelectOverride = [&picks](const std::shared_ptr<CharacterItem>&) { ++picks; };
    page->OnWrestlerSelected(card);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"UI_Click_1", "SFX_Roster_KartSwitch"}));

    const struct {
        WrestlerTileMode mode;
        std::vector<std::string> clips;
    } taps[] = {{WrestlerTileMode::RosterInventory, {"UI_Click_1"}},
                {WrestlerTileMode::RosterInventoryGreyedout, {"UI_Click_1"}},
                {WrestlerTileMode::RosterInventorySecret, {}}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(int(tap.mode));
        card->TileMode = tap.mode;
        int called = 0;
        card->OnClickCallback = [&called](WrestlerTileScript*) { ++called; };
        OrvCore::OrvSoundPlayer::ResetCounts();
        card->OnClickPortrait();
        EXPECT_EQ(called, 1);
        EXPECT_EQ(heard, tap.clips);
    }
}

// On focus without a rebuild the page recounts the formations badge (a stale "!" goes, with its
// fade) and, while the pre-match screen is open, marks the current racer's card selected.
TEST_F(Hub, TheFocusRecountsTheBadgeAndMarksTheCurrentCardForThePreMatch) {
    ASSERT_TRUE(Open());
    RosterInventoryController* page = RosterInventoryController::ActivePage();
    ASSERT_TRUE(page && page->teamStack && page->teamStackHide && page->GetScrollerRoot());
    ASSERT_TRUE(BottomMenuController::HasInstance());

    struct Restore {
        std::function<bool()> open = RosterFeatureHooks::preMatchOpen;
        ~Restore() { RosterFeatureHooks::preMatchOpen = open; }
    } restore;
    auto racer = CharacterItem::Create();
    racer->Populate(std::string("Character_1"), 0);
    player->SaveData.ResourceData.Characters.push_back(racer);
    player->SaveData.ResourceData.SetCurrentCharacter(racer, 0);
    WrestlerTileScript* card = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
    card->transform()->SetParent(page->GetScrollerRoot()->transform(), false);
    card->gameObject()->SetActive(true);
    card->TileMode = WrestlerTileMode::RosterInventory;

    for (const bool preMatch : {false, true}) {
        SCOPED_TRACE(preMatch ? "pre-match open" : "no pre-match");
        RosterFeatureHooks::preMatchOpen = [preMatch] { return preMatch; };
        card->Populate(racer, false);
        ASSERT_TRUE(card->mSelectedGroup);
        card->mSelectedGroup->SetActive(false);
        // A count no racer accounts for: the recount clears it.
        StackCountManager::Instance().Set(StackCountType::Stack_Formations, -1);
        ASSERT_TRUE(page->teamStack->activeSelf());
        page->OnFocus();
        EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_Formations), 0);
        EXPECT_TRUE(page->teamStack->activeSelf()) << "the badge fades out first";
        Frames(30);
        EXPECT_FALSE(page->teamStack->activeSelf());
        EXPECT_EQ(card->mSelectedGroup->activeSelf(), preMatch);
    }
}
