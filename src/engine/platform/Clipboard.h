// The system clipboard: text put there is read back until something else is put. Headless, it
// is the process's own.
#pragma once
#include <string>

namespace Engine::Clipboard {
void SetText(std::string text);
std::string GetText();
} // namespace Engine::Clipboard
