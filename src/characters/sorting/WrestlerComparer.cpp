/*
 * Builds a chain of compare functions from sort entries and orders characters by it. The
 * constructor turns each entry into a function, Compare asks them in turn until one gives a result
 * other than 0, and Sort runs Compare through a stable sort. Most built-in functions come from
 * small helpers that read one key from each character and compare the keys. Functions that throw
 * are marked in a list shared by Compare and Sort, so a comparer should be used by one thread at a
 * time.
 */
#include "characters/sorting/WrestlerComparer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"

namespace {

using Fn = WrestlerComparer::CompareFunction;

// Needs only the less-than operator, so it serves numbers and booleans alike. It does not
// subtract, which would overflow with a key such as the INT_MIN of TierKey.
template <class T> int Ascending(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// A key of each character, smaller keys first.
template <class Key> Fn ByKey(Key key) {
    // Both pointers are dereferenced unchecked. Compare deals with null before it calls a
    // function, and anyone calling one directly must do the same.
    return [key](const CharacterItem* a, const CharacterItem* b) { return Ascending(key(*a), key(*b)); };
}
template <class Key> Fn ByKeyDescending(Key key) {
    // Swaps the two sides instead of negating: levels 5 and 9 compare as 9 against 5, which gives
    // 1, so the 9 goes first.
    return [key](const CharacterItem* a, const CharacterItem* b) { return Ascending(key(*b), key(*a)); };
}
// Text keys through the one collation of the lists.
template <class Key> Fn ByText(Key key, bool descending = false) {
    return [key, descending](const CharacterItem* a, const CharacterItem* b) {
        const int r = Engine::Unicode::CollationCompare(key(*a), key(*b));
        return descending ? -r : r;
    };
}

int BattleHP(const CharacterItem& c) {
    return PlayerState::StartingHP(OrvCore::PlayerType::User(), c);
}

// A character without a Form looks the same as one without the category, so callers need a single
// null check.
const CharacterCategoryData* CategoryOf(const CharacterItem& c, Link_Category kind) {
    return c.Form ? c.Form->GetCategory(kind) : nullptr;
}

// The integer after the last "_" of the row's tier category; INT_MIN (after every tier, as tiers
// run from the highest) without a tier or when the suffix is no integer, which the data should
// not hold: said once per category.
int TierKey(const CharacterItem& c) {
    const CharacterCategoryData* tier = CategoryOf(c, Link_Category::Tier);
    if (!tier) {
        return INT_MIN;
    }
    const std::string& id = tier->ID();
    // Without an underscore rfind gives npos, and npos + 1 wraps to 0, so the whole ID is read as
    // the number.
    const std::string_view suffix = std::string_view(id).substr(id.rfind('_') + 1);
    int n = 0;
    const auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), n);
    // The whole suffix must be used up: "_12" gives 12, but "_12b" stops at the b and is refused,
    // as is a number too big for int.
    if (ec == std::errc() && end == suffix.data() + suffix.size() && !suffix.empty()) {
        return n;
    }
    // Shared by all comparers, since a sort reads the key many times per character and would
    // otherwise repeat the same error.
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard guard(lock);
    if (told.insert(id).second) {
        Engine::Debug::LogError("DATA ERROR: db_CharacterCategories.json: tier category " + id +
                                " does not end in a number; its characters sort after every tier");
    }
    return INT_MIN;
}

std::string NameWithoutThe(const CharacterItem& c) {
    std::string name = c.Form ? c.Form->Name() : std::string();
    // The space is part of the prefix, so "The Ace" sorts as "Ace" while "Theo" stays whole. The
    // match is case-sensitive.
    if (name.starts_with("The ")) {
        name.erase(0, 4);
    }
    return name;
}

int StatOf(const CharacterItem& c, CharacterStat stat) {
    return c.GetStat(static_cast<int>(stat));
}

