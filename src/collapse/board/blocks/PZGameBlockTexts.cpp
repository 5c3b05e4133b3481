// The block's name and description as the help tooltip shows them.
#include <charconv>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/tables/GemDataManager.h"
#include "core/data/OrvLocalization.h"

namespace GXProto {

namespace {
const GemData* RowOf(GemType gemType) {
    return GemDataManager::HasInstance() ? GemDataManager::Instance().GetDataByGemType(gemType) : nullptr;
}

// A whole number of 1 or more, else 0.
long long PositiveWhole(const std::string& text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) {
        return 0;
    }
    return value;
}
} // namespace

std::string PZGameBlock::GetDisplayName() const {
    if (gemType == GemType::None) {
        return {};
    }
    const GemData* row = RowOf(gemType);
    return row ? OrvCore::OrvLocalization::Get(row->DisplayName) : std::string();
}

std::string PZGameBlock::DamageParagraph(const std::vector<std::string>& damageStrings) {
    const std::string header = "<size=+6>" + OrvCore::OrvLocalization::Get("!!DAMAGE_FOR_GEM_DESC");
    long long sum = 0;
    std::string joined;
    for (const std::string& s : damageStrings) {
        sum += PositiveWhole(s);
        joined += (joined.empty() ? "" : "+") + s;
    }
    if (sum < 1) {
        return header + "<b>???</b></size>";
    }
    return header + " <b>" + std::to_string(sum) + "</b></size>" + "<i>\n(" + joined + ")</i>";
}

std::string PZGameBlock::OwnDescription(bool) const {
    if (gemType == GemType::None) {
        return {};
    }
    const GemData* row = RowOf(gemType);
    return row ? row->Description : std::string();
}

std::string PZGameBlock::GetDescription(int playerType, bool showRosterDescription) const {
    std::vector<std::string> paragraphs;
    if (GemTypeExtension::IsColoredGem(gemType)) {
        std::vector<std::string> damage;
        if (BattleSceneRegistry::HasInstance()) {
            if (const IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame()) {
                for (const PlayerState* player : game->GetActivePlayers(playerType)) {
                    if (player) {
                        damage.push_back(GetDamageString(player->allPlayersIndex()));
                    }
                }
            }
        }
        paragraphs.push_back(DamageParagraph(damage));
    }
    if (std::string own = OwnDescription(showRosterDescription); !own.empty()) {
        paragraphs.push_back(own);
    }
    if (std::string mod = GetModifierDescription(playerType); !mod.empty()) {
        paragraphs.push_back(mod);
    }
    std::string out;
    for (const std::string& p : paragraphs) {
        out += (out.empty() ? "" : "\n\n") + p;
    }
    return out;
}

} // namespace GXProto
