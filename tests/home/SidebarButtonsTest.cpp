// The side bars' buttons: the badge and attention effect of the base button, the icon cycle with its
// restart spacing, and the racers the boosted button shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "events/rbe/RBEEventDataManager.h"
#include "core/RJUtilsClock.h"
#include "core/data/MiscParams.h"
#include "home/sidebar/SidebarButton.h"
#include "home/sidebar/SidebarLinkButton.h"
#include "home/sidebar/SidebarLinkDataManager.h"
#include "home/sidebar/SidebarLinksColumn.h"
#include "content/OrvResourceManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContracts.h"
#include "engine/ui/Graphic.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "engine/util/Journey.h"
#include "session/player/QFPlayerData.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreFixture.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/OffersDataManager.h"
#include "engine/util/Json.h"
#include "session/economy/EconomyFixture.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// Records each icon it is asked to show, with the game time it was asked.
class RecordingEventButton : public SidebarRBEEventButton {
public:
    // One call of UpdateIcon. The entries stand in call order, and the time is game time in
    // seconds, so the gap between two entries is how long the earlier icon stayed up.
    struct Shown {
        std::string icon;
        float at;
    };
    std::vector<Shown> shown;
    // Stands in for the real icon change and ends without waiting, so the gaps between entries
    // come from the cycle alone. A null item is recorded as an empty string instead of being
    // dereferenced.
    Engine::Routine UpdateIcon(Item event) override {
        shown.push_back({event ? event->EventSidebarIcon : std::string(), Engine::Time::time()});
        co_return;
    }
    // Does nothing, so the badge takes no part in the cycle tests and a bare component without
    // label or badge objects is enough for them.
    void UpdateStack() override {}
};

// Makes an event with nothing but its icon set. Each call returns a new object, so two events with
// the same icon are different pointers: a test that expects them to count as equal shows that the
// cycle compares icons, not objects.
std::shared_ptr<RBEEventData> Event(const char* icon) {
    auto event = std::make_shared<RBEEventData>();
    event->EventSidebarIcon = icon;
    return event;
}

class SidebarButtons : public EconomyTest::Economy {
protected:
    // Drops the times, so that a test can compare a whole run of icons with one expected list.
    std::vector<std::string> Icons(const RecordingEventButton& button) {
        std::vector<std::string> out;
        for (const auto& s : button.shown) {
            out.push_back(s.icon);
        }
        return out;
    }
};

} // namespace

