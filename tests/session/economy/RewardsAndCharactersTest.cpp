// Reward entries and items, and the owned characters with their team slots.
#include "EconomyFixture.h"

#include <memory>
#include <optional>
#include <string>

#include "battle/abilities/AbilityItem.h"
#include "core/ReaderErrors.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponItem.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "session/player/QFPlayerData.h"
#include "ui/widgets/LoadingODLScript.h"

namespace {

using EconomyTest::Economy;
using EconomyTest::Reload;

TEST_F(Economy, RewardEntriesResolveInTableOrder) {
    const struct {
        const char* id;
        InventoryItemType kind;
    } cases[] = {
        {"Dual", InventoryItemType::Poster},        // poster and currency: the poster
        {"Pool_Both", InventoryItemType::Currency}, // gacha pool and currency: the currency
        {"Skin_A", InventoryItemType::Skin},        {"W_1", InventoryItemType::Weapon},
        {"Boost_1", InventoryItemType::Boost},      {"Form_1", InventoryItemType::Formation},
    };
    for (const auto& c : cases) {
        RewardEntry entry(c.id, 2, 0);
        ASSERT_TRUE(entry.ItemRewarded) << c.id;
        EXPECT_EQ(entry.ItemRewarded->ItemType, c.kind) << c.id;
        EXPECT_EQ(entry.GetItemID(), c.id);
        EXPECT_EQ(InventoryItem(c.id).ItemType, c.kind) << c.id;
    }
    // A gacha pool alone is a draw without an item.
    RewardEntry draw("Pool_Only:3");
    EXPECT_FALSE(draw.ItemRewarded);
    EXPECT_EQ(draw.Amount, 3);
    EXPECT_EQ(draw.GetItemID(), "");
    EXPECT_FALSE(draw.DisplayName());
    EXPECT_EQ(draw.GetHCValue(), 0.0f);
    EXPECT_EQ(InventoryItem("Pool_Only").ItemType, InventoryItemType::Empty);
    // Nothing by that id: the fill fails and keeps what it had.
    RewardEntry kept("SoftCurrency:250");
    EXPECT_EQ(kept.Amount, 250);
    EXPECT_FLOAT_EQ(kept.GetHCValue(), 0.5f);
    EXPECT_THROW(RewardEntry("Nothing"), OrvCore::ArgumentException);
    // An entry that has an item keeps it and takes the new values.
    kept.Fill("Nothing", 9, 0, PosterUsageType::Dupe, 4, "n", "i", 2);
    EXPECT_EQ(kept.GetItemID(), "SoftCurrency");
    EXPECT_EQ(kept.Amount, 9);
    EXPECT_EQ(kept.ItemRewarded->PosterUsage, PosterUsageType::Dupe);
    EXPECT_EQ(RewardEntry("SoftCurrency").Amount, 1);
}

// Posters, skins and boosts sit above the reward entry: each kind names, describes and pictures
// its item from its own row's fields.
TEST_F(Economy, EachKindOfItemDescribesItselfFromItsOwnRow) {
    Reload(PosterDataManager::Instance(),
           std::string(R"([{"PosterID": "Poster_A", "WrestlerToUnlock": "A_2", "PosterName": "POSTER_A",
                            "PosterTexture": "PA"},
                           {"PosterID": "Poster_Plain", "PosterName": "POSTER_PLAIN"}])"));
    Reload(BoostDataManager::Instance(),
           std::string(R"([{"ID": "Boost_N", "Type": "Item", "Name": "BOOST_N", "Description": "BOOST_N_DESC",
                            "LogoTexture": "BN"}])"));
    // A poster is described by the title of the character it recruits, a skin pictured by its
    // look's skin icon.
    const CharacterData* recruit = CharacterDataManager::Instance().GetData("A_2", true);
    ASSERT_TRUE(recruit);
    ASSERT_EQ(recruit->Title(), "ACE_TITLE");
    const SkinVisualData* look = SkinVisualDataManager::Instance().GetData("Look_A_Gold", true);
    ASSERT_TRUE(look);
    const struct {
        const char* id;
        std::string name;
        std::string description;
        std::optional<std::string> icon;
    } cases[] = {
        {"Poster_A", "POSTER_A", "ACE_TITLE", "UI/Posters/PA"},
        {"Poster_Plain", "POSTER_PLAIN", "Poster", "UI/Posters/"}, // recruits nobody
        {"Skin_A", look->SkinName(), "", "UI/SkinIcons/SkinIcon_A_Gold"},
        {"Skin_B", SkinVisualDataManager::Instance().GetData("Look_B")->SkinName(), "",
         std::nullopt}, // its look names no skin icon
        {"Boost_N", "BOOST_N", "BOOST_N_DESC", "UI/JobIcons/BN"},
    };
    for (const auto& c : cases) {
        const InventoryItem item(c.id);
        EXPECT_EQ(item.GetItemID(), c.id);
        EXPECT_EQ(item.GetItemName(), c.name) << c.id;
        EXPECT_EQ(item.GetItemDescription(), c.description) << c.id;
        EXPECT_EQ(item.GetIconPath(), c.icon) << c.id;
    }
    const PosterData* poster = PosterDataManager::Instance().GetData("Poster_A", true);
    ASSERT_TRUE(poster);
    EXPECT_EQ(InventoryItem("Poster_A").Rarity, poster->Rarity());
}

