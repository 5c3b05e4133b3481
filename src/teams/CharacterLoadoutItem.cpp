/*
 * Lists a loadout's characters in stored order without the empty entries and, on request, keeps
 * only the first of each SSGroupID.
 */
#include "teams/CharacterLoadoutItem.h"

#include <algorithm>
#include <string>

std::vector<CharacterItemPtr> CharacterLoadoutItem::GetCharacterItems(bool skipDuplicates) const {
    std::vector<CharacterItemPtr> out;
    std::vector<std::string> groups;
    for (const auto& c : Characters) {
        if (!c) {
            continue;
        }
        // Groups A, B, A give the first A and B.
        if (skipDuplicates) {
            if (std::find(groups.begin(), groups.end(), c->SSGroupID) != groups.end()) {
                continue;
            }
            groups.push_back(c->SSGroupID);
        }
        out.push_back(c);
    }
    return out;
}
