// Menu panels: their root, the named notifications they send, sub-menus and tabs, hiding with and
// without tweens, and the menu types' names.
#include <set>

#include "MenusFixture.h"
#include "engine/ui/EventSystem.h"

using namespace MenusTest;

namespace {

class MenuPanels : public MenusFixture {};

// The cases tell the name rule apart. "A_Root" and "B_Root" both match, so the earlier child wins,
// while "Root_Not" shows that having Root in the name is not enough. A panel's own name counts
// only when no child matches.
TEST_F(MenuPanels, TheRootIsTheFirstChildNamedRootElseThePanelItselfElseNone) {
    struct Case {
        const char* name;
        std::vector<const char*> children;
        const char* expected; // nullptr: none
    };
    const Case cases[] = {
        {"Panel", {"Header", "A_Root", "B_Root"}, "A_Root"},
        {"Self_Root", {"Header"}, "Self_Root"},
        {"Panel", {"Header", "Root_Not"}, nullptr},
        {"Panel", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = Engine::GameObject::Create(c.name);
        for (const char* child : c.children) {
            Engine::GameObject::Create(child, go->transform());
        }
        auto* panel = go->AddComponent<MenuBaseScript>();
        Engine::GameObject* rootObject = panel->Root();
        // Both sides turn a missing root into the text "(none)", so a null root is compared as a
        // string and never dereferenced.
        EXPECT_EQ(rootObject ? rootObject->name : std::string("(none)"), c.expected ? c.expected : "(none)");
        // The flag is set by hand so that the root is the only thing left to decide IsActive().
        panel->mActive = true;
        EXPECT_EQ(panel->IsActive(), c.expected != nullptr) << "a panel without a root is never active";
    }
    // An assigned root wins over a matching child.
    auto* go = Engine::GameObject::Create("Panel");
    Engine::GameObject::Create("A_Root", go->transform());
    auto* assigned = Engine::GameObject::Create("Content", go->transform());
    auto* panel = go->AddComponent<MenuBaseScript>();
    // The assignment is made before the first Root() call, with A_Root already in place as the
    // rival that would otherwise win.
    panel->mRootAssigned.Reset(assigned);
    EXPECT_EQ(panel->Root(), assigned);
}

// Probes sit on three levels, the panel, its child and its grandchild, so the counts show how far
// each notification travels. Initialise and hide stay on the panel's own object; show goes one
// level down and stops.
TEST_F(MenuPanels, NotificationsInitialiseOnceShowToThePanelAndItsChildrenAndHide) {
    MenuBaseScript* panel = Panel(MenuType::Roster);
    auto* own = panel->gameObject()->AddComponent<PanelProbe>();
    auto* child = Engine::GameObject::Create("Child", panel->transform())->AddComponent<PanelProbe>();
    auto* grandchild =
        Engine::GameObject::Create("Grandchild", child->transform())->AddComponent<PanelProbe>();
    // The bottom menu has to wake after the panels are made, since it is woken over those that
    // exist by then.
    WakeBottomMenu();
    Frames();

    panel->ShowMenuWithLayerDepth(0);
    EXPECT_EQ(own->init, 1);
    EXPECT_EQ(own->show, 1);
    EXPECT_EQ(child->show, 1) << "the show reaches the direct children";
    EXPECT_EQ(child->init, 0);
    EXPECT_EQ(grandchild->show, 0);
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Roster)
        << "the show records history and moves the focus";
    Frames(20);
    EXPECT_TRUE(panel->IsActive());

    // Shown again while its root is up: no tween, no notification, but the focus moves back to it.
    bottom->CurrentForcusedMenu = MenuType::Main;
    panel->ShowMenuWithLayerDepth(0);
    EXPECT_EQ(own->show, 1);
    EXPECT_FALSE(panel->isShowing());
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Roster);
    EXPECT_EQ(own->init, 1) << "initialised once in the panel's life";

    panel->Hide();
    EXPECT_EQ(own->hide, 1);
    EXPECT_EQ(child->hide, 0);
    Frames(20);
    EXPECT_FALSE(panel->Root()->activeSelf()) << "the hide tween switched the root off";
    panel->Hide();
    EXPECT_EQ(own->hide, 1) << "a hidden panel hears no second hide";
}