TEST_F(Economy, RewardEqualityAndCounts) {
    RewardEntry a("SoftCurrency:5");
    RewardEntry b("SoftCurrency", 5, 10);
    EXPECT_TRUE(a == b); // same id and amount; the weight does not count
    EXPECT_FALSE(a.ItemRewarded->Equals(b.ItemRewarded.get())); // two currency items are never equal
    EXPECT_TRUE(a.ItemRewarded->Equals(a.ItemRewarded.get()));
    EXPECT_TRUE(RewardEntry("Poster_A:1").ItemRewarded->Equals(RewardEntry("Poster_A:2").ItemRewarded.get()));
    EXPECT_TRUE(a != RewardEntry("SoftCurrency:6"));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(RewardEntry("SoftCurrency:5", "", "", -1).GetItemCount(), 5);
    EXPECT_EQ(RewardEntry("SoftCurrency:5", "", "", 0).GetItemCount(), 0);
    EXPECT_EQ(RewardEntry("Pool_Only:1", "Mystery").GetItemName(), "Mystery");
    // Lazily made: the bad piece fails only when the walk reaches it.
    auto rewards = RewardEntry::GetRewards("SoftCurrency:1,Nothing");
    auto it = rewards.begin();
    EXPECT_EQ((*it).Amount, 1);
    EXPECT_THROW(++it, OrvCore::ArgumentException);
}

TEST_F(Economy, InventoryCountOfAnyKindOfItem) {
    Res().SetCurrencyInventory({{"SoftCurrency", 40}});
    Dispatch(R"([[12100, 0, [{"UniqueID": "p1", "ID": "W_1"}, {"UniqueID": "p2", "ID": "W_1"}]]])");
    Dispatch(R"([[3020,0,["Poster_A",3]]])");
    Res().Skins.push_back(SkinDataManager::Instance().GetData("Skin_A"));
    const struct {
        const char* id;
        int count;
    } cases[] = {
        {"SoftCurrency", 40}, {"HardCurrency", -1}, // a currency the inventory does not hold
        {"W_1", 2},           {"Poster_A", 3},      {"Poster_Plain", 0},
        {"Skin_A", 1},        {"Skin_B", -1},       {"Pool_Only", 1},
        {"Pool_Both", -1}, // a currency before a loot pool
        {"Dual", -1},      // a currency before a poster
        {"Nothing", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holder->GetInventoryCount(c.id), c.count) << c.id;
    }
    Res().Weapons.clear();
    EXPECT_EQ(holder->GetInventoryCount("W_1"), -1);
}

TEST_F(Economy, IconLoadsCallBackWithTheTextureOrWithNone) {
    Engine::Image* image = Engine::GameObject::Create("Icon")->AddComponent<Engine::Image>();
    std::vector<std::string> calls;
    auto record = [&](const std::string& name, const std::shared_ptr<Engine::Texture>&, const std::any& p) {
        calls.push_back(name + "/" + std::to_string(std::any_cast<int>(p)));
    };
    // A currency's icon is loaded as a loose texture; this one is not there, so the image hides.
    // The load is tracked until it calls back.
    RewardEntry("SoftCurrency:5").LoadItemTextureToImage(image, record, 1);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(InventoryItem::odlInProgress().empty());
    ASSERT_TRUE(world.StepUntil([&] { return !calls.empty(); }));
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(InventoryItem::odlInProgress().empty());
    // No icon: the image keeps what it showed; a missing override falls back to the item.
    image->SetEnabled(true);
    RewardEntry("Form_1:1").LoadItemTextureToImage(image, record, 2);
    RewardEntry("Pool_Only:1", "", "UI/none").LoadItemTextureToImage(image, record, 3);
    EXPECT_TRUE(image->enabled());
    RewardEntry("SoftCurrency:5").LoadItemTextureToImage(nullptr, record, 4);
    world.Step(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"UI/Icons/soft/1", "/2", "/3"}));
    // A currency without an icon draws no image in its place, nor another currency's picture.
    image->SetEnabled(true);
    image->SetSprite(Engine::Sprite::Create("UI/Icons/soft", {64, 64}));
    EXPECT_EQ(
        CurrencyDataManager::Instance().GetData("HardCurrency")->LoadTextureToImage(image, 0.25f, nullptr),
        -1);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->sprite(), nullptr);
}

