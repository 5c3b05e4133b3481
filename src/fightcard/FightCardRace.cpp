/*
 * Turns a fight card into one race and writes the outcome back to the card. StartRace picks the
 * racer and the standing opponents and fills the player's shared match context; OnRaceEnded takes
 * the finish flags, sets each opponent's health, records a win and stores a result that
 * ReportPendingResult later logs. Opponents are matched by position and not by id, so each step
 * relies on the same flat, wave-by-wave order.
 */
#include "fightcard/FightCardRace.h"

#include <cstdio>

#include "battle/model/GameStateData.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightCardManager.h"
#include "session/PlayerInfoScript.h"
#include "ui/screens/UIManager.h"

namespace {

using Orv::GameFeatures::FightCardFeature;

FightCardManager* Manager() {
    FightCardFeature* feature = FightCardFeature::Instance();
    return feature ? feature->Manager.get() : nullptr;
}

// Two decimals, so 0.5 is written as "0.50"; snprintf cuts longer text to the buffer and still
// ends it properly.
std::string Health(float remaining) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", double(remaining));
    return text;
}

// Gives id:current/stat, for example "A:40/100", or "none" without a racer.
std::string HPText(const FightCard& card, const FightCardRace::CharacterPtr& racer) {
    return racer ? racer->ID + ":" + std::to_string(FightCardRace::RacerHP(card, *racer)) + "/" +
                       std::to_string(racer->GetStat(0))
                 : std::string("none");
}

} // namespace

std::shared_ptr<FightCard> FightCardRace::CardOfLeague(const std::string& leagueId) {
    FightCardManager* manager = Manager();
    if (!manager) {
        return nullptr;
    }
    // May build the card list if it is still empty. The shared pointer returned keeps the card
    // alive even if a later rebuild drops it from the list.
    for (const auto& card : manager->GetCurrentFightCards(false)) {
        if (card && card->League && card->League->ID() == leagueId) {
            return card;
        }
    }
    const auto ended = manager->ExpiredFightCards.find(leagueId);
    return ended == manager->ExpiredFightCards.end() ? nullptr : ended->second;
}

QuestData* FightCardRace::NextQuest(const FightCard& card) {
    if (!card.League) {
        return nullptr;
    }
    const int next = card.GetNextUnlockedQuestIndex();
    // An index outside the list means there is no next quest: with five quests, 0 to 4 give a
    // quest, and 5 or -1 gives null.
    return next >= 0 && next < int(card.League->Quests.size()) ? card.League->Quests[std::size_t(next)] : nullptr;
}

int FightCardRace::RacerHP(const FightCard& card, CharacterItem& character) {
    // The card keeps its HP without the persistent HP boost: the character's own reading takes
    // the card's HP through its override and scales it to the boosted HP stat.
    (void)card;
    return character.CalculateCurrentHP();
}

FightCardRace::CharacterPtr FightCardRace::FirstWithHP(const std::vector<CharacterPtr>& lineup,
                                                       const std::function<int(CharacterItem&)>& hpOf) {
    // Lineup order decides, not the amount of HP: with 0, 35 and 80 the second character races.
    // Empty slots are passed over.
    for (const CharacterPtr& character : lineup) {
        if (character && hpOf(*character) > 0) {
            return character;
        }
    }
    return nullptr;
}

FightCardRace::CharacterPtr FightCardRace::Racer(const FightCard& card) {
    return FirstWithHP(card.Characters(), [&card](CharacterItem& c) { return RacerHP(card, c); });
}

std::vector<FightCardRace::CharacterPtr> FightCardRace::Opponents(const FightCard& card, const std::string& questId) {
    std::vector<CharacterPtr> out;
    for (const auto& [opponent, remaining] : card.StandingOpponents(questId)) {
        if (opponent && remaining > 0.0f) {
            out.push_back(opponent);
        }
    }
    return out;
}

std::vector<float> FightCardRace::RemainingAfterRace(const std::vector<float>& before, const std::vector<bool>& behind) {
    std::vector<float> after = before;
    // Counts only opponents that raced, because the flags in `behind` skip those already out. With
    // health 0, 0.5, 1 and flags true, false, the first flag belongs to the second opponent, and
    // the result is 0, 0, 1.
    std::size_t raced = 0;
    for (float& remaining : after) {
        if (remaining <= 0.0f) {
            continue; // out already: it did not race
        }
        // An opponent without a flag keeps its health, so a list that is too short knocks nobody
        // out.
        if (raced < behind.size() && behind[raced]) {
            remaining = 0.0f;
        }
        ++raced;
    }
    return after;
}

