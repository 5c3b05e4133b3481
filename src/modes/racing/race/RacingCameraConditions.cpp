/*
 * Checks a shot's conditions one by one against the live race and rejects at the first that fails;
 * the one-argument form only finds the current race first.
 */
#include "modes/racing/race/RacingCameraConditions.h"

#include <cmath>
#include <limits>

#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"

namespace ZUProto {

bool RacingCameraConditions::ConditionsMet(float camTime) const {
    const RacingGame* race = RacingGame::Instance();
    return race && ConditionsMet(*race, camTime);
}

bool RacingCameraConditions::ConditionsMet(const RacingGame& race, float camTime) const {
    const RacingGameVehicle* player = race.playerCar();
    if (!player) {
        return false;
    }
    const float speed = player->Speed();
    if (MinSpeed != -1 && speed < MinSpeed) {
        return false;
    }
    if (MaxSpeed != -1 && speed > MaxSpeed) {
        return false;
    }
    const float length = race.Track() ? race.Track()->trackLength() : 0.0f;
    // On a track of 1000 with a minimum of 50, the shot is refused once the player is past 950.
    if (MinDistanceFromRaceEnd != -1 && player->TravelledDistance() > length - MinDistanceFromRaceEnd) {
        return false;
    }
    // Twice the shot's length must be free: a 3 second shot needs 6 seconds before the next corner
    // or jump.
    if (NoUpcomingQTE && ((player->HasUpcomingCurve() && player->TimeUntilNextCurve() < 2 * camTime) ||
                          (player->HasUpcomingJump() && player->TimeUntilNextJump < 2 * camTime))) {
        return false;
    }
    // Without opponents the player leads and nearest stays at the largest float, so a minimum
    // distance passes and an ordinary maximum fails. A tie counts as the player leading.
    float nearest = std::numeric_limits<float>::max();
    bool leads = true;
    for (const RacingGameVehicle* other : race.cars()) {
        if (!other || other == player) {
            continue;
        }
        leads = leads && other->TravelledDistance() <= player->TravelledDistance();
        nearest = std::min(nearest, std::fabs(other->TravelledDistance() - player->TravelledDistance()));
    }
    if (LeadStatus != LeadStatusEnum::None) {
        if ((leads && LeadStatus == LeadStatusEnum::OpponentInLead) ||
            (!leads && LeadStatus == LeadStatusEnum::PlayerInLead)) {
            return false;
        }
    }
    if ((MinDistanceToOpponent != -1 && nearest < MinDistanceToOpponent) ||
        (MaxDistanceToOpponent != -1 && nearest > MaxDistanceToOpponent)) {
        return false;
    }
    return true;
}

} // namespace ZUProto
