/*
 * Plays a tutorial actor's clips by trigger name and moves on to the next clip in the list when
 * one ends. A trigger's position in one list picks the clip at the same position in another. Clips
 * then run either through the animation component or, with ignore_time_scale set, by hand from
 * Update on real time. TutorialActor gathers the components of one actor object.
 */
#include "tutorial/presentation/TutorialActor.h"

#include <utility>

#include "characters/visuals/components/AnimOffsets.h"
#include "characters/visuals/components/BoneOffsets.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"

std::optional<int> TutorialActorAnimScript::TriggerIndex(std::string_view name) {
    for (std::size_t i = 0; i < actor_anim_trigger.size(); ++i) {
        if (actor_anim_trigger[i] == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void TutorialActorAnimScript::TriggerAnim(const std::string& triggerName) {
    const std::optional<int> index = TriggerIndex(triggerName);
    // A trigger past the template's clip list has no clip to play: refused like an unknown one.
    if (!index || *index >= static_cast<int>(anim_name_list.size())) {
        Engine::Debug::LogWarning("UNKNOWN TUTORIAL ACTOR TRIGGER");
        return;
    }
    current_anim = anim_name_list[std::size_t(*index)];
    Engine::Debug::LogWarning("TUTORIAL - TriggerAnim is going to set anim to use " + current_anim);
    current_index = *index;
    if (ignore_time_scale) {
        PlayAnimation(current_anim);
    } else if (source_anim) {
        source_anim->Play(current_anim);
    }
}

// Drives the clip state directly instead of calling Play, so Update must advance it each frame.
// With no source or no such clip, isPlaying ends up false and Update leaves the clip alone.
void TutorialActorAnimScript::PlayAnimation(const std::string& name) {
    _accumTime = 0;
    _currState = source_anim ? (*source_anim)[name] : nullptr;
    if (_currState) {
        _currState->normalizedTime = 0;
        _currState->enabled = true;
        _currState->weight = 1;
    }
    isPlaying = _currState != nullptr;
    last_frame = false;
}

void TutorialActorAnimScript::PlayNext(const char* what, bool byHand) {
    // current_index stays on the triggered clip: after trigger 2, clip 3 follows, and it is
    // started again whenever it ends.
    const std::size_t next = std::size_t(current_index) + 1;
    if (next >= anim_name_list.size()) {
        return;
    }
    const std::string done = current_anim;
    current_anim = anim_name_list[next];
    Engine::Debug::LogWarning(std::string("TUTORIAL - ") + what + done + " is done, now we play " + current_anim);
    if (byHand) {
        PlayAnimation(current_anim);
    } else if (source_anim) {
        source_anim->Play(current_anim);
    }
}

void TutorialActorAnimScript::Update() {
    const float now = Engine::Time::realtimeSinceStartup();
    // Measured before the early returns, so time spent paused isn't added in one jump on resuming.
    // The first update counts as 0.
    deltaTime = _timeAtLastFrame < 0 ? 0 : now - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame = now;
    if (!source_anim || pause_update) {
        return;
    }
    if (!ignore_time_scale) {
        if (!current_anim.empty() && !source_anim->IsPlaying(current_anim)) {
            PlayNext("Anim ", false);
        }
        return;
    }
    if (!isPlaying || !_currState) {
        return;
    }
    _accumTime += deltaTime;
    const float length = _currState->length;
    // Within 0.1 s of the end the final pose is set and held until the next update. At length 2,
    // an accumulated 1.95 becomes 2, and the following update passes the end and completes the
    // clip.
    if (length - _accumTime < 0.1f && !last_frame) {
        _accumTime = length;
        _currState->normalizedTime = 1;
        last_frame = true;
        return;
    }
    _currState->normalizedTime = length > 0 ? _accumTime / length : 1;
    if (_accumTime < length) {
        return;
    }
    if (_currState->wrapMode == Engine::WrapMode::Loop) {
        _accumTime = 0;
        _currState->normalizedTime = 0;
        return;
    }
    _currState->enabled = false;
    isPlaying = false;
    PlayNext("On Anim Complete ", true);
}

TutorialActor::TutorialActor(Engine::GameObject* object, std::string templateName)
    : obj(object), name(std::move(templateName)) {
    if (object) {
        animator.Reset(object->GetComponent<Engine::Animator>());
        offset_script.Reset(object->GetComponent<WrestlerAnimOffset>());
        anim_script.Reset(object->GetComponent<TutorialActorAnimScript>());
        mirror_script.Reset(object->GetComponent<SimpleMirrorAnimation>());
    }
}
