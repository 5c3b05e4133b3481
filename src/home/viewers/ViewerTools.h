// The smaller developer viewers: a keyboard-driven preview camera, the loose-texture browser, the
// texture-compression comparison panel, and the settings records of battle animation tests.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {
class AssetBundleManifest;
class Material;
class Texture;
} // namespace Engine

namespace CharacterViewer {

// Swaps the roster stand's materials to show mipmap levels, a wireframe or grey textures, and
// puts the stand's own materials back. The looks themselves are the renderer's: the headless
// client keeps only which material each object carries.
class CharacterViewerMipmap : public Engine::Behaviour {
public:
    int MaxRez = 4096;
    // One per mipmap level.
    std::vector<Engine::Color> m_ColMipMaps;
    std::vector<Engine::Ref<Engine::GameObject>> collected;
    std::vector<std::shared_ptr<Engine::Material>> m_BackupMaterials;
    std::shared_ptr<Engine::Material> m_ExampleMaterial, m_WireframeMaterial;
    // One gauge entry: an image with a label.
    Engine::Ref<Engine::GameObject> m_MipGaugeBase;
    Engine::Ref<Engine::Transform> m_MipGaugeParent;
    std::shared_ptr<Engine::Texture> m_MipmapVisTex, m_GreyTex;

    void Start() override;
    void OnToggleMipmapPressed(bool on);
    void OnToggleWireframePressed(bool on);
    void OnToggleGreyPressed(bool on);
    void ShowMipGauge(bool show);

private:
    void Collect();
    void Restore();
};

} // namespace CharacterViewer

// Moves its camera with the arrow keys (x, y) and W/S (z) at speed units per second.
class CharacterViewerCamera : public Engine::Behaviour {
public:
    Engine::Ref<Engine::VirtualCamera> currentVcam;
    float speed = 3.0f;
    void SetCurrentVcam(Engine::VirtualCamera* camera);
    void Update() override;
};

class DebugODLTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> im, bg;
    Engine::Ref<Engine::TextLabel> pathLabel;
    void Populate(const std::string& path);
    // Sizes the picture to the texture that arrived.
    void ReturnTextureFromODL(const std::string& name, const std::shared_ptr<Engine::Texture>& texture);
};

// Lists the loose textures whose bundle names hold ODLPath, one tile each.
class DebugODLScript : public Engine::Behaviour {
public:
    Engine::Ref<DebugODLTileScript> Tile;
    std::string ODLPath;
    Engine::Ref<Engine::Transform> tileParent;
    std::shared_ptr<Engine::AssetBundleManifest> manifest;
    std::string dummy = "UI/Misc/RBE_Logo";

    void OnClickPopulate();
    void PopulateTiles();
    DebugODLTileScript* PopulateATile(const std::string& path);
    void OnClickClear();
    const std::vector<Engine::Ref<DebugODLTileScript>>& tiles() const { return tiles_; }

private:
    Engine::Routine PopulateCo();
    std::vector<Engine::Ref<DebugODLTileScript>> tiles_;
};

// Shows one of three copies of a picture, each in another texture compression.
class DebugCompressionTester : public OrvCore::Singleton<DebugCompressionTester> {
public:
    static constexpr const char* kPanelPath = "Debug/UI_DebugCompression";
    Engine::Ref<Engine::GameObject> bg32, bgAstc, bgEtc2;
    static Engine::GameObject* DropDebugPanel();
    // "32", "ASTC" or "ETC2", exactly; anything else hides all three.
    void ShowDebugTexture(const std::string& compression);
};

class WrestlerSkinDebug {
public:
    explicit WrestlerSkinDebug(std::string ss = {}) : SS(std::move(ss)) {}
    std::string SS;
    std::string Skin;
    std::vector<std::string> SelectedAbilities;
};

enum class PlayerTypeEnum { User = 0, Opponent = 1 };

// What a battle animation test runs with.
class WrestlerAnimDebug {
public:
    std::vector<int> tankCountPerWave{5, 4, 3};
    std::array<WrestlerSkinDebug, 5> DebugP1Wrestlers, DebugP2Wrestlers;
    std::string DebugBattleGround, DebugResultPackage;
    std::vector<std::string> PropPackageNames;
    bool MaxOutDebugWrestlers = false;
    bool UseDebugAbilityPlayer = false;
    PlayerTypeEnum WhoPlaysAbility = PlayerTypeEnum::User;
    int DebugVictoryVar = -1;
    int DebugComboTier = -1;
    int DebugComboVar = -1;
    bool ForceAIAbilityUsage = false;
    bool ForceAITagUsage = false;
    bool SuspendAI = false;
    bool UseDebugAnim = false;
    bool DisableDamage = false;
    bool DisablePinMeter = false;
    bool MakeHardToBreakPin = false;
};
