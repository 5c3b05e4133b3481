/*
 * Holds the working parts of the skill scripts: reading row values, raising the HUD callout, the
 * two skills that act on the kart themselves, and the table that makes scripts by name. A script
 * starts without a row, so its values read as 0 until Init. Skills act first and then call
 * ShowUICallout, which filters out other karts and the home screen.
 */
#include "modes/racing/skills/RacingSkillsScripts.h"

#include <map>
#include <string>

#include "modes/racing/BattleGameZU.h"
#include "modes/racing/MyExtensions.h"
#include "roster/racers/RacingSkillsDataManager.h"

float RacingSkillScriptBase::Value(int index) const {
    return Data ? Data->GetScriptValue(index) : 0.0f;
}

// Returned by reference so that a listener can be assigned to it. There is a single slot, so a new
// listener replaces the previous one.
std::function<void(const RacingSkillsData&)>& RacingSkillScriptBase::SkillTriggered() {
    static std::function<void(const RacingSkillsData&)> hook;
    return hook;
}

void RacingSkillScriptBase::ShowUICallout(const RacingSkillKart& kart) const {
    if (!Data || !kart.IsUserControlledKart()) {
        return;
    }
    // The home screen's background race shows no callouts.
    if (BattleGameZU::HasInstance() && BattleGameZU::Instance()->InFrontEnd) {
        return;
    }
    // Calling an empty std::function throws, so without a listener the callout is dropped.
    if (const auto& hook = SkillTriggered()) {
        hook(*Data);
    }
}

namespace RacingSkillsScripts {

void QTECombo::OnQTEExecuted(RacingSkillKart& kart, SkillStateBase* state, QTEResult result) {
    // The cast gives null both for a missing state and for another script's state type.
    auto* combo = dynamic_cast<QTEComboState*>(state);
    if (!combo) {
        return;
    }
    // Any other result breaks the row, so the greens must be consecutive.
    if (result != QTEResult::Success_Green) {
        combo->ComboCount = 0;
        return;
    }
    ++combo->ComboCount;
    // With value 0 at 3, counts 1 and 2 pass by, and the third green fires the turbo and restarts
    // the count. A value of 1 or less fires on each green.
    if (!(Value(0) > float(combo->ComboCount))) {
        kart.ApplyTurboEffect(Value(1), false);
        combo->ComboCount = 0;
        ShowUICallout(kart);
    }
}

void SlimeFill::OnHitSlimePickup(RacingSkillKart& kart) {
    if (ZUProto::MyExtensions::RollChance(Value(0), kart.RulesRandom())) {
        kart.AddSpecialTurboChargeAmount(Value(1));
        ShowUICallout(kart);
    }
}

} // namespace RacingSkillsScripts

namespace {

using Factory = std::shared_ptr<RacingSkillScriptBase> (*)();

template <class T> std::shared_ptr<RacingSkillScriptBase> Make() {
    return std::make_shared<T>();
}

const std::map<std::string, Factory>& Factories() {
    using namespace RacingSkillsScripts;
    // A new script class needs an entry here, or Create returns null for its name.
    static const std::map<std::string, Factory> factories = {
        {"RacingSkillsScripts.BoostLength", &Make<BoostLength>},
        {"RacingSkillsScripts.BoostPadLength", &Make<BoostPadLength>},
        {"RacingSkillsScripts.BoostPadSpeed", &Make<BoostPadSpeed>},
        {"RacingSkillsScripts.BoostSpeed", &Make<BoostSpeed>},
        {"RacingSkillsScripts.CoinPickup", &Make<CoinPickup>},
        {"RacingSkillsScripts.DriftQTE", &Make<DriftQTE>},
        {"RacingSkillsScripts.JumpQTE", &Make<JumpQTE>},
        {"RacingSkillsScripts.KnockbackReduction", &Make<KnockbackReduction>},
        {"RacingSkillsScripts.OilReduction", &Make<OilReduction>},
        {"RacingSkillsScripts.QTECombo", &Make<QTECombo>},
        {"RacingSkillsScripts.SlimeFill", &Make<SlimeFill>},
        {"RacingSkillsScripts.StartBonus", &Make<StartBonus>},
        {"RacingSkillsScripts.SteerSpeed", &Make<SteerSpeed>},
    };
    return factories;
}

} // namespace

std::shared_ptr<RacingSkillScriptBase> RacingSkillScriptRegistry::Create(const std::string& fullName) {
    const auto& factories = Factories();
    auto it = factories.find(fullName);
    // Each call makes a separate script with no row yet, so the caller has to check for null and
    // then call Init.
    return it == factories.end() ? nullptr : it->second();
}

int RacingSkillScriptRegistry::Count() {
    return int(Factories().size());
}
