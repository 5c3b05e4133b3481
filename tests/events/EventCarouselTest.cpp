// The carousel table's readers (colours, comma lists, dates), the entries' priority order, the
// rules-based event's link, the activity of a row by its dates, and a tile's prize rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/tables/LeagueData.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/GachaEventAdvertisementTileScript.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEEventDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "store/StoreDataManager.h"
#include "store/offers/OffersDataManager.h"
#include "support/FeatureGateSwitch.h"
#include "support/TableRows.h"
#include "ui/lists/ScrollerTileAutoHide.h"

namespace {

using Engine::DateTime;

// Holds the engine world that the tiles live in and unloads the carousel table after each test.
// Tests that load other tables or set static hooks put those back themselves.
class Carousel : public ::testing::Test {
protected:
    void TearDown() override { EventCarouselDataManager::Instance().Unload(); }
    // Loads a table with the single row "C". The fields are pasted after its ID and must therefore
    // begin with a comma: passing , "Priority": 1 gives [{"ID": "C", "Priority": 1}]. Each call
    // reloads the table, so a test finishes with one row before asking for the next.
    EventCarouselData* Row(const std::string& fields) {
        TableRows::Reload(EventCarouselDataManager::Instance(), R"([{"ID": "C")" + fields + "}]");
        return EventCarouselDataManager::Instance().GetData("C", true);
    }
    Engine::Testing::World world;
};

// Covers how the text columns are read, including texts that are short, empty or malformed, and
// the defaults a row has when a column is absent.
TEST_F(Carousel, ColoursListsAndDatesReadAsTheTableSays) {
    struct ColorCase {
        const char* value;
        bool provided;
        float r, g, b, a;
    };
    // A colour needs at least three numbers. Two leave it white and not provided, a fourth is the
    // alpha (128 of 255, about 0.5), and a fifth is ignored. A part that is no number reads as 0,
    // so "x,255,0" is still a provided colour, pure green.
    const ColorCase colors[] = {
        {"255,0,0", true, 1, 0, 0, 1},
        {"255,0", false, 1, 1, 1, 1},
        {"0,255,0,128,9", true, 0, 1, 0, 128.0f / 255},
        {"x,255,0", true, 0, 1, 0, 1},
    };
    for (const ColorCase& c : colors) {
        SCOPED_TRACE(c.value);
        const EventCarouselData* row = Row(std::string(R"(, "BGColor": ")") + c.value + "\"");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->ColorProvided, c.provided);
        EXPECT_FLOAT_EQ(row->Color.r, c.r);
        EXPECT_FLOAT_EQ(row->Color.g, c.g);
        EXPECT_FLOAT_EQ(row->Color.b, c.b);
        EXPECT_FLOAT_EQ(row->Color.a, c.a);
    }
    // An empty entry between two commas is kept, so later entries keep their positions. A wholly
    // empty text gives no list at all, which is different from a list holding one empty text.
    const EventCarouselData* logos = Row(R"(, "LogoTex": "A,,B", "StarburstNum": "")");
    ASSERT_TRUE(logos->Logos.has_value());
    EXPECT_EQ(*logos->Logos, (std::vector<std::string>{"A", "", "B"})) << "the empty middle entry stays";
    EXPECT_FALSE(logos->StarburstNum.has_value()) << "an empty list is absent";
    // This row names neither a priority nor a small prefab, so this line and the next check the
    // defaults. With 9999 a row without a priority sorts behind the lower numbers.
    EXPECT_EQ(logos->Priority, 9999);
    EXPECT_EQ(logos->MiniPrefab, "frontEnd_mail_event_tile");