TEST_F(MenuPanels, SubMenusAndTabsLinkToTheirHolder) {
    MenuBaseScript* main = Panel(MenuType::Main);
    MenuBaseScript* chat = Panel(MenuType::Alliance_Chat_InBottomMenu);
    MenuBaseScript* world = Panel(MenuType::Alliance_Chat_World_InBottomMenu);
    MenuBaseScript* store = Panel(MenuType::Store);
    // The local names differ from the types here: offers is the News panel and gold the Stats
    // panel, both used as tabs of store.
    MenuBaseScript* offers = Panel(MenuType::News);
    MenuBaseScript* gold = Panel(MenuType::Stats);
    WakeBottomMenu();

    // The bottom menu links the chat panels at wake-up; the first sub-menu replaces Main.
    EXPECT_EQ(main->CurrentMenu, MenuType::Alliance_Chat_InBottomMenu);
    EXPECT_EQ(chat->ParentType, MenuType::Main);
    EXPECT_EQ(world->ParentType, MenuType::Alliance_Chat_InBottomMenu);
    EXPECT_FALSE(main->AddSubMenu(MenuType::Alliance_Chat_InBottomMenu, true)) << "once only";
    EXPECT_FALSE(main->AddSubMenu(MenuType::Gacha, true)) << "no such panel";
    EXPECT_FALSE(main->RemoveSubMenu(MenuType::Store)) << "not a sub-menu";

    EXPECT_TRUE(store->AddTabMenu(MenuType::News, false));
    EXPECT_TRUE(store->AddTabMenu(MenuType::Stats, false));
    EXPECT_TRUE(offers->IsTabMenu());
    EXPECT_EQ(store->CurrentTabMenu, MenuType::None);
    offers->ShowTabMenu();
    EXPECT_EQ(store->CurrentTabMenu, MenuType::None) << "a holder with no current tab keeps none";
    Frames(20);
    // The holder's CurrentTabMenu was still None just above, so hiding offers cannot depend on
    // that field naming it.
    gold->ShowTabMenu();
    Frames(20);
    EXPECT_FALSE(offers->IsActive()) << "showing a tab hides the other shown tab";
    EXPECT_TRUE(gold->IsActive());

    // The test makes no show call on store itself, only on its tabs, yet its hide must still reach
    // gold.
    store->Hide();
    Frames(20);
    EXPECT_FALSE(gold->IsActive()) << "hiding a panel hides its tabs";
    EXPECT_TRUE(store->RemoveTabMenu(MenuType::News));
    EXPECT_FALSE(offers->IsTabMenu());
    EXPECT_FALSE(store->RemoveTabMenu(MenuType::News));
}

TEST_F(MenuPanels, HidingWithoutAutoHideOrWithACallback) {
    MenuBaseScript* plain = Panel(MenuType::Roster);
    MenuBaseScript* doubled = Panel(MenuType::Store);
    // The same controller is listed twice, which is enough to give the panel two hide groups;
    // popping one later makes the list valid again.
    doubled->HideTweens.push_back(doubled->HideTweens.front());
    auto* raycaster = plain->gameObject()->AddComponent<Engine::GraphicRaycaster>();
    WakeBottomMenu();
    Frames();
    for (MenuBaseScript* panel : {plain, doubled}) {
        panel->ShowMenuWithLayerDepth(0);
        // The lock is cleared after each show so that one taken for the first panel is not still
        // held when the second is shown.
        bottom->mMenuLocked = false;
    }
    Frames(20);
    EXPECT_TRUE(raycaster->enabled());

    // Auto-hide off: the notification and the raycaster, but no tween.
    auto* probe = plain->gameObject()->AddComponent<PanelProbe>();
    plain->SetAutoHide(false);
    plain->Hide();
    EXPECT_EQ(probe->hide, 1);
    EXPECT_FALSE(raycaster->enabled());
    EXPECT_FALSE(plain->CheckMenuTweenActivity());
    // In these panels it is the hide tween that switches the root off, so with no tween played the
    // root stays up.
    EXPECT_TRUE(plain->Root()->activeSelf());

    // With a callback: two hide groups are a layout error, and the callback runs at once.
    Engine::LogCapture capture;
    int done = 0;
    doubled->HideWithCallback([&done] { ++done; });
    EXPECT_EQ(done, 1);
    // The name in the message is the object's: the fixture appends "Panel" to the type's name,
    // giving "StorePanel".
    EXPECT_TRUE(capture.Contains("TVW: ERROR! StorePanel has invalid Hide tweenControllers"));
    // One group: the callback waits for it.
    doubled->HideTweens.pop_back();
    doubled->ShowMenuWithLayerDepth(0);
    Frames(20);
    doubled->HideWithCallback([&done] { ++done; });
    // The count is still 1 from the failed hide, which proves the callback did not run inside the
    // call; it becomes 2 once the 0.2 s fade has ended.
    EXPECT_EQ(done, 1);
    Frames(20);
    EXPECT_EQ(done, 2);
}

