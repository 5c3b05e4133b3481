// The tile of one carousel entry: its name, description and countdown (kept current every frame),
// its logos, prize rows and starbursts; a tap goes to the entry's feature. It also sends the
// tournaments request the carousel and the play hub share.
#pragma once
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "server/ServerCallbacks.h"

class LimitedTimeEventItem;

class LiveEventAdvertisementTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> mTextName;
    Engine::Ref<Engine::TextLabel> mTextDesc;
    Engine::Ref<Engine::TextLabel> mTextTimer;
    std::vector<Engine::Ref<Engine::Image>> mLogos;
    std::vector<Engine::Ref<Engine::TextLabel>> mPrizeAmountGroup1;
    std::vector<Engine::Ref<Engine::TextLabel>> mPrizeAmountGroup2;
    std::vector<Engine::Ref<Engine::TextLabel>> mStarBurst;
    std::shared_ptr<LimitedTimeEventItem> mEvent;
    bool mInitialized = false;

    void Populate(std::shared_ptr<LimitedTimeEventItem> item);
    // True without an entry.
    bool IsEventActive() const;
    bool IsAdvert() const;
    // An advert whose video is loaded.
    bool IsAdvertActive() const;
    // The countdown hides for kinds without one (a main-line league, a rules-based event, ...).
    bool HideTimer() const;
    void OnClickAdButton();
    void Update() override;

    // The code-built tile under parent.
    static LiveEventAdvertisementTileScript* Spawn(Engine::Transform* parent);
    // Sends the tournaments request and blocks the UI until its reply (GET_TOURNAMENTS); callback
    // may be empty. Nothing is sent without a session or a message bus.
    static void GetPvPTournamentEvent(OrvCore::MessageCallback callback);
};
