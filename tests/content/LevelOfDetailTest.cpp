#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "engine/components/Light.h"
#include "engine/components/Render.h"
#include "engine/components/SceneLighting.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"

using OrvCore::OrvLODConfigManager;
using OrvCore::OrvLODManager;

namespace {

class LevelOfDetail : public ContentTesting::ContentTest {
protected:
    static Engine::DeviceProfile Strong() {
        Engine::DeviceProfile p;
        p.deviceModel = "Big Phone";
        p.screenWidth = 1080;
        p.systemMemorySize = 4096;
        p.processorFrequency = 2400;
        p.graphicsMemorySize = 2048;
        return p;
    }
    std::string Chosen(const Engine::DeviceProfile& device, const std::string& deviceList = "") {
        Engine::Device::Set(device);
        OrvLODConfigManager::ResetEntity();
        auto* lod = LodReady();
        lod->ParseDeviceList(deviceList);
        return lod->GetCurrentLODConfig()->ConfigName;
    }
};

TEST_F(LevelOfDetail, RulesDecideInTheirOrder) {
    struct Case {
        const char* what;
        void (*change)(Engine::DeviceProfile&);
        const char* deviceList;
        const char* expected;
    } cases[] = {
        {"a strong device", [](Engine::DeviceProfile&) {}, "", "High"},
        {"a 480-pixel screen", [](Engine::DeviceProfile& p) { p.screenWidth = 480; }, "", "Low"},
        {"a 512-pixel screen", [](Engine::DeviceProfile& p) { p.screenWidth = 512; }, "", "Low"},
        {"1024 MB of memory", [](Engine::DeviceProfile& p) { p.systemMemorySize = 1024; }, "", "Low"},
        {"1025 MB of memory", [](Engine::DeviceProfile& p) { p.systemMemorySize = 1025; }, "", "High"},
        {"a slow processor", [](Engine::DeviceProfile& p) { p.processorFrequency = 1000; }, "", "Low"},
        {"a processor reporting 0 MHz", [](Engine::DeviceProfile& p) { p.processorFrequency = 0; }, "",
         "High"},
        {"a processor at 200 MHz", [](Engine::DeviceProfile& p) { p.processorFrequency = 200; }, "", "High"},
        {"a model pinned to Low", [](Engine::DeviceProfile&) {}, R"([{"D": "BIG PHONE", "T": "Low"}])",
         "Low"},
        {"a model pinned to High beats the width rule", [](Engine::DeviceProfile& p) { p.screenWidth = 400; },
         R"([{"D": "big phone", "T": "High"}])", "High"},
        {"a model in both lists gets the later configuration", [](Engine::DeviceProfile&) {},
         R"([{"D": "big phone", "T": "Low"}, {"D": "big phone", "T": "High"}])", "Low"},
        {"rows without a model or a tier are skipped", [](Engine::DeviceProfile&) {},
         R"([{"D": "", "T": "Low"}, {"T": "Low"}, {"D": "big phone"}])", "High"},
    };
    for (const auto& c : cases) {
        Engine::DeviceProfile p = Strong();
        c.change(p);
        EXPECT_EQ(Chosen(p, c.deviceList), c.expected) << c.what;
    }
}

TEST_F(LevelOfDetail, ListedOptionsOverrideTheConfigurationAndTheFirstRowWins) {
    Engine::Device::Set(Strong());
    auto* lod = LodReady();
    lod->ParseDeviceList(
        R"([{"D": "Big Phone", "T": "Low", "C": {"TargetFrameRate": 30, "DisableCloth": true}},
                             {"D": "Big Phone", "T": "Low", "C": {"TargetFrameRate": 45}}])");
    const auto* config = lod->GetCurrentLODConfig();
    EXPECT_EQ(config->ConfigName, "Low");
    EXPECT_EQ(config->TargetFrameRate, 30);
    EXPECT_TRUE(config->DisableCloth);
    EXPECT_EQ(config->RenderFrameInterval, 2) << "options not given keep the configuration's value";
}

