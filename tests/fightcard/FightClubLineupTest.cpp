// The lineup's buckets and slot numbering, the tier row of a total, and the auto-fill: strict
// requirements first, single candidates reconciled, free slots from the strongest left, and the
// characters a feud or a card holds never chosen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubLineup.h"
#include "support/FightCardPresent.h"

namespace {

using CharacterPtr = FightClubLineup::CharacterPtr;

// Only the tier, the slot count and the requirements are set. Requirements belong to slots by
// position: Template(3, 5, {Star("X"), Star("Y")}) asks for X in its first slot and Y in its
// second, and its last three slots are free.
FightCardSlotTemplateData Template(int tier, int slots, std::vector<FightCardSlotRequirement> reqs = {}) {
    FightCardSlotTemplateData t;
    t.Tier = tier;
    t.Slots = slots;
    t.SlotReqs = std::move(reqs);
    return t;
}

FightCardSlotRequirement Star(const std::string& id) {
    FightCardSlotRequirement r;
    r.SuperStarID = id;
    return r;
}

// Several ids make one stricter requirement, since World's rule wants a character to hold every
// group listed. SuperStarID stays unset, which is what sends that rule on to the groups.
FightCardSlotRequirement Groups(std::vector<std::string> ids) {
    FightCardSlotRequirement r;
    r.EraGroupIDs = std::move(ids);
    return r;
}

CharacterPtr Racer(const std::string& id, int talent) {
    auto c = std::make_shared<CharacterItem>();
    c->ID = id;
    c->Talent = talent;
    return c;
}

// Characters meet a requirement by their id or by every group the test gives them.
struct World {
    std::map<std::string, std::set<std::string>> groups;
    std::set<std::string> hurt;
    FightClubLineup::Rules Rules() const {
        FightClubLineup::Rules rules;
        // The lambdas capture this World by pointer, so it has to outlive the Rules made from it.
        // A requirement that names a superstar is settled by the id alone and its groups are not
        // looked at.
        rules.meets = [this](const FightCardSlotRequirement& req, const CharacterItem& c) {
            if (req.SuperStarID) {
                return *req.SuperStarID == c.ID;
            }
            // A character missing from the map holds no group, so it fails at the first group
            // asked for. With B in {"G"}, Groups({"G", "H"}) passes G and fails at H. A
            // requirement without any group is met by everyone.
            const auto it = groups.find(c.ID);
            for (const auto& g : req.EraGroupIDs) {
                if (it == groups.end() || !it->second.count(g)) {
                    return false;
                }
            }
            return true;
        };
        rules.hurt = [this](CharacterItem& c) { return hurt.count(c.ID) > 0; };
        rules.excluded = [](const CharacterItem& c) { return c.InFactionFeud || c.IsLockedByFightCard(); };
        return rules;
    }
};

std::vector<std::string> Ids(const std::vector<CharacterPtr>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) {
        out.push_back(c ? c->ID : "-");
    }
    return out;
}

} // namespace

TEST(FightClubBuckets, NumberSlotsAcrossBucketsFromTheirTemplates) {
    auto a = Template(1, 2);
    auto b = Template(2, 3);
    auto c = Template(3, 5, {Star("X"), Star("Y")});
    auto ignored = Template(4, 9);
    auto laterTier2 = Template(2, 3, {Groups({"G"})});
    FightClubLineup lineup;
    // The bucket index is the tier less one. With 2, 3 and 5 slots the buckets start at 0, 2 and 5
    // and the lineup has 10 slots. The tier 4 template has no bucket, so its 9 slots are not
    // counted.
    lineup.AssignTemplates({&a, &b, &c, &ignored});
    EXPECT_EQ(lineup.SlotCount(), 10);
    EXPECT_EQ(lineup.buckets[1].slotStartIndex, 2);
    EXPECT_EQ(lineup.buckets[2].slotStartIndex, 5);
    // The second bucket covers slots 2 to 4, so 4 is its last one. Slot 10 is one past the end of
    // the lineup and gives -1, not an index.
    EXPECT_EQ(lineup.BucketOfSlot(4), 1);
    EXPECT_EQ(lineup.BucketOfSlot(10), -1);
    ASSERT_NE(lineup.RequirementAt(6), nullptr) << "requirement 1 of the third template is slot 6";
    EXPECT_EQ(*lineup.RequirementAt(6)->SuperStarID, "Y");
    EXPECT_EQ(lineup.RequirementAt(7), nullptr) << "a free slot";

    // The same lineup object takes a second set without a tier 3 template. Its third bucket held
    // five slots before, so this also shows that an assignment clears what the previous one left.
    lineup.AssignTemplates({&a, &b, &laterTier2});
    EXPECT_EQ(lineup.buckets[1].templateData, &laterTier2) << "a later template of a tier replaces the earlier";
    EXPECT_EQ(lineup.buckets[2].SlotLength(), 0) << "a bucket without template has no slot";

    auto empty = Template(1, 0);
    auto none = Template(3, 0);
    // Compact means three templates of which just the middle one has slots. An empty first
    // template and a filled second one are not enough without the third, and an empty list is not
    // compact either.
    EXPECT_TRUE(FightClubLineup::IsCompact({&empty, &b, &none}));
    EXPECT_FALSE(FightClubLineup::IsCompact({&empty, &b}));
    EXPECT_FALSE(FightClubLineup::IsCompact({}));
}

