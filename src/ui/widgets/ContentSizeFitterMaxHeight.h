// The engine's content-size fitter with a cap: on the capped axis this component takes over from
// the fitter and sizes its rectangle to the preferred size, at most the cap (-1: no cap, and no
// effect). The cap can come from a separate field component, read again every frame.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

class ContentSizeFitterMaxHeightField : public Engine::Component {
public:
    float maxHeight = -1.0f;
};

class ContentSizeFitterMaxWidthField : public Engine::Component {
public:
    float maxWidth = -1.0f;
};

class ContentSizeFitterMaxHeight : public Engine::ContentSizeFitter {
public:
    Engine::Ref<Engine::RectTransform> rect;
    float maxHeight = -1.0f;
    float lastKnownPrefHeight = 0.0f;

    void Start() override;
    // A change of the cap alone shows once the preferred height changes next.
    void Update() override;
};

class ContentSizeFitterMaxWidth : public Engine::ContentSizeFitter {
public:
    Engine::Ref<Engine::RectTransform> rect;
    float maxWidth = -1.0f;
    float lastKnownPrefWidth = 0.0f;

    void Start() override;
    void Update() override;
};