TEST_F(LevelOfDetail, ForcingSettingAndForcedConfigurations) {
    Engine::SettingsStore::SetInt("forcingLODLevel", 1);
    EXPECT_EQ(Chosen(Strong()), "Low");
    Engine::SettingsStore::SetInt("forcingLODLevel", 0);
    EXPECT_EQ(Chosen(Strong()), "High");
    Engine::SettingsStore::SetInt("forcingLODLevel", 7);
    EXPECT_EQ(Chosen(Strong()), "High") << "an index with no configuration is ignored";

    auto* lod = LodReady();
    int changes = 0;
    lod->OnLODConfigChange.Subscribe([&] { ++changes; });
    lod->ForceLODConfig("Medium");
    EXPECT_EQ(changes, 0);
    lod->ForceLODConfig("Low");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(OrvLODManager::IsLowEndDevice());
    EXPECT_EQ(OrvLODManager::GetHiLowResFolderName(), "_lowrez");
}

TEST_F(LevelOfDetail, HighResolutionUntilTheDeviceListsArrive) {
    Engine::DeviceProfile p = Strong();
    p.screenWidth = 320;
    Engine::Device::Set(p);
    auto* lod = OrvLODConfigManager::Entity();
    lod->GettingBlackListStarted = true; // a fetch is under way
    EXPECT_TRUE(lod->isHighRez());
    EXPECT_FALSE(OrvLODManager::IsLowEndDevice());
    lod->isDoneGettingBlackList = true;
    EXPECT_TRUE(OrvLODManager::IsLowEndDevice());
}

// The device lists come from where the version file points: its folder and the list's file name,
// resolved against its base, so a base without a closing "/" loses its last segment.
TEST_F(LevelOfDetail, DeviceListsAreFetchedFromTheVersionFilesAddress) {
    ContentTesting::ContentServer content;
    content.WriteFile("devices/v1/db_LowRezDeviceList.json",
                      Engine::Files::ReadAllText(Testing::TestDevserver::DataDir() +
                                                 "/content/devices/v1/db_LowRezDeviceList.json"));
    Engine::DeviceProfile phone = Strong();
    phone.deviceModel = "Quillfen Phone Lite";
    struct Case {
        const char* base;
        const char* failedPath; // empty when the list arrives
    } cases[] = {
        {"${origin}/content/devices/", ""},
        {"${origin}/content/devices/current", ""},
        {"${origin}/content/devices", "/content/v1/db_LowRezDeviceList.json"},
    };
    for (const auto& c : cases) {
        content.WriteFile(
            "qf_ODL_version.json",
            std::string(
                R"({"odl_url_base": "${origin}/content/odl/", "odb_url_base": "${origin}/content/odb/",
                              "odl_change_list": "1", "odb_change_list": "1", "device_list_change_list": "v1",
                              "device_list_url_base": ")") +
                c.base + "\"}");
        auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
        bundles->ODLVersionFileURL = content.server().Url() + "/content/qf_ODL_version.json";
        Engine::Device::Set(phone);
        OrvLODConfigManager::ResetEntity();
        auto* lod = OrvLODConfigManager::Entity();
        lod->GettingBlackListStarted = true; // started here, not by the first ask
        bool done = false;
        Engine::LogCapture log;
        lod->StartRoutine(lod->GetBlackListsFromS3([&] { done = true; }));
        ASSERT_TRUE(ContentTesting::Pump(world, [&] { return done; })) << c.base;
        EXPECT_TRUE(lod->isDoneGettingBlackList);
        const auto* config = lod->GetCurrentLODConfig();
        if (*c.failedPath == 0) {
            EXPECT_EQ(config->ConfigName, "Low") << c.base;
            EXPECT_EQ(config->TargetFrameRate, 30) << c.base;
        } else {
            EXPECT_TRUE(log.Contains(std::string("www download fail: ") + c.failedPath)) << c.base;
            EXPECT_TRUE(lod->DeviceListDict.empty());
            EXPECT_EQ(config->ConfigName, "High");
        }
    }
}

// An inactive manager cannot fetch: it answers with the default and tries again on a later ask.
TEST_F(LevelOfDetail, AnInactiveManagerStartsTheFetchOnceItIsActive) {
    auto* lod = OrvLODConfigManager::Entity();
    lod->gameObject()->SetActive(false);
    EXPECT_EQ(lod->GetCurrentLODConfig()->ConfigName, "High");
    EXPECT_FALSE(lod->GettingBlackListStarted) << "no fetch was started";
    lod->gameObject()->SetActive(true);
    EXPECT_EQ(lod->GetCurrentLODConfig()->ConfigName, "High");
    EXPECT_TRUE(lod->GettingBlackListStarted);
}

