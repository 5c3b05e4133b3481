/*
 * Builds the board's effect templates in code and puts them where the battle's visuals look them
 * up, in the sprites holder and the VFX manager. The glow, laser line and burst are fixed here;
 * the other effects come from a JSON file whose "templates" rows are registered first, because the
 * tables after them refer to those effects by name. A row that names an unknown kind or effect is
 * logged and left out while the remaining rows are still read. Fields the file does not give
 * mostly keep the value the holder or the set already had.
 */
#include "collapse/levelgame/EffectTemplates.h"
#include "collapse/levelgame/GemBombDistortVFX.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/ui/BattleStageComponents.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/fx/FXComponents.h"
#include "core/RJUtils.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Files.h"
#include "engine/util/Enum.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace GXProto {

namespace {

const char* kGlow = "Prefabs_GX/Battle/VFX/PreGlow";
const char* kLaser = "Prefabs_GX/Battle/VFX/PreGlowLaserLine";
const char* kBurst = "Prefabs_GX/Battle/VFX/AbilityGemDestroy";
const char* kBoardEffectsFile = "Prefabs/board_effects.json";
const char* kBoardEffectsFolder = "Prefabs_GX/Battle/VFX/";

// How a content effect is built: one particle system on its root, and what the sequences that
// show it look for on it.
struct TemplateShape {
    bool loop = false;
    // With a lifetime the effect removes itself after it.
    float lifetime = 0;
    // A gem bomb's effect also ripples the screen (with the ripple's own defaults and an envelope of 1).
    bool gemBombDistort = false;
    // Particles a clear stops when it is done with them (the effect then goes once they have died out).
    bool finisher = false;
    // A prop's own wait before its clear goes on; negative: no prop settings.
    float propWait = -1;
    // Named parts below the root, each a path of child names ("Broom/Bone_Root/Bone_Broom").
    std::vector<std::string> parts;
    // A flight's streak behind it, fading out by its material's tint once it has landed.
    bool trail = false;
    // A beam's pieces: particle systems emitting along a single-sided edge, which stretch over
    // the beam's length, and the one other system that sits at its far end.
    std::vector<std::string> edges;
    std::string endPiece;
};

// A child particle system of the template's root, shaped as given.
void AddChildParticles(Engine::GameObject* root, const std::string& name,
                       Engine::ParticleEffect::ShapeModule::Shape shapeType, bool loop) {
    // The child hangs under the root by name, so code that shows the effect can find the piece
    // again. Shape and loop are set before Play so that the system starts with them.
    Engine::GameObject* child = Engine::GameObject::Create(name, root->transform());
    auto* particles = child->AddComponent<Engine::ParticleEffect>();
    particles->shape.shapeType = shapeType;
    particles->loop = loop;
    particles->Play();
}

// The first registration of a path wins: a template already held there is kept and this shape is
// ignored. The builder captures copies of name and shape, so it does not depend on the caller's
// variables still being there when it runs.
void RegisterParticle(const std::string& path, const std::string& name, const TemplateShape& shape) {
    if (Engine::Resources::HasTemplate(path)) {
        return;
    }
    Engine::Resources::RegisterTemplate(path, [name, shape] {
        Engine::GameObject* root = Engine::GameObject::Create(name);
        auto* particles = root->AddComponent<Engine::ParticleEffect>();
        particles->loop = shape.loop;
        particles->Play();
        if (shape.lifetime > 0) {
            root->AddComponent<FX_Destroy>()->timer = shape.lifetime;
        }
        if (shape.gemBombDistort) {
            root->AddComponent<GemBombDistortVFX>()->IntensityOverDuration = Engine::AnimationCurve{{0, 1}, {1, 1}};
        }
        if (shape.finisher) {
            root->AddComponent<ParticleFinisher>();
        }
        // Zero is a real setting here and still adds the component, unlike lifetime, where zero
        // means no timer at all.
        if (shape.propWait >= 0) {
            root->AddComponent<PropParamScript>()->WaitTime = shape.propWait;
        }
        if (shape.trail) {
            auto* streak = root->AddComponent<Engine::TrailEmitter>();
            streak->emitting = true;
            streak->time = 0.3f;
            // Each trail shape asks for the same named material and gives it the same tint, white
            // at half alpha.
            streak->sharedMaterial = Engine::Material::Shared("GX_TrailStreak");
            streak->sharedMaterial->SetColor("_TintColor", {1, 1, 1, 0.5f});
        }
        for (const std::string& edge : shape.edges) {
            AddChildParticles(root, edge, Engine::ParticleEffect::ShapeModule::Shape::SingleSidedEdge,
                              shape.loop);
        }
        if (!shape.endPiece.empty()) {
            AddChildParticles(root, shape.endPiece, Engine::ParticleEffect::ShapeModule::Shape::Cone,
                              shape.loop);
        }
        // Walks each path down from the root and creates the children it lacks. Reusing a child
        // that is already there lets "Broom/A" and "Broom/B" share one "Broom", and lets a part
        // hang below an edge or end piece made above.
        for (const std::string& part : shape.parts) {
            Engine::Transform* at = root->transform();
            std::size_t from = 0;
            while (from <= part.size()) {
                // Without a further slash, find gives npos and the min turns it into the path's
                // end. For "Broom/Bone_Root/Bone_Broom" (26 characters) the slashes are at 5 and
                // 15, the last piece runs from 16 to 26, and from becomes 27, which ends the loop.
                const std::size_t slash = std::min(part.find('/', from), part.size());
                const std::string child = part.substr(from, slash - from);
                // Doubled, leading or trailing slashes give empty pieces, which are stepped over
                // and do not create nameless children.
                if (!child.empty()) {
                    Engine::Transform* found = at->Find(child);
                    at = found ? found : Engine::GameObject::Create(child, at)->transform();
                }
                from = slash + 1;
            }
        }
        return root;
    });
}

// Shorthand for an effect with a single root system and no extra parts; the other shape fields
// keep their defaults.
void RegisterParticle(const std::string& path, const std::string& name, bool loop, float lifetime) {
    TemplateShape shape;
    shape.loop = loop;
    shape.lifetime = lifetime;
    RegisterParticle(path, name, shape);
}

} // namespace