// Each case builds its own object, so nothing carries over from the case before. A count of -1
// stands for a badge without a number and shows "!", a positive count shows its digits, and 0
// hides the badge. With a spawner set, the same -1 leaves both the plain badge and the effect off.
TEST_F(SidebarButtons, ABadgeGoesToTheFirstBadgeThereIsAndOnlyAPlainBadgeDrivesTheEffect) {
    using namespace ScreenLayout;
    struct Case {
        int count;
        bool spawner;
        bool badgeShown;
        const char* badgeText;
        bool effect;
    };
    const Case cases[] = {
        {-1, false, true, "!", true},
        {3, false, true, "3", true},
        {0, false, false, "", false},
        {-1, true, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto* go = Engine::GameObject::Create("Side");
        auto* button = go->AddComponent<SidebarButton>();
        Engine::GameObject* badge = Box("Badge", go->transform(), {0, 0}, {40, 40});
        // The badge starts switched off, so finding it on later can come only from SetStackCount.
        badge->SetActive(false);
        button->stackObject.Reset(badge);
        button->stackCount.Reset(Label(badge, "", 20));
        // The effect is handed over as a prefab that is switched off. The test reads fxInstance,
        // the button's own copy, and not this object, to tell whether the effect runs.
        Engine::GameObject* fx = Engine::GameObject::Create("Glow");
        fx->SetActive(false);
        button->fxPrefab.Reset(fx);
        button->fxAttachNode.Reset(go->transform());
        // The spawner is set before the count, because its presence decides where the count goes.
        if (c.spawner) {
            button->stackSpawner.Reset(Box("Spawner", go->transform(), {0, 0}, {40, 40})->AddComponent<StackBubbleSpawner>());
        }
        button->SetStackCount(c.count, true);
        EXPECT_EQ(badge->activeSelf(), c.badgeShown);
        // The text is compared only for a visible badge; what a hidden label holds is left open.
        if (c.badgeShown) {
            EXPECT_EQ(button->stackCount->text(), c.badgeText);
        }
        EXPECT_EQ(bool(button->fxInstance), c.effect);
        // A count of 0 ends a running effect.
        button->SetStackCount(0, true);
        // In the cases where no effect was running, this also checks that a count of 0 does not
        // start one.
        EXPECT_FALSE(button->fxInstance);
    }
}

TEST_F(SidebarButtons, TheIconStepsThroughItsListAndKeepsAnEqualNeighbourWithoutAStep) {
    auto* button = Engine::GameObject::Create("Events")->AddComponent<RecordingEventButton>();
    world.Step();
    // The list has four entries, but the second "b" causes no new icon. With a step every 2 s the
    // entries fall due at about 0, 2, 4, 6 and 8 s as a, b, b, c and a again, so 9 s is long
    // enough to see the list wrap round to its start.
    button->StartCycle({Event("a.png"), Event("b.png"), Event("b.png"), Event("c.png")});
    world.StepSeconds(9.0f);
    // Each step after 2 s; the second "b" keeps the icon, so "c" comes 4 s after the first "b".
    std::vector<std::string> icons = Icons(*button);
    // The length must be asserted before the resize below: resize would pad a shorter list with
    // empty strings. Cutting to four keeps the comparison free of whatever follows the wrap.
    ASSERT_GE(icons.size(), 4u);
    icons.resize(4);
    EXPECT_EQ(icons, (std::vector<std::string>{"a.png", "b.png", "c.png", "a.png"}));
    // Index 1 is "b" and index 2 is "c", since the kept icon left no entry. They are due at 2 s
    // and 6 s, hence 4 s; the tolerance leaves room for the length of a frame.
    EXPECT_NEAR(button->shown[2].at - button->shown[1].at, 4.0f, 0.1f);

    // A single item is shown once and then only waits.
    auto* one = Engine::GameObject::Create("One")->AddComponent<RecordingEventButton>();
    one->StartCycle({Event("solo.png")});
    // Seven seconds cover three intervals of 2 s, so an icon shown again at any of those steps
    // would appear as a second entry.
    world.StepSeconds(7.0f);
    EXPECT_EQ(Icons(*one), std::vector<std::string>{"solo.png"});
    // An empty list changes nothing.
    one->StartCycle({});
    // The earlier cycle with "solo.png" still counts as running: an empty list neither replaces
    // nor stops it.
    EXPECT_TRUE(one->isCycling);

    // A button that is switched off keeps its list and starts when it is switched on.
    Engine::GameObject* hidden = Engine::GameObject::Create("Hidden");
    // The object is switched off before the component is added, so the button has not been active
    // when it receives its list.
    hidden->SetActive(false);
    auto* later = hidden->AddComponent<RecordingEventButton>();
    later->StartCycle({Event("z.png")});
    world.Step();
    // The step has passed without an icon, so StartCycle on an inactive button keeps the list for
    // later and does not fail.
    EXPECT_TRUE(later->shown.empty());
    hidden->SetActive(true);
    world.Step();
    EXPECT_EQ(Icons(*later), std::vector<std::string>{"z.png"});
}

// Switching only the component off leaves its routines running; switching it on again must not
// add a second cycle to the icon.
TEST_F(SidebarButtons, SwitchingTheButtonOffAndOnKeepsOneCycle) {
    auto* button = Engine::GameObject::Create("Events")->AddComponent<RecordingEventButton>();
    world.Step();
    button->StartCycle({Event("a.png"), Event("b.png")});
    world.StepSeconds(0.5f);
    // No step lies between off and on, so the first cycle's routine has had no chance to end by
    // itself. Switching on therefore has to replace it; otherwise both would go on showing icons.
    button->SetEnabled(false);
    button->SetEnabled(true);
    // Taken after the restart, so the "a" that the restart shows at once is already counted. The
    // 6.1 s that follow hold the steps at 2, 4 and 6 s, which makes three new entries: b, a, b. A
    // second cycle running alongside would add more.
    const std::size_t before = button->shown.size();
    world.StepSeconds(6.1f);
    // The restarted cycle showed "a" at once; one cycle then shows a new icon every 2 s.
    EXPECT_EQ(button->shown.size() - before, 3u);
    // Starting at the first new entry is in range for i - 1, because the icons shown earlier come
    // before it. With two icons in turn, a pair of equal neighbours would mean that two cycles
    // write to the same button.
    for (std::size_t i = before; i < button->shown.size(); ++i) {
        EXPECT_NE(button->shown[i].icon, button->shown[i - 1].icon) << i;
    }
}

TEST_F(SidebarButtons, ASecondStartWithinTheIntervalSwitchesListsAfterTheIntervalNotAtOnce) {
    auto* button = Engine::GameObject::Create("Events")->AddComponent<RecordingEventButton>();
    world.StepSeconds(3.0f);
    button->StartCycle({Event("a.png"), Event("b.png")});
    // Read without a step after StartCycle, so the first icon has to be shown within that call. If
    // it were not, at() would throw here instead of reading past the end.
    const float started = button->shown.at(0).at;
    world.StepSeconds(0.5f);
    // This comes 0.5 s into the first cycle, inside its 2 s interval, so the button must hold the
    // new list back rather than show "x" at once.
    button->StartCycle({Event("x.png"), Event("y.png")});
    // A third list inside the wait replaces the second, with one delayed restart.
    button->StartCycle({Event("p.png"), Event("q.png")});
    world.StepSeconds(1.0f);
    // Now 1.5 s after the first start: neither waiting list has shown an icon, and "b" is not due
    // yet.
    EXPECT_EQ(Icons(*button), std::vector<std::string>{"a.png"});
    world.StepSeconds(2.0f);
    ASSERT_GE(button->shown.size(), 2u);
    // The entry after "a" is "p", which rules out two things: "b" from the first list, due at 2 s,
    // and "x" from the list that was replaced while waiting.
    EXPECT_EQ(button->shown[1].icon, "p.png");
    // The wait is a full interval counted from the later request, not the rest of the first one:
    // requests at 0.5 s plus 2 s give a restart at 2.5 s.
    EXPECT_NEAR(button->shown[1].at - started, 2.5f, 0.1f);
    world.StepSeconds(2.1f);
    // The clock is at 5.6 s after the first start. "p" came at 2.5 s, "q" follows at 4.5 s and the
    // next "p" is due at 6.5 s, so "q" is the last entry. A leftover second restart would disturb
    // this order.
    EXPECT_EQ(button->shown.back().icon, "q.png");
}

TEST_F(SidebarButtons, TheBoostedButtonShowsEachRacerOfTheBoostedGroupsOnce) {
    // The era is tied to groups A and B through the link table below. Group C has no link, so its
    // racer must stay out of an era boost.
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Era_1", "LinkCategory": "Era"}])");
    TableRows::Reload(WrestlerLinksDataManager::Instance(),
                      R"([{"ID": "L_A", "SS1": "A", "Link": "Era_1"}, {"ID": "L_B", "SS1": "B", "Link": "Era_1"}])");
    // Adds a racer to the player's roster. The boosted list is drawn from owned racers, matched by
    // their group, so both the roster entry and its group are needed.
    auto own = [&](const char* id, const char* group) {
        auto racer = CharacterItem::Create();
        racer->ID = id;
        racer->SSGroupID = group;
        racer->Form = CharacterDataManager::Instance().GetData(id, true);
        Res().Characters.push_back(racer);
    };
    own("A_1", "A");
    own("A_2", "A");
    own("B_1", "B");
    own("C_1", "C");
    // Keeps the order in which the rows are returned, so the comparisons below check order as well
    // as content and would show a repeated row.
    auto ids = [] {
        std::vector<std::string> out;
        for (const CharacterData* row : SidebarBoostedButton::BoostedCharacters()) {
            out.push_back(row->ID());
        }
        return out;
    };
    struct Case {
        const char* boosts;
        std::vector<std::string> shown;
    };
    // In the first case Era_1 leads to groups A and B, which gives A_1, A_2 and B_1. The second
    // boost names A again and finds both of its racers already listed, so the result stays at
    // three rows.
    const Case cases[] = {
        // A group boost: every owned racer of the era's groups; a single-group boost overlapping it
        // adds no row twice.
        {R"([{"ID": "Era", "Type": "Automatic", "WrestlerGroupID": "Era_1"},
             {"ID": "Ace", "Type": "Automatic", "WrestlerGroupID": "A"}])",
         {"A_1", "A_2", "B_1"}},
        // A single group: every owned racer of it.
        {R"([{"ID": "Ace", "Type": "Automatic", "WrestlerGroupID": "A"}])", {"A_1", "A_2"}},
        // A one-time boost of every event takes no part; an automatic one does.
        {R"([{"ID": "Every", "Type": "OneTime", "WrestlerGroupID": "C", "EventAffected": "All"}])", {}},
        {R"([{"ID": "Every", "Type": "Automatic", "WrestlerGroupID": "C", "EventAffected": "All"}])", {"C_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boosts);
        // Reloading replaces the boost table, so each case sees its own boosts and none from the
        // case before.
        TableRows::Reload(BoostDataManager::Instance(), c.boosts);
        EXPECT_EQ(ids(), c.shown);
    }
    auto* button = Engine::GameObject::Create("Boosted")->AddComponent<SidebarBoostedButton>();
    // The boost table still holds the last case, whose automatic boost yields C_1, so there is
    // something to cycle. With the table emptied next, the same call returns false.
    EXPECT_TRUE(button->UpdateCycle());
    TableRows::Reload(BoostDataManager::Instance(), "[]");
    EXPECT_FALSE(button->UpdateCycle());
    // The table managers are shared instances that outlive the test, so the links are cleared here
    // for the tests that follow.
    TableRows::Reload(WrestlerLinksDataManager::Instance(), "[]");
}

