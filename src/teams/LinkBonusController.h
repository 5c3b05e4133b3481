// Link bonuses: superstars the links table joins give their team a bonus when they are fielded
// together. The controller works out, for the player's team and the opponent's, the links each
// team forms and the one active link of each side (the lowest category wins), announces both,
// and turns a link into a boost entry for lists. The bonus itself is the link's row of the
// character category table.
#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/Singleton.h"
#include "core/data/AbilityValue.h"
#include "crew/boosts/BoostController.h"
#include "gear/boosts/BoostItem.h"
#include "engine/objects/Event.h"
#include "engine/util/DateTime.h"

class CharacterData;
class CharacterItem;

// One link in a side's list, read from its category row.
class LinkBonusItem {
public:
    std::string link_ID;
    std::string link_name;
    AbilityValue link_value1 = 0;
    AbilityValue link_value2 = 0;
    std::string link_logo;
    std::string link_description;
    Link_Category link_category = Link_Category::Undefined;
    Engine::DateTime link_start;
    Engine::DateTime link_end;

    void RegisterData(const CharacterCategoryData& row);
    // A whole number, else a gem colour, gem modifier, affected player or gem selection of exactly
    // that name, else the text.
    static AbilityValue ParseValData(std::string_view input);
    // "<GroupName>", "<Val1>" and "<Val2>" replaced by the link's name and values.
    std::string ParseKeyWords(std::string target_string) const;
};

class LinkBonusController : public OrvCore::Singleton<LinkBonusController> {
public:
    using Team = std::vector<std::shared_ptr<CharacterItem>>;

    std::vector<LinkBonusItem> p1_link_bonuses;
    std::vector<LinkBonusItem> p2_link_bonuses;
    std::optional<LinkBonusItem> p1_active_link;
    std::optional<LinkBonusItem> p2_active_link;
    // The player side's active link, then the opponent side's; null for none.
    Engine::Event<const LinkBonusItem*, const LinkBonusItem*> onActiveLinkUpdate;
    // The list tile of each side's links.
    Engine::Ref<Engine::GameObject> p1_link_tile;
    Engine::Ref<Engine::GameObject> p2_link_tile;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Recomputes both sides' links from their fielded characters in slot order (empty entries
    // allowed) and announces the active links. Does nothing in the battle scene; a one-against-one
    // PVP or feud wave forms no links and announces nothing.
    void UpdateLinkBonuses(const Team& p1_team, const Team& p2_team);
    // Every link a row names the character's group in, partner or not.
    void GetWrestlerLinks(const CharacterItem& wrestler_item, std::vector<LinkBonusItem>& link_list) const;
    // Some links row of that link names the row's superstar group.
    static bool DoesWrestlerHaveLink(const CharacterData& data, std::string_view link_name);
    // The link as a boost entry; none for no link or a logo that resolves to no picture.
    std::optional<Boost> ConvertLinkToBoost(const LinkBonusItem* bonus_item) const;
    std::optional<Boost> GetLinkBoostWithWrestler(const CharacterItem* wrestler, bool isOpponent) const;
    // The side's active link as the buff the boost maps carry; none without a link.
    std::optional<BoostController::LinkBonus> ActiveLinkBonus(bool isOpponent) const;
    // Both sides' active link buffs (player's, opponent's) for the boost maps; none without the
    // controller.
    static std::pair<std::optional<BoostController::LinkBonus>, std::optional<BoostController::LinkBonus>>
    ActiveLinkBonuses();
    // Logs every links row whose link the category table lacks.
    void VerifyLinkBonusData() const;

    // The category row of that ID in row order; null (with a warning) when there is none.
    static const CharacterCategoryData* FindStableData(std::string_view linkId);

private:
    // Adds the links character T forms with its team (up to the team's first empty entry).
    void MatchWrestlerLinks(const CharacterItem& wrestler, const Team& team, std::vector<LinkBonusItem>& list) const;
    void AddLinkToList(const std::string& linkId, std::vector<LinkBonusItem>& list) const;
    static std::optional<LinkBonusItem> ActiveOf(const std::vector<LinkBonusItem>& list);
    void LogChanges(const std::optional<std::string>& p1Before, const std::optional<std::string>& p2Before) const;
};
