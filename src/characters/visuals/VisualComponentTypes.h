// The character-visual components that templates read from bundles may carry.
#pragma once

// The layer of the hand colliders that catch the ball.
inline constexpr int kHandLayer = 15;
// The court's layers: what the focus camera alone draws during an ability, the ball, and the
// one-on-one pair.
inline constexpr int kFocusCameraLayer = 16;
inline constexpr int kBallLayer = 17;
inline constexpr int kOneOnOneOffenseLayer = 18;
inline constexpr int kOneOnOneDefenseLayer = 19;

// Also names the hand and court layers (every time: a reset of the layer table drops it).
void RegisterCharacterVisualComponentTypes();
