// The navigation hub reaches the features only through the hooks the game fills: a slot left
// empty would silently turn a feature off in the menus (no badge, no title, a redirect that
// refuses), so every slot and every redirect kind must be filled once the hooks are installed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "navigation/BottomMenuProviders.h"
#include "navigation/NavigationHooks.h"
#include "navigation/NavigationLayouts.h"
#include "navigation/TitleBarProviders.h"
#include "navigation/TopMenuController.h"
#include "navigation/loading/LoadingScreenProviders.h"
#include "navigation/redirects/Redirect.h"
#include "navigation/redirects/RedirectRegistry.h"
#include "session/Session.h"
#include "session/SessionManager.h"

namespace {

// A hook reduced to its name and whether anything is in it, so that hooks of quite different
// signatures can stand in one list. The name is a bare pointer, so it must outlive the list; the
// tests pass string literals.
struct Slot {
    const char* name;
    bool filled;
};

// Takes any slot type that converts explicitly to bool, as std::function does. It only asks
// whether the slot holds something and never calls it, so no screen or player has to exist behind
// the hook.
template <class F> Slot Of(const char* name, const F& slot) {
    return {name, static_cast<bool>(slot)};
}

void ExpectAllFilled(const std::vector<Slot>& slots) {
    // EXPECT rather than ASSERT, so one run names every empty slot instead of stopping at the
    // first.
    for (const Slot& slot : slots) {
        EXPECT_TRUE(slot.filled) << slot.name << " is not filled";
    }
}

} // namespace

// Each group is checked only after its own installer has run: Of reads a slot at the moment the
// list is built, so a slot filled later would count as empty.
TEST(NavigationHooks, TheGameFillsEverySlotOfTheHub) {
    NavigationHooks::EnsureInstalled();
    using H = NavigationHooks;
    // The lists are written out by hand. A slot added to the hub is checked only once it has a
    // line here.
    ExpectAllFilled({
        Of("homePanel", H::homePanel), Of("homeBackground", H::homeBackground),
        Of("hideOldHomeMenu", H::hideOldHomeMenu), Of("homePushed", H::homePushed),
        Of("homeFocused", H::homeFocused), Of("homeFocusLost", H::homeFocusLost),
        Of("refreshHomeNotices", H::refreshHomeNotices), Of("citySceneName", H::citySceneName),
        Of("showCityCanvas", H::showCityCanvas), Of("cityCameraPresent", H::cityCameraPresent),
        Of("cityCameraEnabled", H::cityCameraEnabled), Of("setCityCameraEnabled", H::setCityCameraEnabled),
        Of("cityWorldCamera", H::cityWorldCamera), Of("cityPresent", H::cityPresent),
        Of("cityUpgradeReady", H::cityUpgradeReady), Of("openCityBuildMenu", H::openCityBuildMenu),
        Of("tutorialPresent", H::tutorialPresent), Of("firstRunTutorialComplete", H::firstRunTutorialComplete),
        Of("anyTutorialActive", H::anyTutorialActive),
        Of("keepTouchableDuringTutorial", H::keepTouchableDuringTutorial), Of("askPlayerName", H::askPlayerName),
        Of("deepLinkJumpActive", H::deepLinkJumpActive), Of("jumpToPVPTournament", H::jumpToPVPTournament),
        Of("openStoreTab", H::openStoreTab), Of("openPVPHub", H::openPVPHub),
        Of("openPlayerProfile", H::openPlayerProfile), Of("newFightCardCount", H::newFightCardCount),
    });

    // The bottom menu's subscribe and unsubscribe hooks are listed as separate slots, so a pair
    // with only one half filled fails here.
    BottomMenuProviders::EnsureInstalled();
    using B = BottomMenuProviders;
    ExpectAllFilled({
        Of("isSectionScreen", B::isSectionScreen), Of("barShownOver", B::barShownOver),
        Of("holdMenuChange", B::holdMenuChange), Of("sectionScreenName", B::sectionScreenName),
        Of("prepareSectionPush", B::prepareSectionPush), Of("awaitsServer", B::awaitsServer),
        Of("serverAnswerLost", B::serverAnswerLost), Of("hideLootStand", B::hideLootStand),
        Of("makeMapExperienceFly", B::makeMapExperienceFly), Of("limitedEventBadgeCount", B::limitedEventBadgeCount),
        Of("tellFeudStart", B::tellFeudStart), Of("subscribeFeudUpdates", B::subscribeFeudUpdates),
        Of("unsubscribeFeudUpdates", B::unsubscribeFeudUpdates), Of("subscribeNewSkins", B::subscribeNewSkins),
        Of("unsubscribeNewSkins", B::unsubscribeNewSkins), Of("factionHelpCount", B::factionHelpCount),
        Of("subscribeGlobalChat", B::subscribeGlobalChat), Of("unsubscribeGlobalChat", B::unsubscribeGlobalChat),
        Of("newestGlobalChat", B::newestGlobalChat), Of("miniChatLine", B::miniChatLine),
        Of("isFromBlockedSender", B::isFromBlockedSender), Of("isFromSender", B::isFromSender),
        Of("chatScreenOpen", B::chatScreenOpen), Of("closeChatScreen", B::closeChatScreen),
        Of("chatListLoading", B::chatListLoading), Of("subscribeChatListLoading", B::subscribeChatListLoading),
        Of("unsubscribeChatListLoading", B::unsubscribeChatListLoading),
    });

    TitleBarProviders::EnsureInstalled();
    using T = TitleBarProviders;
    ExpectAllFilled({
        Of("mapLeagueNotNormal", T::mapLeagueNotNormal), Of("mapLeagueStars", T::mapLeagueStars),
        Of("cityWorkers", T::cityWorkers), Of("workerTooltipTemplate", T::workerTooltipTemplate),
        Of("setWorkerTooltipJobs", T::setWorkerTooltipJobs),
    });
    // The screens whose title is data of their own.
    for (const char* screen : {"frontEnd_allianceMain", "frontEnd_allianceCreate", "frontEnd_gacha_details",
                               "frontEnd_preMatch", "frontEnd_pvp_hub", "frontEnd_fight_card_hub",
                               "frontEnd_factionFeud", "frontEnd_inventory_grid", "frontEnd_roster_hub"}) {
        // Looked up with find, because indexing a map with a missing key would add an empty entry
        // to the shared table. A screen fails both when it has no entry and when its entry holds
        // no callable.
        const auto it = T::titles.find(screen);
        EXPECT_TRUE(it != T::titles.end() && it->second) << screen << " has no title provider";
    }

    LoadingScreenProviders::EnsureInstalled();
    using L = LoadingScreenProviders;
    // The list below mixes slots of the loading screen with those of the layouts, so both
    // installers have to run before it is built.
    NavigationLayouts::EnsureInstalled();
    ExpectAllFilled({
        Of("preloadCharacterPackage", L::preloadCharacterPackage), Of("preloadCarPackage", L::preloadCarPackage),
        Of("carPackageNameOf", L::carPackageNameOf), Of("checkBattle", L::checkBattle),
        Of("requestInterstitial", L::requestInterstitial), Of("buildHomeMenu", NavigationLayouts::buildHomeMenu),
        Of("registerSectionTemplates", NavigationLayouts::registerSectionTemplates),
        Of("menusBuilt", NavigationLayouts::menusBuilt),
    });
}

