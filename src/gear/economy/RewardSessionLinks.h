// The reward kinds whose tables sit above gear: the characters' posters and the crew's skins and
// boosts, which a reward looks up by id and describes, and the features' kinds (gacha pools,
// formations) that register themselves with RewardKinds through the session's hooks. Each slot
// starts empty and then names nothing. The composition root fills them on first use: read them
// only through Filled, and call EnsureFeatureKinds before reading RewardKinds' registrations.
#pragma once
#include <functional>
#include <string>
#include <string_view>

class BoostData;
class PosterData;
class SkinData;

class RewardSessionLinks {
public:
    template <class Row> struct Kind {
        // The row of an id; none when the id names none.
        std::function<Row*(std::string_view id)> find;
        std::function<std::string(const Row& row)> id;
        std::function<std::string(const Row& row)> name;
        std::function<std::string(const Row& row)> description;
        // The icon's texture path.
        std::function<std::string(const Row& row)> icon;
    };
    struct Slots {
        Kind<PosterData> posters;
        std::function<int(const PosterData& row)> posterRarity;
        Kind<SkinData> skins;
        Kind<BoostData> boosts;
        // Has the features register their kinds, once per run.
        std::function<void()> installFeatureKinds;
    };
    static Slots& Get();
    // The slots, installed first.
    static const Slots& Filled();

    // Makes sure the features' kinds are registered with RewardKinds.
    static void EnsureFeatureKinds();

    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

private:
    // The game's filling (src/game/), which names the tables above gear.
    static void Install();
};
