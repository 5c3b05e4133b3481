/*
 * Works out which link bonus is active for each of two teams and passes it to the boosts panel.
 * UpdateLinkBonuses rebuilds both sides: MatchWrestlerLinks finds link ids in the links table,
 * AddLinkToList turns them into items from the category table, and ActiveOf picks one per side.
 * Awake connects the resulting event to BoostsController, and other callers read the stored active
 * links as boosts or buffs. In a battle scene updates are skipped, so the links chosen beforehand
 * stay. Both tables must exist before links are matched.
 */
#include "teams/LinkBonusController.h"

#include <utility>

#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/RJUtils.h"
#include "core/SceneFlowManager.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "roster/boosts/BoostsController.h"
#include "session/PlayerInfoScript.h"
#include "campaign/tables/XvYMatchType.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty: it would match at every step and the loop would
// never end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::optional<BoostsController::LinkShown> Shown(const std::optional<LinkBonusItem>& link) {
    if (!link) {
        return std::nullopt;
    }
    return BoostsController::LinkShown{link->link_ID, link->link_logo, link->link_name, link->link_description};
}

// Without a scene flow manager this is false, so link updates go ahead.
bool InBattleScene() {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::FindInstance();
    return flow && flow->InBattleScene();
}

// A one-against-one PVP or feud wave of the current quest: such matches form no links.
bool IsSingleLinklessWave() {
    if (!PlayerInfoScript::HasInstance()) {
        return false;
    }
    const GameStateData& state = PlayerInfoScript::Instance()->StateData;
    const QuestData* quest = state.CurrentActiveQuest();
    if (!quest) {
        return false;
    }
    const MatchMode mode = state.GetMatchMode();
    // All conditions must hold for the current wave. A one-against-one campaign wave gives false
    // and goes through the normal matching.
    return quest->GetXvYMatchType(false).EqualsWaveMatchup(1, 1, state.CurrentWave) &&
           (mode == MatchMode::PVP || mode == MatchMode::FF);
}

} // namespace

// ---- one link ------------------------------------------------------------------------------------

void LinkBonusItem::RegisterData(const CharacterCategoryData& row) {
    link_ID = row.ID();
    link_name = row.Name();
    link_value1 = ParseValData(row.LinkResultValue1());
    link_value2 = ParseValData(row.LinkResultValue2());
    link_logo = row.LogoTexture();
    link_category = row.Category();
    link_start = row.StartTime();
    link_end = row.EndTime();
    // Must come after the name and both values are set, because ParseKeyWords reads them from this
    // item. With the name "Duo" and a first value shown as "5", "<GroupName>: <Val1>" becomes
    // "Duo: 5".
    link_description = ParseKeyWords(row.Description());
}

AbilityValue LinkBonusItem::ParseValData(std::string_view input) {
    return AbilityValueParser::ParseValData(input);
}

std::string LinkBonusItem::ParseKeyWords(std::string target_string) const {
    ReplaceAll(target_string, "<GroupName>", link_name);
    ReplaceAll(target_string, "<Val1>", AbilityValueParser::ValueText(link_value1));
    ReplaceAll(target_string, "<Val2>", AbilityValueParser::ValueText(link_value2));
    return target_string;
}

// ---- the controller ------------------------------------------------------------------------------

void LinkBonusController::Awake() {
    Singleton::Awake();
    // A second controller that did not become the instance stops here, so it neither subscribes
    // nor replaces the hook of the one in use.
    if (mInstance.Get() != this) {
        return;
    }
    // The boosts panel (a lower folder) hears of the active links through its own event.
    onActiveLinkUpdate.Subscribe([](const LinkBonusItem* p1, const LinkBonusItem* p2) {
        const auto shown = [](const LinkBonusItem* link) {
            return link ? Shown(std::optional<LinkBonusItem>(*link)) : std::nullopt;
        };
        BoostsController::ActiveLinkUpdated().Invoke(shown(p1), shown(p2));
    });
    // The boosts panel asks the controller in use for the player's active link.
    BoostsController::ActiveUserLink = []() -> std::optional<BoostsController::LinkShown> {
        // Finds the controller on each call instead of capturing this one, and answers with no
        // link when there is none.
        return HasInstance() ? Shown(Instance()->p1_active_link) : std::nullopt;
    };
}