// A second icon request for an image stops the first: only the last one's callback runs, and the
// loading icon left over the image goes with the stopped load.
TEST_F(Economy, ANewIconRequestForAnImageStopsTheOneInFlight) {
    Engine::Image* image = Engine::GameObject::Create("Icon")->AddComponent<Engine::Image>();
    std::vector<int> calls;
    auto record = [&](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any& p) {
        calls.push_back(std::any_cast<int>(p));
    };
    RewardEntry("SoftCurrency:5").LoadItemTextureToImage(image, record, 1);
    ASSERT_EQ(InventoryItem::odlInProgress().count(image), 1u);
    const int first = InventoryItem::odlInProgress().at(image);
    // The loader's loading icon over the image while the first load runs.
    auto* marker = image->gameObject()->GetComponentInChildren<LoadingODLScript>(true);
    ASSERT_TRUE(marker);
    ASSERT_NE(marker->gameObject(), image->gameObject());
    Engine::Ref<Engine::GameObject> left(marker->gameObject());

    RewardEntry("Poster_A:1").LoadItemTextureToImage(image, record, 2);
    ASSERT_EQ(InventoryItem::odlInProgress().count(image), 1u);
    EXPECT_NE(InventoryItem::odlInProgress().at(image), first);
    ASSERT_TRUE(world.StepUntil([&] { return !calls.empty(); }));
    world.Step(3);
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_FALSE(left) << "the stopped load's loading icon is gone";
    EXPECT_TRUE(InventoryItem::odlInProgress().empty());
}

TEST_F(Economy, RangePriorityByKind) {
    const struct {
        const char* id;
        int priority;
    } cases[] = {{"SoftCurrency", INT_MAX}, {"Oil", 100},    {"Shard_A", 1}, {"Gacha_1", 2}, {"Bag_1", 3},
                 {"HealthPack", 7},         {"Poster_A", 0}, {"Skin_A", 4},  {"W_1", 0}};
    for (const auto& c : cases) {
        RewardRangeEntry range(std::make_shared<RewardEntry>(c.id, 1, 0), 3);
        EXPECT_EQ(range.priority, c.priority) << c.id;
    }
    RewardRangeEntry range(std::make_shared<RewardEntry>("SoftCurrency", 1, 0), 3);
    range.SetAmount(1);
    range.SetAmount(8);
    EXPECT_EQ(range.min, 1);
    EXPECT_EQ(range.max, 8);
}

TEST_F(Economy, GrantingARewardGoesByKind) {
    Res().AddRewardInventoryItemLocal(RewardEntry("Poster_A:2"), nullptr, true);
    Res().AddRewardInventoryItemLocal(RewardEntry("HealthPack:3"), nullptr, true);
    Res().AddRewardInventoryItemLocal(RewardEntry("Skin_B"), nullptr, false);
    EXPECT_EQ(Poster("Poster_A"), 2);
    EXPECT_EQ(Res().HealthPack(), 3);
    EXPECT_EQ(Res().Skins.size(), 1u);
    EXPECT_TRUE(Res().IsInventoryItemAlreadyCollected("Poster_A"));
    EXPECT_TRUE(Res().IsInventoryItemAlreadyCollected(RewardEntry("HealthPack:1"))); // currencies always are
    EXPECT_FALSE(Res().IsInventoryItemAlreadyCollected(RewardEntry("Skin_B")));
}

