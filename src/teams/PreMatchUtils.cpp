/*
 * Works out who stands where before a match and gets the pre-match screens' requirement slots and
 * stored teams ready. The mode comes either from the open screens or from the player's stored
 * state, and the two can disagree, so which one a method reads matters. The central path takes the
 * stored player slots, filters them by mode, injury, locks and group, applies the quest's
 * requirements, swaps in owned characters and writes the team back when there is a quest. Around
 * it stand helpers that turn requirement strings into text or icons, and two requests to the
 * server, for storing a defence team and for fetching opponents.
 */
#include "teams/PreMatchUtils.h"

#include <algorithm>
#include <array>
#include <string>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/OrvResourceManager.h"
#include "events/pvp/PVPScreens.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "teams/prematch/PreMatchController.h"
#include "ui/screens/UIManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/ui/Graphic.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/pvp/PVPHubController.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"

// The first match wins: an open PVP hub panel gives PVP even while the stored mode is FF. Without
// a pre-match screen the answer is PVE whatever is stored. Past that point the stored mode counts
// only when it is FF; otherwise the league of the screen's current quest decides between FC and
// PVE.
MatchMode PreMatchUtils::GetGameMode() {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (ui && ui->TryGetScreen<PVPHubPanel>()) {
        return MatchMode::PVP;
    }
    const PreMatchController* prematch = ui ? ui->TryGetScreen<PreMatchController>() : nullptr;
    if (!prematch) {
        return MatchMode::PVE;
    }
    if (PlayerInfoScript::HasInstance() &&
        PlayerInfoScript::Instance()->StateData.GetMatchMode() == MatchMode::FF) {
        return MatchMode::FF;
    }
    const LeagueData* league = prematch->currentQuest ? prematch->currentQuest->League() : nullptr;
    return league && league->IsFightCard ? MatchMode::FC : MatchMode::PVE;
}

// Reads the stored mode, not GetGameMode. PVP overrides the quest with five a side, and without a
// quest both counts stay at one. The quest's figures are passed on unclamped, whereas
// GetWrestlerListForPrep limits them to the room it has.
void PreMatchUtils::GetWrestlerCount(const QuestData* quest, int& player, int& opponent) {
    player = 1;
    opponent = 1;
    if (PlayerInfoScript::HasInstance() &&
        PlayerInfoScript::Instance()->StateData.GetMatchMode() == MatchMode::PVP) {
        player = opponent = 5;
    } else if (quest) {
        player = quest->PlayerTeamSize();
        opponent = quest->GetOpponentCharacterCount(0);
    }
}

