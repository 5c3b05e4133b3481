// Racing one of a joined card's matches: who races for the player (the first lineup character
// with HP left), whom it races (the quest's opponents still standing), and what the race's end
// leaves of them (every raced opponent the player's kart finished ahead of is out; the others
// keep their health). The end request carries the quest's opponents' health wave by wave.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CharacterItem;
class FightCard;
class QuestData;

class FightCardRace {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    // The card of a league, current or ended; none without the feature.
    static std::shared_ptr<FightCard> CardOfLeague(const std::string& leagueId);
    // The card's next quest to race; none once every quest is won.
    static QuestData* NextQuest(const FightCard& card);
    // A lineup character's HP in boosted units: the card's HP through the character's override.
    static int RacerHP(const FightCard& card, CharacterItem& character);
    static CharacterPtr Racer(const FightCard& card);
    // The first lineup entry whose HP (as hpOf tells it) is above 0; none when every one is out.
    static CharacterPtr FirstWithHP(const std::vector<CharacterPtr>& lineup,
                                    const std::function<int(CharacterItem&)>& hpOf);
    // The quest's opponents with health left, in wave order.
    static std::vector<CharacterPtr> Opponents(const FightCard& card, const std::string& questId);

    // The quest's opponents' remaining health after a race, wave by wave: `before` is every
    // opponent's health, `behind` one flag per raced (standing) opponent in the same order.
    static std::vector<float> RemainingAfterRace(const std::vector<float>& before, const std::vector<bool>& behind);

    // Sets the match context for the quest and pushes the pre-race screen; false (logged) when
    // no lineup character can race or the quest has no opponent standing.
    static bool StartRace(const std::shared_ptr<FightCard>& card, QuestData* quest);

    // The end of a card race: the opponents' remaining health for the end request. The card's
    // health is set, a win recorded, and the result is told once the progress comes back.
    static std::vector<float> OnRaceEnded(const std::string& leagueId, const std::string& questId, bool won,
                                          const std::string& racerId, const std::vector<bool>& behind);
    // The character row id of every opponent of the quest's waves, wave by wave, in the order of
    // OnRaceEnded's health list.
    static std::vector<std::string> OpponentIds(const std::string& leagueId, const std::string& questId);
    // Logs the result line of the race last ended, once.
    static void ReportPendingResult();

private:
    struct PendingResult {
        std::string league, quest, racer;
        bool won = false;
        std::vector<float> remaining;
    };
    static std::optional<PendingResult>& Pending();
};
