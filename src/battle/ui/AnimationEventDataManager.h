// The table "db_AnimationEvent.json": one row per animation event of an animation-driven fight,
// naming the sound and effect it plays, the share of a strike's damage it deals and the scene
// switches it makes.
#pragma once
#include <string>

#include "core/data/DataManager.h"

class AnimationEventData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    int IDIndex = -1;
    int SoundIndex = -1;
    int VFXIndex = -1;
    std::string VFXBoneName;
    float DamagePercent = 0;
    std::string FacialAnim;
    bool AnimFinished = false;
    bool RopeFadeEnabled = false;
    bool RopeFadeDisabled = false;
    bool PropEnabled = false;
    bool PropDisabled = false;
    bool SuspendCamera = false;
    bool SkipAnim = false;
    bool SkipRing = false;
};

class AnimationEventDataManager : public OrvCore::DataManager<AnimationEventDataManager, AnimationEventData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AnimationEvent.json");
    }
    // Reports rows an event could not play as written: a damage share outside 0..100, an index
    // below -1 (none), an effect without the bone it plays at, switches that contradict.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AnimationEventDataManager, AnimationEventData>;
extern template class OrvCore::DataManager<AnimationEventDataManager, AnimationEventData>;