// More than a query: it edits the stored player slots while building the list. The result holds
// the player's team first and the opponents after it. Empty player slots stay in as null entries
// so that positions keep their meaning, and callers must expect them.
std::vector<std::shared_ptr<CharacterItem>> PreMatchUtils::GetWrestlerListForPrep(const QuestData* quest) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        return {};
    }
    // A reference, so each slot emptied or filled below changes the stored state at once, even on
    // a path that ends up returning an empty list.
    auto& slots = holder->StateData.PlayerCharacters;
    QFResourceData& res = holder->SaveData.ResourceData;
    const MatchMode mode = GetGameMode();
    // A fight-card quest fields the card's lineup.
    std::optional<std::vector<std::shared_ptr<CharacterItem>>> lineup;
    // The lineup is set only when the card itself is found. A fight-card league without a card
    // leaves it unset, and the slots are then filtered like those of an ordinary quest.
    if (const LeagueData* league = quest ? quest->League() : nullptr; league && league->IsFightCard) {
        auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
        if (FightCard* card = feature && feature->Manager ? feature->Manager->GetFightCardOfLeagueID(league->ID())
                                                          : nullptr) {
            lineup = card->Characters();
        }
    }
    // A missing list and an empty one both count as no requirements.
    const auto* requirements = quest ? quest->QuestRequirements() : nullptr;
    const bool required = requirements && !requirements->empty();
    if (mode != MatchMode::PVP) {
        // A character busy in the feud cannot lead a PVE team. Clearing the slot here, before the
        // next check, lets the current character take its place in the same call.
        if (mode == MatchMode::PVE && slots[0] && slots[0]->InFactionFeud) {
            slots[0] = nullptr;
        }
        if (!slots[0] && !required) {
            auto current = res.GetCurrentCharacter();
            const bool elsewhere = current && std::find(slots.begin(), slots.end(), current) != slots.end();
            // The current character fills the first slot only if no other slot holds it already.
            // PVE refuses one that is in the feud and FF refuses one that is not; FC accepts both.
            // When the quest has requirements this is skipped, so the first slot stays empty
            // rather than getting a character nobody picked.
            if (current && !elsewhere && !(mode == MatchMode::PVE && current->InFactionFeud) &&
                !(mode == MatchMode::FF && !current->InFactionFeud)) {
                slots[0] = current;
            }
        }
    }
    // The candidates for required slots are the lineup, else the slots as they stand now, before
    // the filters below.
    const std::vector<std::shared_ptr<CharacterItem>> candidates =
        lineup ? *lineup : std::vector<std::shared_ptr<CharacterItem>>(slots.begin(), slots.end());
    // Dereferences the lineup unchecked, so test that it is set before calling. It compares
    // pointers, not IDs: another object for the same character does not count as being in the
    // lineup.
    const auto inLineup = [&](const std::shared_ptr<CharacterItem>& c) {
        return std::find(lineup->begin(), lineup->end(), c) != lineup->end();
    };
    // Injury empties slots here in FC and FF. In PVE an injured character keeps its slot unless a
    // card's lineup applies in the next loop.
    if (mode == MatchMode::FC || mode == MatchMode::FF) {
        for (auto& slot : slots) {
            if (slot && slot->CalculateIsInjured()) {
                slot = nullptr;
            }
        }
    }
    // Off the card's lineup, locked by a card or (on a card) injured, a slot empties; the first slot
    // of a superstar group keeps it.
    std::vector<std::string> groups;
    for (auto& slot : slots) {
        if (!slot) {
            continue;
        }
        if ((lineup && (!inLineup(slot) || slot->CalculateIsInjured())) ||
            (!lineup && slot->IsLockedByFightCard()) ||
            std::find(groups.begin(), groups.end(), slot->SSGroupID) != groups.end()) {
            slot = nullptr;
            continue;
        }
        // Only a surviving slot claims its group. With groups A, B, A the third slot empties; but
        // if the first was already dropped as locked by a card, the later A stays.
        groups.push_back(slot->SSGroupID);
    }
    std::array<std::shared_ptr<CharacterItem>, 5> team{};
    for (std::size_t i = 0; i < team.size() && i < slots.size(); ++i) {
        team[i] = slots[i];
    }
    // Slot requirements place the candidates by index; the match context's own mode decides, a PVP
    // or feud match having none.
    const MatchMode context = holder->StateData.GetMatchMode();
    if (context != MatchMode::PVP && context != MatchMode::FF && required) {
        // Sized like the candidates so that a rejected one leaves a gap at its own index. Closing
        // the gaps would move later characters under requirements they were not checked against.
        std::vector<std::shared_ptr<CharacterItem>> placed(candidates.size());
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const auto& c = candidates[i];
            // An index past the end of the requirements, or one whose entry is null, takes any
            // candidate. With two requirements of which the second is null, index 0 must fit the
            // first one while indexes 1, 2 and beyond are free.
            const bool free = i >= requirements->size() || !(*requirements)[i];
            // A card's own lineup is what the card locks: the lock keeps a character out of other
            // matches only (else a card's quest with requirements could field nobody).
            if (c && !c->InFactionFeud && (lineup || !c->IsLockedByFightCard()) &&
                (free || c->CanHeFightThisMatch(*(*requirements)[i]))) {
                placed[i] = c;
            }
        }
        // The filtered slots are discarded, since the placed candidates replace them entirely.
        // With three candidates, entries 3 and 4 of the team stay empty.
        team.fill(nullptr);
        for (std::size_t i = 0; i < team.size() && i < placed.size(); ++i) {
            team[i] = placed[i];
        }
    }
    // Every entry becomes the owned character of its group. The requirement candidates were taken
    // before the duplicates left, so an owned character already standing earlier is not fielded a
    // second time.
    for (std::size_t i = 0; i < team.size(); ++i) {
        if (!team[i]) {
            continue;
        }
        // The lookup goes by group, so the entry may become a different object from the one that
        // passed the checks above, or null when no owned character is found.
        team[i] = res.GetCharacterBySSGroupID(team[i]->SSGroupID);
        // Searches only the entries before this one. Those have already been exchanged for owned
        // characters, so the pointers can be compared, and the earlier of two equal entries keeps
        // its place.
        if (team[i] && std::find(team.begin(), team.begin() + std::ptrdiff_t(i), team[i]) !=
                           team.begin() + std::ptrdiff_t(i)) {
            team[i] = nullptr;
        }
    }
    std::vector<std::shared_ptr<CharacterItem>> out;
    if (quest) {
        // Stores the whole team, not just the part the quest fields, so the state matches what the
        // list was cut from.
        for (std::size_t i = 0; i < team.size() && i < slots.size(); ++i) {
            slots[i] = team[i];
        }
        // The clamp keeps the end iterator inside the array: a team size of 7 is cut to 5, and a
        // negative one gives no player entries.
        const int size = std::clamp(quest->PlayerTeamSize(), 0, int(team.size()));
        out.assign(team.begin(), team.begin() + size);
        const int opponents = std::clamp(quest->GetOpponentCharacterCount(0), 0,
                                         int(holder->StateData.OpponentCharacters.size()));
        for (int i = 0; i < opponents; ++i) {
            out.push_back(holder->StateData.OpponentCharacters[std::size_t(i)]);
        }
    } else if (mode == MatchMode::FF) {
        // A feud match without a quest is shown as one against one. The team is not written back
        // on this path.
        out = {team[0], holder->StateData.OpponentCharacters[0]};
    }
    return out;
}

