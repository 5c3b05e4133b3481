// The device's marks of new skins: a skin the player has just obtained stays marked until it is
// chosen or removed, and its unlock presentation is owed while its mark is true. The marks are kept
// in the settings store as one JSON object of booleans and survive restarts. Listeners hear the
// number of marks first, then the one skin's badge state.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"

enum class SkinStackType { Locked = 0, New = 1, None = 2 };

class NewSkinsStackManager : public OrvCore::Singleton<NewSkinsStackManager> {
public:
    static constexpr const char* NEW_SKINS_KEY = "orv_skin_stack";
    using CountCallback = std::function<void(int)>;
    using ChangedCallback = std::function<void(SkinStackType)>;

    void Start() override;

    void Add(const std::string& skinID);
    void Remove(const std::string& skinID);
    void SetUnlockPresentationPlayed(const std::string& skinID);
    SkinStackType GetStackType(const std::string& skinID) const;
    // The marks still owed their presentation, in mark order; for one group when given.
    std::vector<std::string> GetSkinIDsForUnlockPresentation(std::string_view ssGroupID) const;
    int GetNewSkinCount() const { return int(newSkins.size()); }

    Engine::SubscriptionToken SubscribeToNewSkinCountChanged(CountCallback callback);
    void UnsubscribeFromNewSkinCountChanged(Engine::SubscriptionToken token);
    Engine::SubscriptionToken SubscribeToChanged(const std::string& skinID, ChangedCallback callback);
    void UnsubscribeFromChanged(const std::string& skinID, Engine::SubscriptionToken token);

    // Reads the stored marks (once, at start); a value that is not an object of booleans is no marks.
    void Load();
    bool IsMarked(std::string_view skinID) const { return Find(skinID) != newSkins.end(); }

    // In mark order, so a presentation of several skins shows them as they came.
    std::vector<std::pair<std::string, bool>> newSkins;

private:
    using Marks = std::vector<std::pair<std::string, bool>>;
    Marks::const_iterator Find(std::string_view skinID) const;
    Marks::iterator Find(std::string_view skinID);
    void Store() const;
    void Notify(const std::string& skinID, SkinStackType state);

    std::vector<std::pair<Engine::SubscriptionToken, CountCallback>> countCallbacks_;
    std::unordered_map<std::string, std::vector<std::pair<Engine::SubscriptionToken, ChangedCallback>>>
        changedCallbacks_;
    Engine::SubscriptionToken lastToken_ = 0;
    bool loaded_ = false;
};