    // A missing start means the row has always been open. With the end at 12:00:00 that very
    // second still counts, and 12:00:01 does not.
    const EventCarouselData* endOnly = Row(R"(, "EndDate": "06/06/2026 12:00:00")");
    EXPECT_TRUE(endOnly->IsActive(DateTime(2020, 1, 1, 0, 0, 0)));
    EXPECT_TRUE(endOnly->IsActive(DateTime(2026, 6, 6, 12, 0, 0))) << "the end is inclusive";
    EXPECT_FALSE(endOnly->IsActive(DateTime(2026, 6, 6, 12, 0, 1)));
    // The mirror case: the start is inclusive too, and without an end the row stays open for good.
    const EventCarouselData* startOnly = Row(R"(, "StartDate": "06/06/2026 12:00:00")");
    EXPECT_FALSE(startOnly->IsActive(DateTime(2026, 6, 6, 11, 59, 59)));
    EXPECT_TRUE(startOnly->IsActive(DateTime(2026, 6, 6, 12, 0, 0)));
    EXPECT_TRUE(startOnly->IsActive(DateTime(2040, 1, 1, 0, 0, 0)));
}

// Puts one entry of several kinds into a list in the wrong order and reads the priorities after
// sorting. Only the entry made from the row "First" has a priority from the table.
TEST_F(Carousel, EntriesSortByTheirRowOrTheirKindsPriority) {
    TableRows::Reload(EventCarouselDataManager::Instance(), R"([{"ID": "First", "Priority": 1}])");
    OffersData offer;
    GachaEventStatus gacha;
    auto rbe = std::make_shared<RBEEventData>();
    rbe->SetID("RBE_A");
    std::vector<std::shared_ptr<LimitedTimeEventItem>> list = {
        std::make_shared<LimitedTimeEventItem>(rbe),
        std::make_shared<LimitedTimeEventItem>(gacha),
        std::make_shared<LimitedTimeEventItem>(&offer),
        std::make_shared<LimitedTimeEventItem>(EventCarouselDataManager::Instance().GetData("First", true)),
        std::make_shared<LimitedTimeEventItem>(),
    };
    // Sorts the list in place, so the indexes used below refer to the new order.
    EventCarousel::SortLimitedTimeEvent(list);
    std::vector<int> priorities;
    for (const auto& item : list) {
        priorities.push_back(item->Priority);
    }
    // The leading 1 is the priority written in the row. The other numbers belong to entries that
    // have no row to read one from.
    EXPECT_EQ(priorities, (std::vector<int>{1, 9, 29, 159, 9999}));
    EXPECT_FALSE(list[1]->IsCarouselActive()) << "an entry without a row is not on the carousel";
}

// Two events share one carousel row, and each must get its own link from it without changing the
// row for the other.
TEST_F(Carousel, ARulesBasedEventLinksToItsOwnIdAndTheSharedRowKeepsItsLink) {
    TableRows::Reload(EventCarouselDataManager::Instance(), R"([{"ID": "Shared", "LinkUri": "dat.Action.rbe"}])");
    auto a = std::make_shared<RBEEventData>();
    a->SetID("RBE_A");
    a->EventCarouselID = "Shared";
    auto b = std::make_shared<RBEEventData>();
    b->SetID("RBE_B");
    b->EventCarouselID = "Shared";
    LimitedTimeEventItem first(a), second(b);
    // The link is the scheme, the row's LinkUri, a slash and the event's ID.
    EXPECT_EQ(first.GetLink(), "sorrelbay://dat.Action.rbe/RBE_A");
    EXPECT_EQ(first.GetLink(), "sorrelbay://dat.Action.rbe/RBE_A") << "asking again does not lengthen it";
    EXPECT_EQ(second.GetLink(), "sorrelbay://dat.Action.rbe/RBE_B");
    // The ID must never be written into the shared row. If it were, a repeated call would add
    // RBE_A again, and the second event's link would carry the first event's ID.
    EXPECT_EQ(EventCarouselDataManager::Instance().GetData("Shared", true)->LinkUri, "dat.Action.rbe");
    EXPECT_EQ(LimitedTimeEventItem().GetLink(), "") << "no row, no link";
}

