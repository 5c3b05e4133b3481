/*
 * These obstacles react to gem colours, which arrive as names in level data or spawn parameters
 * and become GemType values through ColourNamed. The shared readers fill the colour lists in
 * Deserialize or ProcessSpawnParams, and the potion and the egg later draw from them with
 * RuleIndex. A colour in adjacentMatchGemType decides which matches fit, and its index picks the
 * sprite or texture. The soda bottles instead compare the match colour with their own list of
 * bottles left.
 */
#include "collapse/board/obstacles/PZGameBlockObstacleColourKeyed.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/RJUtils.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"

namespace GXProto {

namespace {
using OrvCore::RJUtils;

// The name must match exactly, including case. An empty result means there is no such colour,
// which callers keep apart from a name that stands for GemType::None.
std::optional<GemType> ColourNamed(const std::string& name) {
    std::optional<GemType> out;
    for (const auto& m : Engine::EnumTraits<GemType>::members) {
        if (name == m.name) {
            out = m.value;
        }
    }
    return out;
}

int ColourIndex(GemType gt) { return SharedSpritesHolderGX::GetGemTypeIndex(gt, false); }
} // namespace

std::vector<GemType> ReadColourList(const Engine::Json::Object& map, const std::string& key) {
    std::vector<GemType> out;
    const Engine::Json::Value* list = Engine::Json::Member(map, key);
    if (!list || !list->is_object()) {
        return out;
    }
    // Keys are numbered without gaps: with entries 0, 1 and 3 the result has two colours and the
    // last is never seen.
    for (int i = 0;; ++i) {
        const Engine::Json::Value* entry = Engine::Json::Member(list->as_object(), "possibleGemColor" + std::to_string(i));
        if (!entry) {
            break;
        }
        const std::string name = entry->is_string() ? std::string(entry->get_string()) : std::string();
        const std::optional<GemType> colour = ColourNamed(name);
        if (!colour) {
            Engine::Debug::LogError("Invalid GemType: " + name);
        }
        // Bad entries stay as None instead of being dropped, so they still take part in later
        // draws: one bad name in a list of three is an index that can be drawn like the other two.
        out.push_back(colour.value_or(GemType::None));
    }
    return out;
}

std::vector<GemType> ParseColourParams(const std::string& spawnParams) {
    std::vector<GemType> out;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma works: for "Red," start becomes 4, which is
    // the size, substr yields an empty name and the loop ends. An empty string takes the same way
    // out. Spaces are not trimmed.
    while (start <= spawnParams.size()) {
        const std::size_t comma = spawnParams.find(',', start);
        const std::string name = spawnParams.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty()) {
            const std::optional<GemType> colour = ColourNamed(name);
            if (!colour) {
                Engine::Debug::LogError("Invalid GemType in spawnParams: " + name + "  (spawnParams=\"" + spawnParams + "\")");
            } else if (*colour != GemType::None) {
                out.push_back(*colour);
            }
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return out;
}

void ReadColour(const Engine::Json::Object& map, const std::string& key, GemType& into) {
    const Engine::Json::Value* v = Engine::Json::Member(map, key);
    if (!v) {
        return;
    }
    const std::string name = v->is_string() ? std::string(v->get_string()) : std::string();
    if (const std::optional<GemType> colour = ColourNamed(name)) {
        into = *colour;
    } else {
        Engine::Debug::LogError("\"" + key + "\" names no gem type: " + name);
    }
}

// ---- potion ---------------------------------------------------------------------------------------

void PZGameBlockObstaclePotion::SetupInitialColor() {
    // A set startingColor wins. Otherwise one of possibleGemColors is drawn, and with neither the
    // potion keeps its colour. Start and ProcessSpawnParams both come here, so each makes its own
    // draw.
    GemType colour = startingColor;
    if (colour == GemType::None) {
        if (possibleGemColors.empty()) {
            return;
        }
        colour = possibleGemColors[std::size_t(RuleIndex(int(possibleGemColors.size())))];
    }
    ChangePotionColor(colour);
}

void PZGameBlockObstaclePotion::ChangePotionColor(GemType color) {
    // Both fields hold the same colour: potionColor chooses the sprite and adjacentMatchGemType
    // the matches that fit. They have to change together, and before SetupSprite reads
    // potionColor.
    adjacentMatchGemType = potionColor = color;
    SetupSprite();
}

bool PZGameBlockObstaclePotion::ProcessEndOfTurnEffect() {
    if (!possibleGemColors.empty()) {
        ChangePotionColor(possibleGemColors[std::size_t(RuleIndex(int(possibleGemColors.size())))]);
    }
    return true;
}

void PZGameBlockObstaclePotion::SetupSprite() {
    if (!potionSprites.empty()) {
        // A potion without a gem colour uses slot 0. If the slot is missing or empty,
        // obstacleSprites keeps what it had and the base class still sets up from that.
        const int index = GemTypeExtension::IsColoredGem(potionColor) ? ColourIndex(potionColor) : 0;
        if (index >= 0 && index < int(potionSprites.size()) && potionSprites[std::size_t(index)]) {
            obstacleSprites = {potionSprites[std::size_t(index)]};
        }
    }
    PZGameBlockObstacle::SetupSprite();
}

void PZGameBlockObstaclePotion::Deserialize(const Engine::Json::Object& map, int gridcellIndex) {
    PZGameBlockObstacle::Deserialize(map, gridcellIndex);
    if (Engine::Json::Member(map, CellKey(gridcellIndex, "_BlockObstaclePotion_startingColor"))) {
        ReadColour(map, CellKey(gridcellIndex, "_BlockObstaclePotion_startingColor"), startingColor);
        SetupSprite();
    }
    // Assigned even when the key is missing, which leaves the list empty; HasEndOfTurnEffect is
    // then false and turn ends no longer change the colour.
    possibleGemColors = ReadColourList(map, CellKey(gridcellIndex, "_BlockObstaclePotion_possibleGemColors"));
}

void PZGameBlockObstaclePotion::ProcessSpawnParams(const std::string& spawnParams) {
    possibleGemColors = ParseColourParams(spawnParams);
    SetupInitialColor();
}

// ---- easter egg -----------------------------------------------------------------------------------

bool PZGameBlockObstacleEasterEgg::CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const {
    // On its last point the egg takes only orthogonal matches; with 2 or more left the base class
    // alone decides.
    if (destroyType != DestroyType::AdjacentMatch_Orthogonal && Counter() <= 1) {
        return false;
    }
    return PZGameBlockObstacle::CanBeDestroyed(destroyType, matchGemType);
}

bool PZGameBlockObstacleEasterEgg::OnObstacleDamage(DestroyType destroyType, GemType, bool) {
    // An egg at 2 passes this test and takes a colour below. At 1 it draws no new colour and
    // accepts only an orthogonal match. An egg hit at 3 draws a colour then, and again when hit at
    // 2.
    if (Counter() < 2) {
        return destroyType == DestroyType::AdjacentMatch_Orthogonal;
    }
    if (possibleGemColors.empty()) {
        return true;
    }
    const GemType c = possibleGemColors[std::size_t(RuleIndex(int(possibleGemColors.size())))];
    if (c == GemType::None) {
        return true;
    }
    // The drawn colour and these flags narrow what can hit the egg next: orthogonal matches stay
    // on, while diagonal ones and power pieces are switched off.
    adjacentMatchGemType = c;
    destroyedByAdjacentMatch_Diagonal = false;
    destroyedByPowerPieces = false;
    destroyedByAdjacentMatch_Orthogonal = true;
    const int index = ColourIndex(c);
    // The rules set above hold even if the colour has no picture; only the look then stays as it
    // was.
    if (index >= 0 && index < int(coloredTextures.size()) && coloredTextures[std::size_t(index)]) {
        const std::shared_ptr<Engine::Sprite>& picture = coloredTextures[std::size_t(index)];
        if (!obstacleObjects.empty()) {
            // A modelled egg: its meshes take the colour's texture on their own materials, so the
            // template and the other eggs keep theirs.
            auto texture = std::make_shared<Engine::Texture>();
            texture->name = picture->texture.empty() ? picture->name : picture->texture;
            texture->color = picture->color;
            texture->colorGiven = picture->colorGiven;
            for (Engine::MeshRenderer* mesh : gameObject()->GetComponentsInChildren<Engine::MeshRenderer>()) {
                if (!mesh->enabled()) {
                    continue;
                }
                for (const std::shared_ptr<Engine::Material>& material : mesh->OwnMaterials()) {
                    if (material) {
                        material->SetTexture("_MainTex", texture);
                    }
                }
            }
        } else {
            if (obstacleSprites.empty()) {
                obstacleSprites.push_back(picture);
            } else {
                obstacleSprites[0] = picture;
            }
            SetupSprite();
        }
    }
    return true;
}

void PZGameBlockObstacleEasterEgg::Deserialize(const Engine::Json::Object& map, int gridcellIndex) {
    PZGameBlockObstacle::Deserialize(map, gridcellIndex);
    possibleGemColors = ReadColourList(map, CellKey(gridcellIndex, "_BlockObstacleEasterEgg_possibleGemColors"));
}

// ---- soda bottles ---------------------------------------------------------------------------------

void PZGameBlockObstacleSodaBottles::Start() {
    PZGameBlockObstacle::Start();
    for (const auto& t : bottlePrefabs) {
        // The templates are hidden so that only the copies made from them show, which is why
        // CreateBottleInstances switches each copy on.
        if (t) {
            t->SetActive(false);
        }
    }
}

void PZGameBlockObstacleSodaBottles::Deserialize(const Engine::Json::Object& map, int gridcellIndex) {
    PZGameBlockObstacle::Deserialize(map, gridcellIndex);
    bottleColors.clear();
    // Numbered keys are read up to the first gap. None and unknown names are dropped, so two
    // colours and one None give a counter of 2, whatever the base class read.
    for (int k = 0;; ++k) {
        const std::string key = CellKey(gridcellIndex, "_BlockObstacleSodaBottles_bottleColor") + std::to_string(k);
        if (!Engine::Json::Member(map, key)) {
            break;
        }
        GemType colour = GemType::None;
        ReadColour(map, key, colour);
        if (colour != GemType::None) {
            bottleColors.push_back(colour);
        }
    }
    CreateBottleInstances();
    startingCounter = int(bottleColors.size());
    _SetCounter(startingCounter, true);
}

void PZGameBlockObstacleSodaBottles::DestroyBottleInstances() {
    for (const auto& b : bottleInstances) {
        if (b) {
            Engine::Object::Destroy(b.Get());
        }
    }
    bottleInstances.clear();
}

void PZGameBlockObstacleSodaBottles::CreateBottleInstances() {
    // The old bottles go first, so reading the data twice does not leave two sets.
    DestroyBottleInstances();
    colorsLeft.clear();
    for (std::size_t i = 0; i < bottleColors.size(); ++i) {
        const GemType c = bottleColors[i];
        const int index = ColourIndex(c);
        if (!GemTypeExtension::IsColoredGem(c) || index < 0 || index >= int(bottlePrefabs.size()) ||
            !bottlePrefabs[std::size_t(index)]) {
            continue;
        }
        // A bottle hangs on its own spawn point if there is one, else on bottlesParent, else on
        // the obstacle itself.
        Engine::Transform* parent = i < bottleSpawnPoints.size() && bottleSpawnPoints[i] ? bottleSpawnPoints[i].Get()
                                    : bottlesParent                                 ? bottlesParent.Get()
                                                                                    : transform();
        Engine::GameObject* bottle = Engine::Instantiate(bottlePrefabs[std::size_t(index)].Get(), parent);
        bottle->SetActive(true);
        // The two lists grow together: entry k of colorsLeft is the colour of bottle k, and
        // OnObstacleDamage relies on that when it erases from both.
        bottleInstances.emplace_back(bottle);
        colorsLeft.push_back(c);
    }
    for (std::size_t k = 0; k < bottleInstances.size() && k < bottleSpawnPoints.size(); ++k) {
        if (bottleInstances[k] && bottleSpawnPoints[k]) {
            bottleInstances[k]->transform()->SetPosition(bottleSpawnPoints[k]->position());
        }
    }
}

bool PZGameBlockObstacleSodaBottles::OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) {
    int index = -1;
    if (destroyType == DestroyType::AdjacentMatch_Orthogonal) {
        // An orthogonal match must find its colour among the bottles left, or the hit is refused.
        // With colours A, B, A a match of A takes index 0 and leaves B, A. Other kinds of hit
        // remove a bottle at random.
        const auto it = std::find(colorsLeft.begin(), colorsLeft.end(), matchGemType);
        if (it == colorsLeft.end()) {
            return false;
        }
        index = int(it - colorsLeft.begin());
    } else if (!colorsLeft.empty()) {
        index = RuleIndex(int(colorsLeft.size()));
    }
    if (index < 0) {
        return true;
    }
    colorsLeft.erase(colorsLeft.begin() + index);
    Engine::Ref<Engine::GameObject> bottle;
    if (index < int(bottleInstances.size())) {
        bottle = bottleInstances[std::size_t(index)];
        bottleInstances.erase(bottleInstances.begin() + index);
    }
    if (bottle) {
        Engine::GameObject* fx = obstacleObjectsDamageFX ? obstacleObjectsDamageFX.Get() : destroyFxPrefab.Get();
        if (!silent && showDamageFXOnObstacleObjects && fx && PZGame::HasInstance()) {
            PZGame::Instance()->SpawnBoardVfx(bottle->transform()->position(), fx, this);
        }
        Engine::Object::Destroy(bottle.Get());
    }
    return true;
}

// ---- rotator piece --------------------------------------------------------------------------------

int PZGameBlockObstacleRotatorPiece::GetColorIndex() const {
    // Colour index 2 gives slot 3, since slot 0 is taken by None.
    return adjacentMatchGemType == GemType::None ? 0 : 1 + ColourIndex(adjacentMatchGemType);
}

void PZGameBlockObstacleRotatorPiece::SetupSprite() {
    const std::size_t slot = std::size_t(GetColorIndex());
    // The list always gets two entries, undamaged first and damaged second. A slot past the end of
    // either source list gives a null sprite instead of a read out of range.
    obstacleSprites = {slot < undamagedSprites.size() ? undamagedSprites[slot] : nullptr,
                       slot < damagedSprites.size() ? damagedSprites[slot] : nullptr};
    PZGameBlockObstacle::SetupSprite();
}

void PZGameBlockObstacleRotatorPiece::Deserialize(const Engine::Json::Object& map, int gridcellIndex) {
    PZGameBlockObstacle::Deserialize(map, gridcellIndex);
    if (Engine::Json::Member(map, CellKey(gridcellIndex, "_BlockObstacleRotatorPiece_adjacentMatchGemType"))) {
        ReadColour(map, CellKey(gridcellIndex, "_BlockObstacleRotatorPiece_adjacentMatchGemType"), adjacentMatchGemType);
        SetupSprite();
    }
    // Each key is tested first, so a missing one keeps the piece's present value. If a value
    // throws, the error is logged and the fields after it keep theirs.
    try {
        if (const std::string key = CellKey(gridcellIndex, "_BlockObstacleRotatorPiece_rotationAngle");
            Engine::Json::Member(map, key)) {
            rotationAngle = RJUtils::LoadFloat(map, key, rotationAngle);
            const Engine::Vector3 e = transform()->localEulerAngles();
            // Only the z angle is replaced; x and y keep the values they had.
            transform()->SetLocalEulerAngles({e.x, e.y, rotationAngle});
        }
        if (Engine::Json::Member(map, CellKey(gridcellIndex, "_BlockObstacleRotatorPiece_destroyedByPowerPieces"))) {
            destroyedByPowerPieces =
                RJUtils::LoadBool(map, CellKey(gridcellIndex, "_BlockObstacleRotatorPiece_destroyedByPowerPieces"), true);
        }
        if (Engine::Json::Member(map, CellKey(gridcellIndex, "_BlockObstacleRotatorPiece_destroyedByAbilities"))) {
            destroyedByAbilities =
                RJUtils::LoadBool(map, CellKey(gridcellIndex, "_BlockObstacleRotatorPiece_destroyedByAbilities"), true);
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(e.what());
    }
}

} // namespace GXProto