void LinkBonusController::Start() {
    p1_link_bonuses.clear();
    p2_link_bonuses.clear();
    // The tables are loaded by the time a screen holds the controller: report links rows whose
    // link has no category row, which would never give a bonus.
    if (WrestlerLinksDataManager::HasInstance() && CharacterCategoryDataManager::HasInstance()) {
        VerifyLinkBonusData();
    }
}

void LinkBonusController::OnDestroy() {
    // Only the controller in use takes the hook down; a duplicate being destroyed leaves it in
    // place.
    if (mInstance.Get() == this) {
        BoostsController::ActiveUserLink = nullptr;
    }
    Singleton::OnDestroy();
}

const CharacterCategoryData* LinkBonusController::FindStableData(std::string_view linkId) {
    // A linear search by id. A miss is logged and gives null, so callers have to handle a link
    // without a category row.
    for (const CharacterCategoryData* row : CharacterCategoryDataManager::Instance().GetDatabase()) {
        if (row->ID() == linkId) {
            return row;
        }
    }
    Engine::Debug::LogWarning("Did not find link id " + std::string(linkId) + " in the stable data");
    return nullptr;
}

void LinkBonusController::AddLinkToList(const std::string& linkId, std::vector<LinkBonusItem>& list) const {
    const CharacterCategoryData* row = FindStableData(linkId);
    if (!row) {
        return;
    }
    // The same link is often found more than once, since two linked mates are each matched against
    // the other. Keeping one item per id makes repeated calls harmless.
    for (const LinkBonusItem& item : list) {
        if (item.link_ID == linkId) {
            return;
        }
    }
    LinkBonusItem item;
    item.RegisterData(*row);
    if (item.link_category == Link_Category::TimedEvent) {
        const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
        // Both ends of the window count: an event is still added at exactly its start or end time.
        // Links of other categories skip this check.
        if (now > item.link_end || now < item.link_start) {
            return;
        }
    }
    list.push_back(std::move(item));
}

// Adds the links one wrestler forms with its team, from two kinds of row. A pair row names both
// groups; an open row names one group and leaves the other column empty, and two open rows with
// the same link id join their groups. Pair rows are tested in one direction, as the reverse is met
// when the mate takes its turn as the wrestler.
void LinkBonusController::MatchWrestlerLinks(const CharacterItem& wrestler, const Team& team,
                                             std::vector<LinkBonusItem>& list) const {
    const auto& rows = WrestlerLinksDataManager::Instance().GetDatabase();
    const std::string& own = wrestler.SSGroupID;
    // Row indices, kept from mate to mate. Repeated entries only find the same link ids again,
    // which AddLinkToList drops.
    std::vector<std::size_t> ownOpen;
    std::vector<std::size_t> mateOpen;
    bool exclusive = false;
    for (const auto& mate : team) {
        // The first empty entry ends the walk.
        if (!mate) {
            break;
        }
        // Compares addresses, not groups, so another member with the same SSGroupID still counts
        // as a mate.
        if (mate.get() == &wrestler) {
            continue;
        }
        const std::string& other = mate->SSGroupID;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const WrestlerLinksData& row = *rows[i];
            if (row.SS1 == own && row.SS2 == other) {
                AddLinkToList(row.LinkID, list);
                // Stays set for the rest of this wrestler's walk: open rows are no longer joined
                // for this mate or later ones. Links already added with earlier mates remain in
                // the list.
                exclusive = true;
                continue;
            }
            const bool namesOwnAlone = (row.SS1 == own && row.SS2.empty()) || (row.SS2 == own && row.SS1.empty());
            const bool namesMateAlone =
                (row.SS1 == other && row.SS2.empty()) || (row.SS2 == other && row.SS1.empty());
            if (namesOwnAlone) {
                ownOpen.push_back(i);
            }
            if (namesMateAlone) {
                mateOpen.push_back(i);
            }
        }
        if (exclusive) {
            continue;
        }
        for (std::size_t a : ownOpen) {
            for (std::size_t b : mateOpen) {
                // With the open rows "A, empty, L5" and "B, empty, L5", a wrestler of group A
                // beside a mate of group B gets L5.
                if (rows[a]->LinkID == rows[b]->LinkID) {
                    AddLinkToList(rows[a]->LinkID, list);
                }
            }
        }
    }
}

