/*
 * Handles the post that changes which trainers sit in which characters' slots. UpdateTrainers
 * works in stages: Changes parses the request, the ids are checked against the player's
 * characters, the slots of the whole roster are laid out as maps before and after, and the two are
 * compared to price the broken pairings. Character records are written only after the currency
 * covers that price, so the refusals come before any of those writes. The slot count, rank
 * requirements and break costs come from the server's tables.
 */
#include "devserver/TrainerRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/ProgressionRoutes.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using Slots = std::vector<std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

constexpr int kDefaultSlots = 3;

int SlotCount(const ServerOptions& options) {
    const auto text = MiscParam(options, "TrainerSlotsMax");
    if (!text) {
        return kDefaultSlots;
    }
    // The text is wrapped as a JSON value because IntOf reads cells. The clamp keeps the count
    // within 0 to 16, since it sizes the slot lists below.
    const Engine::Json::Value cell = Engine::Json::String(*text);
    return static_cast<int>(std::clamp<long long>(IntOf(&cell), 0, 16));
}

// The rank each slot asks for: the comma-separated "TrainerSlotPlayerLevelRequirement" of the
// server's table copy, 0 (open) for a slot it does not name.
int SlotRequirement(const ServerOptions& options, int slot) {
    const auto text = MiscParam(options, "TrainerSlotPlayerLevelRequirement");
    if (!text) {
        return 0;
    }
    int index = 0;
    std::size_t start = 0;
    // Walks the comma-separated pieces up to the wanted one. For "1,10,20" and slot 1 the second
    // piece spans offsets 2 to 4 and gives 10; for slot 3 start reaches 8, past the length of 7,
    // and the answer is 0. find answers npos after the last comma, which min turns into the end of
    // the text.
    while (start <= text->size()) {
        const std::size_t end = std::min(text->find(',', start), text->size());
        if (index == slot) {
            const Engine::Json::Value cell = Engine::Json::String(text->substr(start, end - start));
            return static_cast<int>(std::max<long long>(0, IntOf(&cell)));
        }
        ++index;
        start = end + 1;
    }
    return 0;
}

// "changes": character id -> one text per slot; none when it is not such an object, names no
// character, or a list is longer than the slots.
std::optional<std::map<std::string, Slots>> Changes(const Form& form, int slots) {
    const auto it = form.find("changes");
    if (it == form.end()) {
        return std::nullopt;
    }
    const auto parsed = Engine::Json::TryParse(it->second);
    if (!parsed || !parsed->is_object() || parsed->as_object().empty()) {
        return std::nullopt;
    }
    std::map<std::string, Slots> out;
    for (const auto& [character, list] : parsed->as_object()) {
        if (character.empty() || !list.is_array() || static_cast<int>(list.as_array().size()) > slots) {
            return std::nullopt;
        }
        // Lists are padded to the full slot count, so a short one empties the rest: with 3 slots,
        // ["t1"] becomes t1 and two empty slots.
        Slots ids(static_cast<std::size_t>(slots));
        for (std::size_t i = 0; i < list.as_array().size(); ++i) {
            if (!list.as_array()[i].is_string()) {
                return std::nullopt;
            }
            ids[i] = std::string(list.as_array()[i].as_string());
        }
        out.emplace(std::string(character), std::move(ids));
    }
    return out;
}

// Reads the stored slots at the current slot count: a shorter list is padded with empty texts,
// entries past the count are left out, and one that is not text reads as empty.
Slots SlotsOf(const JObject& character, int slots) {
    Slots ids(static_cast<std::size_t>(slots));
    if (const auto* list = character.if_contains("TrainerIDs"); list && list->is_array()) {
        for (std::size_t i = 0; i < list->as_array().size() && i < ids.size(); ++i) {
            if (list->as_array()[i].is_string()) {
                ids[i] = std::string(list->as_array()[i].as_string());
            }
        }
    }
    return ids;
}