TEST_F(SidebarButtons, AVideoLinkCountsDownItsCooldownAndIsLiveOnlyWhenLoaded) {
    using namespace ScreenLayout;
    // Thirty minutes are 1800 s. A reward 60 s ago is still cooling down with 1740 s to go, while
    // one 3600 s ago is well past it. Both lie far from the limit, so the time the test itself
    // takes does not matter.
    MiscParams::SetAdvertVideoCooldownMinutes(30);
    // The time of the last reward is kept in the player data, so that has to exist before the
    // cases write to it.
    if (!holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    }
    auto* ads = Engine::GameObject::Create("Ads")->AddComponent<QFAdsManager>();
    TableRows::Reload(SidebarLinkDataManager::Instance(),
                      R"([{"ID": "Vid", "Type": "RewardedVideo", "LinkUri": "dat.action.store", "Text": "Watch"}])");
    SidebarLinkData* row = SidebarLinkDataManager::Instance().GetDatabase().front();
    Engine::TextLabel* text = nullptr;
    Engine::Button* tap =
        MakeButton("Video", Engine::GameObject::Create("Side")->transform(), {0, 0}, {220, 100}, "", &text);
    auto* button = tap->gameObject()->AddComponent<SidebarLinkButton>();
    button->button.Reset(tap);
    button->label.Reset(text);
    // Two pictures share the button: one for the cooldown and one for the ready state. Exactly one
    // of them is expected to be on after each Tick.
    button->spriteImage.Reset(ArtImage("Idle", tap->transform(), {0, 0}, {60, 60}));
    button->spriteReadyImage.Reset(ArtImage("Ready", tap->transform(), {0, 0}, {60, 60}));
    Engine::GameObject* badge = Box("Badge", tap->transform(), {0, 0}, {40, 40});
    button->stackObject.Reset(badge);
    button->stackCount.Reset(Label(badge, "", 20));
    button->Populate(row, SidebarLinkLocation::Home);
    EXPECT_TRUE(button->IsCooldownVideo());

    // Taken once from the server clock, in seconds since the epoch, the unit in which the last
    // reward is stored. The cases are offsets from this one value.
    const long long now = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    struct Case {
        const char* what;
        bool loaded;
        long long lastReward;
        bool ready;
        bool live;
        float alpha;
    };
    // Ready and live are separate: ready depends on the cooldown alone, live also needs a loaded
    // video. Half alpha marks the case of ready without a video; a button that is cooling down
    // cannot be tapped either, but keeps full alpha because its label explains the wait.
    const Case cases[] = {
        {"cooling down, loaded", true, now - 60, false, false, 1.0f},
        {"ready, loaded", true, now - 3600, true, true, 1.0f},
        {"ready, not loaded", false, now - 3600, true, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ads->videoLoadState = c.loaded ? QFAdsManager::LoadingState::LOADED : QFAdsManager::LoadingState::NONE;
        holder->SaveData.PlayerData->AdvertLastRewardedTime = std::uint32_t(c.lastReward);
        // The same button goes through all the cases, so every Tick has to set the whole state
        // again, including turning off what the previous case turned on.
        button->Tick(Engine::DateTime::UtcNow());
        EXPECT_EQ(button->spriteReadyImage->gameObject()->activeSelf(), c.ready);
        EXPECT_EQ(button->spriteImage->gameObject()->activeSelf(), !c.ready);
        EXPECT_EQ(tap->interactable(), c.live);
        // The test wires no canvas group, so the button has to have obtained one itself. The
        // assert stops the test before the pointer is used.
        ASSERT_TRUE(button->canvasGroup);
        EXPECT_FLOAT_EQ(button->canvasGroup->alpha(), c.alpha);
        if (c.ready) {
            EXPECT_EQ(text->text(), "Watch");
            EXPECT_TRUE(badge->activeSelf()) << "the ready state raises the badge";
        } else {
            EXPECT_NE(text->text(), "Watch") << "the label counts the cooldown down";
            EXPECT_FALSE(badge->activeSelf());
        }
    }
    // The cooldown and the link table are shared beyond this test, so both are put back before it
    // ends.
    ads->videoLoadState = QFAdsManager::LoadingState::NONE;
    MiscParams::SetAdvertVideoCooldownMinutes(0);
    SidebarLinkDataManager::Instance().Unload();
}

// A tap goes by the row's kind: a video is shown for the button's place, an offer opens its popup,
// a contract without the home falls through to its link like every other row.
TEST_F(SidebarButtons, ATapGoesByTheRowsKind) {
    if (!holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    }
    auto* ads = Engine::GameObject::Create("Ads")->AddComponent<QFAdsManager>();
    auto* links = Engine::GameObject::Create("Links")->AddComponent<DeepLinkManager>();
    // Even when switched off, the component still records the links handed to it in jumpLog, which
    // is what the cases read.
    links->SetEnabled(false);
    std::vector<std::string> journey;
    // The handler holds a reference to the local journey list, so the token is kept and the
    // subscription must end before this function returns.
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
    TableRows::Reload(SidebarLinkDataManager::Instance(), R"([
        {"ID": "Vid", "Type": "RewardedVideo", "LinkUri": "dat.action.store", "Text": "Watch"},
        {"ID": "Off", "Type": "Offer", "LinkUri": "dat.action.offer/Offer_Week", "Text": "Deal"},
        {"ID": "Con", "Type": "CashContract", "LinkUri": "dat.action.offer/Offer_Week", "Text": "Bag"},
        {"ID": "Lnk", "Type": "NonOffer", "LinkUri": "dat.action.store", "Text": "Racers"}])");
    struct Case {
        const char* row;
        int location;
        const char* line; // the journey line the tap leads to, or empty
        const char* link; // the deep link handed on, or empty
    };
    // Home and Home2 lead to the same "Home" line, while Map has its own. The offer row and the
    // contract row carry the same link, so their different results come from the row's type alone.
    // A link is handed on with the scheme put in front of the row's LinkUri.
    const Case cases[] = {
        {"Vid", SidebarLinkLocation::Home, "ad load Home ok", ""},
        {"Vid", SidebarLinkLocation::Home2, "ad load Home ok", ""},
        {"Vid", SidebarLinkLocation::Map, "ad load Map ok", ""},
        // The modal it opens needs the front end: SidebarOfferTap below.
        {"Off", SidebarLinkLocation::Home, "store open offer Offer_Week via sidebar", ""},
        {"Con", SidebarLinkLocation::Home, "", "link quillfen://dat.action.offer/Offer_Week"},
        {"Lnk", SidebarLinkLocation::Home, "", "link quillfen://dat.action.store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.location));
        // Both logs grow over the whole test, so they are emptied before each tap; otherwise a
        // line from an earlier case could satisfy a later one.
        journey.clear();
        links->jumpLog.clear();
        ads->videoLoadState = QFAdsManager::LoadingState::LOADED;
        SidebarLinkButton* button =
            SidebarLinksColumn::MakeLinkButton(Engine::GameObject::Create("Side")->transform());
        button->Populate(SidebarLinkDataManager::Instance().GetData(c.row), c.location);
        button->OnClickBtn();
        // The two empty fields differ: an empty line is simply not checked, while an empty link
        // demands that no link was handed on. The line is searched for because a tap may log
        // others around it.
        if (*c.line) {
            EXPECT_NE(std::find(journey.begin(), journey.end(), c.line), journey.end());
        }
        if (*c.link) {
            EXPECT_EQ(links->jumpLog, std::vector<std::string>{c.link});
        } else {
            // The message is evaluated only when the expectation fails, and then the log has an
            // entry, so front() is not called on an empty list.
            EXPECT_TRUE(links->jumpLog.empty()) << links->jumpLog.front();
        }
    }
    Engine::Journey::lineLogged().Unsubscribe(token);
    ads->videoLoadState = QFAdsManager::LoadingState::NONE;
    SidebarLinkDataManager::Instance().Unload();
}

namespace {

// The front end up, with an offer in stock whose package the store sells.
class SidebarOfferTap : public StoreTest::StoreFixture {
protected:
    // The one package in the store. Its ID is what the offer in SetUp refers to, so the two must
    // be changed together.
    const char* Rows() const override {
        return R"([{"PackageID": "Pack_Gems", "Name": "Gems", "ShowInCurrencyStore": true,
                    "Convert_Currency_From": "USD", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 500}])";
    }
    void SetUp() override {
        StoreFixture::SetUp();
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(R"([
          {"OffersID": "Offer_Week", "HardCurrencyPackageID": "Pack_Gems", "StoreItemName": "Gem Week",
           "StockQuantity": 1, "StockMax": 1, "Bonus1": "HardCurrency:50"}])")
                                                    .as_array());
        // The first row points at the offer set above. The second points at Offer_Sold, which is
        // not among the offers, and so plays the offer that is gone.
        TableRows::Reload(SidebarLinkDataManager::Instance(), R"([
          {"ID": "Off", "Type": "Offer", "LinkUri": "dat.action.offer/Offer_Week", "Text": "Deal"},
          {"ID": "Gone", "Type": "Offer", "LinkUri": "dat.action.offer/Offer_Sold", "Text": "Old"}])");
    }
    // The links and offers live in shared managers, so they are emptied here, before the base
    // fixture takes its own parts down.
    void TearDown() override {
        SidebarLinkDataManager::Instance().Unload();
        OffersDataManager::Instance().SetOffers({});
        StoreFixture::TearDown();
    }
    // Makes a new button for every tap, so no state passes from one row to the next. The step
    // after the click gives an opened screen a frame to come up.
    void Tap(const char* row) {
        SidebarLinkButton* button =
            SidebarLinksColumn::MakeLinkButton(Engine::GameObject::Create("Side")->transform());
        button->Populate(SidebarLinkDataManager::Instance().GetData(row), SidebarLinkLocation::Home);
        button->OnClickBtn();
        Step();
    }
};

} // namespace