std::string IdOf(const CharacterItem* c) {
    return c && c->Form ? c->Form->ID() : std::string();
}

} // namespace

WrestlerComparer::WrestlerComparer(const std::vector<SortEntry>& sortEntries) {
    // The order of the entries is their priority: a later one matters only between characters that
    // the earlier ones find equal.
    for (const SortEntry& entry : sortEntries) {
        CompareFunction function = entry.compareFunctionOverride ? entry.compareFunctionOverride
                                                                 : GetCompareFunction(entry.SortType);
        if (!function) {
            Engine::Debug::LogWarning("Comparison function not set for sort type " +
                                      Engine::EnumToString(entry.SortType));
            // Leaving the entry out lets the rest of the chain still sort. An empty function kept
            // here would throw when called.
            continue;
        }
        mSortFunctions.push_back({std::move(function), entry.Reversed});
    }
    // Runs after the loop because failed_ is indexed in step with mSortFunctions, which may be
    // shorter than the list of entries.
    failed_.assign(mSortFunctions.size(), false);
}

int WrestlerComparer::Compare(const CharacterItem* a, const CharacterItem* b) const {
    if (!a || !b) {
        // Decided before the chain, so Reversed has no effect on it and missing characters stay
        // last in either direction.
        return a == b ? 0 : a ? -1 : 1;
    }
    for (std::size_t i = 0; i < mSortFunctions.size(); ++i) {
        if (failed_[i]) {
            continue;
        }
        int r = 0;
        try {
            r = mSortFunctions[i].Function(a, b);
        } catch (const std::exception& error) {
            Engine::Debug::LogError("error comparing wrestlers: " + IdOf(a) + ", " + IdOf(b));
            Engine::Debug::LogException(error);
            // Marked for good, so the error is logged once and not for each pair. The pair at hand
            // goes on to the next criterion.
            failed_[i] = true;
            continue;
        }
        if (r != 0) {
            // Each criterion is reversed on its own. With a reversed Level and a plain
            // Alphabetical, lower levels come first and equal levels still run from A to Z.
            return mSortFunctions[i].Reversed ? -r : r;
        }
    }
    return 0;
}

void WrestlerComparer::Sort(std::vector<std::shared_ptr<CharacterItem>>& characters) const {
    // Kept because each pass must begin from the caller's order, which also settles the place of
    // equal characters.
    const std::vector<std::shared_ptr<CharacterItem>> input = characters;
    for (;;) {
        const auto failedBefore = std::count(failed_.begin(), failed_.end(), true);
        characters = input;
        std::stable_sort(characters.begin(), characters.end(),
                         [this](const auto& a, const auto& b) { return Compare(a.get(), b.get()) < 0; });
        // A failure in mid-sort means earlier pairs were compared with the function and later ones
        // without it, which breaks the consistent order stable_sort requires. Each repeat needs at
        // least one new failure, so a chain of three functions takes at most four passes.
        if (std::count(failed_.begin(), failed_.end(), true) == failedBefore) {
            return;
        }
    }
}

// Lowest value first, so an entry must be reversed to put the strongest on top.
WrestlerComparer::CompareFunction WrestlerComparer::GetStatCompareFunction(CharacterStat stat) {
    return ByKey([stat](const CharacterItem& c) { return StatOf(c, stat); });
}

const WrestlerComparer::CompareFunction& WrestlerComparer::GetRacerCompareFunction() {
    // Built on first use and kept for the life of the program, so the returned reference stays
    // valid.
    static const CompareFunction racers =
        ByKey([](const CharacterItem& c) { return c.RacerOverallRating().value_or(0); });
    return racers;
}