TEST(FightClubBuckets, PadShortLineupsAndMoveAPlacedCharacter) {
    auto a = Template(1, 2);
    auto b = Template(2, 1);
    FightClubLineup lineup;
    lineup.AssignTemplates({&a, &b});
    const auto r1 = Racer("R1", 10);
    EXPECT_EQ(Ids(lineup.PaddedLineup({r1})), (std::vector<std::string>{"R1", "-", "-"}));
    EXPECT_EQ(Ids(lineup.PaddedLineup({})), (std::vector<std::string>{"-", "-", "-"})) << "no lineup: an empty one";
    // Place starts from the given lineup, empties the slot where the character stood, then fills
    // the asked one. A short or empty list is padded to the three slots first, as the last call
    // shows.
    EXPECT_EQ(Ids(lineup.Place({r1, nullptr, nullptr}, 2, r1)), (std::vector<std::string>{"-", "-", "R1"}))
        << "the same character never stands in two slots";
    EXPECT_EQ(Ids(lineup.Place({}, 1, r1)), (std::vector<std::string>{"-", "R1", "-"}));
}

TEST(FightClubTiers, TheFirstRowHoldingTheTotal) {
    FightCardTierData one, two;
    one.Tier = 1, one.MinTalent = 0, one.MaxTalent = 999;
    two.Tier = 2, two.MinTalent = 1000, two.MaxTalent = 1999;
    const std::vector<FightCardTierData*> tiers{&one, &two};
    EXPECT_EQ(FightClubLineup::TierRowFor(tiers, 999), &one) << "the top of a span is in it";
    EXPECT_EQ(FightClubLineup::TierRowFor(tiers, 1000), &two);
    EXPECT_EQ(FightClubLineup::TierRowFor(tiers, 5000), nullptr);
}

