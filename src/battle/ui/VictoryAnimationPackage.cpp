/*
 * Swaps a package's victory clips into an animator. Init fills VictoryDict from the clip fields
 * under their placeholder names, and LoadAnimationPackage looks up the animator's base clips there
 * once the index text is stripped from their names. Init runs by itself on the first load, so clip
 * fields must be set before then: later changes to them don't reach the dictionary.
 */
#include "battle/ui/VictoryAnimationPackage.h"

#include <utility>
#include <vector>

#include "engine/components/Animator.h"

namespace {
constexpr const char* kVictoryPlaceholder = "Gen_Victory_Dummy_0";
constexpr const char* kCameraPlaceholder = "Gen_Victory_Cam_Dummy_0";
constexpr const char* kRopePlaceholder = "Gen_Victory_Rope_Dummy_0";
constexpr const char* kTagAPlaceholder = "Gen_Victory_Tag_A_Dummy_0";
constexpr const char* kTagAFacePlaceholder = "Gen_Victory_Tag_A_Face_Dummy_0";

// Index 1 turns "Gen_Victory_Dummy_01" into "Gen_Victory_Dummy_0". An empty part returns early,
// since find would match it at once without end.
std::string WithoutEvery(std::string text, const std::string& part) {
    if (part.empty()) {
        return text;
    }
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}
} // namespace

void VictoryAnimationPackage::Init() {
    if (initDone) {
        return;
    }
    VictoryDict[GetMappedClipName("Victory")] = Victory;
    VictoryDict[GetMappedClipName("Camera_Normal")] = Camera_Normal;
    initDone = true;
}

std::string VictoryAnimationPackage::GetMappedClipName(const std::string& fieldName) {
    if (fieldName == "Victory") {
        return kVictoryPlaceholder;
    }
    if (fieldName == "Camera_Normal") {
        return kCameraPlaceholder;
    }
    return {};
}

void VictoryAnimationPackage::LoadAnimationPackage(Engine::Animator& animator, int index, bool exclude_a) {
    if (!initDone) {
        Init();
    }
    const std::string indexText = std::to_string(index);
    // Changes are gathered first and applied after the loop, so the early return for a tag-A clip
    // leaves the animator untouched.
    std::vector<std::pair<std::string, std::string>> apply;
    for (const auto& [base, current] : animator.GetOverrides()) {
        (void)current;
        const std::string key = WithoutEvery(base, indexText);
        if (exclude_a && (key == kTagAPlaceholder || key == kTagAFacePlaceholder)) {
            return;
        }
        if (const auto found = VictoryDict.find(key); found != VictoryDict.end()) {
            apply.emplace_back(base, found->second);
        } else if (key == kRopePlaceholder) {
            apply.emplace_back(base, std::string());
        }
    }
    for (const auto& [base, clip] : apply) {
        // An unset package clip arrives here empty too, and clears the override just as the rope
        // does.
        if (clip.empty()) {
            animator.ClearClipOverride(base);
        } else {
            animator.OverrideClip(base, clip);
        }
    }
}
