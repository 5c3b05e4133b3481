// The templates of the parts popup and the part assign popup, registered under their short names.
#pragma once

namespace PartsPopupLayout {

constexpr const char* kPartsPopupPath = "UI/FrontEnd/PartsPopup";
constexpr const char* kAssignPopupPath = "UI/FrontEnd/WeaponAssignPopup";

void Register();

} // namespace PartsPopupLayout
