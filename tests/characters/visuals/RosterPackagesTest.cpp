// The roster stand's packages against a content server: the six fidget slots filled from the
// superstar's own packages and topped up from the shared one, the shared package kept across
// superstars, and the backgrounds' folders and their held packages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "VisualsTesting.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "support/TableRows.h"

namespace {

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// A fidget package: its bundle with a template of the package's name carrying the clips, and its
// texture variant.
void AddFidgets(Files& files, const std::string& package, const std::vector<std::string>& clips) {
    // Bundle names and the paths in them are lower case, while the template inside keeps the
    // package's own spelling: Fidget_Four is packed as odb/chars/fidget_four.
    std::string lower = package;
    for (char& c : lower) {
        // std::tolower is undefined for a negative char, so the character goes through unsigned
        // char first.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    Engine::Json::Object fields;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Field numbers start at 1, so clips[0] lands in Roster_Fidget_01. A clip listed twice
        // gets two fields, which is how a test gives a package a duplicate.
        fields["Roster_Fidget_0" + std::to_string(i + 1)] = clips[i];
    }
    Engine::Json::Object component{{"type", "RosterAnimationPackage"}, {"fields", fields}};
    Engine::Json::Object doc{{"name", package}, {"components", Engine::Json::Array{component}}};
    const std::string bundle = "odb/chars/" + lower;
    files[bundle] = Engine::AssetBundle::Pack(
        bundle, {{"assets/_hirez/odb/resources/chars/" + lower + "/" + lower + ".prefab", Engine::AssetKind::Template,
                  Engine::Json::Write(doc)}});
    // The texture variant goes under the same name with _tex.high added. It carries one text, as
    // these tests look at clips and not at textures.
    files[bundle + "_tex.high"] = ContentTesting::PackTexts(bundle + "_tex.high", {"assets/" + lower + ".txt"});
}

// Fixture that fills the two tables and builds a stand with a model and an animator by hand, so
// that only the fidget packages have to come from the server. A test first adds the further
// packages it wants to the files, then calls Serve, then Fidgets.
class RosterPackages : public ContentTesting::ContentTest {
protected:
    RosterPackages() {
        // A superstar reaches its packages in two steps: e8 of its row names a group, and the
        // group's fp1 and fp2 name the packages in order. G_None names none, so C_None has no
        // fidgets of its own.
        TableRows::Reload(SSGroupDataManager::Instance(), R"([
            {"ID": "G_Four", "fp1": "Fidget_Four"}, {"ID": "G_Six", "fp1": "Fidget_Three", "fp2": "Fidget_Three_B"},
            {"ID": "G_Many", "fp1": "Fidget_Four", "fp2": "Fidget_Three"}, {"ID": "G_None"}])");
        TableRows::Reload(CharacterDataManager::Instance(), R"([
            {"ID": "C_Four", "e8": "G_Four"}, {"ID": "C_Six", "e8": "G_Six"}, {"ID": "C_Many", "e8": "G_Many"},
            {"ID": "C_None", "e8": "G_None"}])");
        // The clip lists overlap on purpose: f2 comes twice within one package, and h2 is in both
        // Fidget_Three and Fidget_Three_B. The tests use the first to see repeats dropped and the
        // second to see them kept.
        AddFidgets(files, "Fidget_Four", {"f1", "f2", "f2", "f3", "f4"});
        AddFidgets(files, "Fidget_Three", {"h1", "h2", "h3"});
        AddFidgets(files, "Fidget_Three_B", {"k1", "h2", "k2", "k3"});