// Tries the requirement as a category, then as a character, then as a trainer count; the first
// table that knows it decides. Empty text means that nothing recognised it or that a character's
// row has no group.
std::string PreMatchUtils::GetRequirementText(const std::string& requirement) {
    if (requirement.empty()) {
        return {};
    }
    if (CharacterCategoryDataManager::HasInstance()) {
        if (const auto* category = CharacterCategoryDataManager::Instance().GetData(requirement, true)) {
            // A class category is written as its inline class icon, the text of its name's
            // "_SPRITE" key.
            if (category->NameKey().find("GROUP_CLASS") != std::string::npos ||
                category->Name().find("GROUP_CLASS") != std::string::npos) {
                return OrvCore::OrvLocalization::Get(category->NameKey() + "_SPRITE");
            }
            return category->Name();
        }
    }
    if (CharacterDataManager::HasInstance()) {
        if (const auto* row = CharacterDataManager::Instance().GetData(requirement, true)) {
            return row->SSGroup() ? OrvCore::OrvLocalization::Get(row->SSGroup()->Name()) : std::string();
        }
    }
    constexpr std::string_view kTrainer = "Trainer:";
    if (requirement.starts_with(kTrainer)) {
        int n = 0;
        try {
            // "Trainer:3" leaves "3" after the eight-character prefix, which gives 3. A missing or
            // non-numeric count throws, as does one too large for an int.
            n = std::stoi(requirement.substr(kTrainer.size()));
        } catch (...) {
            // Zero fails the test below, so an unreadable count ends in empty text instead of an
            // exception reaching the screen.
            n = 0;
        }
        if (n >= 1) {
            std::string text = OrvCore::OrvLocalization::Get("!!TRAINER_REQUIRED_IN_QUESTMAP", "Needs <count> trainers");
            const std::string token = "<count>";
            // A localized text without the placeholder is returned unchanged.
            if (const auto at = text.find(token); at != std::string::npos) {
                text.replace(at, token.size(), std::to_string(n));
            }
            return text;
        }
    }
    return {};
}

