// The analytics of a trainer set on or taken off a superstar, once the server has taken it.
#pragma once

class CharacterItem;

namespace TrainerAnalytics {

// set: the trainer now trains the trainee; else it no longer does. The trainee's trainer count is
// read after the change.
void Changed(const CharacterItem* trainee, const CharacterItem* trainer, bool set);

} // namespace TrainerAnalytics
