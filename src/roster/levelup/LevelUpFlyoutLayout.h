// The controls of the hub's level-up panel, built into the panel the hub made for it.
#pragma once

class CharacterLevelUpFlyout;

namespace LevelUpFlyoutLayout {

void Fill(CharacterLevelUpFlyout& flyout);

} // namespace LevelUpFlyoutLayout