// Whether the character's group gives buffs as a trainer (has rows in the trainer table).
bool CanTrain(const ServerOptions& options, const JObject& character) {
    const auto row = TableRow(options, "db_Character.json", "ID", TextOf(character, "ID"));
    const std::string group = row ? TextOf(*row, "e8") : std::string();
    // Without this stop, an empty group would match a trainer row whose own cell reads as empty.
    if (group.empty()) {
        return false;
    }
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_Trainer.json");
    if (!table || !table->is_array()) {
        return false;
    }
    return std::any_of(table->as_array().begin(), table->as_array().end(), [&](const auto& r) {
        return r.is_object() && TextOf(r.as_object(), "a") == group;
    });
}

// The contract break cost of the character's row ("a9", "Currency:amount"); none when it has none
// or it does not read.
std::optional<std::pair<std::string, long long>> BreakCost(const ServerOptions& options, const JObject& character) {
    const auto row = TableRow(options, "db_Character.json", "ID", TextOf(character, "ID"));
    const auto pieces = row ? CostPieces(TextOf(*row, "a9")) : std::nullopt;
    // A cost of several pieces is treated like none, as the result holds a single currency and
    // amount.
    if (!pieces || pieces->size() != 1) {
        return std::nullopt;
    }
    return pieces->front();
}