        auto* standObject = Engine::GameObject::Create("RosterStand");
        stand = standObject->AddComponent<RosterWorldController>();
        // The model's name matters: CountHolders looks for a child of the stand called by this
        // name with AnimPkg after it.
        auto* model = Engine::GameObject::Create("Model_A", standObject->transform());
        stand->loadedCharacterModel.Reset(model);
        auto* animator = model->AddComponent<Engine::Animator>();
        for (int i = 1; i <= 6; ++i) {
            // The animator's base clips bear the same names as the fields of a package, and an
            // override is looked up by that name.
            animator->baseClips.push_back("Roster_Fidget_0" + std::to_string(i));
        }
        // A base clip that is no fidget slot, there to show that loading fidgets leaves other
        // clips alone.
        animator->baseClips.push_back("Idle");
        stand->StyleOverrideController.Reset(animator);
    }
    // The tables are single instances that outlive the fixture, so their rows are dropped here and
    // do not reach the next test.
    ~RosterPackages() override {
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
    }

    void Serve() { VisualsTesting::ServeOnDemand(content, files); }
    std::shared_ptr<CharacterItem> Superstar(const char* row) {
        auto item = std::make_shared<CharacterItem>();
        // Form is the sole field set, as the row is where the path to the fidget packages starts.
        item->Form = CharacterDataManager::Instance().GetData(row);
        return item;
    }
    // Shows the superstar's fidgets and answers the six slots the stand's animator now plays.
    std::vector<std::string> Fidgets(const char* row) {
        auto* manager = RosterODBManager::Instance();
        // Counted before the load, so that a holder still there from an earlier call is not taken
        // for the new one.
        const int holders = CountHolders();
        manager->LoadRosterAnim(*Superstar(row));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return the slots.
        EXPECT_TRUE(ContentTesting::Pump(world, [&] { return CountHolders() > holders; }));
        std::vector<std::string> slots;
        const auto& overrides = stand->StyleOverrideController->clipOverrides();
        for (int i = 1; i <= 6; ++i) {
            auto it = overrides.find("Roster_Fidget_0" + std::to_string(i));
            // A slot without an override becomes an empty string, so the answer has six entries in
            // slot order even when some slots were not filled.
            slots.push_back(it == overrides.end() ? "" : it->second);
        }
        return slots;
    }
    int CountHolders() const {
        int n = 0;
        for (auto* child : stand->transform()->children()) {
            // The comparison adds 1 for a match and 0 otherwise.
            n += child->gameObject()->name == "Model_AAnimPkg";
        }
        return n;
    }

    ContentTesting::ContentServer content;
    Files files;
    RosterWorldController* stand = nullptr;
};

TEST_F(RosterPackages, OwnClipsComeFirstAndTheSharedOnesFillTheRest) {
    AddFidgets(files, "Roster_Fidget_Shared", {"s1"});
    Serve();
    // Fidget_Four's five clips give f1 to f4, the second f2 being dropped. Two of the six slots
    // are left, and a pool of one clip has to fill both.
    EXPECT_EQ(Fidgets("C_Four"), (std::vector<std::string>{"f1", "f2", "f3", "f4", "s1", "s1"}))
        << "each clip of a package once; the one shared clip twice";
    EXPECT_EQ(stand->StyleOverrideController->clipOverrides().count("Idle"), 0u);
}

TEST_F(RosterPackages, SixOrMoreOwnClipsUseNoSharedClip) {
    AddFidgets(files, "Roster_Fidget_Shared", {"s1", "s2"});
    Serve();
    // The two packages hold 3 + 4 = 7 clips. Repeats are dropped within a package but not across
    // packages, so h2 stays in the fifth slot, and k3, the seventh, finds no slot.
    EXPECT_EQ(Fidgets("C_Six"), (std::vector<std::string>{"h1", "h2", "h3", "k1", "h2", "k2"}))
        << "packages in list order; a clip two packages hold comes twice; past six unused";
}

TEST_F(RosterPackages, WithoutOwnFidgetsSixDifferentSharedClipsInShuffledOrder) {
    const std::vector<std::string> shared{"s1", "s2", "s3", "s4", "s5", "s6"};
    AddFidgets(files, "Roster_Fidget_Shared", shared);
    Serve();
    std::vector<std::string> slots = Fidgets("C_None");
    // The order is shuffled, so the slots are sorted before comparing. Equality with the six names
    // then also proves that no clip was used twice.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, shared);
}

TEST_F(RosterPackages, AnEmptySharedPoolLeavesTheMissingSlotsUnfilled) {
    // The shared bundle is missing: it counts as done and gives no clips.
    Serve();
    EXPECT_EQ(Fidgets("C_Four"), (std::vector<std::string>{"f1", "f2", "f3", "f4", "", ""}));
    // A failed load still sets isDoneLoading; code that needs the clips cannot take the flag as
    // proof that a bundle came in.
    EXPECT_TRUE(RosterODBManager::Instance()->GetSharedAnimBundle()->isDoneLoading);
}

