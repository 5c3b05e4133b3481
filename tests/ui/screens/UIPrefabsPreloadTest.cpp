// Preloading templates into the screen registry, and listing the preloaded ones by component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UIScreen.h"

namespace {

class Marked : public Engine::Behaviour {
public:
    // Shared by all instances and kept between tests, so SetUp has to set it back to 0.
    static inline int made = 0;
    void Awake() override { ++made; }
};

// Runs routines on a behaviour of its own.
class Runner : public Engine::Behaviour {};

class UIPrefabsPreload : public ::testing::Test {
protected:
    void SetUp() override {
        UIPrefabs::Reset();
        Marked::made = 0;
        world.AddScene("Test", nullptr);
        world.LoadSceneNow("Test");
        runner = Engine::GameObject::Create("Runner")->AddComponent<Runner>();
        for (const char* name : {"b_marked", "a_plain", "c_marked"}) {
            const std::string path = std::string("Test/Preload/") + name;
            // The third letter decides: "b_marked" has 'm' there and gets the component, "a_plain"
            // has 'p' and does not.
            const bool marked = name[2] != 'p';
            // TearDown resets UIPrefabs but not the templates in Resources, so a later test in the
            // same run finds them still registered.
            if (!Engine::Resources::HasTemplate(path)) {
                Engine::Resources::RegisterTemplate(path, [marked] {
                    auto* go = Engine::GameObject::Create("Template");
                    if (marked) {
                        go->AddComponent<Marked>();
                    }
                    return go;
                });
            }
            UIPrefabs::Paths[name] = path;
        }
        // A known name whose path leads to no template; it fails at loading, while a name absent
        // from Paths fails at the lookup.
        UIPrefabs::Paths["broken"] = "Test/Preload/NoSuchTemplate";
    }
    void TearDown() override { UIPrefabs::Reset(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines) {
            if (line.type == Engine::LogType::Error) {
                out.push_back(line.message);
            }
        }
        return out;
    }
    // Runs the preload to its end; the frames it took.
    int Preload(const std::string& name) {
        auto handle = runner->StartRoutine(UIPrefabs::PreloadPrefab(name));
        int frames = 0;
        // The cap keeps a routine that does not end from hanging the test. A result of 0 means
        // that the routine ended within StartRoutine.
        while (handle.IsRunning() && frames < 20) {
            world.Step(1);
            ++frames;
        }
        return frames;
    }
    Engine::Testing::World world;
    Runner* runner = nullptr;
    // Captures from the fixture's construction on, so errors logged during SetUp would count too.
    Engine::LogCapture log;
};

TEST_F(UIPrefabsPreload, APreloadKeepsTheTemplateAfterOneThrowAwayCopy) {
    // The routine runs up to its first wait inside this call, so its entry can be checked before
    // any frame is stepped.
    auto handle = runner->StartRoutine(UIPrefabs::PreloadPrefab("b_marked"));
    // Marked as loading, with no template yet; a second preload of it ends at once.
    ASSERT_TRUE(UIPrefabs::Prefabs.contains("b_marked"));
    EXPECT_FALSE(UIPrefabs::IsPreloaded("b_marked"));
    EXPECT_FALSE(runner->StartRoutine(UIPrefabs::PreloadPrefab("b_marked")).IsRunning());
    EXPECT_NE(UIPrefabs::GetPrefab("b_marked"), nullptr) << "a name still loading is loaded at once";
    while (handle.IsRunning()) {
        world.Step(1);
    }
    EXPECT_TRUE(UIPrefabs::IsPreloaded("b_marked"));
    // GetPrefab and the preload both ran before this point, so the exact number is left open; what
    // counts is that it stops rising.
    const int madeAfterPreload = Marked::made;
    EXPECT_GE(madeAfterPreload, 1) << "the throw-away copy woke";
    // Zero frames: the second preload sees the stored template and ends at once.
    EXPECT_EQ(Preload("b_marked"), 0);
    EXPECT_EQ(Marked::made, madeAfterPreload) << "a preloaded name is not loaded again";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UIPrefabsPreload, UnknownAndBrokenNamesLogTheirErrorAndKeepNothing) {
    Preload("nobody");
    Preload("broken");
    // A failed load has to take its loading mark away again. Left in place, it would make a later
    // preload of that name end without trying.
    EXPECT_FALSE(UIPrefabs::Prefabs.contains("nobody"));
    EXPECT_FALSE(UIPrefabs::Prefabs.contains("broken"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "UIPrefab.PreloadPrefab(): Requested Prefab (nobody) is not registered in our Paths",
                          "Prefab 'broken' has an invalid path: Test/Preload/NoSuchTemplate."}));
}

TEST_F(UIPrefabsPreload, TemplatesByTypeComeInTheOrderTheyWereStored) {
    // Stored in an order that differs from both the alphabet and SetUp, so a result sorted by name
    // would fail below. "a_plain" has no Marked and is skipped.
    for (const char* name : {"c_marked", "a_plain", "b_marked"}) {
        Preload(name);
    }
    const std::vector<Marked*> found = UIPrefabs::GetAllPrefabsByType<Marked>();
    // Stops the test here on a wrong size, before the elements are indexed.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], UIPrefabs::Prefabs.find("c_marked")->second->GetComponent<Marked>());
    EXPECT_EQ(found[1], UIPrefabs::Prefabs.find("b_marked")->second->GetComponent<Marked>());
    UIPrefabs::RemovePrefab("c_marked");
    ASSERT_EQ(UIPrefabs::GetAllPrefabsByType<Marked>().size(), 1u);
    // Forgetting every preload keeps the names: each loads again on demand.
    UIPrefabs::RemoveAllPrefabs();
    EXPECT_TRUE(UIPrefabs::Prefabs.empty());
    // Paths still has the name, so the template is loaded anew although the stored ones are gone.
    EXPECT_NE(UIPrefabs::GetPrefab("b_marked"), nullptr);
}

} // namespace
