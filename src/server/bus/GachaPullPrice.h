// The price of a loot-box pull, shared by the client's pull buttons and the development server,
// which must charge exactly what the button shows. Token pulls cost the event's price per pull in
// the event currency; packs cost their pulls at the event price times the alternate currency's
// price, less the option's discount (a single-precision product truncated toward zero). Every
// product is taken in 64 bits and clamped to the int range, so a large row never wraps.
#pragma once
#include <algorithm>

#include "server/bus/ConversionPrice.h"

namespace OrvCore::GachaPullPrice {

// The most pulls one claim with the event currency buys.
inline constexpr int kMaxClaimPulls = 40;

// amount pulls paid with the event currency at cost each.
inline int TokenCost(int amount, int cost) {
    return ConversionPrice::Clamp(static_cast<long long>(amount) * cost);
}

// A pack of pulls pulls before its discount, in the alternate currency.
inline int PackTotal(int pulls, int cost, int alternateCost) {
    const int perCurrency = ConversionPrice::Clamp(static_cast<long long>(pulls) * cost);
    return ConversionPrice::Clamp(static_cast<long long>(perCurrency) * alternateCost);
}

// A pack's price: its total less the discount share of it.
inline int PackCost(int pulls, int cost, int alternateCost, float discount) {
    const int total = PackTotal(pulls, cost, alternateCost);
    const int off = ConversionPrice::Truncate(discount * static_cast<float>(total));
    return ConversionPrice::Clamp(static_cast<long long>(total) - off);
}

// The whole percent a discount reads as on its label.
inline int PercentOff(float discount) {
    return ConversionPrice::Truncate(discount * 100.0f);
}

// How many pulls a balance of the event currency claims: what it pays for, at most the cap; a
// price below 1 claims none.
inline int ClaimCount(long long owned, int cost) {
    if (cost < 1 || owned < 1) {
        return 0;
    }
    return static_cast<int>(std::min<long long>(kMaxClaimPulls, owned / cost));
}

} // namespace OrvCore::GachaPullPrice