TEST_F(LevelOfDetail, StrongProcessorNeedsMoreThan1023MBOfGraphicsMemory) {
    struct Case {
        int graphicsMemory;
        const char* model;
        bool expected;
    } cases[] = {{1023, "Big Phone", false}, {1024, "Big Phone", true}, {4096, "Slow Tab", false}};
    const std::string dir = world.persistentPath() + "/packed";
    std::filesystem::create_directories(dir);
    Engine::Files::WriteAllText(dir + "/db_LowCPUDeviceList.json",
                                R"([{"D": "SLOW TAB", "T": "adr"}, {"D": "Big Phone", "T": "ios"}])");
    const std::string saved = Engine::Application::streamingAssetsPath();
    Engine::Application::SetStreamingAssetsPath(dir);
    for (const auto& c : cases) {
        OrvLODManager::ResetCPUAnswer();
        Engine::DeviceProfile p = Strong();
        p.graphicsMemorySize = c.graphicsMemory;
        p.deviceModel = c.model;
        Engine::Device::Set(p);
        LodReady();
        EXPECT_EQ(OrvLODManager::IsHighCPU(), c.expected) << c.graphicsMemory << " MB, " << c.model;
    }
    OrvLODManager::forceLowCPUDevice = true;
    EXPECT_FALSE(OrvLODManager::IsHighCPU());
    Engine::Application::SetStreamingAssetsPath(saved);
}

} // namespace

