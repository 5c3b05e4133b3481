/*
 * Indexes the rows that tie two superstar groups together by an era or a shatter link. Populate
 * derives the kind from the link's prefix and files the row at once through SetWrestlerLinkData,
 * so mLinkData (by group) and mEraLinkGroup (by era link) grow while the table loads and are
 * emptied with its rows. GetSSListForCategory reads both maps and may store an era it had to look
 * up; IsSSHasLink builds on it, while HasLinkRow scans the rows themselves.
 */
#include "characters/tables/WrestlerLinksDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WrestlerLinksDataManager, WrestlerLinksData>;
template class OrvCore::DataManager<WrestlerLinksDataManager, WrestlerLinksData>;

#include <algorithm>

#include "characters/tables/PosterDataManager.h"
#include "core/ReaderErrors.h"

void WrestlerLinksData::Populate(const Engine::Json::Object* row) {
    using OrvCore::DataTables::RowText;
    SetID(RowText(row, "ID"));
    SS1 = RowText(row, "SS1");
    SS2 = RowText(row, "SS2");
    LinkID = RowText(row, "Link");
    // The kind is the part before the first underscore: "Shatter_2" gives "Shatter". Without an
    // underscore, find returns npos and the whole text is taken.
    const std::string_view prefix = std::string_view(LinkID).substr(0, LinkID.find('_'));
    const auto kind = OrvCore::DataTables::FindEnumByName<SSLinkCategory>(prefix);
    if (LinkID.empty() || !kind || *kind == SSLinkCategory::NoLink) {
        throw OrvCore::ArgumentException("link \"" + LinkID + "\" is neither an Era_ nor a Shatter_ link");
    }
    // Must be set before the row is filed, since SetLink uses it as an index. A row that throws
    // above never reaches the maps.
    Category = *kind;
    // Only the kind is checked here: a row naming a group or a category that is not (yet) there
    // loads, and the lookups skip what they cannot find (GetSSLinkList, the link bonuses).
    WrestlerLinksDataManager::Instance().SetWrestlerLinkData(*this);
}

// Keeps one link per partner, in order of first arrival: a second link to the same partner
// overwrites the first in its old place.
void WrestlerLinkGroup::Set(const std::string& partner, const std::string& linkId) {
    for (auto& [key, value] : link_) {
        if (key == partner) {
            value = linkId;
            return;
        }
    }
    link_.emplace_back(partner, linkId);
}

// Stores the opposite end of the row: for SS1 = A and SS2 = B, side 0 files partner B under A, and
// side 1 files partner A under B. With several era rows the last one decides EraType.
void WrestlerLink::SetLink(const WrestlerLinksData& row, int side) {
    Links[std::size_t(row.Category)].Set(side == 0 ? row.SS2 : row.SS1, row.LinkID);
    if (row.Category == SSLinkCategory::Era) {
        EraType = row.LinkID;
    }
}

void WrestlerLinksDataManager::SetWrestlerLinkData(const WrestlerLinksData& row) {
    if (row.LinkID.empty() || row.Category == SSLinkCategory::NoLink) {
        return;
    }
    if (!row.SS1.empty()) {
        mLinkData[row.SS1].SetLink(row, 0);
    }
    if (!row.SS2.empty()) {
        mLinkData[row.SS2].SetLink(row, 1);
    }
    if (row.Category == SSLinkCategory::Era) {
        // Only the SS1 end joins the era's member list. A group named first in several rows is
        // listed several times; GetSSListForCategory folds the repeats.
        mEraLinkGroup[row.LinkID].push_back(row.SS1);
    }
}

// Both maps are filled by Populate, so they have to go together with the rows; otherwise a reload
// would mix old links with new ones.
void WrestlerLinksDataManager::ClearRows() {
    mLinkData.clear();
    mEraLinkGroup.clear();
    OrvCore::DataManager<WrestlerLinksDataManager, WrestlerLinksData>::ClearRows();
}

const WrestlerLink* WrestlerLinksDataManager::GetLink(std::string_view groupId) const {
    const auto it = mLinkData.find(groupId);
    return it == mLinkData.end() ? nullptr : &it->second;
}

// Shatter gives the group's direct partners, Era gives the members of its whole era, which can
// include the group itself. A group without any filed link gets nullopt, even if its poster would
// lead to an era.
std::optional<WrestlerLinkGroup::LinkMap>
WrestlerLinksDataManager::GetSSListForCategory(const std::string& groupId, SSLinkCategory category) {
    const auto it = mLinkData.find(groupId);
    if (it == mLinkData.end() || category == SSLinkCategory::NoLink) {
        return std::nullopt;
    }
    WrestlerLink& link = it->second;
    if (category == SSLinkCategory::Shatter) {
        return link.Links[std::size_t(SSLinkCategory::Shatter)].Link();
    }
    if (!link.EraType) {
        // The era of the character the group's poster recruits, found once.
        const PosterData* poster = PosterDataManager::HasInstance()
                                       ? PosterDataManager::Instance().GetPosterBySSGroupId(groupId)
                                       : nullptr;
        const CharacterCategoryData* era = poster && poster->CharacterToRecruit
                                               ? poster->CharacterToRecruit->GetCategory(Link_Category::Era)
                                               : nullptr;
        if (!era) {
            return std::nullopt;
        }
        // Stored in the group's map entry, so the poster is consulted once; a failed search stores
        // nothing and is tried again on the next call.
        link.EraType = era->ID();
    }
    const auto groups = mEraLinkGroup.find(*link.EraType);
    if (groups == mEraLinkGroup.end()) {
        return std::nullopt;
    }
    // Members A, B, A come out as A and B, each paired with the era's ID.
    WrestlerLinkGroup members;
    for (const std::string& member : groups->second) {
        members.Set(member, *link.EraType);
    }
    return members.Link();
}

// Era entries all carry the group's own era ID, so for that kind the test comes down to whether
// linkId is that era and it has members.
bool WrestlerLinksDataManager::IsSSHasLink(const std::string& groupId, const std::string& linkId) {
    for (const SSLinkCategory category : {SSLinkCategory::Era, SSLinkCategory::Shatter}) {
        const auto links = GetSSListForCategory(groupId, category);
        if (links && !links->empty() && std::any_of(links->begin(), links->end(), [&](const auto& entry) {
                return entry.second == linkId;
            })) {
            return true;
        }
    }
    return false;
}

// Nullopt means the group has no link at all; an empty list means it has links, but none with a
// row in the category table.
std::optional<std::vector<CharacterCategoryData*>>
WrestlerLinksDataManager::GetSSLinkList(const std::string& groupId) const {
    const WrestlerLink* link = GetLink(groupId);
    if (!link) {
        return std::nullopt;
    }
    std::vector<CharacterCategoryData*> rows;
    for (const WrestlerLinkGroup& group : link->Links) {
        for (const auto& [partner, linkId] : group.Link()) {
            CharacterCategoryData* row = CharacterCategoryDataManager::HasInstance()
                                             ? CharacterCategoryDataManager::Instance().GetData(linkId, true)
                                             : nullptr;
            // Two partners under the same link lead to the same category row, which is listed
            // once.
            if (row && std::find(rows.begin(), rows.end(), row) == rows.end()) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

// Reads the rows because the maps keep just the latest link per partner and kind; a link
// overwritten there is still found here.
bool WrestlerLinksDataManager::HasLinkRow(std::string_view groupId, std::string_view linkId) const {
    return std::any_of(DatabaseArray.begin(), DatabaseArray.end(), [&](const WrestlerLinksData* row) {
        return row->LinkID == linkId && (row->SS1 == groupId || row->SS2 == groupId);
    });
}
