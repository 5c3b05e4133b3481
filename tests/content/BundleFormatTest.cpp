/*
 * Packs small bundles and manifests in memory, reads them back through the engine's own loaders
 * and checks what comes out, or the reason given for refusing them. The first tests stay at the
 * level of bytes and JSON. The later ones load templates and scenes, instantiate them, and step
 * the world so that prefab slots place their content. Component types and templates go into
 * registries by name, so a test registers what it needs before it loads or steps. Faults inside an
 * asset surface as a null result plus a log line, which a log capture opened beforehand picks up.
 */
#include "content/ContentTesting.h"

#include <limits>

#include "content/OrvPrefabManager.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/util/Log.h"
#include "engine/components/Render.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"

using Engine::AssetBundle;
using Engine::AssetKind;

namespace {

class BundleFormat : public ContentTesting::ContentTest {};

// A component type only these tests register, with one field of each kind.
struct Gauge : Engine::Behaviour {
    // These defaults differ from the meter template's values (level 7, fill 0.25, shown true,
    // label "HP"), so a field the loader skipped fails its check instead of passing by chance.
    int level = 0;
    float fill = 0;
    bool shown = false;
    std::string label;
    Engine::Vector3 offset;
    std::vector<std::string> marks;
};

// The strings given here are what a template's "type" and "fields" keys are matched against. Each
// test that names Tests.Gauge calls this itself, so neither relies on the other having run first.
void RegisterGauge() {
    Engine::ComponentFactory::Register<Gauge>("Tests.Gauge")
        .Field("level", &Gauge::level)
        .Field("fill", &Gauge::fill)
        .Field("shown", &Gauge::shown)
        .Field("label", &Gauge::label)
        .Field("offset", &Gauge::offset)
        .Field("marks", &Gauge::marks);
}

// Packs the entries and reads the bytes straight back, so a test works on a bundle that went
// through the file format. The check is an EXPECT because ASSERT cannot be used in a function that
// returns a value; a refused bundle is recorded with its reason and comes back null.
std::shared_ptr<AssetBundle> Open(const std::string& name, std::vector<AssetBundle::PackEntry> entries) {
    std::string error;
    auto bundle = AssetBundle::FromBytes(AssetBundle::Pack(name, entries), &error);
    EXPECT_TRUE(bundle) << error;
    return bundle;
}

TEST_F(BundleFormat, DamagedFilesAreRefusedWithAReason) {
    // The two shortened cases are cut from this valid file, one losing its last 3 bytes and the
    // other keeping its first 20, so the cut is the one thing wrong with them.
    const auto good = ContentTesting::PackTexts("b", {"assets/a.txt", "assets/b.txt"});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"another format", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
        {"header only half there", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AssetBundle::FromBytes(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // These paths are refused when the bundle is read: FromBytes is where the rule is checked,
    // whatever was handed to Pack.
    auto unsafe = AssetBundle::Pack("b", {{"../escape.txt", AssetKind::Text, "x"}});
    EXPECT_FALSE(AssetBundle::FromBytes(unsafe)) << "asset paths stay inside the bundle";
    auto upper = AssetBundle::Pack("b", {{"Assets/A.txt", AssetKind::Text, "x"}});
    EXPECT_FALSE(AssetBundle::FromBytes(upper)) << "asset paths are lower-case";
    // The NUL case passes an explicit length of 16. Built from the bare literal, the string would
    // end at "assets/a.txt", which is a valid path, and the case would test nothing.
    const struct {
        const char* what;
        std::vector<AssetBundle::PackEntry> entries;
    } entries[] = {
        {"a NUL in a path", {{std::string("assets/a.txt\0.tex", 16), AssetKind::Text, "x"}}},
        {"a line feed in a path", {{"assets/a\nfake line.txt", AssetKind::Text, "x"}}},
        {"a carriage return in a path", {{"assets/a\r.txt", AssetKind::Text, "x"}}},
        {"two entries at one path",
         {{"assets/a.txt", AssetKind::Text, "x"}, {"assets/a.txt", AssetKind::Text, "y"}}},
    };
    for (const auto& c : entries) {
        std::string error;
        EXPECT_FALSE(AssetBundle::FromBytes(AssetBundle::Pack("b", c.entries), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Sizes are 64-bit: a bundle of 2 GiB or more reads back as it was written.
TEST_F(BundleFormat, ManifestSizesAreSixtyFourBitBothWays) {
    // The hash has to be well formed for the manifest to be read, but its value does not matter
    // here; the sizes are what is compared.
    const auto hash = Engine::Hash128::Of(ContentTesting::PackTexts("a", {}));
    // The sizes sit just past or well past the narrower types: 1 << 31 is 2147483648, one more
    // than a signed 32-bit number holds, and 5 << 30 is 5368709120, beyond unsigned 32 bits. The
    // maximum also fails if the JSON passes through a signed 64-bit number or a double, which is
    // exact for whole numbers up to 2^53 only.
    for (std::uint64_t size : {std::uint64_t(0), std::uint64_t(1) << 31, std::uint64_t(5) << 30,
                               std::numeric_limits<std::uint64_t>::max()}) {
        Engine::AssetBundleManifest manifest;
        manifest.bundles["big"] = {hash, size, {}, {}};
        std::string error;
        auto read = Engine::AssetBundleManifest::FromJson(manifest.ToJson(), &error);
        ASSERT_TRUE(read) << size << ": " << error;
        EXPECT_EQ(read->Find("big")->size, size);
    }
    // A negative, a fractional and a quoted size must be refused, not converted. Turned into an
    // unsigned 64-bit number, -1 would become the maximum, which the loop above accepts as a real
    // size.
    for (const char* size : {"-1", "1.5", "\"12\""}) {
        // Written by hand because the manifest's own size field cannot hold these values. The name
        // and hash are valid, so the size is what gets the document refused.
        const std::string doc = std::string(R"({"bundles": {"a": {"hash": ")") + hash.ToString() +
                                R"(", "size": )" + size + "}}}";
        EXPECT_FALSE(Engine::AssetBundleManifest::FromJson(doc)) << size;
    }
}

TEST_F(BundleFormat, AssetsLoadByPathOrNameAndByKind) {
    auto bundle = Open(
        "b", {
                 {"assets/ui/icon.tex", AssetKind::Texture, R"({"width": 64, "height": 32})"},
                 {"assets/bgm/song.clip", AssetKind::AudioClip, R"({"length": 12.5, "channels": 2})"},
                 {"assets/fonts/ja.font", AssetKind::Font, R"({"face": "Sans JP", "fallbacks": ["Sans"]})"},
                 {"assets/ui/icons.spriteatlas", AssetKind::SpriteAtlas,
                  R"({"sprites": [{"name": "Coin", "width": 8, "height": 8}]})"},
                 {"assets/text/hello.txt", AssetKind::Text, "hello"},
             });
    // The entry is stored in lower case and asked for in mixed case, so this passes only if the
    // lookup ignores the case of the request.
    auto texture = bundle->LoadAsset<Engine::TextureAsset>("Assets/UI/Icon.tex");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->texture->width, 64);
    // A texture brings a sprite with it whose rectangle takes the picture's size, here a height of
    // 32.
    EXPECT_EQ(texture->sprite->rect.height, 32);
    auto clip = bundle->LoadAsset<Engine::AudioClipAsset>("assets/bgm/song.clip");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->clip->length, 12.5f);
    EXPECT_EQ(clip->channels, 2);
    auto font = bundle->LoadAsset<Engine::FontAsset>("assets/fonts/ja.font");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fallbacks, std::vector<std::string>{"Sans"});
    // "icons" is "assets/ui/icons.spriteatlas" without its folder and extension.
    auto atlas = bundle->LoadAsset<Engine::SpriteAtlasAsset>("icons");
    ASSERT_TRUE(atlas) << "found by its name without folder and extension";
    EXPECT_TRUE(atlas->GetSprite("Coin"));
    // The path exists but holds text, so asking for a texture gives null and not an asset of the
    // wrong kind.
    EXPECT_FALSE(bundle->LoadAsset("assets/text/hello.txt", AssetKind::Texture)) << "of another kind";
    // Compares pointers: a second load of one path returns the object the first one made.
    EXPECT_EQ(bundle->LoadAsset("assets/text/hello.txt"), bundle->LoadAsset("assets/text/hello.txt"))
        << "shared";
    // Unloading without the objects closes the bundle to further loads, even of a path that loaded
    // before, while assets already handed out keep their contents.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->LoadAsset("assets/text/hello.txt"));
    EXPECT_EQ(texture->texture->width, 64) << "what was loaded stays usable";
}

