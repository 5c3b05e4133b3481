// The end of a match on the server: gathers what the match reports, records the client's outcome
// for the post-match flow, posts the end request and blocks on its reply; a refusal shows the
// match-end error and leads back to the front end. Also the in-match spend of a consumable.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

class LeagueData;
class QuestData;
namespace Multiplayer {
struct EndMatchRequest;
}

enum class GameEndType : int { none = 0, win = 1, lose = 2, quit = 3, restart = 4 };

class BattleServerController {
public:
    // What the match knows of itself when it ends.
    struct MatchReport {
        // The active quest; none outside the campaign.
        const QuestData* quest = nullptr;
        // The racers' character row ids, the player's first.
        std::vector<std::string> racerIds;
        // The analytics session's battle id.
        std::string battleId;
        // The race's final score, which the result screens show; none for other modes.
        std::optional<int> score;
        // Per racer id: the kart finished behind the player's (the player's own entry false).
        std::vector<bool> finishedBehind;
        // A team match's sides, by character row id: when given, every one of the player's goes
        // out (with no damage each) and the opponents' as the opponent ids, in place of the racers.
        std::vector<std::string> teamIds;
        std::vector<std::string> opponentIds;
    };

    // starRating 0..3 (clamped); battleStats is the match's statistics record as JSON text, sent
    // unchanged. The match mode is the match context's.
    static void OnMatchOver(GameEndType matchEndType, int starRating, const std::string& battleStats,
                            const MatchReport& match);
    // What OnMatchOver sends, before the analytics session names the battle; a fight card race
    // records what it left of its opponents while this is built.
    static Multiplayer::EndMatchRequest EndMatchRequestOf(GameEndType matchEndType, int starRating,
                                                          const std::string& battleStats,
                                                          const MatchReport& match);
    // Filled by the faction feud: per slot of the rival lineup just raced, the share of its full
    // health left (1 untouched, 0 knocked out), given which opponents finished behind the player's
    // kart (in race order).
    static inline std::function<std::vector<float>(const std::vector<bool>& finishedBehind)> FeudDamage;
    // Whether the quest is the last of the fight card of the league (false without such a card):
    // after a win of it the end reply asks for no campaign progress.
    static bool IsLastQuestOfFightCard(const std::string& league_id, const std::string& quest_id);
    // The "RETURN" of the match-end error: back to the home screen through a black fade.
    static void MatchEndErrorHandler();
    // Spends a consumable in the match; successCallback runs once the server accepted it.
    static void UseConsumable(const std::string& consumable_id, std::function<void()> successCallback);
    // The unblock check of that spend: a refused one drops the success action. Always unblocks.
    static bool UseConsumableReplied(const std::function<void()>& successCallback);

    // The start error text, shown by the match-end error too: "Error <code>", or for a locked
    // quest "Quest <book> <difficulty> <league> <quest> is locked".
    static std::string MatchStartError(int errorCode, const std::string& book_id, int difficulty,
                                       const std::string& league_id, const std::string& quest_id);
};
