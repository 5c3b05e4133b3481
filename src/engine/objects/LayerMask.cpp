/*
 * Keeps one process-wide table of 32 layer names, seeded with the built-in ones on first use.
 * Registration and reset rewrite the table; name lookups and mask building read it.
 */
#include "engine/objects/LayerMask.h"

#include <array>

namespace Engine::LayerMask {

namespace {
std::array<std::string, 32> BuiltIn() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltIn();
    return names;
}
} // namespace

void RegisterLayer(int layer, std::string name) {
    if (layer >= 0 && layer < 32) {
        Names()[std::size_t(layer)] = std::move(name);
    }
}

int NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Unnamed slots are skipped, so an empty name gives -1 instead of matching layer 3. With
        // duplicate names the lowest layer wins.
        if (!names[i].empty() && names[i] == name) {
            return int(i);
        }
    }
    return -1;
}

std::string LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[std::size_t(layer)] : std::string();
}

int GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) {
            // "Default" and "Water" give 1 | 16 = 17; the shift is unsigned so that layer 31 fits.
            mask |= 1u << unsigned(layer);
        }
    }
    return int(mask);
}

void ResetToBuiltIn() {
    Names() = BuiltIn();
}

} // namespace Engine::LayerMask