// Finds the class by a fragment of the logo path, so a path containing "ClassBlue" gives Blue. No
// fragment contains another, so the order of the table does not affect the result.
GemType PreMatchUtils::RequirementClass(const std::string& logoPath) {
    static constexpr std::pair<const char*, GemType> kClasses[] = {
        {"ClassBlack", GemType::Black},   {"ClassBlue", GemType::Blue}, {"ClassGreen", GemType::Green},
        {"ClassPurple", GemType::Purple}, {"ClassRed", GemType::Red},   {"ClassYellow", GemType::Yellow},
    };
    if (logoPath.find("Class") == std::string::npos) {
        return GemType::None;
    }
    for (const auto& [name, gem] : kClasses) {
        if (logoPath.find(name) != std::string::npos) {
            return gem;
        }
    }
    return GemType::None;
}

// Pairs requirements with images by index and stops at the shorter list. An image whose
// requirement is empty or not a known category is left exactly as it was, so the caller decides
// how a free slot looks.
void PreMatchUtils::SetQuestRequirements(const std::vector<std::optional<std::string>>& requirements,
                                         const std::vector<Engine::Ref<Engine::Image>>& images) {
    for (std::size_t i = 0; i < requirements.size() && i < images.size(); ++i) {
        const auto& requirement = requirements[i];
        Engine::Image* image = images[i].Get();
        if (!requirement || requirement->empty() || !image || !CharacterCategoryDataManager::HasInstance()) {
            continue;
        }
        const auto* category = CharacterCategoryDataManager::Instance().GetData(*requirement, true);
        if (!category) {
            continue;
        }
        const std::string& logo = category->LogoTexture();
        // The tests run from portrait to class to rarity to any other logo, and the first that
        // fits ends the work on this image.
        if (logo.find("Wrestlers") != std::string::npos) {
            const SSGroupData* group =
                SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(*requirement, true) : nullptr;
            if (group) {
                // Grey marks the portrait as a required superstar, not a chosen one. The tint is
                // set before the lookups, so it stays even when no portrait can be loaded.
                image->SetColor(Engine::Color::gray());
                const std::string id = CharacterItem::GetLowestCharacterIDOnSSGroup(group->ID());
                const CharacterData* row =
                    id.empty() || !CharacterDataManager::HasInstance() ? nullptr : CharacterDataManager::Instance().GetData(id, true);
                if (row && OrvCore::OrvResourceManager::HasInstance()) {
                    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                        "UI/Wrestlers/" + row->PortraitTexture(), image, {}, {}, false, true, {}, 0.25f, true);
                }
            } else {
                // Without a group the portrait is looked up by bare name: the folder prefix is
                // stripped from the logo path first.
                std::string name = logo;
                Engine::ReplaceAll(name, "UI/Wrestlers/", "");
                image->gameObject()->SetActive(true);
                image->SetSprite(SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance()->GetWrestlerPortrait(name)
                                                                    : nullptr);
            }
            continue;
        }
        if (logo.find("Class") != std::string::npos) {
            const GemType gem = RequirementClass(logo);
            auto icon = gem != GemType::None && SharedSpritesHolder::HasInstance()
                            ? SharedSpritesHolder::Instance()->GetClassIcon(gem, false)
                            : nullptr;
            // Without an icon the image keeps its current sprite and visibility.
            if (icon) {
                image->gameObject()->SetActive(true);
                image->SetSprite(icon);
            }
            continue;
        }
        // Rarity categories get no picture here; the image is left alone.
        if (category->ID().find("Rarity") != std::string::npos) {
            continue;
        }
        image->gameObject()->SetActive(true);
        if (logo.empty()) {
            Engine::Debug::LogError("stable.LogoTexture is empty for slot requirement " + *requirement);
            continue;
        }
        // A sprite among the resources is preferred; the on-demand loader is used only when that
        // yields nothing.
        if (auto sprite = OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(logo)) {
            image->SetSprite(sprite);
        } else if (OrvCore::OrvResourceManager::HasInstance()) {
            CharacterCategoryDataManager::LoadEraIconFromODL(category, image);
        }
    }
}

