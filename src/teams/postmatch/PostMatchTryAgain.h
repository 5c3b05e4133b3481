// The road of "try again" after a lost campaign match: back to the front end, and there the
// pre-match screen of the same quest.
#pragma once

class QuestData;

namespace PostMatchTryAgain {
// Once the front end has loaded, opens the quest's pre-match screen through
// PostMatchDefeatController::OpenPrematch, or without one by pushing "frontEnd_preMatch" by name
// with the quest and the difficulty. Nothing without a quest.
void OpenOnFrontEnd(const QuestData* quest, int difficulty);
} // namespace PostMatchTryAgain