TEST_F(Economy, ALocalBundleGrantGivesItsXpAndEachEntryByKindAndBecomesCurrent) {
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    auto bundle = std::make_shared<RewardManager::QuestRewards>();
    bundle->XP = 40;
    bundle->BaseRewards.push_back(std::make_shared<RewardEntry>("SoftCurrency:50"));
    bundle->LootBoxRewards.push_back(std::make_shared<RewardEntry>("Poster_A:2"));
    bundle->GuaranteedRewards.push_back(std::make_shared<RewardEntry>("Pool_Only:3")); // a draw, no item
    bundle->TrackDropRewards.push_back(std::make_shared<RewardEntry>("Skin_B"));
    RewardManager::GivePVERewardsLocal(bundle, nullptr);
    EXPECT_EQ(holder->SaveData.PlayerData->RankXP, 40);
    EXPECT_EQ(Res().SoftCurrency(), 50);
    EXPECT_EQ(Poster("Poster_A"), 2);
    ASSERT_EQ(Res().Skins.size(), 1u);
    EXPECT_EQ(Res().Skins[0]->ID(), "Skin_B");
    // Neither the poster, the skin nor the draw turns into a balance of its id.
    for (const char* id : {"Poster_A", "Skin_B", "", "Pool_Only"}) {
        EXPECT_FALSE(Res().CurrencyInventory().contains(id)) << id;
    }
    EXPECT_EQ(RewardManager::CurrentQuestRewards(), bundle);
    // No bundle: nothing granted, the current bundle stays.
    RewardManager::GivePVERewardsLocal(nullptr, nullptr);
    EXPECT_EQ(holder->SaveData.PlayerData->RankXP, 40);
    EXPECT_EQ(RewardManager::CurrentQuestRewards(), bundle);
    RewardManager::SetCurrentQuestRewards(nullptr);
}

// Loot previews merge amounts of one item into one range, and list the kinds in a fixed order.
TEST_F(Economy, RewardRangesMergeByItemAndSortByKind) {
    using Ranges = std::vector<std::shared_ptr<RewardRangeEntry>>;
    Ranges list;
    for (int amount : {5, 2, 9}) {
        RewardManager::AddRewardToList(&list, std::make_shared<RewardEntry>("Gacha_1", amount, 0));
    }
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->min, 2);
    EXPECT_EQ(list[0]->max, 9);
    RewardManager::AddRewardToList(nullptr,
                                   std::make_shared<RewardEntry>("Gacha_1", 1, 0)); // no list: nothing

    for (const char* id : {"SoftCurrency", "Skin_A", "Poster_A"}) {
        RewardManager::AddRewardToList(&list, std::make_shared<RewardEntry>(id, 1, 0));
    }
    const struct {
        const char* id;
        bool found;
    } lookups[] = {{"Gacha_1", true}, {"Poster_A", true}, {"Skin_B", false}, {"", false}};
    for (const auto& c : lookups) {
        EXPECT_EQ(RewardManager::IsContainsID(&list, c.id), c.found) << c.id;
    }
    EXPECT_FALSE(RewardManager::IsContainsID(nullptr, "Gacha_1"));

    RewardManager::SortRewardList(list);
    std::vector<std::string> order;
    for (const auto& range : list) {
        order.push_back(range->Entry->GetItemID());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Poster_A", "Gacha_1", "Skin_A", "SoftCurrency"}));
}

std::string Characters(const std::string& list) {
    return R"([[7004,0,{"wrestler_data":")" + list + R"("}]])";
}