TEST_F(RosterPackages, ReleasingKeepsOnlyTheSharedPackage) {
    AddFidgets(files, "Roster_Fidget_Shared", {"s1"});
    Serve();
    auto* manager = RosterODBManager::Instance();
    // Called for its loading alone: afterwards both the superstar's package and the shared one are
    // held.
    Fidgets("C_Four");
    RosterAnimBundle* shared = manager->GetSharedAnimBundle();
    ASSERT_TRUE(shared && shared->odbPackageBundle);
    manager->UnloadRosterAnim();
    // Asserted, since the next line indexes the first entry.
    ASSERT_EQ(manager->RosterAnimBundleDict.size(), 1u);
    EXPECT_EQ(manager->RosterAnimBundleDict[0].second.get(), shared);
    EXPECT_TRUE(shared->odbPackageBundle) << "the shared package stays loaded";
    EXPECT_FALSE(OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName("odb/chars/fidget_four"));

    const auto sharedBundle = shared->odbPackageBundle;
    // C_Many lists Fidget_Four before Fidget_Three: f1 to f4 take four slots, h1 and h2 the last
    // two, and h3 is left over. The released Fidget_Four had to be loaded again for this.
    EXPECT_EQ(Fidgets("C_Many"), (std::vector<std::string>{"f1", "f2", "f3", "f4", "h1", "h2"}));
    EXPECT_EQ(manager->GetSharedAnimBundle(), shared);
    EXPECT_EQ(shared->odbPackageBundle, sharedBundle) << "the shared package is not loaded again";
}

TEST_F(RosterPackages, BackgroundsComeFromTheirFoldersAndAHeldPackageIsReused) {
    Serve();
    auto* manager = RosterODBManager::Instance();
    // gameplay_stand lies in the rosterbg folder and Night_Court in battlebg, with its name turned
    // to lower case.
    EXPECT_EQ(RosterBGBundle("gameplay_stand").GetAssetBundleName(), "odb/rosterbg/gameplay_stand");
    EXPECT_EQ(RosterBGBundle("Night_Court").GetAssetBundleName(), "odb/battlebg/night_court");
    int calls = 0;
    // Counts calls and ignores the bundle: no background is among the served files, so what
    // matters is that each request gets its answer.
    auto count = [&calls](const std::shared_ptr<Engine::AssetBundle>&, const std::any&) { ++calls; };
    manager->PreLoadRosterBGPackages(count, {});
    // The entry must exist as soon as the preload call returns, before anything has loaded, or
    // at() would throw.
    RosterBGBundle* first = manager->RosterBGBundleDict.at("gameplay_stand").get();
    manager->PreLoadRosterBGPackages(count, {});
    // Two requests share one held package, yet both callers are answered.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return calls == 2; }));
    EXPECT_EQ(manager->RosterBGBundleDict.size(), 1u);
    EXPECT_EQ(manager->RosterBGBundleDict.at("gameplay_stand").get(), first);

    bool called = false;
    // A non-null value that is never dereferenced, so that finding nullptr later proves the
    // callback passed it.
    Engine::GameObject* shown = reinterpret_cast<Engine::GameObject*>(1);
    manager->LoadRosterBG("Night_Court", [&](Engine::GameObject* bg) {
        called = true;
        shown = bg;
    });
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return called; }));
    EXPECT_EQ(shown, nullptr) << "no such bundle: none";
}

TEST_F(RosterPackages, TheSampleSuperstarWavesThenTopsUpFromTheSharedPackage) {
    for (const char* name : {"odb/chars/fidget_wave", "odb/chars/fidget_wave_tex.high", "odb/chars/roster_fidget_shared",
                             "odb/chars/roster_fidget_shared_tex.high"}) {
        files[name] = VisualsTesting::SampleBundle(name);
    }
    Serve();
    // Replaces the fixture's rows with one superstar whose group names the sample package.
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G_Sample", "fp1": "Fidget_Wave"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_Sample", "e8": "G_Sample"}])");
    const std::vector<std::string> slots = Fidgets("C_Sample");
    // Asserted, because the lines below take iterators and indices up to the sixth slot.
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(slots.begin(), slots.begin() + 4),
              (std::vector<std::string>{"Fidget_Wave_Hand", "Fidget_Wave_Both", "Fidget_Wave_Shrug", "Fidget_Wave_Stretch"}));
    EXPECT_NE(slots[4], slots[5]) << "two different shared clips";
    // The shared clips come in shuffled order, so their exact names cannot be expected here; the
    // common prefix is checked instead.
    for (int i = 4; i < 6; ++i) {
        EXPECT_TRUE(slots[std::size_t(i)].starts_with("Fidget_")) << slots[std::size_t(i)];
    }
}

} // namespace