// Exchanges a character for the player's owned object with the same ID. One that is not owned
// comes back as it was given, so the result is null only for a null argument.
std::shared_ptr<CharacterItem>
PreMatchUtils::GetActualWrestler(const std::shared_ptr<CharacterItem>& character) {
    if (!character) {
        return nullptr;
    }
    if (PlayerInfoScript::HasInstance()) {
        for (const auto& owned : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
            if (owned && owned->ID == character->ID) {
                return owned;
            }
        }
    }
    return character;
}

// A false return comes with a callback of false as well, if there is one, so a caller should
// handle the failure in one of the two places, not both.
bool PreMatchUtils::SetDefenseTeam(const std::vector<std::shared_ptr<CharacterItem>>& team,
                                   OrvCore::MessageCallback callback) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder || !holder->SaveData.PlayerData ||
        holder->SaveData.PlayerData->MultiplayerPlayerName.empty()) {
        Engine::Debug::LogWarning("the defence team is not stored: the player has no multiplayer name");
        if (callback) {
            callback(false, nullptr);
        }
        return false;
    }
    std::vector<std::shared_ptr<CharacterItem>> actual;
    actual.reserve(team.size());
    for (const auto& character : team) {
        // Null entries pass through as null, which keeps the team's positions.
        actual.push_back(GetActualWrestler(character));
    }
    // The team goes into the save data before the multiplayer data is updated and sent. If sending
    // fails below, the stored team is already the new one.
    holder->SaveData.MultiplayerData.SetDefensiveTeam(actual, false);
    holder->UpdateMultiplayerData(false);
    if (!PVPHubController::SetPVPData(callback, true)) {
        if (callback) {
            callback(false, nullptr);
        }
        return false;
    }
    return true;
}

// Lists the characters in the quest's other slots, for keeping them out of the choice for this
// slot. With a team size of 3, slot 1 and characters A, B, C, D the result is A and C. Without a
// quest the size is one, so slot 0 excludes nobody.
std::vector<std::shared_ptr<CharacterItem>> PreMatchUtils::GetWrestlerGroupToExclude(
    const QuestData* quest, const std::vector<std::shared_ptr<CharacterItem>>& characters, int slot) {
    const int size = quest ? quest->PlayerTeamSize() : 1;
    std::vector<std::shared_ptr<CharacterItem>> out;
    for (int i = 0; i < size && i < int(characters.size()); ++i) {
        if (i != slot && characters[std::size_t(i)]) {
            out.push_back(characters[std::size_t(i)]);
        }
    }
    return out;
}

// Without a session nothing is requested and the callback is not called, so a caller must not
// count on it to end a wait.
void PreMatchUtils::PopulateMatches(bool forceRefresh, bool showBusy, OrvCore::MessageCallback callback) {
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!sessions || !sessions->session) {
        return;
    }
    auto op = Multiplayer::Multiplayer::RequestOpponents(*sessions->session, forceRefresh, std::move(callback));
    if (showBusy && OrvCore::KQMultiplayer::HasInstance()) {
        // Set up before Execute so that the block is in place when the request starts.
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::REQUEST_OPPONENTS, nullptr, op);
    }
    op->Execute();
}
