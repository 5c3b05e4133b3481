/*
 * Carries a kart's race events to its skill script. Each hook wraps the vehicle in a short-lived
 * view that offers the script only turbo, charge, a player check and random rolls, and forwards
 * the event through it. The per-kart state object, made once at construction, goes along only with
 * the QTE result.
 */
#include "modes/racing/skills/KartSkillScript.h"

#include <utility>

#include "engine/util/Random.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RaceRandomStreams.h"

namespace {

// The kart as a script may use it, for the length of one hook.
class VehicleSkillKart : public RacingSkillKart {
public:
    explicit VehicleSkillKart(ZUProto::RacingGameVehicle& kart) : kart_(kart) {}
    bool IsUserControlledKart() const override { return kart_.IsUserControlled; }
    // The vehicle takes the pad flag first and the duration second. Bool and float convert
    // silently, so a mix-up here would still compile.
    void ApplyTurboEffect(float baseDuration, bool fromPad) override {
        kart_.ApplyTurboEffect(fromPad, baseDuration);
    }
    void AddSpecialTurboChargeAmount(float amount) override { kart_.AddSpecialTurboChargeAmount(amount); }
    Engine::RandomStream& RulesRandom() override {
        // The count check keeps the index inside the race's streams.
        if (ZUProto::RacingGame* race = kart_.Race();
            race && kart_.VehicleIndex < race->Streams().KartCount()) {
            return race->Streams().Kart(kart_.VehicleIndex);
        }
        // A kart outside a race still rolls reproducibly.
        static Engine::RandomStream loose(0);
        // This one stream is shared by every kart that ends up here, so their rolls interleave.
        return loose;
    }

private:
    // Not owned, so a script must not keep the view after the hook returns.
    ZUProto::RacingGameVehicle& kart_;
};

} // namespace

// The script must not be null, as CreateState is called on it at once. The state is built from the
// member because the parameter has been moved from, which relies on script_ being declared before
// state_.
KartSkillScript::KartSkillScript(std::shared_ptr<RacingSkillScriptBase> script)
    : script_(std::move(script)), state_(script_->CreateState()) {}

void KartSkillScript::OnRaceStart(ZUProto::RacingGameVehicle& kart, QTEResult result) {
    VehicleSkillKart view(kart);
    script_->OnRaceStart(view, result);
}

void KartSkillScript::OnDriftQTEStarted(ZUProto::RacingGameVehicle& kart) {
    VehicleSkillKart view(kart);
    script_->OnDriftQTEStarted(view);
}

void KartSkillScript::OnJumpQTEStarted(ZUProto::RacingGameVehicle& kart) {
    VehicleSkillKart view(kart);
    script_->OnJumpQTEStarted(view);
}

void KartSkillScript::OnQTEExecuted(ZUProto::RacingGameVehicle& kart, QTEResult result) {
    VehicleSkillKart view(kart);
    // The state is null for a script that does not override CreateState.
    script_->OnQTEExecuted(view, state_.get(), result);
}

void KartSkillScript::OnTurboBoost(ZUProto::RacingGameVehicle& kart) {
    VehicleSkillKart view(kart);
    script_->OnTurboBoost(view);
}

void KartSkillScript::OnHitTurboPad(ZUProto::RacingGameVehicle& kart) {
    VehicleSkillKart view(kart);
    script_->OnHitTurboPad(view);
}

void KartSkillScript::OnHitOilSlick(ZUProto::RacingGameVehicle& kart) {
    VehicleSkillKart view(kart);
    script_->OnHitOilSlick(view);
}

void KartSkillScript::OnHitSlimePickup(ZUProto::RacingGameVehicle& kart) {
    VehicleSkillKart view(kart);
    script_->OnHitSlimePickup(view);
}
