// The city's world camera. Only what the front end's bars ask of it exists yet: the camera whose
// view collected currency flies from, and whether the city view is switched on.
#pragma once
#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Object.h"

class CityCamController : public OrvCore::Singleton<CityCamController> {
public:
    Engine::Ref<Engine::Camera> CityCam;

    bool IsCityCamEnabled() const { return CityCam && CityCam->enabled(); }
    void SetCityCamEnabled(bool enabled) {
        if (CityCam) {
            CityCam->SetEnabled(enabled);
        }
    }
};