// A picture carries the colour it mostly shows (what screen pictures fill its images with), white
// when its file names none; a colour that is no list of numbers refuses the picture, saying why.
TEST_F(BundleFormat, PicturesCarryTheColourTheyMostlyShow) {
    auto bundle = Open(
        "b", {
                 {"assets/ui/coin.tex", AssetKind::Texture,
                  R"({"width": 64, "height": 64, "color": [0.75, 0.5, 0.25]})"},
                 {"assets/ui/plain.tex", AssetKind::Texture, R"({"width": 8, "height": 8})"},
                 {"assets/ui/bad.tex", AssetKind::Texture, R"({"width": 8, "height": 8, "color": "gold"})"},
                 {"assets/ui/bright.tex", AssetKind::Texture, R"({"width": 8, "height": 8, "color": [255, 200, 0]})"},
                 {"assets/ui/icons.spriteatlas", AssetKind::SpriteAtlas,
                  R"({"sprites": [{"name": "Gem", "width": 8, "height": 8, "color": [0.25, 1, 0.5, 0.5]},
                                  {"name": "Star", "width": 8, "height": 8},
                                  {"name": "Dark", "width": 8, "height": 8, "color": [-0.5, 0, 0]}]})"},
             });
    auto coin = bundle->LoadAsset<Engine::TextureAsset>("assets/ui/coin.tex");
    ASSERT_TRUE(coin);
    // Three numbers give red, green and blue and leave alpha at the default of Color; the atlas's
    // "Gem" below lists a fourth number, which sets alpha to 0.5.
    EXPECT_EQ(coin->texture->color, Engine::Color(0.75f, 0.5f, 0.25f));
    EXPECT_EQ(coin->sprite->color, coin->texture->color) << "the sprite showing all of it";
    auto plain = bundle->LoadAsset<Engine::TextureAsset>("assets/ui/plain.tex");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->sprite->color, Engine::Color::white());
    // Whether the colour was given tells an honest stand-in from the white default.
    EXPECT_TRUE(coin->sprite->colorGiven);
    // White alone cannot tell a picture that is white from one that names no colour, so the flag
    // has to be false here although the colour is usable.
    EXPECT_FALSE(plain->sprite->colorGiven);
    auto atlas = bundle->LoadAsset<Engine::SpriteAtlasAsset>("icons");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("Gem")->color, Engine::Color(0.25f, 1, 0.5f, 0.5f));
    EXPECT_TRUE(atlas->GetSprite("Gem")->colorGiven);
    EXPECT_EQ(atlas->GetSprite("Star")->color, Engine::Color::white());
    EXPECT_FALSE(atlas->GetSprite("Star")->colorGiven);
    {
        // A colour outside 0..1 is a data error naming the entry; the picture is drawn grey.
        Engine::LogCapture log;
        // The two kinds of bad colour end differently. Numbers out of range, such as [255, 200,
        // 0], still give a usable picture in grey, while the string in bad.tex below yields no
        // picture.
        auto bright = bundle->LoadAsset<Engine::TextureAsset>("assets/ui/bright.tex");
        ASSERT_TRUE(bright);
        EXPECT_EQ(bright->sprite->color, Engine::Color::gray());
        EXPECT_TRUE(log.Contains("DATA ERROR: bundle entry assets/ui/bright.tex"));
        // "Dark" covers the low end with -0.5. The atlas was loaded before this capture was
        // opened, so its colour is checked here and not its message.
        EXPECT_EQ(atlas->GetSprite("Dark")->color, Engine::Color::gray());
    }
    Engine::LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset("assets/ui/bad.tex"));
    EXPECT_TRUE(log.Contains("assets/ui/bad.tex"));
    EXPECT_TRUE(log.Contains("a list of numbers"));
}