// Registers the built-in templates before loading them by the same paths, then reads the effect
// rows if their file is there.
void FillEffectTemplates(SharedSpritesHolderGX& holder, VFXManagerVRN& manager) {
    // The glow lives as long as its clear wants it: the clear or its own timer removes it.
    RegisterParticle(kGlow, "PreGlow", true, 0);
    RegisterParticle(kBurst, "AbilityGemDestroy", false, 1.0f);
    if (!Engine::Resources::HasTemplate(kLaser)) {
        Engine::Resources::RegisterTemplate(kLaser, [] {
            Engine::GameObject* root = Engine::GameObject::Create("PreGlowLaserLine");
            auto* line = root->AddComponent<Engine::LineRenderer>();
            // Local space makes the points offsets from the line's own root, which is how
            // LineToTargetGem writes the end point.
            line->useWorldSpace = false;
            line->startWidth = 6;
            line->endWidth = 2;
            // Both points start at the root, so the line has no length until it is aimed. The
            // second one is the slot the aiming code overwrites.
            line->SetPositions({{0, 0, 0}, {0, 0, 0}});
            root->AddComponent<FX_Destroy>()->timer = 0.4f;
            return root;
        });
    }
    manager.preGlowVFX = Engine::Resources::Load(kGlow);
    manager.preGlowLaserLineVFX = Engine::Resources::Load(kLaser);
    holder.AbilityGems.destroyVfx = Engine::Resources::Load(kBurst);
    const std::string file = OrvCore::RJUtils::GetStreamingAssetsFile(kBoardEffectsFile);
    // A missing file is not an error: the built-in glow, laser and burst are already set and the
    // holder's other effects stay as they were.
    if (Engine::Files::Exists(file)) {
        FillBoardEffectRows(holder, Engine::Files::ReadAllText(file));
    }
}