TEST_F(Economy, FullCharacterListRePointsTheTeamSlots) {
    Dispatch(Characters(R"([{\"ID\":\"A_1\"},{\"ID\":\"B_1\",\"Talent\":50},{\"ID\":\"C_1\"}])"));
    ASSERT_EQ(Res().Characters.size(), 3u);
    auto& slots = holder->StateData.PlayerCharacters;
    Res().SetCurrentCharacter(Res().GetCharacter("A_1"), 2);
    Res().SetCurrentCharacter(Res().GetCharacter("B_1"), 1);
    Res().SetCurrentCharacter(Res().GetCharacter("C_1"), 3);
    // The same character into slot 0 leaves slot 3 and becomes current.
    Res().SetCurrentCharacter(Res().GetCharacter("C_1"), 0);
    EXPECT_FALSE(slots[3]);
    EXPECT_EQ(QFResourceData::SelectedCharacterID(), "C_1");
    // A_1 became A_2 (another rarity of its group); B is gone; C stays, as a new object.
    const auto oldC = slots[0];
    Dispatch(Characters(R"([{\"ID\":\"C_1\"},{\"ID\":\"A_2\"}])"));
    EXPECT_EQ(slots[2]->ID, "A_2");
    EXPECT_FALSE(slots[1]);
    ASSERT_TRUE(slots[0]);
    EXPECT_NE(slots[0], oldC);
    EXPECT_EQ(slots[0], Res().GetCharacter("C_1"));
    EXPECT_FALSE(slots[4]);
    // Malformed list text: the list stays.
    Dispatch(R"([[7004,0,{"wrestler_data":"[oops"}]])");
    EXPECT_EQ(Res().Characters.size(), 2u);
}

TEST_F(Economy, CurrentCharacterNeighboursAndTalent) {
    MiscParams::SetDefaultCharacterGroup(std::string("B"));
    Dispatch(Characters(
        R"([{\"ID\":\"A_1\",\"Talent\":50},{\"ID\":\"B_1\",\"Talent\":80},{\"ID\":\"C_1\",\"Talent\":80}])"));
    MiscParams::SetDefaultCharacterGroup(std::nullopt);
    // The record's "Talent" is not read: the rows' power range is the least one, [1, 1], so the
    // ratings the queries rank are set here.
    for (const auto& [id, talent] : {std::pair{"A_1", 50}, {"B_1", 80}, {"C_1", 80}}) {
        EXPECT_EQ(Res().GetCharacter(id)->Talent, 1) << id;
        Res().GetCharacter(id)->Talent = talent;
    }
    EXPECT_EQ(Res().GetCurrentCharacter()->ID, "B_1"); // the default group, though not first
    EXPECT_EQ(Res().GetNextCharacter()->ID, "C_1");
    QFResourceData::SetSelectedCharacterID("C_1");
    EXPECT_EQ(Res().GetNextCharacter()->ID, "A_1");
    QFResourceData::SetSelectedCharacterID("A_1");
    EXPECT_EQ(Res().GetPrevCharacter()->ID, "C_1");
    EXPECT_EQ(Res().GetHighestTalentSS()->ID, "B_1"); // ties keep the earliest
    EXPECT_EQ(Res().GetTotalTalentOfAllWrestlers(), 210);
    EXPECT_EQ(Res().GetNthCharacter({"A_1", "B_1"})->ID, "C_1");
    // Team membership counts the slots the match uses.
    Res().SetCurrentCharacter(Res().GetCharacter("C_1"), 1);
    holder->StateData.matchMode = MatchMode::PVP;
    EXPECT_TRUE(Res().IsCharacterSetInStateData(*Res().GetCharacter("C_1")));
    holder->StateData.matchMode = MatchMode::PVE;
    EXPECT_FALSE(Res().IsCharacterSetInStateData(*Res().GetCharacter("C_1")));
    holder->StateData.CurrentActiveQuestTeamSize = 3;
    EXPECT_TRUE(Res().IsCharacterSetInStateData(*Res().GetCharacter("C_1")));
    // A promotion replaces the group's character in the list and in the slots.
    Res().SetCurrentCharacter(Res().GetCharacter("A_1"), 0);
    Dispatch(R"([[7005,0,{"ID":"A_2","Talent":90}]])");
    EXPECT_FALSE(Res().GetCharacter("A_1"));
    EXPECT_EQ(holder->StateData.PlayerCharacters[0]->ID, "A_2");
    EXPECT_EQ(QFResourceData::SelectedCharacterID(), "A_2");
    // An update that names no owned character changes nothing; one that changes nothing returns none.
    EXPECT_FALSE(Res().ProcessUpdateWrestler(Engine::Json::Parse(R"({"ID":"Z"})").as_object()));
    EXPECT_FALSE(Res().ProcessUpdateWrestler(Engine::Json::Parse(R"({"ID":"B_1","Talent":81})").as_object()))
        << "the server's figure is not the power";
    EXPECT_TRUE(Res().ProcessUpdateWrestler(
        Engine::Json::Parse(R"({"ID":"B_1","Weapons":[null,null,null]})").as_object()))
        << "a first part set changes the parts";
    Dispatch(R"([[7003,0,{"ID":"B_1"}],[7013,0,{"ID":"B_1"}]])");
    EXPECT_EQ(Res().Characters.back()->ID, "B_1");
    EXPECT_EQ(Res().Characters.size(), 3u);
}

TEST_F(Economy, TheOwnedListSortsInPlaceByTheSavedSortAndTheTestCharactersAreFoundById) {
    Dispatch(Characters(
        R"([{\"ID\":\"A_1\",\"Level\":3},{\"ID\":\"B_1\",\"Level\":9},{\"ID\":\"C_1\",\"Level\":5}])"));
    const auto order = [&] {
        std::vector<std::string> ids;
        for (const auto& c : Res().Characters) {
            ids.push_back(c->ID);
        }
        return ids;
    };
    // Highest level first; the reversed entry turns it round.
    Res().CharacterSorts = {SortEntry(SortTypeEnum::Level, false)};
    Res().SortWrestlerInventory();
    EXPECT_EQ(order(), (std::vector<std::string>{"B_1", "C_1", "A_1"}));
    Res().CharacterSorts = {SortEntry(SortTypeEnum::Level, true)};
    Res().SortWrestlerInventory();
    EXPECT_EQ(order(), (std::vector<std::string>{"A_1", "C_1", "B_1"}));

    EXPECT_FALSE(Res().GetPrototype1Player());
    EXPECT_FALSE(Res().GetPrototype2Player());
    auto prototype = CharacterItem::Create();
    prototype->ID = QFResourceData::kPrototype2CharacterID;
    Res().Characters.push_back(prototype);
    EXPECT_EQ(Res().GetPrototype2Player(), prototype);
    EXPECT_FALSE(Res().GetPrototype1Player());
}

TEST_F(Economy, FromReadyOnEveryChangeOfAnOwnedCharacterIsAJourneyLine) {
    std::vector<std::string> journey;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.starts_with("character ")) {
            journey.push_back(line);
        }
    });
    Dispatch(Characters(R"([{\"ID\":\"A_1\",\"Level\":2,\"Xp\":7},{\"ID\":\"B_1\"}])"));
    EXPECT_TRUE(journey.empty()) << "nothing before the session is ready";
    Res().StartOwnedCharacterJourney();
    // The fixture's rows have no stats: their power is the least and their HP 0.
    EXPECT_EQ(journey,
              (std::vector<std::string>{"character owned A_1 level 2 xp 7 rarity 1 power 1 hp 0/0",
                                        "character owned B_1 level 1 xp 0 rarity 1 power 1 hp 0/0"}));
    journey.clear();
    Dispatch(R"([[7002,0,{"ID":"B_1","Level":3,"Xp":40}]])");
    Dispatch(R"([[7005,0,{"ID":"A_2","Level":2}]])");
    Dispatch(R"([[7013,0,{"ID":"C_1"}]])");
    EXPECT_EQ(journey,
              (std::vector<std::string>{"character owned B_1 level 3 xp 40 rarity 1 power 1 hp 0/0",
                                        "character owned A_2 level 2 xp 0 rarity 2 power 1 hp 0/0",
                                        "character owned C_1 level 1 xp 0 rarity 3 power 1 hp 0/0"}));
    Engine::Journey::lineLogged().Unsubscribe(token);
}

