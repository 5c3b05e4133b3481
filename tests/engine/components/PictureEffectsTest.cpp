// The picture's colour filter comes from the enabled global volume of the highest priority whose
// live profile holds an active colour grade with its filter overridden; the rest do not count.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/components/PictureEffects.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

using Engine::Color;

// One global volume with its profile and grade. The set owns the profile and the grade, while the
// volume belongs to the world and only points at the profile, so a case can destroy the profile
// under a volume that lives on.
struct VolumeSet {
    std::unique_ptr<Engine::ColourGrade> grade = std::make_unique<Engine::ColourGrade>();
    std::unique_ptr<Engine::PictureProfile> profile = std::make_unique<Engine::PictureProfile>();
    Engine::PictureVolume* volume = nullptr;

    VolumeSet(Color colour, float priority) {
        grade->colourFilter = {true, colour};
        profile->effects.emplace_back(grade.get());
        volume = Engine::GameObject::Create("Volume")->AddComponent<Engine::PictureVolume>();
        volume->isGlobal = true;
        volume->priority = priority;
        volume->profile = profile.get();
    }
};

// Two volumes compete: red at priority 10 and blue at 1000. Each change after the first puts blue
// out of the running by one condition alone, so the answer must fall back to red and not to no
// filter.
TEST(PictureVolumes, TheHighestPriorityGlobalVolumeThatSetsAFilterColoursThePicture) {
    const Color red(1, 0, 0), blue(0, 0, 1);
    struct Case {
        const char* name;
        std::function<void(VolumeSet& high)> change;
        std::optional<Color> expected;
    };
    const Case cases[] = {
        {"the higher priority", [](VolumeSet&) {}, blue},
        {"a local volume", [](VolumeSet& high) { high.volume->isGlobal = false; }, red},
        {"a disabled volume", [](VolumeSet& high) { high.volume->SetEnabled(false); }, red},
        {"an inactive object", [](VolumeSet& high) { high.volume->gameObject()->SetActive(false); }, red},
        {"a filter not overridden", [](VolumeSet& high) { high.grade->colourFilter.overridden = false; }, red},
        {"a switched-off grade", [](VolumeSet& high) { high.grade->active = false; }, red},
        {"a destroyed profile", [](VolumeSet& high) { high.profile.reset(); }, red},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps earlier volumes out of the search. Declared before the
        // sets, it is destroyed after them.
        Engine::Testing::World world;
        VolumeSet low(red, 10);
        VolumeSet high(blue, 1000);
        c.change(high);
        EXPECT_EQ(Engine::PictureVolume::ColourFilter(), c.expected) << c.name;
    }
    // With no volume the answer is an empty optional, which a caller can tell from a filter that
    // is set.
    Engine::Testing::World world;
    EXPECT_EQ(Engine::PictureVolume::ColourFilter(), std::nullopt) << "no volume, no filter";
}

} // namespace
