// teams/ reaches the match modes above it only through these slots: the race the pre-match
// screen starts and the racers it shows, the race's figures for the match-end report, and the
// sports columns of a quest row that the court teams read. Each starts empty, which does what
// the teams do without a mode: no race, no racer, zero figures, no sports row. The composition
// root fills them on first use; every reader calls EnsureInstalled first.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "ui/input/InputLock.h"

class CharacterCategoryData;
class CharacterItem;
class CostumeData;
class FormationData;
class QFOpponentCharacterData;
class QuestData;
class SportsQuestData;

class TeamsFeatureHooks {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    // Lets the composition root register its pieces, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            // Set first: a registration that reads a hook finds the install under way, not a loop.
            installed = true;
            Install();
        }
    }

    // The race entry with the player's racer first, then the opponents; the race takes the lock.
    static inline std::function<void(MatchMode mode, const std::vector<CharacterPtr>& racers,
                                     InputLock::Scope lock)>
        goToRace;
    // A PVP opponent's character as a racer of the opponent's at an AI level; none when its row is
    // unknown.
    static inline std::function<CharacterPtr(const QFOpponentCharacterData& character, int aiLevel)>
        opponentRacer;
    // Fills the opponent slots 1.. of racers (sized to the quest's racer count) from the quest.
    static inline std::function<void(const QuestData& quest, std::vector<CharacterPtr>& racers)>
        fillQuestOpponents;

    // What the last race counted, for the match-end report: zero without a race.
    struct RaceFigures {
        int qteMisses = 0;
        int qteGoods = 0;
        int qteGreats = 0;
        int turboUses = 0;
        float playerFinishSeconds = 0;
        float opponentFinishSeconds = 0;
    };
    static inline std::function<RaceFigures()> lastRaceFigures;

    // A quest row in its sports form; none for a row of another kind.
    static inline std::function<const SportsQuestData*(const QuestData* quest)> asSportsQuest;
    // What a sports quest row says of its opponent team. The row looks its ids up on first ask
    // (a bad id is reported then), so each is asked only when it is needed.
    struct SportsQuestRow {
        const QuestData* quest = nullptr;
        std::function<const CharacterCategoryData*()> team;
        std::function<const FormationData*()> formation;
        std::function<const CostumeData*()> costume;
        // Puts the row's overall-rating overrides on the team's players.
        std::function<void(const std::vector<CharacterPtr>& characters)> applyRatingOverrides;
    };
    static inline std::function<SportsQuestRow(const SportsQuestData& quest)> sportsQuestRow;

private:
    // The game's registrations (src/game/), which name the modes that fill the slots.
    static void Install();
};
