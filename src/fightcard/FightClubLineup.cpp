/*
 * Numbers the fight card slots across three buckets and chooses characters for them.
 * AssignTemplates comes first, since the slot lookups, PaddedLineup and AutoFill read the
 * templates and start indexes it stores. AutoFill ranks the candidates of each served requirement
 * slot in sets_, then picks from a copy, where ReconcileSingletons settles characters wanted by
 * several slots before and between the picks. The result lands in the buckets' scratchpads,
 * requirement slots first and free slots behind them. Place and PaddedLineup return new lineups
 * and leave the buckets as they are.
 */
#include "fightcard/FightClubLineup.h"

#include <algorithm>

#include "characters/CharacterItem.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightCardTables.h"

namespace {

// Static so that Bucket::Requirements can return a reference that stays valid when a bucket has no
// template.
const std::vector<FightCardSlotRequirement>& NoRequirements() {
    static const std::vector<FightCardSlotRequirement> none;
    return none;
}

// Strongest first; equal talents keep the order they came in.
void InsertByTalent(std::vector<FightClubLineup::CharacterPtr>& list, const FightClubLineup::CharacterPtr& c) {
    // With talents 90, 70 and 50 in the list, a new 70 passes the old 70, stops at 50 and goes in
    // at index 2. Entries are dereferenced, so callers filter out null first.
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& other) { return other->Talent < c->Talent; });
    list.insert(at, c);
}

bool Lists(const FightClubLineup::AutoFillCollection& set, const FightClubLineup::CharacterPtr& c) {
    return std::find(set.Wrestlers.begin(), set.Wrestlers.end(), c) != set.Wrestlers.end();
}

void Remove(FightClubLineup::AutoFillCollection& set, const FightClubLineup::CharacterPtr& c) {
    set.Wrestlers.erase(std::remove(set.Wrestlers.begin(), set.Wrestlers.end(), c), set.Wrestlers.end());
}

} // namespace

int FightClubLineup::Bucket::SlotLength() const { return templateData ? std::max(0, templateData->Slots) : 0; }

const std::vector<FightCardSlotRequirement>& FightClubLineup::Bucket::Requirements() const {
    return templateData ? templateData->SlotReqs : NoRequirements();
}

// Requirements take the first slots of a bucket: 5 slots with 2 requirements leave 3 free, and 2
// slots with 3 requirements leave 0, not -1.
int FightClubLineup::Bucket::FreeSlots() const {
    return std::max(0, SlotLength() - int(Requirements().size()));
}

int FightClubLineup::AutoFillCollection::numReqs() const { return Reqs ? Reqs->numRequirements() : 0; }

void FightClubLineup::AssignTemplates(const std::vector<FightCardSlotTemplateData*>& templates) {
    for (Bucket& bucket : buckets) {
        // Clears the scratchpad and flags too, so an earlier auto-fill's choice does not outlive
        // its templates.
        bucket = Bucket{};
    }
    for (const FightCardSlotTemplateData* t : templates) {
        if (t && t->Tier >= 1 && t->Tier <= kBuckets) {
            buckets[std::size_t(t->Tier - 1)].templateData = t;
        }
    }
    // Slot lengths of 2, 3 and 1 give the start indexes 0, 2 and 5.
    int start = 0;
    for (Bucket& bucket : buckets) {
        bucket.slotStartIndex = start;
        start += bucket.SlotLength();
    }
}

bool FightClubLineup::IsCompact(const std::vector<FightCardSlotTemplateData*>& templates) {
    if (templates.size() < 3 || !templates[0] || !templates[2]) {
        return false;
    }
    return templates[0]->Slots == 0 && templates[2]->Slots == 0;
}

int FightClubLineup::SlotCount() const {
    int n = 0;
    for (const Bucket& bucket : buckets) {
        n += bucket.SlotLength();
    }
    return n;
}

