// The arithmetic of a currency conversion by store package, shared by the client's store rows and
// the development server, which must charge exactly what the client shows. Amounts are computed in
// single precision and truncated toward zero; products and truncations are taken in 64 bits and
// clamped to the int range, so a large row never wraps.
#pragma once
#include <algorithm>
#include <climits>
#include <cmath>

namespace OrvCore::ConversionPrice {

// Toward zero, kept inside the int range (beyond it, or not a number, is clamped).
inline int Truncate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

inline int Clamp(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The cost of toAmount of the bought currency: at least 1 when anything is bought.
inline int FromAmount(int countFrom, int countTo, long long toAmount) {
    if (countTo == 0) {
        return 0;
    }
    if (toAmount == countTo) {
        return countFrom;
    }
    const float product = static_cast<float>(toAmount) * static_cast<float>(countFrom);
    return std::max(1, Truncate(product / static_cast<float>(countTo)));
}

// What fromAmount of the paid currency buys, truncated, no lower bound.
inline int ToAmount(int countFrom, int countTo, long long fromAmount) {
    if (countFrom == 0) {
        return 0;
    }
    if (fromAmount == countFrom) {
        return countTo;
    }
    const float product = static_cast<float>(fromAmount) * static_cast<float>(countTo);
    return Truncate(product / static_cast<float>(countFrom));
}

// toAmount rounded up to whole packages of countTo.
inline int SmallestMultiple(int countTo, long long toAmount) {
    if (countTo == 0) {
        return 0;
    }
    if (toAmount == countTo) {
        return countTo;
    }
    const float packages = std::ceil(static_cast<float>(toAmount) / static_cast<float>(countTo));
    return Clamp(static_cast<long long>(Truncate(packages)) * static_cast<long long>(countTo));
}

// A percent package's amount: that percent (at most all) of the room left below the capacity,
// at least 1 when there is room. A currency without a capacity (below 0) has no room.
inline int PercentBenefit(int percent, long long capacity, long long balance) {
    if (capacity < 0) {
        return 0;
    }
    const long long room = capacity - balance;
    if (room < 1) {
        return 0;
    }
    const float share = std::min(1.0f, static_cast<float>(percent) / 100.0f);
    return std::max(1, Truncate(std::floor(share * static_cast<float>(room))));
}

} // namespace OrvCore::ConversionPrice