TEST_F(BundleFormat, ManifestListsHashesDependenciesAndAssets) {
    Engine::AssetBundleManifest manifest;
    auto bytes = ContentTesting::PackTexts("a", {"assets/x.txt"});
    // The braces fill hash, size, dependencies and assets in that order. Together the three
    // entries form a chain in which "a" needs "b" and "b" needs "c".
    manifest.bundles["a"] = {Engine::Hash128::Of(bytes), bytes.size(), {"b"}, {"assets/x.txt"}};
    manifest.bundles["b"] = {Engine::Hash128::Of(ContentTesting::PackTexts("b", {})), 1, {"c"}, {}};
    manifest.bundles["c"] = {Engine::Hash128::Of(ContentTesting::PackTexts("c", {})), 1, {}, {}};
    std::string error;
    auto read = Engine::AssetBundleManifest::FromJson(manifest.ToJson(), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->GetAssetBundleHash("a"), Engine::Hash128::Of(bytes));
    // An unknown name gives a hash marked invalid, so callers have to look at isValid before they
    // use it.
    EXPECT_FALSE(read->GetAssetBundleHash("missing").isValid);
    // "a" lists "b" alone; "c" is found by following the dependencies of "b".
    EXPECT_EQ(read->GetAllDependencies("a"), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(read->Find("a")->assets, std::vector<std::string>{"assets/x.txt"});

    // From an empty document to a bundle name that climbs out of its folder. That last one has a
    // well-formed hash of 32 hex digits, which leaves the name as the reason for refusal.
    for (const char* bad : {"", "[]", R"({"bundles": 3})", R"({"bundles": {"a": {"hash": "xyz"}}})",
                            R"({"bundles": {"../a": {"hash": "00112233445566778899aabbccddeeff"}}})"}) {
        EXPECT_FALSE(Engine::AssetBundleManifest::FromJson(bad)) << bad;
    }
}

TEST_F(BundleFormat, TemplateBecomesAnObjectTreeWithItsComponentsAndFields) {
    RegisterGauge();
    auto bundle = Open("ui", {{"assets/ui/meter.prefab", AssetKind::Template, R"({
        "name": "Meter", "tag": "HUD", "layer": 5,
        "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
        "components": [{"type": "Tests.Gauge", "fields": {"level": 7, "fill": 0.25, "shown": true,
                        "label": "HP", "offset": [0, 1, 0], "marks": ["a", "b"]}},
                       {"type": "Engine.AudioSource", "fields": {"volume": 0.5, "loop": true}}],
        "children": [{"name": "Needle", "active": false}]})"}});
    // The loaded asset holds a root object marked as a template. It serves as the pattern for
    // copies and is not itself counted as part of the scene.
    auto tmpl = bundle->LoadAsset<Engine::TemplateAsset>("assets/ui/meter.prefab");
    ASSERT_TRUE(tmpl && tmpl->root);
    EXPECT_TRUE(tmpl->root->isTemplate());

    Engine::GameObject* copy = Engine::Instantiate(tmpl->root.Get());
    ASSERT_TRUE(copy);
    // Instantiating adds "(Clone)" to the root's name; tag, layer, transform and component fields
    // are carried over from the template.
    EXPECT_EQ(copy->name, "Meter(Clone)");
    EXPECT_EQ(copy->tag, "HUD");
    EXPECT_EQ(copy->layer, 5);
    EXPECT_FLOAT_EQ(copy->transform()->localPosition().y, 2.0f);
    auto* gauge = copy->GetComponent<Gauge>();
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->level, 7);
    EXPECT_FLOAT_EQ(gauge->fill, 0.25f);
    EXPECT_TRUE(gauge->shown);
    EXPECT_EQ(gauge->label, "HP");
    EXPECT_FLOAT_EQ(gauge->offset.y, 1.0f);
    EXPECT_EQ(gauge->marks.size(), 2u);
    auto* source = copy->GetComponent<Engine::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->loop);
    // Has to be an ASSERT because the next line indexes the first child.
    ASSERT_EQ(copy->transform()->children().size(), 1u);
    EXPECT_FALSE(copy->transform()->children()[0]->gameObject()->activeSelf());

    // Unloading with true also destroys the template root, so the handle in the asset still held
    // here turns false. The copy has components of its own and is not affected.
    bundle->Unload(true);
    EXPECT_FALSE(tmpl->root) << "unloading with its objects destroys the template";
    EXPECT_TRUE(copy->GetComponent<Gauge>()) << "copies already made stay";
}