TEST_F(Economy, MoveCardsStandInOneSlotAndPassiveOnesAreRefused) {
    Dispatch(Characters(R"([{\"ID\":\"A_1\"}])"));
    auto character = Res().GetCharacter("A_1");
    auto punch = std::make_shared<AbilityItem>("Punch", false);
    auto aura = std::make_shared<AbilityItem>("Aura", true);
    character->InnateCards = {punch, aura};
    Res().EquipCard(punch, 1); // the current character
    EXPECT_EQ(Res().GetEquipedSlotForCard(punch.get()), 1);
    Res().EquipCard(punch, 2); // already equipped: nothing changes
    EXPECT_EQ(Res().GetEquipedSlotForCard(punch.get()), 1);
    EXPECT_EQ(Res().GetAvailableSlot(), 0);
    Engine::LogCapture log;
    Res().EquipCard(aura, 0);
    EXPECT_TRUE(log.Contains("We do not allow equipping passive abilities!"));
    EXPECT_FALSE(Res().IsCardEquiped(aura.get()));
    EXPECT_EQ(Res().GetCharacterCard("A_1", "Aura"), aura);
    EXPECT_FALSE(Res().GetCharacterCard("B_1", "Aura"));
    Res().UnequipCard(punch.get(), 1);
    EXPECT_FALSE(Res().IsCardEquiped(punch.get(), character.get()));
    Res().UnequipCardOnSlot(7); // past the set: nothing
}

