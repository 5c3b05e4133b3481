// Steps the city's build screens share once a building is on its way.
#pragma once
#include <typeindex>

namespace CityScreenSteps {

// Queues the stack's pops down to the screen of that type and marks it to close at its next focus.
void PopToAndCloseOnFocus(std::type_index screen, bool& closeOnFocus);
// A building on its way gives the player something to be reminded of, once past the first-run
// tutorial.
void EnableRemindersAfterFirstRun();

} // namespace CityScreenSteps