// An offer row's tap opens the store's offer modal at its offer; an offer no longer sold opens
// nothing.
TEST_F(SidebarOfferTap, AnOfferRowOpensTheOfferModalAtItsOffer) {
    // The missing offer is tapped first: after the other tap a modal would already be open, and
    // its absence could no longer be shown.
    Tap("Gone");
    EXPECT_FALSE(manager->TryGetScreen<StoreConfirmModals>());
    Tap("Off");
    StoreConfirmModals* modal = manager->TryGetScreen<StoreConfirmModals>();
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->ShownOffer(), OffersDataManager::Instance().GetData("Offer_Week"));
    EXPECT_TRUE(modal->OffersModalObject && modal->OffersModalObject->activeSelf());
    EXPECT_TRUE(Logged("store open offer Offer_Week via sidebar"));
    EXPECT_FALSE(manager->TryGetScreen<StoreMain>()) << "the store itself stays closed";
}

// Without a show tween a link button only appears: its cash effects wait for a tween's end.
TEST_F(SidebarButtons, WithoutAShowTweenTheButtonAppearsWithoutItsCashEffects) {
    TableRows::Reload(SidebarLinkDataManager::Instance(),
                      R"([{"ID": "Lnk", "Type": "NonOffer", "LinkUri": "dat.action.store"}])");
    SidebarLinkButton* button =
        SidebarLinksColumn::MakeLinkButton(Engine::GameObject::Create("Side")->transform());
    Engine::GameObject* cash = Engine::GameObject::Create("Cash", button->transform());
    // Both the cash object and, below, ButtonParent start switched off, so a change in either can
    // be traced to the Tick: it must turn on the parent and leave the cash alone.
    cash->SetActive(false);
    button->cashEffectRoots.emplace_back(cash);
    button->Populate(SidebarLinkDataManager::Instance().GetData("Lnk"), SidebarLinkLocation::Home);
    button->ButtonParent->SetActive(false);
    button->Tick(Engine::DateTime::UtcNow());
    EXPECT_TRUE(button->ButtonParent->activeSelf());
    EXPECT_FALSE(cash->activeSelf());
    SidebarLinkDataManager::Instance().Unload();
}

