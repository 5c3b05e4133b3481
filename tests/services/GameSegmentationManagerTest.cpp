// The segmentation switches parsed from the marketing variables the segmentation table declares.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/MarketingKit.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"
#include <optional>
#include <string>
#include <variant>
#include <vector>
#include "services/segmentation/GameSegmentationDataManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvSegmentationManager.h"

#include "SegmentationWorld.h"

namespace {

// A test declares variables in the layer, serves values through the marketing kit and then has the
// game manager apply them. Declaring, delivering and applying are separate steps, so a test can
// stop between them, for example to subscribe or to start capturing the log.
class Segmentation : public ::testing::Test {
protected:
    using List = std::vector<std::string>;
    void SetUp() override { Fresh(); }
    // A new world and a new game manager: the cases of a table start from nothing.
    void Fresh() {
        // The old world is destroyed before the new one is built. Tests ask layer() and game()
        // again after this call instead of keeping what an earlier one returned.
        world.reset();
        world.emplace();
    }
    static OrvCore::OrvSegmentationManager& layer() {
        return SegmentationTesting::SegmentationWorld::layer();
    }
    static GameSegmentationManager& game() { return SegmentationTesting::SegmentationWorld::game(); }
    // The service's values arrive, as at a refresh.
    void Deliver(std::initializer_list<std::pair<const char*, const char*>> served = {}) {
        // Values are served first and then fetched by a refresh, which Settle() lets finish. This
        // does not call OnVariablesUpdated, so the game manager has applied nothing yet when it
        // returns through here. An empty list still causes a refresh.
        for (const auto& [name, value] : served) {
            Engine::MarketingKit::Serve(name, value);
        }
        Engine::MarketingKit::RequestRefresh(nullptr);
        world->Settle();
        // Set by hand, because OnVariablesUpdated applies nothing while this flag is false.
        layer().AreVariablesLoaded = true;
    }
    // The declared variables, then the service's values, applied as one update.
    void Update(std::initializer_list<std::pair<const char*, const char*>> defaults,
                std::initializer_list<std::pair<const char*, const char*>> served = {}) {
        for (const auto& [name, value] : defaults) {
            layer().AddVariable(name, value);
        }
        Deliver(served);
        game().OnVariablesUpdated();
    }
    std::optional<SegmentationTesting::SegmentationWorld> world;
};

} // namespace

