// The code-built layout of the campaign's mode select screen, registered under its short name.
#pragma once

namespace ModeSelectPVELayout {

constexpr const char* kPath = "UI/FrontEnd/ModeSelectPVE";

// Registers the template and, unless the registry names it already, its short name and title.
void RegisterTemplate();

} // namespace ModeSelectPVELayout