TEST_F(BundleFormat, BadTemplatesGiveAnErrorNamingTheTemplateAndTheFault) {
    RegisterGauge();
    // Each document has one fault, and the expected text is the part of the message that names it.
    // The second puts the unknown type on a child, so the fault turns up below the root.
    struct Case {
        const char* doc;
        const char* expected;
    } cases[] = {
        {R"({"components": [{"type": "Tests.Missing"}]})", "unknown component type \"Tests.Missing\""},
        {R"({"children": [{"components": [{"type": "Nope"}]}]})", "unknown component type \"Nope\""},
        {R"({"components": [{"type": "Tests.Gauge", "fields": {"speed": 1}}]})", "has no field \"speed\""},
        {R"({"components": [{"type": "Tests.Gauge", "fields": {"level": "high"}}]})", "field \"level\""},
        {R"({"components": [{"fields": {}}]})", "has no \"type\""},
        {R"([1, 2])", "is not a JSON object"},
    };
    // Opening the bundle succeeds for every document; it is loading the template that gives null.
    // The capture is made anew each round, so a message from an earlier case cannot satisfy a
    // later one.
    for (const auto& c : cases) {
        Engine::LogCapture log;
        auto bundle = Open("bad", {{"assets/ui/broken.prefab", AssetKind::Template, c.doc}});
        EXPECT_FALSE(bundle->LoadAsset("assets/ui/broken.prefab")) << c.doc;
        EXPECT_TRUE(log.Contains("template \"assets/ui/broken.prefab\"")) << c.doc;
        EXPECT_TRUE(log.Contains(c.expected)) << c.doc;
    }
    // Counts every object without filtering out templates, so a half-built root or child left
    // behind by any of the cases would show.
    EXPECT_EQ(Engine::FindAllGameObjects().size(), 0u) << "nothing of a failed template is left in the scene";
}