// Four prizes meet three slots, so the test shows both how the slots are filled and that the
// surplus prize is left out without an error.
TEST_F(Carousel, APrizeRowShowsAsManyRewardsAsItsSlotsAllowWithIconsAndWholeAmounts) {
    // Loads the currencies that the prize text names, so that its rewards can be found by their
    // IDs.
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "Oil"}])");
    EventCarouselData* row = Row(R"(, "PrizesSlotOption1": "SoftCurrency:500,HardCurrency:20,Oil:7,SoftCurrency:9")");
    ASSERT_TRUE(row);
    std::vector<std::string> icons;
    // Stands in for the loading of icons. It records the item asked for, or "no image" if the slot
    // had none, and hands the amount back through the reference, from which the tile writes its
    // label.
    LiveEventAdvertisementTileScript::LoadItemSprite = [&](Engine::Image* image, const std::shared_ptr<RewardEntry>& reward,
                                                           int& amount) {
        icons.push_back(image ? reward->GetItemID() : std::string("no image"));
        amount = reward->Amount;
    };
    std::vector<std::string> lines;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    auto* tile = LiveEventAdvertisementTileScript::Spawn(Engine::GameObject::Create("Carousel")->transform());
    tile->Populate(std::make_shared<LimitedTimeEventItem>(row));
    Engine::Journey::lineLogged().Unsubscribe(token);
    // The hook is static and captures this test's locals by reference, so it is cleared before
    // they go.
    LiveEventAdvertisementTileScript::LoadItemSprite = nullptr;
    // Three slots: the fourth prize has none; the second row has no prizes.
    EXPECT_EQ(icons, (std::vector<std::string>{"SoftCurrency", "HardCurrency", "Oil"}));
    const struct {
        std::size_t slot;
        bool shown;
        const char* amount;
    } cases[] = {{0, true, "500"}, {1, true, "20"}, {2, true, "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // A slot is shown or hidden through the image's parent, so that the icon and the holder
        // around it go together.
        EXPECT_EQ(tile->mPrizeImageGroup1[c.slot]->transform()->parent()->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(tile->mPrizeAmountGroup1[c.slot]->text(), c.amount) << "a whole number, no mark";
    }
    // The row gives only PrizesSlotOption1, so each slot of the second group must have its holder
    // switched off.
    for (const auto& image : tile->mPrizeImageGroup2) {
        EXPECT_FALSE(image->transform()->parent()->gameObject()->activeSelf());
    }
    // Each line gives the row's ID, the prize group counted from 1, the slot counted from 0, the
    // item and the amount. No line appears for the fourth prize.
    EXPECT_EQ(lines, (std::vector<std::string>{"carousel tile prize C 1 0 SoftCurrency 500",
                                               "carousel tile prize C 1 1 HardCurrency 20",
                                               "carousel tile prize C 1 2 Oil 7"}));
    CurrencyDataManager::Instance().Unload();
}

// The price is reached in steps: the offer names a package, the store table gives the package's
// product, and the store is asked for the price of that product.
TEST_F(Carousel, AnOffersTileShowsItsProductsPriceOnlyWhenTheStoreAnswers) {
    TableRows::Reload(StoreDataManager::Instance(), R"([{"PackageID": "HC_Pack", "ProductID_Google": "gems.small"}])");
    OffersData offer;
    offer.hardCurrencyPackageID = "HC_Pack";
    std::vector<std::string> asked;
    // Keeps the tile's reply function, so the test decides when the store answers and can look at
    // the tile before that.
    std::function<void(const std::optional<std::string>&)> answer;
    // Replaces the question to the store with one that records the product and sends nothing. The
    // reply is called later by hand.
    LiveEventAdvertisementTileScript::requestProductPrice =
        [&](const std::string& product, std::function<void(const std::optional<std::string>&)> reply) {
            asked.push_back(product);
            answer = std::move(reply);
        };
    auto* tile = LiveEventAdvertisementTileScript::Spawn(Engine::GameObject::Create("Carousel")->transform());
    tile->Populate(std::make_shared<LimitedTimeEventItem>(&offer));
    EXPECT_EQ(asked, std::vector<std::string>{"gems.small"});
    EXPECT_FALSE(tile->StorePriceGroup->activeSelf()) << "hidden until the store answers";
    ASSERT_TRUE(answer);
    answer(std::string("$4.99"));
    EXPECT_TRUE(tile->StorePriceGroup->activeSelf());
    EXPECT_EQ(tile->StorePriceText->text(), "$4.99");
    // Right after the answer the text is still less than half visible, and 0.6 seconds later it is
    // fully opaque.
    EXPECT_LT(tile->StorePriceText->color().a, 0.5f) << "it fades in";
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(tile->StorePriceText->color().a, 1.0f);
    // The same reply is used a second time, now without a price. The group is hidden again
    // although a price was already showing.
    answer(std::nullopt);
    EXPECT_FALSE(tile->StorePriceGroup->activeSelf()) << "no product: no price";

    // A package the store table lacks asks nothing.
    asked.clear();
    // With no row for "Missing" there is no product to ask about. The hook is never called, and
    // the price group stays hidden.
    offer.hardCurrencyPackageID = "Missing";
    auto* other = LiveEventAdvertisementTileScript::Spawn(Engine::GameObject::Create("Carousel2")->transform());
    other->Populate(std::make_shared<LimitedTimeEventItem>(&offer));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(other->StorePriceGroup->activeSelf());
    // This hook is static as well and refers to the locals asked and answer, so it must not
    // outlive the test.
    LiveEventAdvertisementTileScript::requestProductPrice = nullptr;
    StoreDataManager::Instance().Unload();
}

// A tile finds its name, description and countdown labels by their names, hides its call to
// action, hides the countdown's holder for an entry with nothing to count, and shows its
// description again when it is shown again.
TEST_F(Carousel, ATileFindsItsLabelsByNameAndShowsItsDescriptionAgainWhenShownAgain) {
    EventCarouselData* row = Row(R"(, "Title": "Spring Cup", "Tagline": "Race for gems")");
    ASSERT_TRUE(row);
    auto* tile = LiveEventAdvertisementTileScript::Spawn(Engine::GameObject::Create("Carousel")->transform());
    // The label is created before Populate, which looks for it by this name and switches it off.
    // One added later would not be there to be found.
    Engine::GameObject* callToAction = Engine::GameObject::Create("Label_CallToAction", tile->transform());
    tile->Populate(std::make_shared<LimitedTimeEventItem>(row));
    ASSERT_TRUE(tile->mTextName && tile->mTextDesc && tile->mTextTimer);
    ASSERT_EQ(tile->mDescriptionRoots.size(), 1u);
    Engine::GameObject* description = tile->mDescriptionRoots[0].Get();
    EXPECT_EQ(tile->mTextName->text(), "Spring Cup");
    EXPECT_EQ(tile->mTextDesc->text(), "Race for gems");
    EXPECT_TRUE(description->activeSelf());
    EXPECT_FALSE(callToAction->activeSelf());
    // The parent is the countdown's holder. Hiding it removes whatever surrounds the text along
    // with the text itself.
    EXPECT_FALSE(tile->mTextTimer->transform()->parent()->gameObject()->activeSelf()) << "a row of its own counts nothing";
    EXPECT_TRUE(tile->mInitialized);

    // The description is switched off by hand while the tile is off. Only the tile's being
    // switched on again can have brought it back, since Populate is not called a second time.
    tile->gameObject()->SetActive(false);
    description->SetActive(false);
    tile->gameObject()->SetActive(true);
    EXPECT_TRUE(description->activeSelf());
    EXPECT_EQ(tile->mTextDesc->text(), "Race for gems");

    OffersData offer;
    offer.LimitedTimeOffer = true;
    // The offer was taken up in 2100 and lasts 120 minutes, so its end lies well ahead and the
    // countdown has something to show whenever the test runs.
    offer.OfferInteractedDate = DateTime(2100, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    offer.DurationInMin = 120;
    auto* timed = LiveEventAdvertisementTileScript::Spawn(Engine::GameObject::Create("Carousel2")->transform());
    timed->Populate(std::make_shared<LimitedTimeEventItem>(&offer));
    ASSERT_TRUE(timed->mTextTimer);
    EXPECT_TRUE(timed->mTextTimer->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(timed->mTextTimer->text().empty()) << "the offer's countdown";
}

} // namespace

namespace {

// Which tile an entry gets: its carousel row's template decides the kind (the loot tile or the
// live-event tile); a tournament without a row has its own template; a loot event without a row
// and a template that is not there get none; and while the carousel's spawning is switched off no
// entry gets a tile.
TEST_F(Carousel, ATileThatHidesOffScreenIsBoundToTheScrollViewItIsSpawnedFor) {
    // The row names only "EventTile_Hiding", while templates are registered under the full path,
    // so the asset folder is put in front.
    const std::string path = std::string(LimitedTimeEventItem::kAssetFolder) + "EventTile_Hiding";
    // Builds the template on demand: a tile with no parent, a child for its content, and a hiding
    // component that knows its content but no scroll view. The scroll view can only come from the
    // spawning.
    Engine::Resources::RegisterTemplate(path, [] {
        LiveEventAdvertisementTileScript* tile = LiveEventAdvertisementTileScript::Spawn(nullptr);
        Engine::GameObject* content = Engine::GameObject::Create("Content", tile->transform());
        content->AddComponent<Engine::RectTransform>();
        tile->gameObject()->AddComponent<ScrollerTileAutoHide>()->autoHideRoot.Reset(content);
        return tile->gameObject();
    });
    // Takes the template out again when the test ends, even when an ASSERT leaves early. The
    // registration would otherwise remain for later tests.
    struct Unregister {
        std::string path;
        ~Unregister() { Engine::Resources::UnregisterTemplate(path); }
    } unregister{path};
    TableRows::Reload(EventCarouselDataManager::Instance(),
                      R"([{"ID": "Hiding", "Title": "Hiding", "PrefabTemplate": "EventTile_Hiding"}])");
    // The view serves as the parent of the tile and carries the scroll component that is passed
    // along separately.
    Engine::GameObject* view = Engine::GameObject::Create("View");
    view->AddComponent<Engine::RectTransform>();
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    LiveEventAdvertisementTileScript* tile = LimitedTimeEventItem::SpawnAdvertisementTile(
        std::make_shared<LimitedTimeEventItem>(EventCarouselDataManager::Instance().GetData("Hiding", true)),
        view->transform(), scroll);
    ASSERT_NE(tile, nullptr);
    auto* autoHide = tile->GetComponent<ScrollerTileAutoHide>();
    ASSERT_NE(autoHide, nullptr);
    EXPECT_EQ(autoHide->scrollRect.Get(), scroll);
    // No frame has run since the spawning, so the content is still off. This way a tile outside
    // the view is never drawn for a moment first.
    EXPECT_FALSE(autoHide->autoHideRoot->activeSelf()) << "hidden until a frame finds it in view";
}

// Goes through the sources a template can come from, then the cases that give no tile, and last
// the switch that stops them all.
TEST_F(Carousel, AnEntrysTileComesFromItsTemplateUnlessSpawningIsSwitchedOff) {
    // Two rows name templates that exist, one names a template that does not, and one names none.
    // Only the wrong name counts as a data error that is logged.
    TableRows::Reload(EventCarouselDataManager::Instance(), R"([
        {"ID": "Loot", "Title": "Loot", "PrefabTemplate": "EventTile_Gacha"},
        {"ID": "Live", "Title": "Live", "PrefabTemplate": "EventTile_RBE"},
        {"ID": "Nowhere", "Title": "Nowhere", "PrefabTemplate": "EventTile_Missing"},
        {"ID": "Blank", "Title": "Blank"}])");
    Engine::GameObject* root = Engine::GameObject::Create("Carousel");
    const auto spawn = [&](const std::shared_ptr<LimitedTimeEventItem>& item) {
        return LimitedTimeEventItem::SpawnAdvertisementTile(item, root->transform());
    };
    // Makes an entry from a carousel row alone, with no offer, league, tournament or other event
    // behind it.
    const auto bare = [](const char* id) {
        return std::make_shared<LimitedTimeEventItem>(EventCarouselDataManager::Instance().GetData(id, true));
    };
    // The tournament names reward table G, and G names leaderboard A, so both tables are loaded
    // before the tournament is made from its JSON.
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "A"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(), R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    auto tournament = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})").as_object());
    // A tournament gives the full path of its template, whereas a carousel row gives only a name
    // that is looked up in the asset folder.
    tournament->PVPTournamentAdvertisementPrefab = "UI/Advertisements/PVP_Advert";

    LiveEventAdvertisementTileScript* loot = spawn(bare("Loot"));
    ASSERT_NE(loot, nullptr);
    EXPECT_NE(dynamic_cast<GachaEventAdvertisementTileScript*>(loot), nullptr) << "the row's template is the loot tile";
    EXPECT_EQ(loot->mTextName->text(), "Loot");
    LiveEventAdvertisementTileScript* live = spawn(bare("Live"));
    ASSERT_NE(live, nullptr);
    // The loot tile is a special kind of live-event tile, so both are returned through the same
    // pointer type. Only this failed cast tells that the row got the plain kind.
    EXPECT_EQ(dynamic_cast<GachaEventAdvertisementTileScript*>(live), nullptr);
    EXPECT_EQ(live->mTextName->text(), "Live");
    LiveEventAdvertisementTileScript* cup = spawn(std::make_shared<LimitedTimeEventItem>(tournament));
    ASSERT_NE(cup, nullptr) << "the tournament's own template";
    EXPECT_EQ(cup->transform()->parent(), root->transform());
    {
        Engine::LogCapture log;
        EXPECT_EQ(spawn(bare("Nowhere")), nullptr);
        EXPECT_TRUE(log.Contains("DATA ERROR: carousel entry Nowhere has no tile template UI/Advertisements/EventTile_Missing"));
        EXPECT_EQ(spawn(bare("Blank")), nullptr) << "a row that names no template";
    }
    EXPECT_EQ(spawn(std::make_shared<LimitedTimeEventItem>(GachaEventStatus{nullptr, "G", true, true})), nullptr)
        << "a loot event without a carousel row";
    // The loot, live and tournament tiles are the three children. The failed attempts left no
    // half-made objects under the root.
    EXPECT_EQ(root->transform()->childCount(), 3);

    // With this gate set, entries that had a tile a moment ago get none. The unchanged child count
    // shows that nothing is built and then discarded.
    Testing::SetFeatureGates({"disable_carousel_spawning"});
    EXPECT_EQ(spawn(bare("Live")), nullptr);
    EXPECT_EQ(spawn(std::make_shared<LimitedTimeEventItem>(tournament)), nullptr);
    EXPECT_EQ(root->transform()->childCount(), 3);
    // Clears the gates so that later tests are not affected. The next line shows that the switch
    // is read at each spawning and not remembered.
    Testing::SetFeatureGates({});
    EXPECT_NE(spawn(bare("Live")), nullptr);
    PVPLeaderboardRewardDataManager::Instance().Unload();
    PVPLeaderboardDataManager::Instance().Unload();
}

} // namespace