namespace {

class RuntimeLevelOfDetail : public ContentTesting::ContentTest {};

TEST_F(RuntimeLevelOfDetail, ExpensiveShadersGiveWayToCheapOnesOnLowEndDevices) {
    Engine::Shader::Register("Mobile/Diffuse");
    auto* model = Engine::GameObject::Create("Model");
    auto* body = Engine::GameObject::Create("Body", model->transform())->AddComponent<Engine::MeshRenderer>();
    auto standard = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    standard->SetColor("_MainColor", Engine::Color::white());
    auto particles =
        std::make_shared<Engine::Material>(Engine::Shader::Register("Legacy Shaders/Particles/Additive"));
    auto own = std::make_shared<Engine::Material>(Engine::Shader::Register("Quillfen/Own"));
    body->sharedMaterials = {standard, particles, own};
    body->gameObject()->SetActive(false);
    // Another object drawn with the same material, which the swap must leave alone.
    auto* other = Engine::GameObject::Create("Other")->AddComponent<Engine::MeshRenderer>();
    other->sharedMaterials = {standard};

    auto* runtime = OrvCore::OrvRuntimeLODManager::Instance();
    runtime->FixShadersInWrestler(model, false);
    EXPECT_EQ(body->sharedMaterials[0]->shader->name, "Standard") << "a strong device keeps its shaders";

    Engine::LogCapture log;
    runtime->FixShadersInWrestler(model, true);
    const auto& swapped = body->sharedMaterials;
    ASSERT_EQ(swapped.size(), 3u);
    EXPECT_EQ(swapped[0]->shader->name, "Mobile/Diffuse") << "inactive renderers too";
    EXPECT_EQ(swapped[0]->GetColor("_MainColor"), OrvCore::OrvRuntimeLODManager::BODY_ACC_COLOR);
    EXPECT_EQ(swapped[1]->shader->name, "Legacy Shaders/Particles/Additive");
    EXPECT_TRUE(log.Contains("Mobile/Particles/Additive : Shader could not be found"));
    EXPECT_EQ(swapped[2]->shader->name, "Quillfen/Own");

    // The shared material and whatever else uses it keep the expensive shader and colour.
    EXPECT_NE(swapped[0], standard);
    EXPECT_EQ(standard->shader->name, "Standard");
    EXPECT_EQ(standard->GetColor("_MainColor"), Engine::Color::white());
    EXPECT_EQ(other->sharedMaterials[0]->shader->name, "Standard");
}

TEST_F(RuntimeLevelOfDetail, WithoutAStrongProcessorTaggedLightsGoAndTheSceneDims) {
    auto lightOn = [](const char* name, const char* tag, bool active) {
        auto* go = Engine::GameObject::Create(name);
        go->tag = tag;
        go->SetActive(active);
        return go->AddComponent<Engine::Light>();
    };
    lightOn("Rim", "DestroyInLow", true);
    lightOn("Sun", "Untagged", true);
    Engine::Light* asleep = lightOn("Spare", "DestroyInLow", false);
    const Engine::Color before = Engine::SceneLighting::ambientColor();
    auto* runtime = OrvCore::OrvRuntimeLODManager::Instance();

    OrvLODManager::forceHighCPUDevice = true;
    runtime->ApplyRuntimeLOD();
    world.Step();
    EXPECT_TRUE(Engine::GameObject::Find("Rim")->GetComponent<Engine::Light>()) << "a strong processor keeps it";
    EXPECT_EQ(Engine::SceneLighting::ambientColor(), before);

    OrvLODManager::forceHighCPUDevice = false;
    OrvLODManager::forceLowCPUDevice = true;
    runtime->ApplyRuntimeLODVRN();
    world.Step();
    auto* rim = Engine::GameObject::Find("Rim");
    ASSERT_TRUE(rim) << "the light goes, not its object";
    EXPECT_FALSE(rim->GetComponent<Engine::Light>());
    EXPECT_TRUE(Engine::GameObject::Find("Sun")->GetComponent<Engine::Light>());
    EXPECT_EQ(asleep->gameObject()->GetComponent<Engine::Light>(), asleep) << "only active lights go";
    EXPECT_EQ(Engine::SceneLighting::ambientColor(), OrvCore::OrvRuntimeLODManager::LOWEND_SCENE_AMBIENTCOLOR);
    Engine::SceneLighting::ambientColor() = before;
}

TEST_F(RuntimeLevelOfDetail, LowEndDevicesHideOrRemoveListedObjects) {
    OrvCore::OrvLODManager::forceLowEndDevice = true;
    auto* a = Engine::GameObject::Create("A");
    auto* b = Engine::GameObject::Create("B");
    auto* hider = Engine::GameObject::Create("Hider");
    hider->SetActive(false);
    auto* script = hider->AddComponent<OrvCore::HideLowrezObjectScript>();
    script->ObjectsToHide = {a, b};
    hider->SetActive(true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    auto* remover = Engine::GameObject::Create("Remover");
    remover->SetActive(false);
    auto* destroyer = remover->AddComponent<OrvCore::HideLowrezObjectScript>();
    destroyer->ShouldDestroy = true;
    destroyer->ObjectsToHide = {a};
    remover->SetActive(true);
    world.Step();
    EXPECT_FALSE(Engine::GameObject::Find("A"));
    EXPECT_FALSE(destroyer->ObjectsToHide[0]);
}

// Content names both hiding components in its templates; built on a low-end device, the listed
// objects go, on any other they show.
TEST_F(RuntimeLevelOfDetail, HidingComponentsReadFromTemplates) {
    OrvCore::RegisterContentComponentTypes();
    // Built asleep and then woken, as a copy of a loaded template is: its references are set
    // before it is enabled.
    const auto build = [] {
        Engine::GameObject* ring = Engine::ComponentFactory::Build(
            Engine::Json::Parse(R"({"name": "Ring", "active": false, "children": [
            {"name": "Crowd"}, {"name": "Cape", "active": false},
            {"name": "Rules", "components": [
                {"type": "HideLowrezObjectScript", "fields": {"ObjectsToHide": ["Crowd"], "ShouldDestroy": false}},
                {"type": "HideWrestlerMeshForLowRez", "fields": {"MeshToHide": ["Cape"]}}]}]})"),
            "Ring");
        ring->SetActive(true);
        return ring;
    };
    Engine::GameObject* high = build();
    world.Step();
    EXPECT_TRUE(high->transform()->Find("Crowd")->gameObject()->activeSelf());
    EXPECT_TRUE(high->transform()->Find("Cape")->gameObject()->activeSelf()) << "shown off low-end devices";

    OrvCore::OrvLODManager::forceLowEndDevice = true;
    Engine::GameObject* low = build();
    world.Step();
    EXPECT_FALSE(low->transform()->Find("Crowd")->gameObject()->activeSelf());
    EXPECT_FALSE(low->transform()->Find("Cape")->gameObject()->activeSelf());
}

} // namespace