// The contract bag shows the ready art when its drop is due, else the art of the first scheduled
// drop's bag; unforced, it changes only while the contracts are on.
TEST_F(SidebarButtons, TheContractBagShowsTheReadyArtOrTheNextBagsArt) {
    // The contract's reward "Bag_1" matches this row's BagCost, and through it the button reaches
    // BagTextureStore. That is how a contract that is not ready ends up with the token_store art.
    TableRows::Reload(
        GrabBagDataManager::Instance(),
        R"([{"BagID": "GB_Token", "BagCost": "Bag_1", "BagTextureStore": "UI/Bags/token_store"}])");
    TableRows::Reload(CashContractDataManager::Instance(),
                      R"([{"ContractID": "C_1", "DropIntervalInHours": 24,
        "SideBarAttractIcon": "UI/Sidebar/contract_ready", "Rewards": ["Bag_1", "Bag_1"]}])");
    if (!holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    }
    const CashContractData* row = CashContractDataManager::Instance().GetData("C_1", true);
    // These asserts follow the path the button takes to its art: the contract row, its first
    // scheduled drop, and that drop's bag. If a table were wrong, the test would stop here and not
    // at a confusing image path.
    ASSERT_TRUE(row);
    ASSERT_FALSE(row->RewardsSchedule().empty());
    ASSERT_TRUE(row->RewardsSchedule().front().BaseBagData);
    CashContracts::Contract running(*row);
    running.CashContractID = "C_1";
    holder->SaveData.PlayerData->CashContract = running;
    OrvCore::OrvResourceManager::Instance();
    auto* go = Engine::GameObject::Create("Bag");
    auto* button = go->AddComponent<SidebarContractButton>();
    button->spriteImage.Reset(
        Engine::GameObject::Create("Art", go->transform())->AddComponent<Engine::Image>());

    // The first argument says whether the drop is ready, the second forces the change.
    button->SwitchContractButtonState(true, true);
    EXPECT_EQ(button->loadedButtonImagePath, row->SideBarAttractIcon());
    // Needed beside the comparison above, which would also hold if both paths were empty.
    EXPECT_NE(button->loadedButtonImagePath.find("contract_ready"), std::string::npos);
    EXPECT_TRUE(button->isReadySpSet);
    button->SwitchContractButtonState(false, true);
    EXPECT_NE(button->loadedButtonImagePath.find("token_store"), std::string::npos);
    EXPECT_FALSE(button->isReadySpSet);
    // Unforced with the contracts off: nothing changes.
    button->SwitchContractButtonState(true, false);
    EXPECT_FALSE(button->isReadySpSet);
    // The saved contract was built from a table row, so it is dropped before the tables are
    // unloaded.
    holder->SaveData.PlayerData->CashContract.reset();
    CashContractDataManager::Instance().Unload();
    GrabBagDataManager::Instance().Unload();
}