namespace {

// The comparer's sort functions decide in turn; the first that tells two entries apart wins, its
// sign turned round when it is reversed. The carousel's default puts lower priorities first and
// keeps entries of one priority in the order the sources gave.
TEST_F(Carousel, TheComparerLetsTheFirstDecidingFunctionOrderTwoEntries) {
    // Low and High are compared as a pair. A to E form the list for the sorting, three of them
    // with the same priority 5.
    TableRows::Reload(EventCarouselDataManager::Instance(), R"([
        {"ID": "Low", "Priority": 3}, {"ID": "High", "Priority": 7},
        {"ID": "A", "Priority": 5}, {"ID": "B", "Priority": 2}, {"ID": "C", "Priority": 5},
        {"ID": "D", "Priority": 1}, {"ID": "E", "Priority": 5}])");
    const auto row = [](const char* id) { return EventCarouselDataManager::Instance().GetData(id, true); };
    LimitedTimeEventItem low(row("Low")), high(row("High"));
    // Priority by itself puts the higher number first: with low at 3 and high at 7 the result is
    // positive, so low belongs behind high.
    EXPECT_GT(EventItemComparer::Priority(low, high), 0) << "high's priority compared with low's";
    EXPECT_LT(EventItemComparer::Priority(high, low), 0);
    EXPECT_EQ(EventItemComparer::Priority(low, low), 0);

