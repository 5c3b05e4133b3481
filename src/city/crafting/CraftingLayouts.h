// The code-built templates of the crafting screens: the hub with its recipe and tab templates,
// the craft popup and the side popups.
#pragma once

namespace CraftingLayouts {

void RegisterTemplates();

} // namespace CraftingLayouts
