// The character-visual components that templates read from bundles may carry.
#pragma once

// The layer of the hand colliders that catch the ball.
inline constexpr int kHandLayer = 15;

// Also names the hand layer (every time: a reset of the layer table drops it).
void RegisterCharacterVisualComponentTypes();