// Takes the text itself, so rows can come from elsewhere than the file. Text that does not parse
// to an object is logged and leaves the holder untouched. Past that point rows are applied one by
// one, so a bad row does not undo those before it.
void FillBoardEffectRows(SharedSpritesHolderGX& holder, std::string_view text) {
    using PET = GXGameBlock::PowerEffectType;
    std::string error;
    const std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(text, &error);
    if (!parsed || !parsed->is_object()) {
        Engine::Debug::LogError(std::string("the board's effect rows cannot be read: ") + error);
        return;
    }
    const auto& root = parsed->as_object();
    // Null when the key is absent or holds something other than an array; the loops below then
    // skip that table without a report.
    const auto list = [&root](const char* key) {
        const Engine::Json::Value* v = root.if_contains(key);
        return v && v->is_array() ? &v->as_array() : nullptr;
    };
    // A missing key and a value of the wrong type both read as an empty string, which the code
    // below treats as not given.
    const auto text_of = [](const boost::json::object& row, const char* key) {
        const Engine::Json::Value* v = row.if_contains(key);
        return v && v->is_string() ? std::string(v->as_string()) : std::string();
    };
    // Null and non-numbers give 0. Where 0 must differ from not given, the caller checks is_number
    // first, as propWait and the trail set fields do.
    const auto number_of = [](const Engine::Json::Value* v) {
        return v && v->is_number() ? float(v->to_number<double>()) : 0.0f;
    };
    const auto flag_of = [](const boost::json::object& row, const char* key) {
        const Engine::Json::Value* v = row.if_contains(key);
        return v && v->is_bool() && v->as_bool();
    };
    // Holds only the effects named in this text, so later tables cannot refer to a template
    // registered elsewhere unless a row here names it too.
    std::map<std::string, Engine::Ref<Engine::GameObject>> templates;
    if (const auto* rows = list("templates")) {
        for (const auto& row : *rows) {
            if (!row.is_object() || text_of(row.as_object(), "name").empty()) {
                continue;
            }
            const auto& r = row.as_object();
            const std::string name = text_of(r, "name");
            const std::string path = kBoardEffectsFolder + name;
            TemplateShape shape;
            shape.loop = flag_of(r, "loop");
            shape.lifetime = number_of(r.if_contains("lifetime"));
            shape.gemBombDistort = flag_of(r, "gemBombDistort");
            shape.finisher = flag_of(r, "particleFinisher");
            if (const Engine::Json::Value* wait = r.if_contains("propWait"); wait && wait->is_number()) {
                // Clamped because a negative wait means no prop settings in TemplateShape: a row
                // with -2 gets a wait of 0, while a row without the key keeps -1 and gets no
                // component.
                shape.propWait = std::max(number_of(wait), 0.0f);
            }
            // Both lists are read the same way into their own field; entries that are not strings
            // are dropped.
            for (const auto& [key, into] :
                 {std::pair{"parts", &shape.parts}, std::pair{"edges", &shape.edges}}) {
                if (const Engine::Json::Value* names = r.if_contains(key); names && names->is_array()) {
                    for (const auto& name : names->as_array()) {
                        if (name.is_string())
                            into->emplace_back(name.as_string());
                    }
                }
            }
            shape.trail = flag_of(r, "trail");
            shape.endPiece = text_of(r, "endPiece");
            RegisterParticle(path, name, shape);
            // Loaded by path and not built from this row, so a repeated name still gives the shape
            // registered first.
            templates[name] = Engine::Resources::Load(path);
        }
    }
    // An empty name is no effect; a name the templates do not hold leaves the row out.
    const auto effect = [&templates](const std::string& name, bool& known) -> Engine::Ref<Engine::GameObject> {
        if (name.empty()) {
            return {};
        }
        const auto found = templates.find(name);
        // known is only ever lowered, so one bad name spoils the whole row. If "convert" names no
        // template and "destroy" names a good one, the second call leaves known false.
        known = known && found != templates.end();
        return found == templates.end() ? Engine::Ref<Engine::GameObject>{} : found->second;
    };
    const auto report = [](const char* table, const std::string& row) {
        Engine::Debug::LogError(std::string("the board's effect row ") + table + " \"" + row +
                                "\" names no known kind or effect; it is left out");
    };
    // Each row of a table: its kind's index (negative: unknown) and its entry, which the row's
    // effects leave unknown when they name a template not held.
    const auto fill = [&](const char* table, const char* kindKey, auto indexOf, auto entryOf, auto& rowsOut) {
        const auto* rows = list(table);
        for (std::size_t i = 0; rows && i < rows->size(); ++i) {
            if (!(*rows)[i].is_object()) {
                continue;
            }
            const auto& r = (*rows)[i].as_object();
            const std::string kind = text_of(r, kindKey);
            const int index = indexOf(kind);
            bool known = index >= 0;
            // Runs even for an unknown kind; the entry is then thrown away, and known cannot climb
            // back to true.
            auto entry = entryOf(r, known);
            if (!known) {
                report(table, kind);
                continue;
            }
            // Rows may come in any order, so the table grows to fit the index. Index 5 in a table
            // of 3 resizes it to 6, and slots 3 and 4 hold default entries until a row fills them.
            if (rowsOut.size() <= std::size_t(index)) {
                rowsOut.resize(std::size_t(index) + 1);
            }
            // A later row of the same kind replaces an earlier one, and kinds without a row keep
            // what the holder had.
            rowsOut[std::size_t(index)] = entry;
        }
    };
    const auto pairOf = [&](const boost::json::object& r, bool& known) {
        return SharedSpritesHolderGX::VfxInfo{effect(text_of(r, "convert"), known), effect(text_of(r, "destroy"), known)};
    };
    const auto gemIndex = [](const std::string& kind) {
        const auto gemType = Engine::ParseEnum<GemType>(kind);
        // An unreadable gem name gives -1, the same negative index fill takes for an unknown kind.
        return gemType ? SharedSpritesHolderGX::GetGemTypeIndex(*gemType, true) : -1;
    };
    const auto powerIndex = [](const std::string& kind) {
        const auto type = Engine::ParseEnum<PET>(kind);
        // None is refused like an unknown name; any other kind uses its enum value as the slot in
        // the table.
        return type && *type != PET::None ? int(*type) : -1;
    };
    fill("gems", "gemType", gemIndex, pairOf, holder.GemVfx);
    fill("powerEffects", "powerEffectType", powerIndex, pairOf, holder.PowerEffectVfx);
    fill("combines", "powerEffectType", powerIndex,
         [&](const boost::json::object& r, bool& known) {
             SharedSpritesHolderGX::VfxPrefabAndOffsetInfo info;
             // The empty name has to be refused here, since effect() accepts it as no effect and
             // would leave known true.
             known = known && !text_of(r, "effect").empty();
             info.vfxPrefab = effect(text_of(r, "effect"), known);
             if (const Engine::Json::Value* offset = r.if_contains("offset"); offset && offset->is_array()) {
                 const auto& xyz = offset->as_array();
                 // Missing axes are 0, so an offset of [0, 40] becomes (0, 40, 0).
                 info.offset = {xyz.size() > 0 ? number_of(&xyz[0]) : 0, xyz.size() > 1 ? number_of(&xyz[1]) : 0,
                                xyz.size() > 2 ? number_of(&xyz[2]) : 0};
             }
             return info;
         },
         holder.powerEffectCombineVfx);
    // A row of these tables names exactly one effect, which must be known.
    const auto oneEffect = [&](const boost::json::object& r, bool& known) {
        known = known && !text_of(r, "effect").empty();
        return effect(text_of(r, "effect"), known);
    };
    fill("triggers", "powerEffectType", powerIndex, oneEffect, holder.PowerEffectTriggerPrefabs);
    fill("colorClearSpins", "gemType", gemIndex, oneEffect, holder.colorClearSpinVfx);
    // A power-up's effect by its trigger script's id; the first row of an id is the one shown.
    if (const auto* rows = list("boosts")) {
        for (const auto& row : *rows) {
            if (!row.is_object()) {
                continue;
            }
            const auto& r = row.as_object();
            const std::string id = text_of(r, "triggerScript");
            // A row without an id is reported even when its effect is known, because nothing could
            // look it up.
            bool known = !id.empty();
            Engine::Ref<Engine::GameObject> shown = oneEffect(r, known);
            if (!known) {
                report("boosts", id);
                continue;
            }
            // Appended and not placed by index, so repeated ids all stay in the list in file
            // order.
            holder.BoostVfxs.push_back({id, shown});
        }
    }
    // The board clear's own spin and the burst over its wave.
    for (const auto& [key, into] : {std::pair{"rainbowSpin", &holder.rainbowSpinVfx},
                                    std::pair{"rainbowDestroy", &holder.rainbowDestroyVfx}}) {
        const std::string name = text_of(root, key);
        bool known = true;
        // An absent key gives an empty name, which counts as known but shows nothing; the holder's
        // own effect then stays without a report.
        Engine::Ref<Engine::GameObject> shown = effect(name, known);
        if (!known) {
            report(key, name);
        } else if (shown) {
            *into = shown;
        }
    }
    // The flights the holder's own sets describe: every goal's default one and the colour clear's
    // beam with its trail.
    if (const auto* rows = list("trailSets")) {
        for (const auto& row : *rows) {
            if (!row.is_object()) {
                continue;
            }
            const auto& r = row.as_object();
            const std::string setName = text_of(r, "set");
            std::shared_ptr<TrailVFXSet>* into = setName == "defaultTrailVFXSet" ? &holder.defaultTrailVFXSet
                                                 : setName == "BlenderTrailSet"  ? &holder.BlenderTrailSet
                                                                                 : nullptr;
            // An unknown set name leaves into null and known false, so the check at the end of the
            // row skips the write through it.
            bool known = into != nullptr;
            auto set = std::make_shared<TrailVFXSet>();
            // Each of the four effects may be left out, but one that is named must be among the
            // templates.
            set->BurstVFX = effect(text_of(r, "burst"), known);
            set->TrailVFX = effect(text_of(r, "trail"), known);
            set->ConstantFlowVFX = effect(text_of(r, "flow"), known);
            set->DestVFX = effect(text_of(r, "dest"), known);
            // Written only when the row holds a number. Calling number_of without this check would
            // turn an absent field into 0 and lose the set's default.
            if (const Engine::Json::Value* v = r.if_contains("flyTime"); v && v->is_number()) {
                set->FlyTime = number_of(v);
            }
            if (const Engine::Json::Value* v = r.if_contains("flySpeed"); v && v->is_number()) {
                set->FlySpeed = number_of(v);
            }
            if (const Engine::Json::Value* v = r.if_contains("curveAmount"); v && v->is_number()) {
                set->CurveAmount = number_of(v);
            }
            if (const Engine::Json::Value* v = r.if_contains("curveHeight"); v && v->is_number()) {
                set->CurveHeight = number_of(v);
            }
            if (const Engine::Json::Value* v = r.if_contains("spinSpeed"); v && v->is_number()) {
                set->SpinSpeed = number_of(v);
            }
            if (const std::string curve = text_of(r, "curveType"); !curve.empty()) {
                using CT = TrailVFXSet::CurveType;
                // The names are matched exactly, capitals included. An unknown one makes the whole
                // row fail, while an absent one keeps the set's default curve.
                const std::optional<CT> type = curve == "Original" ? std::optional<CT>(CT::Original)
                                               : curve == "New"    ? std::optional<CT>(CT::New)
                                               : curve == "Sine"   ? std::optional<CT>(CT::Sine)
                                                                   : std::nullopt;
                known = known && type.has_value();
                set->curveType = type.value_or(CT::Original);
            }
            if (const Engine::Json::Value* v = r.if_contains("scaleValues"); v && v->is_array()) {
                // The list is replaced as a whole. An entry that is no number becomes 0 and keeps
                // its place, so the later steps do not shift.
                std::vector<float> steps;
                for (const auto& step : v->as_array()) {
                    steps.push_back(number_of(&step));
                }
                set->scaleValues = std::move(steps);
            }
            if (const Engine::Json::Value* v = r.if_contains("useTrailColor"); v && v->is_bool()) {
                set->useTrailColor = v->as_bool();
            }
            if (const Engine::Json::Value* v = r.if_contains("trailColor"); v && v->is_array()) {
                const auto& rgba = v->as_array();
                // Channels beyond the array's end are 1, so [1, 0.5] becomes (1, 0.5, 1, 1): a
                // short colour stays opaque.
                set->TrailColor = {
                    rgba.size() > 0 ? number_of(&rgba[0]) : 1, rgba.size() > 1 ? number_of(&rgba[1]) : 1,
                    rgba.size() > 2 ? number_of(&rgba[2]) : 1, rgba.size() > 3 ? number_of(&rgba[3]) : 1};
            }
            // The row was built in a set of its own, so a failed one leaves the holder's earlier
            // set whole.
            if (!known) {
                report("trailSets", setName);
                continue;
            }
            *into = std::move(set);
        }
    }
    // The sound a colour clear's spin starts with.
    if (const std::string sound = text_of(root, "colorClearSound"); !sound.empty()) {
        // Reached only for a name that is not empty; otherwise the holder keeps the clip it had.
        holder.colorClearSound = Engine::AudioClip::Named(sound);
    }
}

} // namespace GXProto