    const EventItemComparer byDefault;
    ASSERT_EQ(byDefault.mSortFunctions.size(), 1u);
    // The carousel wants lower numbers first, and it gets that from the same Priority function by
    // turning its sign round.
    EXPECT_TRUE(byDefault.mSortFunctions[0].Reversed);
    EXPECT_LT(byDefault.Compare(low, high), 0) << "lower first";
    EXPECT_GT(byDefault.Compare(high, low), 0);

    // The plus turns a lambda without captures into a plain function pointer, so it can stand in
    // the list beside the address of Priority.
    const auto tie = +[](LimitedTimeEventItem&, LimitedTimeEventItem&) { return 0; };
    // Subtracts a from b, so the result is negative when only a is an advert, which puts a first.
    const auto advertFirst =
        +[](LimitedTimeEventItem& a, LimitedTimeEventItem& b) { return int(b.isAdvert) - int(a.isAdvert); };
    high.isAdvert = true;
    // Each case gives the sign of comparing high with low, where high is the advert. A tie stays 0
    // even when reversed, so advertFirst decides with -1, and its reversal gives 1. In the last
    // case Priority already answers below zero, so the reversed advertFirst, which would say 1, is
    // never asked.
    const struct {
        const char* name;
        std::vector<EventItemComparer::SortFunction> functions;
        int sign;
    } cases[] = {
        {"none decides", {{tie, false}}, 0},
        {"a tie passes to the next", {{tie, true}, {advertFirst, false}}, -1},
        {"the next reversed", {{tie, false}, {advertFirst, true}}, 1},
        {"the first that decides wins", {{&EventItemComparer::Priority, false}, {advertFirst, true}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventItemComparer comparer;
        comparer.mSortFunctions = c.functions;
        const int result = comparer.Compare(high, low);
        // Only the sign is part of the rule, so the result is reduced to -1, 0 or 1 before it is
        // compared.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }

    std::vector<std::shared_ptr<LimitedTimeEventItem>> list;
    // The list starts with the priorities 5, 2, 5, 1, 5, with the equal ones spread out so that a
    // sort that is not stable could swap them.
    for (const char* id : {"A", "B", "C", "D", "E"}) {
        list.push_back(std::make_shared<LimitedTimeEventItem>(row(id)));
    }
    // The addresses of A, C and E are noted before the sort, because equal priorities cannot tell
    // them apart afterwards. The sorted order is D, B, A, C, E.
    const std::vector<LimitedTimeEventItem*> fives = {list[0].get(), list[2].get(), list[4].get()};
    // Compares addresses: the function returns the very list it was given, sorted in place, and
    // not a copy.
    EXPECT_EQ(&EventCarousel::SortLimitedTimeEvent(list), &list) << "the sorted list comes back";
    EXPECT_EQ(list[0]->Priority, 1);
    EXPECT_EQ(list[1]->Priority, 2);
    EXPECT_EQ((std::vector<LimitedTimeEventItem*>{list[2].get(), list[3].get(), list[4].get()}), fives)
        << "equal priorities keep their order";
}

// An offer that has run out shows no countdown; a tournament that has ended still counts its zero.
TEST_F(Carousel, OnlyAnOfferThatHasRunOutShowsNoCountdown) {
    // Taken up at the start of 2000 and lasting one minute, the offer is long over. An empty text
    // is what tells the tile that nothing is left to count.
    OffersData offer;
    offer.LimitedTimeOffer = true;
    offer.OfferInteractedDate = DateTime(2000, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    offer.DurationInMin = 1;
    EXPECT_EQ(LimitedTimeEventItem(&offer).GetCountDownTime(), "");

    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "A"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    auto tournament = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})").as_object());
    // The end is just as far in the past, but a tournament keeps a countdown text. The check looks
    // only for a zero in it, since the exact wording is not the point here.
    tournament->TournamentEndTime = DateTime(2000, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    const std::string ended = LimitedTimeEventItem(tournament).GetCountDownTime();
    EXPECT_FALSE(ended.empty());
    EXPECT_NE(ended.find('0'), std::string::npos) << ended;
    PVPLeaderboardRewardDataManager::Instance().Unload();
    PVPLeaderboardDataManager::Instance().Unload();
}

// Which kinds hide their countdown, and the starbursts: each shows through its holder, as many as
// the texts, the numbers and the labels all have.
TEST_F(Carousel, TimersHideByKindAndStarburstsShowThroughTheirHolders) {
    LeagueData mainLeague, eventLeague;
    // The only difference between the two leagues: the event league keeps its countdown, while the
    // one left at its default counts as main line and hides it.
    eventLeague.QuestLine = QuestLineEnum::Event;
    OffersData offer;
    auto rbe = std::make_shared<RBEEventData>();
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "A"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    auto tournament = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})").as_object());
    const struct {
        const char* kind;
        std::shared_ptr<LimitedTimeEventItem> item;
        bool hidden;
    } cases[] = {
        {"no entry", nullptr, true},
        {"main-line league", std::make_shared<LimitedTimeEventItem>(&mainLeague), true},
        {"event league", std::make_shared<LimitedTimeEventItem>(&eventLeague), false},
        {"tournament", std::make_shared<LimitedTimeEventItem>(tournament), false},
        {"offer", std::make_shared<LimitedTimeEventItem>(&offer), false},
        {"rules-based event", std::make_shared<LimitedTimeEventItem>(rbe), true},
        {"bare row", std::make_shared<LimitedTimeEventItem>(), true},
    };
    Engine::GameObject* root = Engine::GameObject::Create("Carousel");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* tile = LiveEventAdvertisementTileScript::Spawn(root->transform());
        // The entry is set directly without Populate, so HideTimer is asked alone. That also
        // allows the case of a tile with no entry at all.
        tile->mEvent = c.item;
        EXPECT_EQ(tile->HideTimer(), c.hidden);
    }