TEST_F(Economy, SavedSectionKeepsUnknownMembersAndSkins) {
    const auto doc =
        Engine::Json::Parse(R"({"HealthPackLastUpdated": 77, "WrestlerSorts": [{"Sort": 2, "Rv": true,
        "Extra": 1}], "Skins": [{"ID": "Skin_A"}, {"ID": "Skin_Future"}], "FutureMember": [1, 2]})");
    ASSERT_TRUE(Res().LoadFromDict(doc.as_object()));
    EXPECT_EQ(Res().HealthPackLastUpdated, 77u);
    EXPECT_EQ(Res().PosterInventorySpace, 5);
    ASSERT_EQ(Res().Skins.size(), 1u);
    EXPECT_EQ(Engine::Json::Write(Res().SaveToDict()), Engine::Json::Write(doc));
    EXPECT_FALSE(Res().LoadFromDict(Engine::Json::Parse(R"({"Skins": []})").as_object()));
    // A wrong type keeps the default and does not crash.
    ASSERT_TRUE(Res().LoadFromDict(
        Engine::Json::Parse(R"({"HealthPackLastUpdated": "soon", "WrestlerSorts": [], "Skins": 3})")
            .as_object()));
    EXPECT_EQ(Res().HealthPackLastUpdated, 0u);
}

} // namespace

TEST_F(Economy, OwnedPartsAreReplacedWholeAndCharactersShareThem) {
    Res().Weapons.emplace_back("old", std::make_shared<WeaponItem>());
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    holder->SaveData.PlayerData->NewWeaponTracker.SetNotNew("old");
    holder->SaveData.PlayerData->NewWeaponTracker.SetNotNew("p1");
    Engine::LogCapture log;
    // A unique id given twice makes the reply malformed: the parts owned stay as they were.
    Dispatch(
        R"([[12100, 0, "[{\"UniqueID\":\"p1\",\"ID\":\"W_1\",\"Variant\":2},{\"UniqueID\":\"p1\",\"ID\":\"W_1\",\"Variant\":5},{\"UniqueID\":\"p2\",\"ID\":\"W_1\"}]"]])");
    ASSERT_EQ(Res().Weapons.size(), 1u);
    EXPECT_TRUE(Res().GetWeapon("old"));
    EXPECT_TRUE(log.Contains("owned part p1 listed twice"));
    EXPECT_TRUE(holder->SaveData.PlayerData->NewWeaponTracker.Contains("old"));
    // The list may come as its JSON text.
    Dispatch(
        R"([[12100, 0, "[{\"UniqueID\":\"p1\",\"ID\":\"W_1\",\"Variant\":2},{\"UniqueID\":\"p2\",\"ID\":\"W_1\"}]"]])");
    ASSERT_EQ(Res().Weapons.size(), 2u);
    EXPECT_FALSE(Res().GetWeapon("old"));
    EXPECT_EQ(Res().GetWeapon("p1")->VariantNo, 2);
    EXPECT_FALSE(holder->SaveData.PlayerData->NewWeaponTracker.Contains("old"));
    EXPECT_TRUE(holder->SaveData.PlayerData->NewWeaponTracker.Contains("p1"));
    // A character naming an owned part holds that very part.
    Dispatch(R"([[7004, 0, {"wrestler_data": "[{\"ID\":\"A_1\",\"Weapons\":[\"p2\",null,null]}]"}]])");
    ASSERT_EQ(Res().Characters.size(), 1u);
    EXPECT_EQ(Res().Characters[0]->WeaponSet[0], Res().GetWeapon("p2"));
    // Anything but a list is refused and leaves the parts.
    Dispatch(R"([[12100, 0, {"p3": 1}]])");
    EXPECT_EQ(Res().Weapons.size(), 2u);
}

