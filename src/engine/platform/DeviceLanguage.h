// The device's language, as the platform reports it: the system language by its English name
// ("English", "German", "Unknown" when the platform knows no name for it), the two-letter ISO
// name of the current culture ("en"; "iv" for the invariant culture) and the culture's full name
// ("en-GB"; empty for the invariant culture). On Linux all come from the locale variables
// (LC_ALL, then LC_MESSAGES, then LANG); "C", "POSIX" or none is the invariant culture.
#pragma once
#include <string>

namespace Engine::DeviceLanguage {

std::string SystemLanguage();
std::string CultureTwoLetterName();
std::string CultureName();
// The current culture's decimal separator: ',' for the decimal-comma cultures, '.' otherwise.
char DecimalSeparator();

// Fixes the answers (tests, or a command-line choice); Clear goes back to the platform's. Without
// a culture name the culture is named by its two letters (none for the invariant culture).
void SetOverride(const std::string& systemLanguage, const std::string& cultureTwoLetterName,
                 const std::string& cultureName = {});
void ClearOverride();

} // namespace Engine::DeviceLanguage
