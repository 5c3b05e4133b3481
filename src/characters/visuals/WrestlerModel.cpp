#include "characters/visuals/WrestlerModel.h"

#include "battle/ui/StrikeAnimPackage.h"
#include "engine/objects/GameObject.h"

void WrestlerModel::Awake() {
    exclusionScript.Reset(GetComponent<StrikeExclusionScript>());
}
