// The game features' server clients outside the composition root reach the server through the
// game feature server controller: installed once with the session hooks.
#pragma once

namespace GameFeatureTransports {
void Install();
}