int FightClubLineup::BucketOfSlot(int slot) const {
    for (int b = 0; b < kBuckets; ++b) {
        const Bucket& bucket = buckets[std::size_t(b)];
        // An empty bucket shares its start index with the next one but spans no slot: with lengths
        // 2, 0 and 3, slot 2 skips bucket 1 and belongs to bucket 2.
        if (slot >= bucket.slotStartIndex && slot < bucket.slotStartIndex + bucket.SlotLength()) {
            return b;
        }
    }
    return -1;
}

const FightCardSlotRequirement* FightClubLineup::RequirementAt(int slot) const {
    const int b = BucketOfSlot(slot);
    if (b < 0) {
        return nullptr;
    }
    const Bucket& bucket = buckets[std::size_t(b)];
    const int k = slot - bucket.slotStartIndex;
    const auto& reqs = bucket.Requirements();
    return k < int(reqs.size()) ? &reqs[std::size_t(k)] : nullptr;
}

std::vector<FightClubLineup::CharacterPtr> FightClubLineup::PaddedLineup(const std::vector<CharacterPtr>& lineup) const {
    std::vector<CharacterPtr> out = lineup;
    out.resize(std::size_t(SlotCount()));
    return out;
}

// Takes the lineup by value, so the caller's stays as it was. A negative slot changes nothing, and
// a null character simply empties the slot.
std::vector<FightClubLineup::CharacterPtr> FightClubLineup::Place(std::vector<CharacterPtr> lineup, int slot,
                                                                  const CharacterPtr& character) const {
    if (slot < 0) {
        return lineup;
    }
    if (lineup.size() <= std::size_t(slot)) {
        lineup.resize(std::max(std::size_t(slot) + 1, std::size_t(SlotCount())));
    }
    if (character) {
        for (auto& entry : lineup) {
            // An empty ID identifies nobody: such characters match by pointer alone, or placing
            // one would clear the others.
            if (entry && (entry == character || (!entry->ID.empty() && entry->ID == character->ID))) {
                entry = nullptr;
            }
        }
    }
    // Written after the clearing loop, which would otherwise wipe the character from its new slot.
    lineup[std::size_t(slot)] = character;
    return lineup;
}

const FightCardTierData* FightClubLineup::TierRowFor(const std::vector<FightCardTierData*>& tiers, int total) {
    for (const FightCardTierData* row : tiers) {
        if (row && row->MinTalent <= total && total <= row->MaxTalent) {
            return row;
        }
    }
    return nullptr;
}

FightClubLineup::Rules FightClubLineup::Rules::Standard() {
    Rules rules;
    rules.meets = [](const FightCardSlotRequirement& req, const CharacterItem& c) {
        return req.DoesWrestlerMeetRequirements(c);
    };
    rules.hurt = [](CharacterItem& c) { return c.CalculateCurrentHP() < c.GetStat(0) || c.CalculateIsInjured(); };
    rules.excluded = [](const CharacterItem& c) { return c.InFactionFeud || c.IsLockedByFightCard(); };
    return rules;
}

// Each change removes a candidate from some set, so the loop ends. Another round is needed because
// a removal can create a new singleton: with sets {x}, {x, y} and {y, z}, the second shrinks to
// {y}, which then leaves {z} for the third.
void FightClubLineup::ReconcileSingletons(std::vector<AutoFillCollection>& sets) {
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t qi = 0; qi < sets.size(); ++qi) {
            AutoFillCollection& q = sets[qi];
            if (q.Wrestlers.size() != 1) {
                continue;
            }
            // A copy, not a reference, because Remove may erase this very entry.
            const CharacterPtr s = q.Wrestlers.front();
            for (std::size_t pi = 0; pi < sets.size(); ++pi) {
                AutoFillCollection& p = sets[pi];
                if (pi == qi || !Lists(p, s)) {
                    continue;
                }
                if (p.Wrestlers.size() > 1) {
                    Remove(p, s);
                    changed = true;
                } else if (q.numReqs() < p.numReqs()) {
                    // The stricter slot keeps its only choice.
                    Remove(q, s);
                    changed = true;
                    break;
                } else {
                    Remove(p, s);
                    changed = true;
                }
            }
        }
    }
}