bool FightCardRace::StartRace(const std::shared_ptr<FightCard>& card, QuestData* quest) {
    if (!card || !quest || !PlayerInfoScript::HasInstance()) {
        return false;
    }
    if (card->Opponents.empty()) {
        // A card listed before its lineup was known has no bots yet.
        card->BuildOpponents();
    }
    const CharacterPtr racer = Racer(*card);
    const std::vector<CharacterPtr> opponents = Opponents(*card, quest->ID());
    const std::string league = card->League ? card->League->ID() : std::string();
    // Both refusals come before the match context is touched, so a race that cannot start leaves
    // the previous context as it was.
    if (!racer || opponents.empty()) {
        Engine::Debug::LogError("fight card " + league + " quest " + quest->ID() +
                                (racer ? ": no opponent is standing" : ": no lineup character can race"));
        return false;
    }
    // Only the wave and the following quests are taken from this object; the characters are chosen
    // here.
    const std::shared_ptr<GameStateData> built = card->BuildGameStateData(quest);
    GameStateData& context = PlayerInfoScript::Instance()->StateData;
    context.SetActiveQuest(quest, card->League);
    context.matchMode = MatchMode::FC;
    context.CurrentWave = built->CurrentWave;
    context.NextQuests = built->NextQuests;
    // Both line-ups are emptied first, so no character from an earlier match stays in a slot this
    // race does not fill.
    context.PlayerCharacters = {};
    context.PlayerCharacters[0] = racer;
    context.OpponentCharacters = {};
    // Opponents beyond the context's slots are left out of this array.
    for (std::size_t i = 0; i < opponents.size() && i < context.OpponentCharacters.size(); ++i) {
        context.OpponentCharacters[i] = opponents[i];
    }
    // Safe to read because an empty list was refused above.
    context.OpponentCharacter = opponents.front();

    std::string line = "fightcard match " + league + " " + quest->ID() + " wave " + std::to_string(built->CurrentWave) +
                       " racer " + racer->ID + " hp " + std::to_string(RacerHP(*card, *racer)) + "/" +
                       std::to_string(racer->GetStat(0)) + " opponents ";
    bool first = true;
    // Lists every entry, including opponents already out, which show as 0.00; the context above
    // received only the standing ones.
    for (const auto& [opponent, remaining] : card->StandingOpponents(quest->ID())) {
        line += (first ? "" : ",") + (opponent ? opponent->ID : std::string("none")) + ":" + Health(remaining);
        first = false;
    }
    Engine::Journey::Log(line);

    // Comes before the test of the push hook, so that test sees the hooks as they are after
    // installation.
    FightCardFeatureHooks::EnsureInstalled();
    if (UIManager::HasInstance() && FightCardFeatureHooks::pushCardRace) {
        FightCardFeatureHooks::pushCardRace(quest);
    }
    // True means the context is set; it is returned even if there was no UI or hook to push the
    // screen.
    return true;
}

std::vector<float> FightCardRace::OnRaceEnded(const std::string& leagueId, const std::string& questId, bool won,
                                              const std::string& racerId, const std::vector<bool>& behind) {
    const std::shared_ptr<FightCard> card = CardOfLeague(leagueId);
    if (!card) {
        return {};
    }
    // The health is copied before any of it is changed, since the flags refer to who was standing
    // when the race began.
    const auto standing = card->StandingOpponents(questId);
    std::vector<float> before;
    before.reserve(standing.size());
    for (const auto& entry : standing) {
        before.push_back(entry.second);
    }
    const std::vector<float> after = RemainingAfterRace(before, behind);
    // The same wave-by-wave order the opponents were flattened in.
    const auto waves = card->Opponents.find(questId);
    std::size_t flat = 0;
    for (std::size_t w = 0; waves != card->Opponents.end() && w < waves->second.size(); ++w) {
        // Turns the flat position back into wave and slot. With waves of two and one opponents,
        // flat 0, 1 and 2 are wave 0 slot 0, wave 0 slot 1 and wave 1 slot 0. Both indexes must
        // advance together, or health lands on the wrong opponent.
        for (std::size_t o = 0; o < waves->second[w].size() && flat < after.size(); ++o, ++flat) {
            card->SetOpponentHealth(questId, int(w), int(o), after[flat]);
        }
    }
    // The win is recorded after the health is written and credits only the character that raced.
    // If that id is no longer in the lineup, nothing is recorded.
    if (won) {
        for (const CharacterPtr& character : card->Characters()) {
            if (character && character->ID == racerId) {
                card->RecordPlayerVictory(questId, {character});
            }
        }
    }
    // There is room for one result, so a race that ends before the last one was reported replaces
    // it.
    Pending() = PendingResult{leagueId, questId, racerId, won, after};
    return after;
}

std::vector<std::string> FightCardRace::OpponentIds(const std::string& leagueId, const std::string& questId) {
    std::vector<std::string> ids;
    if (const std::shared_ptr<FightCard> card = CardOfLeague(leagueId)) {
        for (const auto& [opponent, health] : card->StandingOpponents(questId)) {
            // A missing opponent gives an empty id instead of being skipped, so positions still
            // line up with the health list.
            ids.push_back(opponent ? opponent->ID : std::string());
        }
    }
    return ids;
}

void FightCardRace::ReportPendingResult() {
    std::optional<PendingResult>& pending = Pending();
    if (!pending) {
        return;
    }
    // Copied and cleared before logging, so a second call finds nothing to report.
    const PendingResult result = *pending;
    pending.reset();
    const std::shared_ptr<FightCard> card = CardOfLeague(result.league);
    std::string line = "fightcard result " + result.league + " " + result.quest + (result.won ? " win" : " lose") +
                       " opponents ";
    for (std::size_t i = 0; i < result.remaining.size(); ++i) {
        line += (i ? "," : "") + Health(result.remaining[i]);
    }
    CharacterPtr racer;
    // Without a card the loop runs over an empty list and the racer stays null.
    for (const CharacterPtr& character : card ? card->Characters() : std::vector<CharacterPtr>{}) {
        if (character && character->ID == result.racer) {
            racer = character;
        }
    }
    // HP is read now and not when the race ended, so it shows the card as it stands at the report.
    // If the card is gone, only the racer's id is written; if the card exists but the racer has
    // left the lineup, the text is "none".
    Engine::Journey::Log(line + " hp " + (card ? HPText(*card, racer) : result.racer));
}

std::optional<FightCardRace::PendingResult>& FightCardRace::Pending() {
    // Created on first use and shared by the whole program, which lets the end of a race and its
    // later report meet without an object between them.
    static std::optional<PendingResult> pending;
    return pending;
}
