// What campaign/ asks of the features after it: the fight cards and the feud the limited-time
// list, the leagues and the backgrounds show, the missions' league achievements, the racing
// mode's race tile, pre-race screen and stored best times, the play hub's pending unlock, and the
// part preview and weak-team warning of the survivor stories. Each slot starts empty, and an
// empty slot does what the campaign does without that feature (no cards, no feud, no time, no
// tile, nothing shown). The composition root fills them on first use: every reader calls
// EnsureInstalled first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class CharacterItem;
class FactionFeudData;
class FightCard;
class LeagueData;
class LimitedTimeLeagueList;
class ModeSelectPVETile;
class QuestData;
class RewardEntry;
class WeaponData;

class CampaignFeatureHooks {
public:
    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

    // --- the fight cards and the feud ---------------------------------------------------------------
    // Whether the fight-card table has a card for the league.
    static inline std::function<bool(const std::string& leagueId)> fightCardOfLeague;
    // A fight-card league opened or closed: the current cards are built again.
    static inline std::function<void()> fightCardLeaguesChanged;
    // The art a background shows of a fight card or of the running feud: its four colours, the
    // battle hub logo and the edges' art.
    struct BackgroundArt {
        Engine::Color primary1, primary2, secondary1, secondary2;
        std::optional<std::string> logo, edge;
    };
    static inline std::function<std::optional<BackgroundArt>(const FightCard& card)> fightCardArt;
    static inline std::function<std::optional<BackgroundArt>()> feudArt;
    // The limited-time list's tiles of the current fight cards and of the feud: filled (each
    // fill of the feud tile also listens for the feud's updates, dropped with the list's token),
    // the focus set from a card's or the feud's tile, the shown tile of the focused card or feud,
    // the card tile of a league entered (false without one), and which tile is the feud's.
    static inline std::function<void(LimitedTimeLeagueList& list)> listFightCards;
    static inline std::function<void(LimitedTimeLeagueList& list)> listFeudTile;
    static inline std::function<void(std::uint64_t token)> dropFeudListener;
    // Asks the feud manager for a full update without a callback of its own; the answer raises
    // the feud update the list listens to.
    static inline std::function<void()> requestFeudUpdate;
    static inline std::function<void(LimitedTimeLeagueList& list, ModeSelectPVETile* tile)> focusCardOrFeudTile;
    static inline std::function<ModeSelectPVETile*(const LimitedTimeLeagueList& list)> focusedCardOrFeudTile;
    static inline std::function<bool(LimitedTimeLeagueList& list, const std::string& leagueID)> enterFightCard;
    static inline std::function<bool(const ModeSelectPVETile* tile)> isFeudTile;
    // The league id of a card ("-" without a league) and the id of a feud, for the journey.
    static inline std::function<std::string(const FightCard& card)> fightCardLeagueId;
    static inline std::function<std::string(const FactionFeudData& feud)> feudId;

