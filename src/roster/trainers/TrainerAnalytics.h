// The analytics event of a trainer change.
#pragma once

class CharacterItem;

namespace TrainerAnalytics {

// "assign" (set) or "remove" for trainee and trainer, sent as the change goes to the server: the
// event counts the trainee's trainers as they are before the change.
void Changed(const CharacterItem* trainee, const CharacterItem* trainer, bool set);

} // namespace TrainerAnalytics
