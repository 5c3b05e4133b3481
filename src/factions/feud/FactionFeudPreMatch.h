// The feud's side of the pre-match screen in feud mode and of the race it starts: the player's
// lineups offered, the rival lineups that can be raced, the claim sent before the race, and the
// damage the race reports against the claimed lineup.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "characters/model/QFOpponentData.h"

class CharacterItem;
class FactionFeudMatchup;

// One rival lineup as the pre-match screen offers it: the member (ID) and the lineup's own id;
// characterData holds the lineup's uninjured racers, slots their places in the lineup.
class FactionFeudOpponentData : public QFOpponentData {
public:
    std::string lineupId;
    // The positions of the racers that race (those still standing), in race order.
    std::vector<int> slots;
};

namespace FactionFeudPreMatch {

using CharacterPtr = std::shared_ptr<CharacterItem>;

// Connects the pre-match screen's feud hooks and the race end's damage hook to the functions
// below.
void Install();

// The player's lineups in roster order, each racer the owned character of the same id when the
// player holds it.
std::vector<std::vector<CharacterPtr>> PlayerTeams();
// In the brawl panel's member order, one record per lineup that is not claimed and has an
// uninjured racer, with one character record per filled position; rank points move by 100 either
// way.
std::vector<std::shared_ptr<FactionFeudOpponentData>> Opponents(const FactionFeudMatchup& rival);
// The current rival's lineups as the pre-match screen is offered them; they are kept until the
// next offer, for the start.
std::vector<std::shared_ptr<QFOpponentData>> OfferOpponents();
// The claim on the opponent's lineup with the player's lineup at that roster index; once the
// server takes it, the pre-match screen starts again against the claimed lineup. A lineup
// claimed meanwhile is refused with a message, nothing sent.
void Start(int teamIndex, const std::shared_ptr<QFOpponentData>& opponent);
// Per slot of the raced lineup, the share of its full health left after the race (the end
// request's opponent damage): 0 for a racer the player's kart finished ahead of, 1 otherwise and
// for slots that did not race.
std::vector<float> RaceDamage(const FactionFeudOpponentData& raced, const std::vector<bool>& finishedBehind);
// The damage of the race against the lineup claimed last, which is then no longer claimed; none
// without one.
std::vector<float> TakeRaceDamage(const std::vector<bool>& finishedBehind);

} // namespace FactionFeudPreMatch
