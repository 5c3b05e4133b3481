/*
 * Holds the working parts of the smaller viewers, which do not depend on one another. The mipmap
 * viewer swaps materials on the roster stand in a fixed cycle: Restore puts back what the last
 * look changed, Collect records the current materials, and then the new look is applied. The
 * loose-texture browser waits for the on-demand manifest, turns matching bundle names into paths
 * and gives each a tile that loads its own picture. The rest moves a preview camera by keyboard
 * and switches between the pictures of the compression panel.
 */
#include "home/viewers/ViewerTools.h"

#include "characters/visuals/RosterWorldController.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/ScenicExtensions.h"
#include "core/ScenicUtils.h"
#include "engine/components/Camera.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/widgets/BusyIcon3DController.h"

namespace CharacterViewer {

void CharacterViewerMipmap::Start() {
    // Level i shows colour i all over, so the colour on screen tells which level is drawn.
    auto texture = std::make_shared<Engine::Texture2D>(MaxRez, MaxRez, Engine::TextureFormat::RGB24, true);
    texture->name = "MipmapVis";
    for (std::size_t i = 0; i < m_ColMipMaps.size(); ++i) {
        texture->FillLevel(int(i), m_ColMipMaps[i]);
    }
    // Commit comes after the loop, once all the levels have their colour.
    texture->Commit();
    m_MipmapVisTex = texture;
    if (m_MipGaugeBase) {
        m_MipGaugeBase->SetActive(false);
    }
    // Without a template there are no entries, but the gauge still starts hidden.
    for (std::size_t i = 0; m_MipGaugeBase && i < m_ColMipMaps.size(); ++i) {
        Engine::GameObject* entry = Engine::Instantiate(m_MipGaugeBase.Get(), m_MipGaugeParent.Get());
        // The template was hidden just above, so its copies have to be switched on.
        entry->SetActive(true);
        if (auto* image = entry->GetComponentInChildren<Engine::Image>(true)) {
            image->SetColor(m_ColMipMaps[i]);
        }
        if (auto* label = entry->GetComponentInChildren<Engine::TextLabel>(true)) {
            // Each level halves the size, which the shift computes: with MaxRez 4096, level 0
            // reads 4096, level 1 reads 2048 and level 5 reads 128.
            label->SetText(std::to_string(MaxRez >> i));
        }
    }
    ShowMipGauge(false);
}

void CharacterViewerMipmap::ShowMipGauge(bool show) {
    if (m_MipGaugeParent) {
        m_MipGaugeParent->gameObject()->SetActive(show);
    }
}

// Appends to two parallel lists: collected[i] is the object whose material is
// m_BackupMaterials[i]. It does not clear them, so Restore must have run before. Without a roster
// stand both lists stay empty and the looks change nothing.
void CharacterViewerMipmap::Collect() {
    if (!RosterWorldController::HasInstance()) {
        return;
    }
    const RosterWorldController* stand = RosterWorldController::Instance();
    for (Engine::Transform* root : {stand->CharacterSpawnPoint.Get(), stand->EnvironmentSpawnPoint.Get()}) {
        if (!root) {
            continue;
        }
        for (auto* renderer : root->gameObject()->GetComponentsInChildren<Engine::Renderer>(true)) {
            collected.emplace_back(renderer->gameObject());
            m_BackupMaterials.push_back(renderer->sharedMaterial());
        }
    }
}

void CharacterViewerMipmap::Restore() {
    for (std::size_t i = 0; i < collected.size() && i < m_BackupMaterials.size(); ++i) {
        // An object may have gone since it was collected; its slot is skipped, and the index still
        // pairs the others with their own material.
        if (auto* renderer = collected[i] ? collected[i]->GetComponent<Engine::Renderer>() : nullptr) {
            renderer->sharedMaterials = {m_BackupMaterials[i]};
        }
    }
    // Emptying the lists makes a second Restore harmless and lets the next Collect start afresh.
    collected.clear();
    m_BackupMaterials.clear();
}

void CharacterViewerMipmap::OnToggleMipmapPressed(bool on) {
    // Runs when switching on as well, since another look may be active; otherwise Collect would
    // record that look's materials as the stand's own.
    Restore();
    ShowMipGauge(on);
    if (!on) {
        return;
    }
    Collect();
    for (auto& object : collected) {
        auto* renderer = object ? object->GetComponent<Engine::Renderer>() : nullptr;
        if (renderer && m_ExampleMaterial) {
            // A copy per renderer, so the texture is set without changing m_ExampleMaterial.
            auto material = std::make_shared<Engine::Material>(*m_ExampleMaterial);
            material->SetTexture("_MainTex", m_MipmapVisTex);
            renderer->SetSharedMaterial(material);
        }
    }
}

void CharacterViewerMipmap::OnToggleWireframePressed(bool on) {
    Restore();
    if (!on) {
        return;
    }
    Collect();
    for (auto& object : collected) {
        if (auto* renderer = object ? object->GetComponent<Engine::Renderer>() : nullptr) {
            // The object's material stays first and the wireframe is added as a second one.
            // Restore removes it by setting a list of one.
            renderer->sharedMaterials = {renderer->sharedMaterial(), m_WireframeMaterial};
        }
    }
}

void CharacterViewerMipmap::OnToggleGreyPressed(bool on) {
    Restore();
    if (!on) {
        return;
    }
    Collect();
    for (auto& object : collected) {
        auto* renderer = object ? object->GetComponent<Engine::Renderer>() : nullptr;
        if (!renderer || !renderer->sharedMaterial()) {
            continue;
        }
        // The backup list points to the same material object, so greying it in place would leave
        // Restore with nothing original to put back. Hence the copy.
        auto grey = std::make_shared<Engine::Material>(*renderer->sharedMaterial());
        // Materials may name their main picture either way, so both names are tried and a missing
        // property is passed over.
        for (const char* property : {"Diffuse", "_MainTex"}) {
            if (grey->HasProperty(property)) {
                grey->SetTexture(property, m_GreyTex);
            }
        }
        renderer->SetSharedMaterial(grey);
    }
}

} // namespace CharacterViewer

