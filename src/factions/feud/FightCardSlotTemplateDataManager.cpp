/*
 * Reads fight card slot rows from the game's tables, expanding each row's requirement text into a
 * list of requirements that a wrestler can be tested against.
 */
#include "factions/feud/FightCardSlotTemplateDataManager.h"

#include <cctype>

#include "characters/CharacterItem.h"
#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FightCardSlotTemplateDataManager, FightCardSlotTemplateData>;
template class OrvCore::DataManager<FightCardSlotTemplateDataManager, FightCardSlotTemplateData>;

bool FightCardSlotRequirement::DoesWrestlerMeetRequirements(const CharacterItem& wrestler) const {
    // A named superstar outweighs the groups: once it is set, EraGroupIDs is not looked at.
    if (SuperStarID) {
        return wrestler.CanHeFightThisMatch(*SuperStarID);
    }
    return wrestler.CanHeFightThisMatch(EraGroupIDs, true);
}

// Entries are split at ';' and their parts at ','. "group:A{3};superstar:S" gives four
// requirements: three for group A, then one for S. A malformed group part throws and ends the
// whole read.
std::vector<FightCardSlotRequirement> FightCardSlotTemplateData::ReadRequirements(std::string_view text) {
    std::vector<FightCardSlotRequirement> out;
    for (const std::string& entry : OrvCore::DataTables::SplitList(text, ';', true)) {
        if (entry.empty()) {
            continue;
        }
        FightCardSlotRequirement requirement;
        int count = 1;
        for (const std::string& part : OrvCore::DataTables::SplitList(entry, ',', true)) {
            if (part.find("group:") != std::string::npos) {
                const auto colon = part.find(':');
                const auto brace = part.find('{', colon);
                if (brace == std::string::npos) {
                    throw OrvCore::FormatException("slot requirement '" + part + "' has no '{'");
                }
                requirement.EraGroupIDs.push_back(part.substr(colon + 1, brace - colon - 1));
                // The count is the one digit after the brace: "{12}" reads as 1.
                if (brace + 1 >= part.size() || !std::isdigit(static_cast<unsigned char>(part[brace + 1]))) {
                    throw OrvCore::FormatException("slot requirement '" + part + "' has no count");
                }
                // Belongs to the whole entry, so with several groups the last one's count holds:
                // "group:A{3},group:B{2}" gives two requirements, each naming both groups.
                count = part[brace + 1] - '0';
            } else if (const auto at = part.find("superstar:"); at != std::string::npos) {
                requirement.SuperStarID = part.substr(part.find(':', at) + 1);
            }
        }
        out.push_back(requirement);
        // Starts at 1 because one copy is already stored; a count of 0 therefore still gives one.
        for (int i = 1; i < count; ++i) {
            out.push_back(requirement);
        }
    }
    return out;
}

void FightCardSlotTemplateData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "SlotID"));
    Title = OrvCore::DataTables::RowText(row, "Title");
    Tier = OrvCore::DataTables::RowInt(row, "Tier", 1);
    Slots = OrvCore::DataTables::RowInt(row, "Slots", 0);
    // Cleared because the ids below are appended; a second call would otherwise keep the earlier
    // row's bonuses.
    BonusIDs.clear();
    const std::string bonus = OrvCore::DataTables::RowText(row, "Bonus");
    if (!bonus.empty()) {
        for (std::string& id : OrvCore::DataTables::SplitList(bonus, ';', true)) {
            BonusIDs.push_back(std::move(id));
        }
    }
    // Comes last, so if the text is malformed the other fields already hold the new row while
    // SlotReqs keeps its former value.
    SlotReqs = ReadRequirements(OrvCore::DataTables::RowText(row, "Req"));
}