TEST_F(BundleFormat, SceneContentInstantiatesItsRoots) {
    auto bundle =
        Open("qf_scenes", {{"assets/scenes/front.scene", AssetKind::Scene,
                            R"({"roots": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})"}});
    auto scene = bundle->LoadAsset<Engine::SceneAsset>("assets/scenes/front.scene");
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->roots.size(), 2u);
    // Scene roots are patterns like template roots, and each has to be instantiated for its
    // objects to appear.
    for (auto& root : scene->roots) {
        Engine::Instantiate(root.Get());
    }
    // The suffix goes to the root of a copy alone: "B" becomes "B(Clone)" while its child keeps
    // the plain name "C".
    EXPECT_TRUE(Engine::GameObject::Find("B(Clone)"));
    EXPECT_TRUE(Engine::GameObject::Find("C"));
}

TEST_F(BundleFormat, OrvPrefabReplacesItsChildrenWithTheTemplateFromData) {
    OrvCore::RegisterContentComponentTypes();
    // The template's name and layer 0 differ from the holder's first child and layer 3, so the
    // checks below can tell where the instance got each value.
    Engine::Resources::RegisterTemplate("FX/Spark", [] {
        auto* go = Engine::GameObject::Create("Spark");
        go->layer = 0;
        return go;
    });
    auto* holder = Engine::GameObject::Create("Holder");
    holder->layer = 3;
    Engine::GameObject::Create("First", holder->transform());
    Engine::GameObject::Create("Second", holder->transform());
    auto* prefab = holder->AddComponent<OrvCore::OrvPrefab>();
    prefab->prefabPath = "FX/Spark";
    prefab->prefabScale = {2, 2, 2};
    // The slot places its template when the world steps, which leaves time to set the path and
    // scale after the component is added.
    world.Step();
    // Both placeholder children are gone and the one instance stands in their place.
    ASSERT_EQ(holder->transform()->children().size(), 1u);
    Engine::GameObject* instance = prefab->GetPrefabInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->name, "First") << "the instance takes the first child's name";
    EXPECT_EQ(instance->layer, 3);
    EXPECT_FLOAT_EQ(instance->transform()->localScale().x, 2.0f);
    // Placing again replaces the instance instead of adding a second one. The original "First"
    // child no longer exists by now, so the name has to survive the swap.
    prefab->InstantiatePrefab();
    EXPECT_EQ(prefab->GetPrefabInstance()->name, "First") << "a new instance keeps the name";
    EXPECT_EQ(holder->transform()->children().size(), 1u);
}

} // namespace