void CharacterViewerCamera::SetCurrentVcam(Engine::VirtualCamera* camera) {
    currentVcam.Reset(camera);
}

void CharacterViewerCamera::Update() {
    if (!currentVcam) {
        return;
    }
    using Engine::KeyCode;
    // Scaled by frame time, so the speed does not depend on the frame rate: at speed 3 and a frame
    // of 0.02 seconds, a held key moves the camera 0.06 units. Opposite keys add up to zero.
    const float step = speed * Engine::Time::deltaTime();
    Engine::Vector3 move{};
    if (Engine::Input::GetKey(KeyCode::RightArrow)) {
        move.x -= step;
    }
    if (Engine::Input::GetKey(KeyCode::LeftArrow)) {
        move.x += step;
    }
    if (Engine::Input::GetKey(KeyCode::DownArrow)) {
        move.y -= step;
    }
    if (Engine::Input::GetKey(KeyCode::UpArrow)) {
        move.y += step;
    }
    if (Engine::Input::GetKey(KeyCode::W)) {
        move.z -= step;
    }
    if (Engine::Input::GetKey(KeyCode::S)) {
        move.z += step;
    }
    Engine::Transform* t = currentVcam->transform();
    t->SetLocalPosition(t->localPosition() + move);
}

void DebugODLTileScript::Populate(const std::string& path) {
    if (pathLabel) {
        pathLabel->SetText(path);
    }
    if (!im || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    // The texture can arrive after the tile has been cleared away, so the callback tests a Ref
    // instead of using this directly.
    Engine::Ref<DebugODLTileScript> self(this);
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
        path, im.Get(), {},
        [self](const std::string& name, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
            if (self) {
                self->ReturnTextureFromODL(name, texture);
            }
        },
        false, true, {}, 0.25f, true);
}