bool FightClubLineup::AutoFill(const std::vector<CharacterPtr>& owned, const Rules& rules) {
    bool anyHurt = false;
    sets_.clear();
    for (int b = 0; b < kBuckets; ++b) {
        Bucket& bucket = buckets[std::size_t(b)];
        bucket.WrestlerScratchpad.clear();
        bucket.hasInjuredWrestlers = false;
        const auto& reqs = bucket.Requirements();
        // Requirements past the bucket's slots have no slot to serve.
        const std::size_t served = std::min(reqs.size(), std::size_t(bucket.SlotLength()));
        for (std::size_t r = 0; r < served; ++r) {
            AutoFillCollection set;
            set.Reqs = &reqs[r];
            set.bucket = b;
            set.slotIndex = int(r);
            for (const CharacterPtr& c : owned) {
                if (!c || (rules.excluded && rules.excluded(*c)) || (rules.meets && !rules.meets(reqs[r], *c))) {
                    continue;
                }
                InsertByTalent(set.Wrestlers, c);
                if (rules.hurt && rules.hurt(*c)) {
                    set.hasInjuredWrestlers = true;
                }
            }
            bucket.hasInjuredWrestlers = bucket.hasInjuredWrestlers || set.hasInjuredWrestlers;
            anyHurt = anyHurt || set.hasInjuredWrestlers;
            // Most requirements first; equal counts keep bucket, then slot order.
            const auto at = std::find_if(sets_.begin(), sets_.end(),
                                         [&](const AutoFillCollection& other) { return other.numReqs() < set.numReqs(); });
            sets_.insert(at, std::move(set));
        }
    }

    // Picks shrink the lists, so they are made on a copy and AutoFillSets still shows the full
    // candidates.
    std::vector<AutoFillCollection> work = sets_;
    std::vector<CharacterPtr> used;
    ReconcileSingletons(work);
    for (AutoFillCollection& q : work) {
        auto& pad = buckets[std::size_t(q.bucket)].WrestlerScratchpad;
        // Sets come by requirement count, not by slot, so a later slot can be served before an
        // earlier one of the same bucket.
        if (pad.size() <= std::size_t(q.slotIndex)) {
            pad.resize(std::size_t(q.slotIndex) + 1);
        }
        if (q.Wrestlers.empty()) {
            continue;
        }
        const CharacterPtr s = q.Wrestlers.front();
        pad[std::size_t(q.slotIndex)] = s;
        used.push_back(s);
        // Emptied so that a served slot cannot act as a singleton and claim a second character.
        q.Wrestlers.clear();
        bool lost = false;
        for (AutoFillCollection& p : work) {
            if (Lists(p, s)) {
                Remove(p, s);
                lost = true;
            }
        }
        if (lost) {
            ReconcileSingletons(work);
        }
    }

    std::vector<CharacterPtr> free;
    for (const CharacterPtr& c : owned) {
        if (c && !(rules.excluded && rules.excluded(*c)) && std::find(used.begin(), used.end(), c) == used.end()) {
            InsertByTalent(free, c);
        }
    }
    std::size_t next = 0;
    for (Bucket& bucket : buckets) {
        // Sized to the served slots, so that push_back starts at the first free one. Both parts
        // add up to SlotLength: 5 slots with 2 requirements give 2 + 3 entries.
        bucket.WrestlerScratchpad.resize(std::min(bucket.Requirements().size(), std::size_t(bucket.SlotLength())));
        for (int i = 0; i < bucket.FreeSlots(); ++i) {
            // The index runs on across buckets, so the strongest characters left go to the first
            // free slots; once they run out, the entries are empty.
            bucket.WrestlerScratchpad.push_back(next < free.size() ? free[next++] : nullptr);
        }
    }
    return anyHurt;
}