    // The countdown is written every frame, whatever the kind: a stale text does not stay.
    auto* ticking = LiveEventAdvertisementTileScript::Spawn(root->transform());
    // A rules-based event hides its countdown. The label is nevertheless rewritten by Update,
    // which is why the hiding rule cannot be taken to mean that the text is left alone.
    ticking->Populate(std::make_shared<LimitedTimeEventItem>(rbe));
    ASSERT_TRUE(ticking->mTextTimer);
    ticking->mTextTimer->SetText("stale");
    ticking->Update();
    EXPECT_EQ(ticking->mTextTimer->text(), ticking->mEvent->GetCountDownTime());

    // Three texts but only two numbers are given, and each number replaces <Percent> in the text
    // at the same position: 10 turns "Save <Percent>%" into "Save 10%".
    EventCarouselData* row =
        Row(R"(, "StarburstText": "Save <Percent>%,Win <Percent>,Third", "StarburstNum": "10,20")");
    ASSERT_TRUE(row);
    auto* tile = LiveEventAdvertisementTileScript::Spawn(root->transform());
    ASSERT_EQ(tile->mStarBurst.size(), 1u);
    Engine::Transform* holder = tile->mStarBurst[0]->transform()->parent();
    // Starbursts are hidden through their parent. If the label sat directly under the tile, hiding
    // one starburst would hide the whole tile.
    ASSERT_NE(holder, tile->transform()) << "the code-built starburst sits in a holder";
    // Adds two more labels, each in a holder of its own, to make three. Labels and texts then
    // outnumber the numbers, and the numbers alone set the limit.
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* extra = Engine::GameObject::Create("Burst", tile->transform());
        tile->mStarBurst.emplace_back(
            Engine::GameObject::Create("Label", extra->transform())->AddComponent<Engine::Text>());
    }
    tile->Populate(std::make_shared<LimitedTimeEventItem>(row));
    // The third slot has a label and the text "Third" but no number, so its holder is off and its
    // label stays empty.
    const struct {
        std::size_t slot;
        bool shown;
        const char* text;
    } bursts[] = {{0, true, "Save 10%"}, {1, true, "Win 20"}, {2, false, ""}};
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.slot);
        const auto& label = tile->mStarBurst[b.slot];
        EXPECT_EQ(label->transform()->parent()->gameObject()->activeSelf(), b.shown);
        EXPECT_TRUE(label->gameObject()->activeSelf()) << "the label itself is left as the template has it";
        EXPECT_EQ(label->text(), b.text);
    }
    PVPLeaderboardRewardDataManager::Instance().Unload();
    PVPLeaderboardDataManager::Instance().Unload();
}

} // namespace
