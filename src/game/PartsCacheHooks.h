// The part cache's limit lives in the parts roster but is raised by a city building: this joins
// the two, so neither folder names the other.
#pragma once

namespace PartsCacheHooks {
void Install();
}