// Every kind a link or a feature makes has its way there, and the kinds that check their
// target's reach have that check; a kind nobody registered refuses and names why.
TEST(NavigationHooks, EveryRedirectKindHasItsRegisteredSteps) {
    RedirectRegistry::EnsureInstalled();
    // These slots are separate from the registered kinds checked further down: a kind may be
    // registered while one of these is still empty, so both are tested.
    ExpectAllFilled({
        Of("league", RedirectRegistry::league), Of("book", RedirectRegistry::book),
        Of("quest", RedirectRegistry::quest), Of("leagueOf", RedirectRegistry::leagueOf),
        Of("questLineOf", RedirectRegistry::questLineOf), Of("rbeEvent", RedirectRegistry::rbeEvent),
        Of("fightCard", RedirectRegistry::fightCard),
    });
    // ownCheck tells whether the kind is expected to bring an availability check of its own.
    struct Case {
        std::shared_ptr<Redirect> redirect;
        bool ownCheck;
    };
    // Many targets are empty, null or made up, which is enough here: the redirects are only looked
    // up and never sent on their way. A new kind of redirect needs a row here to be covered.
    const Case cases[] = {
        {std::make_shared<RedirectToAlliance>(), true},
        {std::make_shared<RedirectToBattleHub>(), false},
        {std::make_shared<RedirectToCharacterHub>("nobody"), false},
        {std::make_shared<RedirectToDailyReward>(), false},
        {std::make_shared<RedirectToFactionFeud>(), true},
        {std::make_shared<RedirectToFightCard>(false, nullptr), true},
        {std::make_shared<RedirectToGacha>(""), true},
        {std::make_shared<RedirectToGrabBag>("", false), false},
        {std::make_shared<RedirectToMissions>(""), false},
        {std::make_shared<RedirectToModeSelect>("road", RedirectToModeSelect::Mode::PVE), true},
        {std::make_shared<RedirectToOffer>(""), false},
        {std::make_shared<RedirectToPVP>(), false},
        {std::make_shared<RedirectToQuest>(nullptr, 0, nullptr), true},
        {std::make_shared<RedirectToRBE>(nullptr), false},
        {std::make_shared<RedirectToRoster>(""), false},
        {std::make_shared<RedirectToRosterWeapons>(), false},
        {std::make_shared<RedirectToStore>(RedirectToStore::kOffersTab), false},
    };
    for (const Case& c : cases) {
        // Puts the redirect's target into every failure message of this turn, as the checks below
        // do not say which case they belong to.
        SCOPED_TRACE(c.redirect->Target());
        const RedirectRegistry::Kind* kind = RedirectRegistry::Find(*c.redirect);
        // ASSERT, because the next lines read through the pointer. The first kind without a
        // registration therefore ends the test, and the rows after it are not reached.
        ASSERT_NE(kind, nullptr);
        EXPECT_TRUE(kind->go);
        // Compared both ways: a kind that loses its check fails, and so does one marked false that
        // gains a check, until its row is changed.
        EXPECT_EQ(bool(kind->isAvailable), c.ownCheck);
    }

    // A type local to this test, so no registrar can know it and the lookup has to miss.
    struct Unregistered : Redirect {
        Unregistered() : Redirect("elsewhere") {}
    };
    auto unknown = std::make_shared<Unregistered>();
    // Both answers land in one list, which pins their order and number as well as their values.
    std::vector<bool> reports;
    unknown->Go([&](bool ok) { reports.push_back(ok); });
    unknown->IsAvailableForRBE([&](bool ok) { reports.push_back(ok); });
    // Going reports false, yet the availability question reports true: an unregistered kind counts
    // as available and refuses only when it is walked. The list is read straight after the two
    // calls, so both callbacks must have been called by then, once each.
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
    EXPECT_EQ(unknown->RefusalReason(), "not in this client");
}

