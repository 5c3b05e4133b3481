// The device's language, as the platform reports it: the system language by its English name
// ("English", "German", "Unknown" when the platform knows no name for it) and the two-letter ISO
// name of the current culture ("en"; "iv" for the invariant culture). On Linux both come from the
// locale variables (LC_ALL, then LC_MESSAGES, then LANG); "C", "POSIX" or none is the invariant
// culture.
#pragma once
#include <string>

namespace Engine::DeviceLanguage {

std::string SystemLanguage();
std::string CultureTwoLetterName();

// Fixes both answers (tests, or a command-line choice); Clear goes back to the platform's.
void SetOverride(const std::string& systemLanguage, const std::string& cultureTwoLetterName);
void ClearOverride();

} // namespace Engine::DeviceLanguage