std::optional<LinkBonusItem> LinkBonusController::ActiveOf(const std::vector<LinkBonusItem>& list) {
    const LinkBonusItem* best = nullptr;
    for (const LinkBonusItem& item : list) {
        // The lowest category value wins, and the strict comparison keeps the earlier item on a
        // tie: categories 2, 1, 1 pick the second item. An empty list gives no active link.
        if (!best || int(item.link_category) < int(best->link_category)) {
            best = &item;
        }
    }
    return best ? std::optional<LinkBonusItem>(*best) : std::nullopt;
}

void LinkBonusController::LogChanges(const std::optional<std::string>& p1Before,
                                     const std::optional<std::string>& p2Before) const {
    const auto idOf = [](const std::optional<LinkBonusItem>& link) {
        return link ? std::optional<std::string>(link->link_ID) : std::nullopt;
    };
    const auto log = [](const char* side, const std::optional<std::string>& before,
                        const std::optional<std::string>& now) {
        // Only a changed id is logged, so refreshing an unchanged team stays silent. Losing a link
        // logs "none".
        if (before != now) {
            Engine::Journey::Log(std::string("teams link ") + side + " " + now.value_or("none"));
        }
    };
    log("player", p1Before, idOf(p1_active_link));
    log("opponent", p2Before, idOf(p2_active_link));
}

void LinkBonusController::UpdateLinkBonuses(const Team& p1_team, const Team& p2_team) {
    if (InBattleScene()) {
        return;
    }
    // The ids are copied before the reset below, since LogChanges needs the old ones to compare
    // with.
    const std::optional<std::string> p1Before = p1_active_link ? std::optional(p1_active_link->link_ID) : std::nullopt;
    const std::optional<std::string> p2Before = p2_active_link ? std::optional(p2_active_link->link_ID) : std::nullopt;
    p1_link_bonuses.clear();
    p2_link_bonuses.clear();
    p1_active_link.reset();
    p2_active_link.reset();
    if (IsSingleLinklessWave()) {
        LogChanges(p1Before, p2Before);
        return;
    }
    // Each member is matched against its own team, and all of them add to one list per side. Empty
    // slots are skipped here, although they end the walk over the mates.
    for (const auto& member : p1_team) {
        if (member) {
            Engine::Debug::Log("-=UpdateLinkBonuses=- Player Team has " + member->Name());
            MatchWrestlerLinks(*member, p1_team, p1_link_bonuses);
        }
    }
    for (const auto& member : p2_team) {
        if (member) {
            Engine::Debug::Log("-=UpdateLinkBonuses=- Opponent Team has " + member->Name());
            MatchWrestlerLinks(*member, p2_team, p2_link_bonuses);
        }
    }
    p1_active_link = ActiveOf(p1_link_bonuses);
    p2_active_link = ActiveOf(p2_link_bonuses);
    LogChanges(p1Before, p2Before);
    // The pointers lead into this controller's own members and are null for a side without a link.
    // The next update resets those members, so a listener that keeps a link must copy it, as the
    // one in Awake does.
    onActiveLinkUpdate.Invoke(p1_active_link ? &*p1_active_link : nullptr,
                              p2_active_link ? &*p2_active_link : nullptr);
}