// The level bar opens the player's own profile: through the player menu's profile road when the
// player is in the faction member cache (the journey's "chat menu view"), else the faction-less
// profile, which does not take that road.
TEST(NavigationHooks, TheLevelBarOpensTheOwnProfileThroughThePlayerMenuWhenCached) {
    Engine::Testing::World world;
    auto* sessions = Engine::GameObject::Create("sessions")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    // The same id is put into the member cache below; that match is what makes the cached member
    // the player himself.
    sessions->session->PlayerID = "me";
    auto* bar = Engine::GameObject::Create("TopMenu")->AddComponent<TopMenuController>();
    AllianceManager& factions = AllianceManager::Instance();
    // The manager is a singleton and is not part of this test's world, so an entry left behind
    // would be seen by later tests. The destructor takes it out however the test is left.
    struct Restore {
        ~Restore() { AllianceManager::Instance().RemoveAllianceUserData("me"); }
    } restore;
    std::vector<std::string> lines;
    // The callback writes into a local vector by reference, so it must be unsubscribed before that
    // vector goes away.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        lines.push_back(line);
    });
    // viewed holds the journey lines the click should produce; an empty list means the player
    // menu's road was not taken.
    const struct {
        const char* what;
        bool cached;
        std::vector<std::string> viewed;
    } cases[] = {
        {"in the member cache", true, {"chat menu view me"}},
        {"not in the member cache", false, {}},
    };
    for (const auto& c : cases) {
        // Every case starts without the entry. The cached case comes first, so without this the
        // second one would still find "me" and take the same road.
        factions.RemoveAllianceUserData("me");
        if (c.cached) {
            factions.AddAllianceUserData(
                std::make_shared<AllianceUserData>("Me", "me", std::string("Recruit"), 0, 0, 0, 0));
        }
        // Cleared after the cache has been set up, so that only lines logged by the click itself
        // are looked at.
        lines.clear();
        bar->OnClickXPBar();
        std::vector<std::string> viewed;
        for (const std::string& line : lines) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test: "chat menu view me" is kept, while a line that has the words further in is
            // not.
            if (line.rfind("chat menu view", 0) == 0) {
                viewed.push_back(line);
            }
        }
        // The whole list is compared, so opening the profile twice, or with another player's id,
        // fails just as not opening it does.
        EXPECT_EQ(viewed, c.viewed) << c.what;
    }
    // The event is reached through a static function and outlives the test; a subscription left on
    // it would write into a vector that no longer exists.
    Engine::Journey::lineLogged().Unsubscribe(token);
}