TEST_F(MenuPanels, EmptyTweenEntriesAreSkippedEverywhere) {
    MenuBaseScript* panel = Panel(MenuType::Roster);
    // The empty entries go in front of the real tweens, so code that stops at or uses the first
    // entry without checking it would fail here.
    panel->ShowTweens.insert(panel->ShowTweens.begin(), Engine::Ref<UITweenController>());
    panel->HideTweens.insert(panel->HideTweens.begin(), Engine::Ref<UITweenController>());
    // Built without tweens, so the empty entry added next is the only one in its list.
    MenuBaseScript* empty = Panel(MenuType::Store, nullptr, false);
    empty->ShowTweens.emplace_back();
    WakeBottomMenu();
    Frames();

    bottom->ShowSingleMenu(MenuType::Roster, false);
    EXPECT_TRUE(panel->isShowing());
    EXPECT_TRUE(bottom->MenuLocked());
    Frames(20);
    EXPECT_FALSE(bottom->MenuLocked()) << "the activity check passes the empty entry";
    EXPECT_TRUE(panel->IsActive());
    EXPECT_FALSE(panel->CheckMenuTweenActivity());
    panel->Hide();
    // The hide fade sits behind an empty entry too, so this shows the activity check looks past it
    // in the hide list as well.
    EXPECT_TRUE(panel->CheckMenuTweenActivity());

    // A panel whose only tween entry is empty shows at once and holds no lock.
    bottom->ShowSingleMenu(MenuType::Store, false);
    Frames();
    EXPECT_FALSE(bottom->MenuLocked());
}

TEST_F(MenuPanels, APanelAnswersTheBackKeyFromItsShowToItsHide) {
    MenuBaseScript* roster = Panel(MenuType::Roster);
    MenuBaseScript* main = Panel(MenuType::Main);
    WakeBottomMenu();
    Frames();
    // Looks for the panel among the targets of the registered back calls, so it tells whether the
    // panel is listed, not whether it would be the next to answer.
    auto registered = [this](const MenuBaseScript* panel) {
        for (const auto& call : back->backCalls()) {
            if (call.target == panel) {
                return true;
            }
        }
        return false;
    };
    roster->ShowMenuWithLayerDepth(0);
    EXPECT_FALSE(registered(roster)) << "not before its show tween ends";
    Frames(20);
    EXPECT_TRUE(registered(roster));
    // The fixture leaves Main's root switched on, and a plain show of a panel whose root is up
    // plays no tween. Forcing the tween makes Main go through the same show end that registered
    // roster, so its absence means something.
    main->ShowMenuWithLayerDepthForceTween(0);
    Frames(20);
    EXPECT_FALSE(registered(main)) << "the home panel never takes the back key";
    roster->Hide();
    Frames(20);
    EXPECT_FALSE(registered(roster));
}

TEST(MenuTypes, EveryMenuIsNamedOnceWithItsNumber) {
    const auto& members = Engine::EnumTraits<MenuType>::members;
    EXPECT_EQ(std::size(members), 122u);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < std::size(members); ++i) {
        // Each value must equal its index, so the numbers run from 0 to 121 without gaps or
        // repeats; insert() then reports a repeated name through its false second.
        EXPECT_EQ(int(members[i].value), int(i)) << members[i].name;
        EXPECT_TRUE(names.insert(members[i].name).second) << members[i].name;
    }
    // The loop above would still pass if two names changed places, so a few names are pinned to
    // their numbers. Menu_Count is itself a member, the last, hence 121 among 122 entries.
    const struct {
        const char* name;
        int value;
    } rules[] = {{"Main", 18},     {"Mailbox", 63},    {"PVECircuitSelect_Missions", 73},
                 {"RBEEvent", 95}, {"Formation", 119}, {"Menu_Count", 121}};
    for (const auto& r : rules) {
        EXPECT_EQ(MenuTypes::FromName(r.name), MenuType(r.value)) << r.name;
    }
    EXPECT_EQ(MenuTypes::FromName("18"), std::nullopt) << "a name, not a number";
    // The plain lookup is case-sensitive: "roster" fails here and is found only by the variant
    // below.
    EXPECT_EQ(MenuTypes::FromName("roster"), std::nullopt);
    EXPECT_EQ(MenuTypes::FromNameIgnoringCase("roster"), MenuType::Roster);
}

} // namespace