void LinkBonusController::GetWrestlerLinks(const CharacterItem& wrestler_item,
                                           std::vector<LinkBonusItem>& link_list) const {
    for (const WrestlerLinksData* row : WrestlerLinksDataManager::Instance().GetDatabase()) {
        // A row counts when it names the wrestler's group in either column, whether or not a
        // partner is present. Results are appended to the caller's list, with duplicates and timed
        // events outside their window left out by AddLinkToList.
        if (row->SS1 == wrestler_item.SSGroupID || row->SS2 == wrestler_item.SSGroupID) {
            AddLinkToList(row->LinkID, link_list);
        }
    }
}

bool LinkBonusController::DoesWrestlerHaveLink(const CharacterData& data, std::string_view link_name) {
    return WrestlerLinksDataManager::HasInstance() &&
           WrestlerLinksDataManager::Instance().HasLinkRow(data.GroupID(), link_name);
}

std::optional<Boost> LinkBonusController::ConvertLinkToBoost(const LinkBonusItem* bonus_item) const {
    if (!bonus_item) {
        return std::nullopt;
    }
    std::string name = bonus_item->link_logo;
    // Portraits are looked up by bare name: "UI/Wrestlers/Duo" becomes "Duo". The full path is
    // still needed for the resource fallback below.
    ReplaceAll(name, "UI/Wrestlers/", "");
    if (name.empty()) {
        return std::nullopt;
    }
    std::shared_ptr<Engine::Sprite> sprite;
    if (SharedSpritesHolder::HasInstance()) {
        sprite = SharedSpritesHolder::Instance()->GetWrestlerPortrait(name);
    }
    if (!sprite) {
        sprite = OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(bonus_item->link_logo);
    }
    // The sprite only proves that the logo can be found; the boost itself carries the path. A link
    // without a loadable logo yields no boost.
    if (!sprite) {
        return std::nullopt;
    }
    return Boost(bonus_item->link_logo, bonus_item->link_description, 0);
}

// The wrestler is not used: a link belongs to the whole side, so each member gets the same boost.
std::optional<Boost> LinkBonusController::GetLinkBoostWithWrestler(const CharacterItem*, bool isOpponent) const {
    const std::optional<LinkBonusItem>& link = isOpponent ? p2_active_link : p1_active_link;
    return ConvertLinkToBoost(link ? &*link : nullptr);
}

std::optional<BoostController::LinkBonus> LinkBonusController::ActiveLinkBonus(bool isOpponent) const {
    const std::optional<LinkBonusItem>& link = isOpponent ? p2_active_link : p1_active_link;
    if (!link) {
        return std::nullopt;
    }
    // The item holds parsed display data, so the category row is fetched again by id to build the
    // buff from.
    return BoostController::LinkBonus{link->link_ID, BuffData::FromLink(FindStableData(link->link_ID))};
}

std::pair<std::optional<BoostController::LinkBonus>, std::optional<BoostController::LinkBonus>>
LinkBonusController::ActiveLinkBonuses() {
    if (!HasInstance()) {
        return {};
    }
    // The player's side comes first and the opponent's second; without a controller both are
    // empty.
    return {Instance()->ActiveLinkBonus(false), Instance()->ActiveLinkBonus(true)};
}

void LinkBonusController::VerifyLinkBonusData() const {
    for (const WrestlerLinksData* row : WrestlerLinksDataManager::Instance().GetDatabase()) {
        // Only reports, removing nothing. FindStableData has already logged its own warning, so
        // each bad row leaves two log entries.
        if (!FindStableData(row->LinkID)) {
            Engine::Debug::LogError("-=LINK BONUS CONTROLLER=- Cannot Find " + row->LinkID + " in the Stable Database");
        }
    }
}