WrestlerComparer::CompareFunction WrestlerComparer::GetCompareFunction(SortTypeEnum sortType) {
    using S = SortTypeEnum;
    switch (sortType) {
    case S::Talent:
        return ByKey([](const CharacterItem& c) { return c.RacerOverallRating().value_or(0); });
    case S::Level:
        return ByKeyDescending([](const CharacterItem& c) { return c.Level; });
    case S::GemFocus:
        // Without a class before with one; two without are equal.
        return [](const CharacterItem* a, const CharacterItem* b) {
            const CharacterCategoryData* x = a->GetClassData();
            const CharacterCategoryData* y = b->GetClassData();
            if (!x || !y) {
                // Equal pointers here can only be two nulls, as at least one side is null.
                return x == y ? 0 : x ? 1 : -1;
            }
            return Engine::Unicode::CollationCompare(x->Name(), y->Name());
        };
    case S::Rarity:
        // Rarity leads and the started rarity breaks ties while it stays below 10: 4 with 2 gives
        // 42 and goes before 3 with 5, which gives 35.
        return ByKeyDescending(
            [](const CharacterItem& c) { return (c.Form ? c.Form->Rarity() : 0) * 10 + c.StartedRarity; });
    case S::Alphabetical:
        return ByText(NameWithoutThe);
    case S::Era:
        // Compares the IDs as text, not the displayed names.
        return ByText([](const CharacterItem& c) {
            const CharacterCategoryData* era = CategoryOf(c, Link_Category::Era);
            return era ? era->ID() : std::string();
        });
    case S::MaxLevel:
        // Finds every pair equal, so the next criterion decides. Unlike a type without a function,
        // it stays in the chain and gives no warning.
        return [](const CharacterItem*, const CharacterItem*) { return 0; };
    case S::CollectionID:
        // A character without a group counts as 0 and so goes before those with a positive number.
        return ByKey([](const CharacterItem& c) {
            return c.Form && c.Form->SSGroup() ? c.Form->SSGroup()->CollectionID() : 0;
        });
    case S::Trainer:
        return ByKeyDescending([](const CharacterItem& c) { return c.GetTrainerCount(); });
    case S::Skin:
        return ByKeyDescending([](const CharacterItem& c) { return c.acquiredSkinIDs.size(); });
    case S::WrestlerGroup:
        return ByText(
            [](const CharacterItem& c) { return c.Form ? c.Form->CharacterGroup() : std::string(); });
    case S::Favorites:
        // True is greater than false, so the descending order puts favourites first.
        return ByKeyDescending([](const CharacterItem& c) { return c.Favorite; });
    case S::InUse:
        // An owned instance has a unique ID of its own; "0" and none mean not owned.
        return ByKeyDescending(
            [](const CharacterItem& c) { return !c.UniqueId.empty() && c.UniqueId != "0"; });
    case S::HP:
        // The health the character would fight with on the player's side (current health with
        // its boosts), not its full health: a hurt racer sorts by what it has left.
        return ByKey(BattleHP);
    case S::ATK:
        return GetStatCompareFunction(CharacterStat::ATK);
    case S::PWR:
        return GetStatCompareFunction(CharacterStat::PWR);
    case S::AGI:
        return GetStatCompareFunction(CharacterStat::AGI);
    case S::TEC:
        return GetStatCompareFunction(CharacterStat::TEC);
    case S::RES:
        return GetStatCompareFunction(CharacterStat::RES);
    case S::CHT:
        return GetStatCompareFunction(CharacterStat::CHT);
    case S::Tier:
        // Tier 12 goes before tier 3, and the INT_MIN of a character without a usable tier puts it
        // last.
        return ByKeyDescending(TierKey);
    case S::Country:
        return ByText(
            [](const CharacterItem& c) {
                // The key is the name of the logo texture, not the country's own name, and the
                // order is descending.
                const CharacterCategoryData* country = CategoryOf(c, Link_Category::Country);
                return country ? country->LogoTexture() : std::string();
            },
            true);
    case S::Racer_Talent:
        return GetRacerCompareFunction();
    // Newest, Stars and Count are among the types that end here. The empty function tells the
    // constructor to skip the entry, so other callers must test it before use.
    default:
        return nullptr;
    }
}
