// Layer names and masks: 32 layers, named by the project's layer table (registered at start-up);
// masks have bit (layer mod 32) set for each layer they include.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

namespace LayerMask {
// The built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
void RegisterLayer(int layer, std::string name);
// The layer of a name, or -1 when no layer has it.
int NameToLayer(std::string_view name);
// The name of a layer, or "" when it has none.
std::string LayerToName(int layer);
// The mask of the named layers (unknown names add nothing).
int GetMask(std::initializer_list<std::string_view> names);
// Drops the registered names, keeping the built-in ones.
void ResetToBuiltIn();
} // namespace LayerMask

} // namespace Engine
