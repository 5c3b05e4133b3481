// The character-visual components that templates read from bundles may carry.
#pragma once

void RegisterCharacterVisualComponentTypes();