namespace {

// A template whose children each hold a prefab slot placing the named templates.
void RegisterSlots(const std::string& path, std::vector<std::string> placed) {
    // The factory is kept and run later, when the template is wanted, so it captures copies of the
    // path and the list rather than references to arguments that are gone by then.
    Engine::Resources::RegisterTemplate(path, [path, placed] {
        // Names the root after the last part of the path, "FX/Self" giving "Self". For a path
        // without a slash, npos + 1 wraps to 0 and the whole path is used.
        auto* root = Engine::GameObject::Create(path.substr(path.rfind('/') + 1));
        for (const std::string& p : placed) {
            auto* slot = Engine::GameObject::Create("Slot", root->transform());
            slot->AddComponent<OrvCore::OrvPrefab>()->prefabPath = p;
        }
        return root;
    });
}

// Objects in the scene (templates are not) whose name contains the text.
std::size_t SceneObjects(const std::string& text) {
    std::size_t n = 0;
    for (Engine::GameObject* go : Engine::FindAllGameObjects()) {
        // The conditional covers the whole && expression, so an object adds 1 when it is no
        // template and its name contains the text.
        n += !go->isTemplate() && go->name.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

} // namespace

// A template that reaches itself through prefab slots would multiply without end: it is refused
// with the cycle named, and nothing of it is placed.
TEST_F(BundleFormat, ATemplateThatPlacesItselfIsRefusedNamingTheCycle) {
    OrvCore::RegisterContentComponentTypes();
    RegisterSlots("FX/Self", {"FX/Self"});
    // "FX/A" and "FX/B" place each other, and "FX/Outer" merely leads into that loop. A template
    // may be named by a slot before it is registered, as "FX/B" is here.
    RegisterSlots("FX/A", {"FX/B"});
    RegisterSlots("FX/B", {"FX/Leaf", "FX/A"});
    RegisterSlots("FX/Outer", {"FX/A"});
    RegisterSlots("FX/Leaf", {});
    const struct {
        const char* placed;
        const char* cycle;
    } cases[] = {
        {"FX/Self", "(FX/Self -> FX/Self)"},
        {"FX/A", "(FX/A -> FX/B -> FX/A)"},
        {"FX/Outer", "(FX/A -> FX/B -> FX/A)"},
    };
    // For "FX/Outer" the refusal names the template asked for, but the cycle is reported from
    // "FX/A", where it closes, without the way into it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed);
        Engine::LogCapture log;
        auto* holder = Engine::GameObject::Create("Holder");
        holder->AddComponent<OrvCore::OrvPrefab>()->prefabPath = c.placed;
        // One step is enough for a slot to place its template; further steps would let slots
        // inside it act too, so a partial expansion would show.
        world.Step(3);
        EXPECT_TRUE(log.Contains(std::string("refusing the template ") + c.placed));
        EXPECT_TRUE(log.Contains(c.cycle));
        EXPECT_TRUE(holder->transform()->children().empty());
        // Two searches are needed because copied roots end in "(Clone)" while the slot objects
        // below them keep the name "Slot".
        EXPECT_EQ(SceneObjects("(Clone)") + SceneObjects("Slot"), 0u) << "nothing of it is placed";
        // Removed at once so that this refused slot is not still in the scene when the next case
        // steps the world.
        Engine::Object::DestroyImmediate(holder);
    }
}

// Two slots placing one template are no cycle.
TEST_F(BundleFormat, SlotsSharingATemplateArePlacedEach) {
    OrvCore::RegisterContentComponentTypes();
    RegisterSlots("FX/Twin", {"FX/Leaf", "FX/Leaf"});
    RegisterSlots("FX/Leaf", {});
    Engine::LogCapture log;
    auto* holder = Engine::GameObject::Create("Holder");
    holder->AddComponent<OrvCore::OrvPrefab>()->prefabPath = "FX/Twin";
    world.Step(3);
    EXPECT_FALSE(log.Contains("refusing the template"));
    EXPECT_EQ(SceneObjects("Twin(Clone)"), 1u);
    // Each of the two slots gets its own leaf. A slot with no child to take a name from leaves the
    // instance its "(Clone)" name, unlike the holder with a "First" child above.
    EXPECT_EQ(SceneObjects("Leaf(Clone)"), 2u);
}
