// The lineup of the Fight Club screen without its tiles: three buckets made from slot templates
// (tier 1 to 3), one numbering of the slots across them, the working lineup padded to that many
// slots, the tier row a total talent falls in, and the auto-fill that serves the requirement
// slots first (the slots with the strictest requirements, then those with the fewest choices)
// and the free slots after them with the strongest characters left.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CharacterItem;
class FightCardSlotRequirement;
class FightCardSlotTemplateData;
class FightCardTierData;

class FightClubLineup {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;
    static constexpr int kBuckets = 3;

    struct Bucket {
        const FightCardSlotTemplateData* templateData = nullptr;
        int slotStartIndex = 0;
        // The auto-fill's choice, one entry per slot of the bucket (empty entries allowed).
        std::vector<CharacterPtr> WrestlerScratchpad;
        int totalTalent = 0;
        int wrestlerCount = 0;
        bool needUpdate = false;
        bool hasInjuredWrestlers = false;

        int SlotLength() const;
        const std::vector<FightCardSlotRequirement>& Requirements() const;
        int FreeSlots() const;
    };

    std::array<Bucket, kBuckets> buckets;

    // Templates in list order; a template of tier 1 to 3 fills bucket tier - 1, a later one of the
    // same tier replacing the earlier; other tiers are ignored. The slots are numbered again.
    void AssignTemplates(const std::vector<FightCardSlotTemplateData*>& templates);
    // The compact layout: the first and the third template of the list both have no slot.
    static bool IsCompact(const std::vector<FightCardSlotTemplateData*>& templates);

    int SlotCount() const;
    int BucketOfSlot(int slot) const;
    // The requirement of a slot; none for a free slot or a slot outside the lineup.
    const FightCardSlotRequirement* RequirementAt(int slot) const;

    // The lineup as long as the buckets' slots: a shorter one padded with empty entries, a longer
    // one cut; none gives an empty lineup of that size.
    std::vector<CharacterPtr> PaddedLineup(const std::vector<CharacterPtr>& lineup) const;
    // The lineup with character placed at slot and every other slot holding it emptied.
    std::vector<CharacterPtr> Place(std::vector<CharacterPtr> lineup, int slot, const CharacterPtr& character) const;

    // The first row whose talent span holds total; none when no row does.
    static const FightCardTierData* TierRowFor(const std::vector<FightCardTierData*>& tiers, int total);

    // ---- auto-fill ----------------------------------------------------------------------------------
    struct AutoFillCollection {
        const FightCardSlotRequirement* Reqs = nullptr;
        std::vector<CharacterPtr> Wrestlers; // strongest first
        int bucket = 0;
        int slotIndex = 0;
        bool hasInjuredWrestlers = false;
        int numReqs() const;
    };

    struct Rules {
        std::function<bool(const FightCardSlotRequirement&, const CharacterItem&)> meets;
        // Damaged (below full HP) or injured: still a candidate, but reported.
        std::function<bool(CharacterItem&)> hurt;
        // In a feud lineup or locked by a card: never chosen.
        std::function<bool(const CharacterItem&)> excluded;
        // The rules of the game's characters.
        static Rules Standard();
    };

    // Fills every bucket's scratchpad from the owned characters; true when a candidate was hurt.
    bool AutoFill(const std::vector<CharacterPtr>& owned, const Rules& rules);
    // Repeats until nothing changes: a set whose only candidate another set also lists keeps it
    // unless the other set has more requirements and the same single candidate.
    static void ReconcileSingletons(std::vector<AutoFillCollection>& sets);
    // The sets of every requirement slot, from most to fewest requirements (ties keep bucket then
    // slot order); the last run's, for a look after AutoFill.
    const std::vector<AutoFillCollection>& AutoFillSets() const { return sets_; }

private:
    std::vector<AutoFillCollection> sets_;
};
