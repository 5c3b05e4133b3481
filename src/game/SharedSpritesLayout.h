// The shared art tables of the run: the holder the screens, tiles and boards ask for gem, class,
// rarity, tier and state art, placed once under the persistent managers.
#pragma once

namespace Engine {
class Transform;
}
class SharedSpritesHolder;

namespace SharedSpritesLayout {

// The holder with its authored tables, as a child of parent. Every table indexed by gem index,
// class index or an enumeration holds an entry for each index it can be asked for.
SharedSpritesHolder* Build(Engine::Transform* parent);

} // namespace SharedSpritesLayout