void DebugODLTileScript::ReturnTextureFromODL(const std::string&,
                                              const std::shared_ptr<Engine::Texture>& texture) {
    // Only a 2D picture has a size worth taking; anything else leaves the tile as it is.
    const auto* picture = dynamic_cast<const Engine::Texture2D*>(texture.get());
    // A null texture ends here too, as dynamic_cast turns a null pointer into null.
    if (!picture || !im) {
        return;
    }
    // The picture takes the texture's size in place of the one it was built with: a 512 by 256
    // texture makes it 512 wide and 256 high.
    RectTransformExtensions::SetWidth(im->rectTransform(), float(picture->width));
    RectTransformExtensions::SetHeight(im->rectTransform(), float(picture->height));
}

void DebugODLScript::OnClickPopulate() {
    // An empty path would be found in every bundle name and make a tile for each of them.
    if (ODLPath.empty()) {
        return;
    }
    StartRoutine(PopulateCo(), "PopulateODL");
}

// Shows the dummy tile at once, then looks for the manifest once per frame until there is one. The
// manifest is kept, so a later press goes straight on to the tiles.
Engine::Routine DebugODLScript::PopulateCo() {
    PopulateATile(dummy);
    while (!manifest) {
        if (OrvCore::OrvAssetBundleManager::HasInstance()) {
            manifest = OrvCore::OrvAssetBundleManager::Instance()->GetODLManifest();
        }
        if (!manifest) {
            co_await Engine::NextFrame{};
        }
    }
    PopulateTiles();
}

void DebugODLScript::PopulateTiles() {
    if (!manifest) {
        return;
    }
    for (std::string name : manifest->GetAllAssetBundles()) {
        // Tested on the full bundle name, before the cuts below shorten it.
        if (name.find(ODLPath) == std::string::npos) {
            continue;
        }
        for (const std::string cut : {"ondemandloose/", "_hirez"}) {
            // The search resumes where the piece was removed, so repeated pieces go as well. For
            // example, "ondemandloose/ui/logo_hirez" becomes "ui/logo".
            for (auto at = name.find(cut); at != std::string::npos; at = name.find(cut, at)) {
                name.erase(at, cut.size());
            }
        }
        PopulateATile(name);
    }
}

// Copies the template under tileParent and starts its loading. Returns null when there is no
// template or the copy has no tile component; otherwise the tile joins tiles_, the list
// OnClickClear works from.
DebugODLTileScript* DebugODLScript::PopulateATile(const std::string& path) {
    if (!Tile) {
        return nullptr;
    }
    Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(tileParent.Get(), Tile->gameObject());
    auto* tile = copy ? copy->GetComponent<DebugODLTileScript>() : nullptr;
    if (!tile) {
        return nullptr;
    }
    copy->SetActive(true);
    tile->Populate(path);
    tiles_.emplace_back(tile);
    return tile;
}

void DebugODLScript::OnClickClear() {
    for (auto& tile : tiles_) {
        // Tiles that are already gone are skipped. The whole game object is destroyed, not just
        // the tile component.
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    tiles_.clear();
}

// Returns a new copy of the panel, or null when the resource cannot be loaded, so callers must
// check.
Engine::GameObject* DebugCompressionTester::DropDebugPanel() {
    const Engine::GameObject* panel = OrvCore::OrvResourceManager::LoadResource(kPanelPath);
    return panel ? Engine::Instantiate(panel) : nullptr;
}

void DebugCompressionTester::ShowDebugTexture(const std::string& compression) {
    if (auto* canvas = GetComponent<Engine::Canvas>()) {
        canvas->SetWorldCamera(BusyIcon3DController::FindCameraForLayer(gameObject()->layer));
    }
    const std::pair<Engine::GameObject*, const char*> pictures[] = {
        {bg32.Get(), "32"}, {bgAstc.Get(), "ASTC"}, {bgEtc2.Get(), "ETC2"}};
    for (const auto& [picture, name] : pictures) {
        if (picture) {
            // Compares the text, not the pointers, as compression is a std::string. "ASTC"
            // switches bgAstc on and the other two off.
            picture->SetActive(compression == name);
        }
    }
}