    // --- the fight cards' loot info ----------------------------------------------------------------
    // What the loot info reads of a card: its league, its row's id (none without a row), its
    // tier's ticket (none without a tier), the free plays left, its lineup, the one-time rewards
    // of its tier's row at a quest's place (none without the tier or the row), and the opponents'
    // talent of a quest (total or average).
    struct Ticket {
        std::string currency;
        int cost = 0;
    };
    static inline std::function<LeagueData*(const FightCard& card)> cardLeague;
    static inline std::function<std::optional<std::string>(const FightCard& card)> cardId;
    static inline std::function<std::optional<Ticket>(const FightCard& card)> cardTicket;
    static inline std::function<int(const FightCard& card)> cardFreePlaysLeft;
    static inline std::function<std::vector<std::shared_ptr<CharacterItem>>(const FightCard& card)> cardCharacters;
    static inline std::function<std::optional<std::vector<std::shared_ptr<RewardEntry>>>(const FightCard& card,
                                                                                          std::size_t place)>
        cardOneTimeRewards;
    static inline std::function<int(const FightCard& card, const std::string& questId, bool total)> opponentTalent;
    // The difficulty a whole event runs at.
    static inline int eventDifficulty = 0;
    // Whether the fight cards run, whether their manager does, and the card of a league (null
    // without the manager or a card).
    static inline std::function<bool()> fightCardsRun;
    static inline std::function<bool()> fightCardsManaged;
    static inline std::function<std::shared_ptr<FightCard>(const std::string& leagueId)> cardOfLeague;
    // Every reward a quest's loot band (by its opponents' power) can give: the basic pulls' then
    // the loot boxes'; none without a band.
    static inline std::function<std::optional<std::vector<std::shared_ptr<RewardEntry>>>(
        const QuestData* quest)>
        cardLootRewards;
    // The most runs one simulation of an event takes (0 without the table).
    static inline std::function<int()> maxEventRuns;
    // The cards' server: whether it is up, the listener of a simulation's rewards (empty clears
    // it), an event simulated (whether it was sent; done hears whether it went through) and the
    // error code of the last one (0 without the server).
    static inline std::function<bool()> simServerUp;
    static inline std::function<void(std::function<void(const std::vector<std::shared_ptr<RewardEntry>>&)> rewards)>
        setSimRewardsListener;
    static inline std::function<bool(const FightCard& card, int runs, std::function<void(bool success)> done)>
        simulateEvent;
    static inline std::function<int()> simErrorCode;
    // The fight club's lineup screen for the analytics: its reward tier, talent and autofill; all
    // zero without the screen.
    struct LineupFacts {
        int rewardTier = 0;
        int talent = 0;
        bool autofill = false;
    };
    static inline std::function<LineupFacts()> fightClubLineup;

    // --- the events -------------------------------------------------------------------------------
    // The missions' achievements of league progress checked again.
    static inline std::function<void()> leagueProgressAchievements;
    // The play hub's pending difficulty unlock dropped (the mode select plays it instead).
    static inline std::function<void()> clearHubDifficultyUnlock;

    // --- the racing mode --------------------------------------------------------------------------
    // The mode select's own race tile of a quest under slot; null without the racing mode.
    static inline std::function<Engine::GameObject*(Engine::Transform* slot, QuestData* quest, bool locked)>
        defaultRaceTile;
    // Queues the pre-race screen of the PVE quest; without one, of the current campaign quest.
    static inline std::function<void(QuestData* quest)> openPreRace;
    // The stored record of a race: its stars (-1 without a record) and its best time when it has
    // one.
    struct RaceRecord {
        int stars = -1;
        std::optional<float> bestTime;
    };
    static inline std::function<RaceRecord(const QuestData* race)> raceRecord;

    // --- the teams and the roster -----------------------------------------------------------------
    // Whether the fight club's lineup screen is up (the side bar moves out of its way).
    static inline std::function<bool()> fightClubLineupShown;
    // The part's reward preview tool tip at the anchor; whether it was shown.
    static inline std::function<bool(Engine::GameObject* anchor, WeaponData* part)> showPartPreview;
    // The template of the weak-team warning tool tip; null without one.
    static inline std::function<Engine::GameObject*()> weakWarningTemplate;
    // The health packs that bring a character to full health, and the characters healed with
    // packs (healed hears whether it went through).
    static inline std::function<int(CharacterItem& character)> healthPacksForFullHP;
    static inline std::function<void(const std::vector<std::shared_ptr<CharacterItem>>& characters,
                                     std::function<void(bool healed)> done)>
        healWithHealthPacks;

    // --- the store --------------------------------------------------------------------------------
    // Covers every cost (currency id, amount) in one find-item upsell (confirmed, whole packages);
    // finished hears whether they are covered.
    static inline std::function<void(const std::vector<std::pair<std::string, int>>& costs,
                                     std::function<void(bool)> finished)>
        upsellAndFind;

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};

inline void CampaignFeatureHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}
