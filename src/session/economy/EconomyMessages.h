// The bus's handlers of the balance, poster, inventory, store and owned-character messages. Each
// reads its whole payload before it changes anything: a payload of the wrong shape is logged and
// leaves the player's holdings as they were.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/JsonFwd.h"

namespace OrvCore {
class KQMultiplayer;
}
class CharacterItem;
class QFResourceData;

void RegisterEconomyHandlers(OrvCore::KQMultiplayer& bus);

namespace Economy {

// The live resource section, or null before the saved-state holder exists.
QFResourceData* Resources();
// Whether an inventory update has the shape the section reads: category -> (id -> integer, or a
// list whose first two elements, when present, are integers).
bool IsWellFormedInventoryUpdate(const Engine::Json::Object& update);
// Sets a balance as the server reports it (below 0 reads 0), under the bus's currency lock.
void SetCurrency(OrvCore::KQMultiplayer& bus, std::string_view currencyName, int amount);
// Sets a poster count as the server reports it (below 0 reads 0), under the bus's poster lock.
void SetPoster(OrvCore::KQMultiplayer& bus, std::string_view posterName, int amount);
// Applies character updates to the owned roster, then re-sends the PVP defence: always when
// forced, else when a changed character defends.
void ProcessUpdateWrestlersAndPVP(const Engine::Json::Array& wrestlerUpdates, bool forceUpdatePvP);
void ProcessUpdateWrestlersAndPVP(const Engine::Json::Object& wrestlerUpdate);

// Told of a promotion with the character it replaced, before the promoted one is announced; the
// roster fills it to queue the promotion presentation. Unset, nothing is queued.
inline std::function<void(const std::shared_ptr<CharacterItem>& previous)> queuePromotePresentation;
// Told of a character the player has just activated or recruited (its superstar group id); the
// roster fills it to queue the activation presentation. Unset, nothing is queued.
inline std::function<void(const std::string& ssgroup)> queueActivatePresentation;
// Told of a conversion the server made (message 3012) with the reply's first three items as texts
// (an item that is no text reads empty); the replies disagree on where the package id stands, so
// the store, which knows its rows, reads them. Unset, nothing is reported.
inline std::function<void(const std::vector<std::string>& items)> conversionCompleted;
// After a promotion: the faction feud refreshes the characters of the player's current roster
// (when it has one). Unset, nothing is refreshed.
inline std::function<void()> refreshFeudPlayerRoster;
// After the whole owned list was replaced: the Fight Card, when it exists, rebuilds its cards'
// character lists. Unset, nothing is refreshed.
inline std::function<void()> refreshFightCardCharacters;

} // namespace Economy
