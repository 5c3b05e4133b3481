// The code-built template of the grab-bag popup with its pool tile.
#pragma once

namespace GrabBagLayout {
constexpr const char* kPopupPath = "UI/FrontEnd/GrabBag/Popup";

// The popup under its short name.
void RegisterTemplates();
} // namespace GrabBagLayout
