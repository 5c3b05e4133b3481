// The limited-time boost tab of the character select list: the boosts in force, sorted into the
// game-wide, event, battle and war-games sections, each group of boosts that describe one effect
// with the characters it reaches; the characters no boost reaches stay in the owned section.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/sorting/WrestlerComparer.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "roster/CharacterSelectController.h"
#include "roster/boosts/BoostsStackCountManager.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/ScrollerController.h"

namespace {

using Section = RosterInventorySection::sectionType;

// Turns a text key into the player's language. The effect texts that pass through here also serve
// as group keys in ProcessBoostGroup, so they are compared as translated text.
std::string Localized(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

// The player-side text of what the boost does, made from its buff: two rows of one effect group
// and tell together even when their own description keys differ.
std::string Description(const BoostData& boost) {
    return Localized(boost.GetBoostDescriptionForceUpdate(true));
}

// ProcesAllBoosts lists the same three kinds. A kind added here alone would be erased from the
// list there without getting a tile.
bool ForEveryone(Boost_Character_Type type) {
    return type == Boost_Character_Type::All || type == Boost_Character_Type::All_Gantreks_Hybrids ||
           type == Boost_Character_Type::All_Morvath;
}

// Serves both boost records, the title and the all-characters one. They are drawn by the section
// script through a cast back to RosterInventorySection, so Record has to derive from it.
template <class Record> void Fill(Record& record, const std::string& title) {
    record.Title = title;
    record.Count = 0;
    record.Section = Section::Boost;
    record.DataPopulateCallback = [](ScrollerTileCellView* cell, ScrollerDataBase* data, Engine::GameObject*) {
        if (auto* script = cell ? cell->GetComponent<RosterInventorySectionScript>() : nullptr) {
            script->Populate(static_cast<RosterInventorySection*>(data));
        }
    };
}

} // namespace

// Merges the boosts of one section into groups, in the order the boosts first bring them up, and
// collects the characters a group reaches. If used is given, those characters are added to it as
// well, so the caller can later drop them from the owned section. The groups hold plain pointers
// to objects in mWrestlerList and mGetInLootWrestlerList, so turn them into rows before those
// lists shrink.
CharacterSelectController::BoostGroups CharacterSelectController::ProcessBoostGroup(const std::vector<BoostData*>& list,
                                                                                   Characters* used) const {
    BoostGroups groups;
    const auto& eras = WrestlerLinksDataManager::HasInstance() ? WrestlerLinksDataManager::Instance().EraLinkGroups()
                                                               : decltype(WrestlerLinksDataManager::Instance().EraLinkGroups()){};
    for (BoostData* boost : list) {
        if (!boost) {
            continue;
        }
        Characters reached;
        // Searches the loot list too, so a boost also shows on characters the player has yet to
        // win.
        const auto gather = [&](const auto& matches) {
            for (const Characters* source : {&mWrestlerList, &mGetInLootWrestlerList}) {
                for (const auto& c : *source) {
                    if (c && matches(c->SSGroupID)) {
                        reached.push_back(c);
                    }
                }
            }
        };
        if (boost->CharacterType == Boost_Character_Type::Single) {
            gather([&](const std::string& group) { return group == boost->WrestlerGroupID; });
        } else if (boost->CharacterType == Boost_Character_Type::Group) {
            const auto era = eras.find(boost->WrestlerGroupID);
            // A group link without an era entry matches nobody, and the boost is then passed over
            // below.
            gather([&](const std::string& group) {
                return era != eras.end() && std::find(era->second.begin(), era->second.end(), group) != era->second.end();
            });
        } else if (!ForEveryone(boost->CharacterType)) {
            continue;
        }
        // A boost for everyone goes on with an empty list on purpose. One aimed at characters
        // found in neither list is dropped, so no title stands above nothing.
        if (!ForEveryone(boost->CharacterType) && reached.empty()) {
            continue;
        }
        const CharacterCategoryData* category =
            boost->BoostType.empty() || !CharacterCategoryDataManager::HasInstance()
                ? nullptr
                : CharacterCategoryDataManager::Instance().GetData(boost->BoostType, true);
        // The category wins over the text: boosts reading "+10%" and "+20%" share one group if
        // they have the same category, but make two groups if they have none.
        const std::string key = category ? category->ID() : Description(*boost);
        auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (at == groups.end()) {
            BoostGroup group;
            group.Title = category ? category->Name() : Localized(boost->Name);
            groups.emplace_back(key, std::move(group));
            // Adding to the vector may move its storage and invalidate at, so it is set again to
            // the new last element.
            at = groups.end() - 1;
        }
        BoostGroup& group = at->second;
        // A second boost with the same effect text is not listed again, but the characters it
        // reaches still join the group below.
        const bool known = std::any_of(group.Boosts.begin(), group.Boosts.end(), [&](const BoostData* b) {
            return b == boost || Description(*b) == Description(*boost);
        });
        if (!known) {
            group.Boosts.push_back(boost);
        }
        for (const auto& c : reached) {
            if (std::find(group.Characters.begin(), group.Characters.end(), c.get()) == group.Characters.end()) {
                group.Characters.push_back(c.get());
            }
            if (used && std::find(used->begin(), used->end(), c) == used->end()) {
                used->push_back(c);
            }
        }
    }
    return groups;
}

void CharacterSelectController::ProcesAllBoosts(std::vector<BoostData*>& list) {
    // The kinds and the titles run in parallel: kinds[1] is announced by titles[1], so both must
    // change together.
    const Boost_Character_Type kinds[] = {Boost_Character_Type::All, Boost_Character_Type::All_Gantreks_Hybrids,
                                          Boost_Character_Type::All_Morvath};
    const char* const titles[] = {"!!ALL_CHARACTER", "!!ALL_GANTREK", "!!ALL_MORVATH"};
    std::vector<BoostData*> byKind[3];
    bool found = false;
    for (std::size_t k = 0; k < 3; ++k) {
        for (BoostData* boost : list) {
            if (boost && boost->CharacterType == kinds[k]) {
                byKind[k].push_back(boost);
                found = true;
            }
        }
    }
    // The caller passes the remaining list to ProcessBoostGroup next; boosts for everyone left in
    // it would be shown a second time.
    std::erase_if(list, [](const BoostData* b) { return b && ForEveryone(b->CharacterType); });
    if (!found) {
        return;
    }
    // These boosts gather no characters, so there is nothing to mark as used and the owned section
    // keeps its cards.
    for (std::size_t k = 0; k < 3; ++k) {
        AddGamewideBoostTile(Localized(titles[k]), ProcessBoostGroup(byKind[k], nullptr));
    }
}

void CharacterSelectController::AddBoostTiles(const BoostGroups& groups) {
    for (const auto& [key, group] : groups) {
        AddBoostTitleTile(group.Title, group.Boosts);
        Characters rows;
        // The group has plain pointers while AddRows needs the shared ones, so they are looked up
        // again in the lists they came from. This works only while those lists still hold the
        // characters.
        for (CharacterItem* c : group.Characters) {
            for (const Characters* source : {&mWrestlerList, &mGetInLootWrestlerList}) {
                const auto at = std::find_if(source->begin(), source->end(), [&](const auto& p) { return p.get() == c; });
                if (at != source->end()) {
                    rows.push_back(*at);
                    break;
                }
            }
        }
        // Without a fixed kind AddRows works it out per card, as one group can mix owned, ready
        // and loot characters.
        AddRows(rows, Section::Owned, std::nullopt);
    }
}

void CharacterSelectController::AddGamewideBoostTile(const std::string& title, const BoostGroups& groups) {
    for (const auto& [key, group] : groups) {
        AddBoostTitleTile(group.Title, group.Boosts);
        AddBoostAllTile(title);
    }
}

void CharacterSelectController::AddBoostTitleTile(const std::string& title, const std::vector<BoostData*>& boosts) {
    auto record = std::make_shared<RosterInventoryBoostTitle>();
    Fill(*record, title);
    record->boosts = boosts;
    for (const BoostData* boost : boosts) {
        // The texts are joined by line breaks with none in front: two boosts give two lines.
        record->tooltipID += (record->tooltipID.empty() ? "" : "\n") + Description(*boost);
        // The earliest end among the boosts that end.
        if (boost->EndTime > Engine::DateTime() &&
            (!record->endTime || boost->EndTime.Ticks() / Engine::TimeSpan::TicksPerSecond <
                                     record->endTime->Ticks() / Engine::TimeSpan::TicksPerSecond)) {
            // Ends are compared in whole seconds, so of two within the same second the first
            // stays. With boosts ending never, at 18:00 and at 12:00 the tile gets 12:00; if none
            // ends, endTime stays unset.
            record->endTime = boost->EndTime;
        }
    }
    mItemList.push_back(std::move(record));
}

void CharacterSelectController::AddBoostAllTile(const std::string& title) {
    auto record = std::make_shared<RosterInventoryBoostAll>();
    Fill(*record, title);
    mItemList.push_back(std::move(record));
}

void CharacterSelectController::AddLTBoostSections(const WrestlerComparer& comparer) {
    std::vector<BoostData*> gamewide, event, battle, warGames;
    if (BoostDataManager::HasInstance()) {
        for (BoostData* boost : BoostDataManager::Instance().GetAllActiveBoosts()) {
            switch (boost->EventAffectType) {
            case Boost_Event_Type::Both:
                // A boost for both kinds of match is listed in both sections, and so are the
                // characters it reaches.
                event.push_back(boost);
                battle.push_back(boost);
                break;
            case Boost_Event_Type::PVE:
                event.push_back(boost);
                break;
            case Boost_Event_Type::PVP:
                battle.push_back(boost);
                break;
            case Boost_Event_Type::FF:
                warGames.push_back(boost);
                break;
            default:
                // Boosts tied to none of the events above count as game-wide only if they are
                // automatic and run out some day; the others get no section.
                if (boost->SourceType == Boost_Source_Type::Automatic && !boost->IsPerpetual()) {
                    gamewide.push_back(boost);
                }
                break;
            }
        }
    }
    Characters used;
    const std::pair<std::vector<BoostData*>*, const char*> lists[] = {
        {&gamewide, "!!ALL_GAME_BUFF"}, {&event, "!!EVENT_BUFF"}, {&battle, "!!BATTLE_BUFF"}, {&warGames, "!!WAR_GAMES_BUFF"}};
    for (const auto& [list, title] : lists) {
        if (list->empty()) {
            continue;
        }
        AddSection(title, 0, Section::Section);
        // This call must come first: it shows the boosts for everyone and takes them out of the
        // list, which leaves the targeted ones for the next line.
        ProcesAllBoosts(*list);
        AddBoostTiles(ProcessBoostGroup(*list, &used));
    }
    // The boosted characters are removed only after the last section, since AddBoostTiles looks
    // them up in these lists and one character may appear in several sections.
    for (Characters* list : {&mWrestlerList, &mGetInLootWrestlerList}) {
        std::erase_if(*list, [&](const auto& c) { return std::find(used.begin(), used.end(), c) != used.end(); });
    }
    mWrestlerList = GetFinalList(mWrestlerList, comparer);
    if (!mWrestlerList.empty()) {
        AddSection("!!ROSTER_SEC_OWNED", int(mWrestlerList.size()), Section::Owned);
        AddRows(mWrestlerList, Section::Owned, std::nullopt);
    }
    BoostsStackCountManager::Present()->Log();
}
