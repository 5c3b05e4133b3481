// The table "db_WrestlerLinks.json": which superstar groups are linked, and under which link (an
// ID of the character category table). Era links put many groups into one era; shatter links join
// two groups, or mark one group as a member of a shared link. The table indexes its rows by group
// while it reads them and then answers lookups by group.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/DataManager.h"
#include "engine/util/Enum.h"

// The kind of a link, named by the text of its ID before the first "_" (matched exactly).
enum class SSLinkCategory { Era = 0, Shatter = 1, NoLink = 2 };

template <> struct Engine::EnumTraits<SSLinkCategory> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<SSLinkCategory> members[] = {{"Era", SSLinkCategory::Era},
                                                                     {"Shatter", SSLinkCategory::Shatter},
                                                                     {"NoLink", SSLinkCategory::NoLink}};
};

class WrestlerLinksData : public OrvCore::LoadableData {
public:
    // Reads the row and indexes it in the table's instance. A row whose link is empty, of no
    // known kind or of the kind NoLink, or that names a superstar group or a category the tables
    // lack, fails the row (and the table's load).
    void Populate(const Engine::Json::Object* row) override;

    std::string SS1;
    // Empty when the row names one group only.
    std::string SS2;
    std::string LinkID;
    SSLinkCategory Category = SSLinkCategory::NoLink;
};

// One group's links of one kind: partner group ID -> link ID, in the order the rows gave them (a
// later row of the same pair replaces the link in place). A row naming one group has the empty
// partner.
class WrestlerLinkGroup {
public:
    using LinkMap = std::vector<std::pair<std::string, std::string>>;

    void Set(const std::string& partner, const std::string& linkId);
    const LinkMap& Link() const { return link_; }

private:
    LinkMap link_;
};

// Every link of one superstar group.
class WrestlerLink {
public:
    // The group's era link ID: set by an era row naming the group, or by the first era lookup.
    std::optional<std::string> EraType;
    // Indexed by SSLinkCategory Era and Shatter.
    std::array<WrestlerLinkGroup, 2> Links;

    // side 0 stores the row under its second group, side 1 under its first; an era row also sets
    // the era.
    void SetLink(const WrestlerLinksData& row, int side);
};

class WrestlerLinksDataManager : public OrvCore::DataManager<WrestlerLinksDataManager, WrestlerLinksData> {
public:
    WrestlerLinksDataManager() {
        AddDependency(SSGroupDataManager::Instance());
        AddDependency(CharacterCategoryDataManager::Instance());
    }

    // Adds one row to both indexes; a row without a link is not indexed.
    void SetWrestlerLinkData(const WrestlerLinksData& row);

    // The group's links of that kind (partner -> link), or none for a group no row names. For Era:
    // every group of the group's era -> the era ID (the group itself included when listed); a
    // group that no era row names takes the era of its poster's character, once, and keeps it.
    std::optional<WrestlerLinkGroup::LinkMap> GetSSListForCategory(const std::string& groupId,
                                                                   SSLinkCategory category);
    // The group holds that link, as an era or a shatter link.
    bool IsSSHasLink(const std::string& groupId, const std::string& linkId);
    // The distinct category rows of the group's stored links, era links first; none for a group no
    // row names. An era known only through the poster is not among them.
    std::optional<std::vector<CharacterCategoryData*>> GetSSLinkList(const std::string& groupId) const;
    // Some row has that link and names the group on either side.
    bool HasLinkRow(std::string_view groupId, std::string_view linkId) const;

    // Era link ID -> the groups of its era rows' SS1, in row order (once per row).
    const std::map<std::string, std::vector<std::string>, std::less<>>& EraLinkGroups() const {
        return mEraLinkGroup;
    }
    const WrestlerLink* GetLink(std::string_view groupId) const;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_WrestlerLinks.json");
    }
    void ClearRows() override;

private:
    std::map<std::string, WrestlerLink, std::less<>> mLinkData;
    std::map<std::string, std::vector<std::string>, std::less<>> mEraLinkGroup;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WrestlerLinksDataManager, WrestlerLinksData>;
extern template class OrvCore::DataManager<WrestlerLinksDataManager, WrestlerLinksData>;