std::string UpdateTrainers(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const int slots = SlotCount(options);
    const auto changes = Changes(form, slots);
    if (!changes) {
        return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::INVALIDINPUT);
    }
    auto& list = h["characters"];
    if (!list.is_array()) {
        return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::GANTREKNOTFOUND);
    }
    // Points into the characters array, which must not be resized while these pointers are in use.
    // If two records share an ID, emplace keeps the first.
    std::map<std::string, JObject*> owned;
    for (auto& character : list.as_array()) {
        if (character.is_object() && !TextOf(character.as_object(), "ID").empty()) {
            owned.emplace(TextOf(character.as_object(), "ID"), &character.as_object());
        }
    }
    // Checks the whole request before any slot is laid out. Empty texts are slots to clear and
    // need no check; a trainer must be owned, be someone other than its trainee and have trainer
    // rows.
    for (const auto& [id, ids] : *changes) {
        if (!owned.contains(id)) {
            return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::GANTREKNOTFOUND);
        }
        for (const auto& trainer : ids) {
            if (trainer.empty()) {
                continue;
            }
            if (!owned.contains(trainer)) {
                return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::NOTOWNED);
            }
            if (trainer == id) {
                return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::INVALIDINPUT);
            }
            if (!CanTrain(options, *owned.at(trainer))) {
                return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::CANNOTEQUIP);
            }
        }
    }

    // Every character's slots before and after; the changed characters take the request's lists.
    std::map<std::string, Slots> before;
    for (const auto& [id, character] : owned) {
        before.emplace(id, SlotsOf(*character, slots));
    }
    std::map<std::string, Slots> after = before;
    std::set<std::string> placed;
    const int rank = PlayerRankAt(options, RankXp(h));
    for (const auto& [id, ids] : *changes) {
        for (int i = 0; i < slots; ++i) {
            const std::string& trainer = ids[std::size_t(i)];
            if (trainer.empty()) {
                continue;
            }
            if (!placed.insert(trainer).second) {
                return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::INVALIDINPUT);
            }
            // The rank is asked only for a newcomer to that slot. If slot 2 needs rank 20 and the
            // player has 10, t1 may stay in slot 2 but may not move there from slot 0.
            if (trainer != before.at(id)[std::size_t(i)] && rank < SlotRequirement(options, i)) {
                return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::GAME_REQUIREMENT_NOT_MET);
            }
        }
        after[id] = ids;
    }
    // A placed trainer leaves whatever other slot it held, in the same change.
    for (auto& [id, ids] : after) {
        // Characters named in the request already have their final lists; clearing placed trainers
        // there would undo the placements.
        if (changes->contains(id)) {
            continue;
        }
        for (auto& trainer : ids) {
            if (placed.contains(trainer)) {
                trainer.clear();
            }
        }
    }

    // Who trains whom before and after; each trainer that leaves a character pays its own cost.
    auto traineeOf = [](const std::map<std::string, Slots>& state) {
        std::map<std::string, std::string> out;
        for (const auto& [id, ids] : state) {
            for (const auto& trainer : ids) {
                if (!trainer.empty()) {
                    out[trainer] = id;
                }
            }
        }
        return out;
    };
    const auto traineeBefore = traineeOf(before);
    const auto traineeAfter = traineeOf(after);
    std::map<std::string, long long> prices;
    // Example: t1 trains A and the request is {"B":["t1"]}. Before has t1 with A, after has t1
    // with B, so t1's break cost is charged once. Moving t1 to another slot of A leaves the pair
    // equal and costs nothing.
    for (const auto& [trainer, trainee] : traineeBefore) {
        const auto now = traineeAfter.find(trainer);
        if (now != traineeAfter.end() && now->second == trainee) {
            continue;
        }
        if (const auto cost = BreakCost(options, *owned.at(trainer)); cost && cost->second > 0) {
            // Costs in the same currency are added up so that they are checked as one sum: 100 and
            // 50 need a balance of 150.
            prices[cost->first] += cost->second;
        }
    }
    JObject& currency = Member(h, "currency");
    if (!Covers(currency, prices)) {
        return Refusal(T::UPDATE_TRAINERS, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    JObject balances = Pay(currency, prices);

    // The changed records: the characters named, then every trainer whose trainee changed.
    std::vector<std::string> touched;
    for (const auto& [id, ids] : after) {
        if (changes->contains(id) || ids != before.at(id)) {
            touched.push_back(id);
        }
    }
    for (const auto& [id, character] : owned) {
        const auto was = traineeBefore.find(id);
        const auto now = traineeAfter.find(id);
        const std::string from = was == traineeBefore.end() ? std::string() : was->second;
        const std::string to = now == traineeAfter.end() ? std::string() : now->second;
        // The second test also corrects a stored TrainingID that disagrees with the slots, even
        // when this request did not move the trainer.
        if (from != to || TextOf(*character, "TrainingID") != to) {
            (*character)["TrainingID"] = to;
            changed = true;
            // A character can be both a trainee and a trainer, so it may be listed already; its
            // record must go out once.
            if (std::find(touched.begin(), touched.end(), id) == touched.end()) {
                touched.push_back(id);
            }
        }
    }
    JArray records;
    // Runs after the TrainingID loop, so the records copied into the reply hold both the new slots
    // and the new trainee.
    for (const auto& id : touched) {
        JObject& character = *owned.at(id);
        const Slots& ids = after.at(id);
        JArray slotsOut;
        JObject powers;
        for (const auto& trainer : ids) {
            slotsOut.emplace_back(trainer);
            if (!trainer.empty()) {
                JObject power;
                // The trainer's Talent is copied into the trainee's record here, keyed by trainer
                // id, as it stands at this request.
                power["Talent"] = IntOf(owned.at(trainer)->if_contains("Talent"));
                powers[trainer] = std::move(power);
            }
        }
        if (ids != before.at(id) || !character.contains("TrainerIDs")) {
            changed = true;
        }
        character["TrainerIDs"] = std::move(slotsOut);
        character["Trainers"] = std::move(powers);
        records.emplace_back(character);
    }
    // A payment must be kept too, so it marks a change whatever the records say.
    changed = changed || !prices.empty();
    JArray payload;
    payload.emplace_back(std::move(records));
    return UpdateThen("Currency", std::move(balances), T::UPDATE_TRAINERS, std::move(payload));
}

} // namespace

void AddTrainerRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    AddEconomyPost(http, "/qf_superstars/superstar/update_trainers/", T::UPDATE_TRAINERS, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return UpdateTrainers(options, h, form, changed);
                   });
}

} // namespace Devserver
