// Finds every feature class, creates the switched-on ones once and hands them out by ID.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "core/features/GameFeature.h"

namespace Orv::GameFeatures {

class GameFeatureManager : public OrvCore::OrvSingleton<GameFeatureManager> {
public:
    using Factory = std::function<std::unique_ptr<GameFeature>()>;
    using FeatureFactory = Factory;

    GameFeatureManager() = default;
    // The features are owned here once; a copy of the manager makes no sense.
    GameFeatureManager(const GameFeatureManager&) = delete;
    GameFeatureManager& operator=(const GameFeatureManager&) = delete;

    // Every non-abstract feature class of the game, in the order they are found and registered;
    // filled with the game's classes on first use. Tests may replace the list (and put it back).
    static std::vector<Factory>& FeatureClasses();
    // The game's feature classes, in registration order.
    static std::vector<Factory> GameFeatureClasses();

    // The first call registers the switched-on features; later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }
    // No check of initialisation.
    bool HasFeature(std::string_view featureID) const;
    // The registered feature or null; before Initialize an error is logged first.
    GameFeature* GetFeature(std::string_view featureID) const;
    // The registered features, highest loading priority first and, among equal priorities, last
    // registered first. A snapshot: features registered later are not in it.
    std::vector<GameFeature*> GetFeatures() const;
    // Stores the feature under its ID; an ID registered already logs an error and the new
    // feature replaces the old one in its place.
    void RegisterFeature(std::unique_ptr<GameFeature> feature);

protected:
    void RegisterFeatures();

    // FeatureID -> feature, in registration order.
    std::vector<std::pair<std::string, std::unique_ptr<GameFeature>>> Features;
    bool isInitialized = false;
};

} // namespace Orv::GameFeatures