// A part record must name its kind: one without an "ID" is a data error of whichever reader meets
// it (the owned list, an inventory update, a character's own list), and is left out rather than
// kept as a part of no kind with power 0.
TEST_F(Economy, APartRecordWithoutAnIdIsReportedAndLeftOut) {
    const struct {
        const char* road;
        const char* message;
    } cases[] = {
        {"owned list", R"([[12100, 0, [{"UniqueID": "ghost", "Xp": 40}, {"UniqueID": "p1", "ID": "W_1"}]]])"},
        {"owned list, id not text",
         R"([[12100, 0, [{"UniqueID": "ghost", "ID": 7}, {"UniqueID": "p1", "ID": "W_1"}]]])"},
        {"inventory update",
         R"([[9001, 0, {"Weapons": {"W_1": [1, 2, {"UniqueID": "ghost"}, {"UniqueID": "p1", "ID": "W_1"}]}}]])"},
    };
    for (const auto& c : cases) {
        Res().Weapons.clear();
        Engine::LogCapture log;
        Dispatch(c.message);
        EXPECT_FALSE(Res().GetWeapon("ghost")) << c.road;
        ASSERT_TRUE(Res().GetWeapon("p1")) << c.road;
        EXPECT_EQ(Res().Weapons.size(), 1u) << c.road;
        EXPECT_TRUE(log.Contains("part record without an \"ID\"")) << c.road;
    }
    // A saved character's inline record without one leaves its slot empty.
    Engine::LogCapture log;
    Dispatch(
        R"([[7004, 0, {"wrestler_data": "[{\"ID\":\"A_1\",\"Weapons\":[{\"UniqueID\":\"ghost\",\"Level\":3},null,null]}]"}]])");
    ASSERT_EQ(Res().Characters.size(), 1u);
    ASSERT_FALSE(Res().Characters[0]->WeaponSet.empty());
    EXPECT_FALSE(Res().Characters[0]->WeaponSet[0]);
    EXPECT_TRUE(log.Contains("part record without an \"ID\""));
}

TEST_F(Economy, WornPartsAreFoundByTheirWearerAndTheFirstFreeCopyByItsRow) {
    Dispatch(R"([[12100, 0, [{"UniqueID": "p1", "ID": "W_1"}, {"UniqueID": "p2", "ID": "W_1"},
                            {"UniqueID": "p3", "ID": "W_1"}]]])");
    Dispatch(R"([[7004, 0, {"wrestler_data": "[{\"ID\":\"A_1\",\"Weapons\":[\"p2\",null,null]},{\"ID\":\"B_1\",\"Weapons\":[null,\"p1\",null]}]"}]])");
    ASSERT_EQ(Res().Characters.size(), 2u);
    EXPECT_EQ(Res().GetCharacterWithWeapon("p2"), Res().Characters[0]);
    EXPECT_EQ(Res().GetCharacterWithWeapon(Res().GetWeapon("p1").get()), Res().Characters[1]);
    EXPECT_FALSE(Res().GetCharacterWithWeapon("p3"));
    EXPECT_FALSE(Res().GetCharacterWithWeapon(""));
    EXPECT_FALSE(Res().GetCharacterWithWeapon(static_cast<const WeaponItem*>(nullptr)));
    EXPECT_EQ(Res().GetEquippedWeaponUniqueIds(), (std::vector<std::string>{"p2", "p1"}));
    EXPECT_EQ(Res().GetFirstWeapon("W_1"), Res().GetWeapon("p3"));
    Res().Characters[0]->WeaponSet[1] = Res().GetWeapon("p3");
    EXPECT_FALSE(Res().GetFirstWeapon("W_1")) << "every copy is worn";
    EXPECT_FALSE(Res().GetFirstWeapon("W_9"));
}

// The unlock's own answer keeps no part: the part reaches the owned list with the owned-parts
// message the server sends before it, and the answer only ends the wait for it.
TEST_F(Economy, APartMadeFromShardsArrivesWithTheOwnedListAndItsAnswerHasNoHandler) {
    Engine::LogCapture log;
    bus->BlockTillMessage(OrvCore::KQMPMessageType::CREATE_WEAPON, nullptr, nullptr);
    ASSERT_TRUE(bus->IsBlocked());
    Dispatch(R"([[12105,0,{"UniqueID":"part-new-1","ID":"Weapon_X","Variant":0,"Xp":0}]])");
    EXPECT_TRUE(Res().Weapons.empty()) << "the answer's part record is not taken";
    EXPECT_TRUE(log.Contains("Received message type '12105' has no message processor."));
    EXPECT_FALSE(bus->IsBlocked()) << "the answer still ends the wait";
    Dispatch(R"([[12100,0,[{"UniqueID":"part-new-1","ID":"Weapon_X","Variant":0,"Xp":0}]],
                 [12105,0,{"UniqueID":"part-new-1","ID":"Weapon_X","Variant":0,"Xp":0}]])");
    ASSERT_EQ(Res().Weapons.size(), 1u);
    EXPECT_TRUE(Res().GetWeapon("part-new-1"));
}
