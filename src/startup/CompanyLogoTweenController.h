// Ends the company logo sequence of the connect scene: the end of the logo's tween releases the
// connect screen, which does nothing per frame before it.
#pragma once
#include "core/Singleton.h"
#include "ui/tweens/UITweenController.h"

class CompanyLogoTweenController : public OrvCore::Singleton<CompanyLogoTweenController> {
public:
    // The logo's tween; its end is bound to OnTweenComplete in the scene.
    Engine::Ref<UITweenController> ShowOrvTween;

    void OnTweenComplete();

    // The connect scene's logo: a fade-in of the given length whose end is bound to
    // OnTweenComplete, played as soon as the object is live.
    static CompanyLogoTweenController* BuildLogo(float fadeInSeconds);
};