// In " gate_a , None,gate_a,, GATE_A ,none" the first gate_a is trimmed and kept, the second is a
// repeat and the empty piece is skipped. GATE_A stays because repeats are compared with case,
// while "none" goes because the ignored word is compared without it.
TEST_F(Segmentation, CommaListsAreTrimmedWithoutRepeatsOrTheIgnoredWord) {
    const struct {
        std::optional<std::string> raw;
        // With no ignored word, "None" is an entry like any other.
        std::optional<std::string_view> ignore;
        List expected;
    } cases[] = {
        {std::nullopt, "None", {}},
        {"", "None", {}},
        {" gate_a , None,gate_a,, GATE_A ,none", "None", {"gate_a", "GATE_A"}},
        {"None", std::nullopt, {"None"}},
        {"b,a,b", std::nullopt, {"b", "a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameSegmentationManager::ParseCommaDelimited(c.raw, c.ignore), c.expected)
            << c.raw.value_or("<none>");
    }
}

// The raw text and the list are built differently. Raw joins the values in the order the variables
// were declared, giving "zeta,Alpha", while the list is sorted without regard to case, giving
// Alpha, zeta. A variable still at "Default" adds nothing to the list, and the raw text is
// "Default" when no variant is left.
TEST_F(Segmentation, BlueprintVariantsFromTheVariantVariables) {
    const struct {
        const char* name;
        const char* servedMain;   // nullptr: the service keeps the default
        const char* servedSecond; // of "BlueprintID_b", whose default is "Default"
        std::string raw;
        List variants;
    } cases[] = {
        {"default only", nullptr, nullptr, "Default", {}},
        {"one variant, the second at its default", "zeta", nullptr, "zeta", {"zeta"}},
        {"two variants sort without regard to case", "zeta", "Alpha", "zeta,Alpha", {"Alpha", "zeta"}},
        {"a second variable repeating the first adds nothing", "zeta", "zeta", "zeta", {"zeta"}},
        {"blanks only read as the default", "   ", nullptr, "Default", {}},
    };
    for (const auto& c : cases) {
        // A fresh world for each row, because the variants stay fixed once the first update has
        // applied them.
        Fresh();
        // Added before the update, because the ab_group property checked at the end of the row is
        // set while the update is applied.
        world->AddAnalytics();
        layer().AddVariable("BlueprintID", "Default");
        layer().AddVariable("BlueprintID_b", "Default");
        if (c.servedMain) {
            Engine::MarketingKit::Serve("BlueprintID", c.servedMain);
        }
        if (c.servedSecond) {
            Engine::MarketingKit::Serve("BlueprintID_b", c.servedSecond);
        }
        int raised = 0;
        // The event is raised once in each row, even in those where the list stays empty, so
        // listeners also learn that there are no variants.
        game().OnUpdateBlueprintVariants.Subscribe([&] { ++raised; });
        Deliver();
        game().OnVariablesUpdated();
        EXPECT_EQ(game().BlueprintVariantsRaw, c.raw) << c.name;
        EXPECT_EQ(game().BlueprintVariants, c.variants) << c.name;
        EXPECT_EQ(raised, 1) << c.name;
        EXPECT_TRUE(game().IsReady) << c.name;
        // The raw list, unchanged, is the player's analytics group.
        EXPECT_EQ(QFAnalyticsManager::PendingPropertyValue("ab_group"), OrvCore::AnalyticsValue(c.raw)) << c.name;
    }
}

TEST_F(Segmentation, VariantsAndGatesStayFixedUntilAReset) {
    Update({{"BlueprintID", "Default"}, {"FeatureGate", "None"}},
           {{"BlueprintID", "v1"}, {"FeatureGate", "age_gate"}});
    ASSERT_EQ(game().BlueprintVariants, List{"v1"});
    ASSERT_EQ(game().FeatureGates, List{"age_gate"});

    Engine::LogCapture log;
    // The new values do reach the layer. The game manager declines them because it is already
    // ready, and the log names each value it left aside.
    Deliver({{"BlueprintID", "v2"}, {"FeatureGate", "other_gate"}});
    game().OnVariablesUpdated();
    EXPECT_EQ(game().BlueprintVariants, List{"v1"});
    EXPECT_EQ(game().FeatureGates, List{"age_gate"});
    EXPECT_TRUE(log.Contains("Segmentation - ignoring feature gate update: other_gate"));
    EXPECT_TRUE(log.Contains("Segmentation - ignoring blueprint update: v2"));

    // Nothing is served again here. The layer still holds v2 and other_gate, so clearing the ready
    // state and applying once more is enough to take them.
    game().ResetIsReady();
    game().OnVariablesUpdated();
    EXPECT_EQ(game().BlueprintVariants, List{"v2"});
    EXPECT_EQ(game().FeatureGates, List{"other_gate"});
}

// Spaces round a value are ignored, but the rest of an age must be a number: "16 years" gives 0,
// not 16. A negative age is kept as it is. Consent is required only for the word "true" in
// whatever case, so "yes" and an empty text both mean false.
TEST_F(Segmentation, AgeGateAndConsentParsing) {
    const struct {
        const char* age;
        int parsed;
        const char* consent;
        bool required;
    } cases[] = {
        {"16", 16, "true", true},       {" 13 ", 13, " TRUE ", true}, {"16 years", 0, "yes", false},
        {"sixteen", 0, "false", false}, {"-3", -3, "", false},
    };
    for (const auto& c : cases) {
        // Each row starts afresh, so an age or consent left by the row before cannot pass for its
        // own result.
        Fresh();
        Update({{"AgeGate", "0"}, {"GDPR_Consent", "false"}},
               {{"AgeGate", c.age}, {"GDPR_Consent", c.consent}});
        EXPECT_EQ(game().AgeGate, c.parsed) << c.age;
        EXPECT_EQ(game().AdsConsentRequired, c.required) << c.consent;
    }
}

TEST_F(Segmentation, NothingAppliesBeforeTheVariablesHaveLoaded) {
    // Declared without Deliver(), so AreVariablesLoaded has not been set and the update below must
    // leave everything alone.
    layer().AddVariable("FeatureGate", "age_gate");
    game().OnVariablesUpdated();
    EXPECT_FALSE(game().IsReady);
    EXPECT_TRUE(game().FeatureGates.empty());
    // A gate asked now answers false, and says it was asked too early.
    Engine::LogCapture log;
    // The answer is false even though the declared default names this very gate, because the
    // default has not been applied yet.
    EXPECT_FALSE(game().IsFeatureActive("age_gate"));
    EXPECT_TRUE(
        log.Contains("Feature Switch Checked before Segmentation Variables initialized. Probably not good "
                     "idea. gate[age_gate]"));
    // An early question counts as use too, even though its answer was false.
    EXPECT_TRUE(game().AreGatesInUse);
}

// A row's name wins over its id, so row_2 is declared as AgeGate, and a row without a name goes by
// its id. The inactive BlueprintID row is neither declared nor listed under its event. A row
// without a default is declared with an empty value.
TEST_F(Segmentation, TheTableDeclaresItsActiveRowsByNameAndIndexesTheirEvents) {
    GameSegmentationDataManager::Instance().Load(std::optional<std::string>(R"([
        {"id": "FeatureGate", "defaultValue": "gate_a", "active": true},
        {"id": "row_2", "name": "AgeGate", "defaultValue": "18", "events": ["store_opened"], "active": true},
        {"id": "BlueprintID", "defaultValue": "retired", "events": ["store_opened"], "active": false},
        {"id": "NoDefault", "events": ["store_opened", "race_won"], "active": true}
    ])"));
    // Set before the rows are added. This is the condition under which adding them also applies
    // them, with no call to OnVariablesUpdated from the test.
    layer().AreVariablesLoaded = true;
    game().AddVariablesFromGameSegmentationDataManager();
    List names;
    for (const auto& v : layer().GetAllVariables()) {
        names.push_back(v->name);
    }
    EXPECT_EQ(names, (List{"FeatureGate", "AgeGate", "NoDefault"}));
    EXPECT_EQ(layer().GetVariableValue("NoDefault"), "");
    EXPECT_TRUE(game().EventRequiresRefresh("race_won"));
    EXPECT_FALSE(game().EventRequiresRefresh("level_up"));
    // Three rows name store_opened, but one of them is inactive.
    EXPECT_EQ(game().GetVariablesToRefreshForEvent("store_opened").size(),
              2u); // the inactive row is left out
    // The variables are applied at once when the service has already answered.
    EXPECT_TRUE(game().IsReady);
    EXPECT_EQ(game().FeatureGates, List{"gate_a"});
    EXPECT_EQ(game().AgeGate, 18);
    // The word "retired" belongs to the inactive row, so no variant may come of it.
    EXPECT_TRUE(game().BlueprintVariants.empty());
    // The table is held by an instance of its own, apart from the fixture's world, so the test
    // empties it itself.
    GameSegmentationDataManager::Instance().Unload();
}

// All the steps run in one world, and each is compared with the state the step before left. Order
// alone is no change, and neither is an added offer, though the list of offers is brought up to
// date in both cases. Taking an offer out, replacing one, or losing a group is a change.
TEST_F(Segmentation, OfferGroupsCountEveryChangeOfTheirOffers) {
    auto* analytics = world->AddAnalytics();
    int raised = 0;
    game().OnUpdateOffers.Subscribe([&] { ++raised; });
    const struct {
        const char* name;
        const char* groups;
        const char* groupA;
        const char* groupB;
        bool changed;
        List all;
    } steps[] = {
        {"the first groups", "group_a, group_b", "o1", "o2 , o3", true, {"o1", "o2", "o3"}},
        {"the same offers in another order", "group_a,group_b", "o1", "o3,o2", false, {"o1", "o3", "o2"}},
        // An offer added to a group the player has is kept but reported as no change.
        {"an offer added to a group", "group_a,group_b", "o1, o4", "o3,o2", false, {"o1", "o4", "o3", "o2"}},
        {"an offer taken out", "group_a,group_b", "o1", "o3,o2", true, {"o1", "o3", "o2"}},
        {"a different offer in its place", "group_a,group_b", "o5", "o3,o2", true, {"o5", "o3", "o2"}},
        {"a repeat across groups is listed once", "group_a,group_b", "o1", "o1", true, {"o1"}},
        {"a group gone", "group_b,None", "o1", "o1", true, {"o1"}},
    };
    layer().AddVariable("OfferVarsFieldList_live", "None");
    int expected = 0;
    for (const auto& s : steps) {
        // In the first step the groups are served before the game manager has declared them, and
        // their offers are still found in that same update.
        Deliver({{"OfferVarsFieldList_live", s.groups}, {"group_a", s.groupA}, {"group_b", s.groupB}});
        game().OnVariablesUpdated();
        // Five of the seven steps count as a change, so the event and the report checked after the
        // loop must both come to five.
        expected += s.changed ? 1 : 0;
        EXPECT_EQ(raised, expected) << s.name;
        EXPECT_EQ(game().allOfferIds, s.all) << s.name;
        EXPECT_TRUE(game().IsOfferActive(s.all.front())) << s.name;
    }
    EXPECT_FALSE(game().IsOfferActive("o9"));
    // The groups were declared by the game with "None" when they were first named.
    EXPECT_EQ(layer().GetVariable("group_a")->defaultValue, "None");
    // One "offers_changed" report per change, naming every offer of every group in order.
    int reports = 0;
    std::string last;
    for (const auto& e : analytics->TrackedEvents()) {
        // Several kinds of report share the event name "segmentvars", and the first parameter
        // tells them apart.
        if (e.name == "segmentvars" && e.parameters.at(0).second.As<std::string>() == "offers_changed") {
            ++reports;
            last = e.parameters.back().second.As<std::string>();
            EXPECT_EQ(e.parameters.back().first, "offerid");
        }
    }
    EXPECT_EQ(reports, expected);
    // The last change is the one that removed group_a, which leaves group_b with its single offer.
    EXPECT_EQ(last, "o1");
}

// Labels are not fixed by the first update as variants and gates are: each step applies with no
// reset between. The first update raises the event even though it brings just the default. In the
// third step the list takes the new order and drops the repeat, but the same two labels remain, so
// the event stays quiet.
TEST_F(Segmentation, SupportLabelsFollowEveryUpdate) {
    int raised = 0;
    game().OnUpdateCSLabels.Subscribe([&] { ++raised; });
    layer().AddVariable("CSLabels", "class0");
    const struct {
        const char* served;
        List labels;
        int raised;
    } steps[] = {
        {"class0", {"class0"}, 1},
        {"whale, class0", {"whale", "class0"}, 2},
        {"class0,whale,whale", {"class0", "whale"}, 2}, // another order is no change
        {"  ", {"class0"}, 3},                          // blanks read as the default
    };
    for (const auto& s : steps) {
        Deliver({{"CSLabels", s.served}});
        game().OnVariablesUpdated();
        EXPECT_EQ(game().CSLabels, s.labels) << s.served;
        EXPECT_EQ(raised, s.raised) << s.served;
    }
}

// The first update sets everything and the second changes only the gates, which are fixed by then.
// Each is reported with both the raw value and what came of it, so a value that was not applied
// can still be seen.
TEST_F(Segmentation, EveryUpdateIsReportedWithWhatItApplied) {
    auto* analytics = world->AddAnalytics();
    Update(
        {{"BlueprintID", "Default"},
         {"FeatureGate", "None"},
         {"AgeGate", "0"},
         {"GDPR_Consent", "false"},
         {"OfferVarsFieldList_live", "None"}},
        {{"BlueprintID", "v1"}, {"FeatureGate", "gate_a"}, {"AgeGate", "16 x"}, {"GDPR_Consent", " TRUE"}});
    Deliver({{"FeatureGate", "gate_b"}});
    game().OnVariablesUpdated();
    std::vector<OrvCore::AnalyticsKeySet> updates;
    for (const auto& e : analytics->TrackedEvents()) {
        if (e.name == "segmentvars") {
            updates.push_back(e.parameters);
        }
    }
    ASSERT_EQ(updates.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : updates[0]) {
        keys.push_back(k);
    }
    // The order of the keys is checked as well as their names. "offers_changed" is a key here,
    // whereas in the reports about offers it is the value of "type".
    EXPECT_EQ(keys, (List{"type", "seconds_since_startup", "frame_number", "variants", "variants_applied",
                          "feature_gates", "feature_gates_applied", "offers_changed", "age_gate_raw",
                          "age_gate_parsed", "ads_consent_info", "ads_consent_required"}));
    // The parameters are a list of pairs, so a key is found by walking through them. The
    // "<missing>" text tells an absent key from one whose value is empty.
    auto value = [](const OrvCore::AnalyticsKeySet& set, const std::string& key) {
        for (const auto& [k, v] : set) {
            if (k == key) {
                return v;
            }
        }
        return OrvCore::AnalyticsValue(std::string("<missing>"));
    };
    EXPECT_EQ(value(updates[0], "type").As<std::string>(), "variables_updated");
    EXPECT_EQ(value(updates[0], "feature_gates_applied").As<bool>(), true);
    // The raw age was "16 x", which is not wholly a number and so is parsed as 0.
    EXPECT_EQ(value(updates[0], "age_gate_parsed").As<long long>(), 0);
    EXPECT_EQ(value(updates[0], "ads_consent_required").As<bool>(), true);
    // The second update's gates came too late to apply.
    EXPECT_EQ(value(updates[1], "feature_gates").As<std::string>(), "gate_b");
    EXPECT_EQ(value(updates[1], "feature_gates_applied").As<bool>(), false);
    // The variants had been fixed by the first update as well, so the second reports them as not
    // applied.
    EXPECT_EQ(value(updates[1], "variants_applied").As<bool>(), false);
}

TEST_F(Segmentation, AReloadAsksForTheVariablesAndAppliesThemAgain) {
    Update({{"FeatureGate", "None"}}, {{"FeatureGate", "gate_a"}});
    ASSERT_EQ(game().FeatureGates, List{"gate_a"});
    game().Initialize(); // the first call only marks it
    // A later one reloads: the refresh goes through the layer only while its service runs.
    layer().isActive = true;
    layer().IsServiceRunning = true;
    Engine::MarketingKit::Serve("FeatureGate", "gate_b");
    Engine::LogCapture log;
    game().Initialize();
    EXPECT_TRUE(log.Contains("Segmentation - reload"));
    // The reload clears the ready state at once and the answer comes later. That is why the gates,
    // fixed until now, can be replaced when the stepped time brings gate_b.
    EXPECT_FALSE(game().IsReady);
    world->world.StepSeconds(0.2f);
    EXPECT_TRUE(game().IsReady);
    EXPECT_EQ(game().FeatureGates, List{"gate_b"});
}

TEST_F(Segmentation, AFirstInitializeStartsTheLayerWithTheRoutersDeviceTokenWhenThereIsOne) {
    // The provider takes the start only with the marketing app's id.
    const std::string savedAppId = OrvCore::HXSettings::MARKETING_APP_ID;
    OrvCore::HXSettings::MARKETING_APP_ID = "app_test";
    struct Case {
        const char* what;
        bool router;
    };
    for (const Case& c : {Case{"with the router", true}, Case{"without it", false}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The expected token is the router's when there is an analytics manager and the device's
        // own identifier otherwise.
        const std::string token = c.router ? "router-device-7" : Engine::Device::UniqueIdentifier();
        QFAnalyticsManager* analytics = c.router ? world->AddAnalytics() : nullptr;
        if (analytics) {
            // Set before Initialize, which passes the token on to the layer as it starts.
            analytics->DeviceToken = "router-device-7";
        }
        ASSERT_FALSE(layer().IsInitialized);
        game().Initialize();
        EXPECT_TRUE(layer().IsInitialized);
        EXPECT_TRUE(layer().isProduction);
        EXPECT_EQ(layer().GetDeviceToken(), token);
        if (analytics) {
            // The list is compared whole, so the start must report "session_init" once and send no
            // other segmentation report.
            EXPECT_EQ(SegmentationTesting::SegmentationWorld::SegmentVarsTypes(*analytics),
                      std::vector<std::string>{"session_init"});
        }
    }
    OrvCore::HXSettings::MARKETING_APP_ID = savedAppId;
}

// The refresh of the offers and their displays runs once for an update that changed the offer
// groups, the advert placements or both, and not for one that changed neither.
TEST_F(Segmentation, AnUpdateThatChangedTheOffersOrThePlacementsRefreshesTheOffers) {
    int refreshes = 0;
    // The hook is static, and its replacement below refers to a local counter, so the saved one
    // must be back in place before this test returns.
    const auto saved = GameSegmentationManager::updateOffersAndDisplays;
    GameSegmentationManager::updateOffersAndDisplays = [&] { ++refreshes; };
    layer().AddVariable("OfferVarsFieldList_live", "group_a");
    layer().AddVariable("group_a", "o1");
    layer().AddVariable("AdvertPlacements", "None");
    // The counts add up from step to step. "Store:3" and "Store:2" differ only in the limit and
    // still cause a refresh. An offer added to a known group does not, as in the offers test, so
    // the count stays at 3. When offers and placements change together the count rises by one, not
    // two.
    const struct {
        const char* what;
        const char* placements;
        const char* offers;
        int refreshes;
    } steps[] = {
        {"the first update", "None", "o1", 1},
        {"nothing changed", "None", "o1", 1},
        {"placements only", "Store:3, Carousel", "o1", 2},
        {"other limits", "Store:2, Carousel", "o1", 3},
        {"an offer added to the group", "Store:2, Carousel", "o1,o2", 3},
        {"both", "Store", "o3", 4},
        {"placements gone", "None", "o3", 5},
    };
    for (const auto& s : steps) {
        Deliver({{"AdvertPlacements", s.placements}, {"group_a", s.offers}});
        game().OnVariablesUpdated();
        EXPECT_EQ(refreshes, s.refreshes) << s.what;
    }
    // A developer's pinned placements hold against the service's.
    game().SetAdvertPlacements(GameSegmentationManager::ParseAdvertPlacements(std::string("Home")), true);
    Deliver({{"AdvertPlacements", "Map"}});
    game().OnVariablesUpdated();
    // The count is still 5, so neither pinning the placements nor the update that tried to replace
    // them with Map refreshed the offers.
    EXPECT_EQ(refreshes, 5);
    EXPECT_TRUE(game().AdvertPlacements.contains(QFAdsPlacementType::Home));
    GameSegmentationManager::updateOffersAndDisplays = saved;
}