TEST(FightClubAutoFill, ServesStrictAndSingleChoiceSlotsFirst) {
    struct Case {
        const char* what;
        std::vector<FightCardSlotTemplateData> templates;
        std::vector<std::pair<std::string, int>> owned;
        std::map<std::string, std::set<std::string>> groups;
        std::vector<std::vector<std::string>> expected; // per bucket
    };
    const Case cases[] = {
        {"a slot whose only choice is A gets A, the other slot takes B whatever the talents",
         {Template(1, 2, {Groups({"G"}), Groups({"H"})})},
         {{"A", 50}, {"B", 10}},
         {{"A", {"G", "H"}}, {"B", {"G"}}},
         {{"B", "A"}, {}, {}}},
        {"two slots with the same single choice: the one with more requirements keeps it",
         {Template(1, 1, {Groups({"G"})}), Template(2, 1, {Groups({"G", "H"})})},
         {{"A", 50}},
         {{"A", {"G", "H"}}},
         {{"-"}, {"A"}, {}}},
        {"equal requirements: the slot earlier in the order keeps the single choice",
         {Template(1, 1, {Groups({"G"})}), Template(2, 1, {Groups({"G"})})},
         {{"A", 50}},
         {{"A", {"G"}}},
         {{"A"}, {"-"}, {}}},
        {"a superstar requirement is served before a two-group one of an earlier bucket",
         {Template(1, 1, {Groups({"G", "H"})}), Template(2, 1, {Star("A")})},
         {{"A", 90}, {"B", 20}},
         {{"A", {"G", "H"}}, {"B", {"G", "H"}}},
         {{"B"}, {"A"}, {}}},
        {"free slots take the strongest left, ties in ownership order; empty ones stay empty",
         {Template(1, 1, {Star("C")}), Template(2, 3)},
         {{"A", 10}, {"B", 30}, {"C", 5}, {"D", 30}},
         {},
         {{"C"}, {"B", "D", "A"}, {}}},
        {"nobody meets a requirement and there is no free slot",
         {Template(1, 1, {Star("Z")})},
         {{"A", 10}},
         {},
         {{"-"}, {}, {}}},
    };
    for (const Case& c : cases) {
        World world;
        world.groups = c.groups;
        std::vector<FightCardSlotTemplateData*> templates;
        // The cases are const but AssignTemplates takes pointers to mutable templates, so each
        // case works on its own copies. The pointers are collected after the vector is complete
        // and stay valid because it does not grow again.
        auto copies = c.templates;
        for (auto& t : copies) {
            templates.push_back(&t);
        }
        FightClubLineup lineup;
        lineup.AssignTemplates(templates);
        std::vector<CharacterPtr> owned;
        for (const auto& [id, talent] : c.owned) {
            owned.push_back(Racer(id, talent));
        }
        // In the first case the H slot has A as its one candidate. A is therefore kept for it and
        // the G slot, open to both, gets B although A's talent is 50 against 10.
        lineup.AutoFill(owned, world.Rules());
        for (int b = 0; b < FightClubLineup::kBuckets; ++b) {
            EXPECT_EQ(Ids(lineup.buckets[std::size_t(b)].WrestlerScratchpad), c.expected[std::size_t(b)])
                << c.what << " (bucket " << b << ")";
        }
    }
}

TEST(FightClubAutoFill, NeverChoosesHeldCharactersAndReportsHurtOnes) {
    Testing::FightCardPresent fightCardPresent;
    World world;
    world.groups = {{"Feud", {"G"}}, {"Card", {"G"}}, {"Hurt", {"G"}}};
    world.hurt = {"Hurt"};
    auto t = Template(1, 3, {Groups({"G"})});
    FightClubLineup lineup;
    lineup.AssignTemplates({&t});
    auto feud = Racer("Feud", 99);
    feud->InFactionFeud = true;
    auto card = Racer("Card", 98);
    card->InFightCard = true;
    auto hurt = Racer("Hurt", 1);
    // Feud and Card are the stronger two and meet the requirement, but the rules exclude them.
    // Hurt takes the one slot with a requirement, and the two free slots stay empty since nobody
    // else is left.
    EXPECT_TRUE(lineup.AutoFill({feud, card, hurt}, world.Rules())) << "a hurt candidate is reported";
    EXPECT_EQ(Ids(lineup.buckets[0].WrestlerScratchpad), (std::vector<std::string>{"Hurt", "-", "-"}))
        << "hurt characters still race; held ones never do";
    EXPECT_TRUE(lineup.buckets[0].hasInjuredWrestlers);
    ASSERT_EQ(lineup.AutoFillSets().size(), 1u);
    EXPECT_EQ(lineup.AutoFillSets()[0].numReqs(), 1);
}

TEST(FightClubAutoFill, RequirementsBeyondTheSlotsServeNoSlot) {
    World world;
    auto t = Template(1, 1, {Star("A"), Star("B")});
    auto next = Template(2, 1);
    FightClubLineup lineup;
    lineup.AssignTemplates({&t, &next});
    // The first template has one slot and two requirements. Star("A") fills that slot, while
    // Star("B") has no slot behind it and must not reserve B, who then goes to the free slot of
    // tier 2.
    lineup.AutoFill({Racer("A", 5), Racer("B", 9)}, world.Rules());
    EXPECT_EQ(Ids(lineup.buckets[0].WrestlerScratchpad), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Ids(lineup.buckets[1].WrestlerScratchpad), (std::vector<std::string>{"B"}))
        << "the second requirement takes no one, so B is free for the next bucket";
}
