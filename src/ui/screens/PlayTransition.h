// Plays a transition that a layout may leave out: with none, its completion runs at once, as a
// transition of no length would end.
#pragma once
#include <functional>
#include <utility>

#include "engine/objects/Object.h"
#include "ui/tweens/UITweenController.h"

inline void PlayTransition(const Engine::Ref<UITweenController>& tween,
                           std::function<void()> done = nullptr) {
    if (!tween) {
        if (done) {
            done();
        }
        return;
    }
    if (done) {
        tween->PlayWithCallback(std::move(done), true);
    } else {
        tween->Play();
    }
}
