// The shape of a match by team sizes: how many characters the player fields and how many
// opponents each wave of the other side has ("3v3v2").
#pragma once
#include <string>
#include <vector>

class XvYMatchType {
public:
    XvYMatchType() = default;
    XvYMatchType(int p, std::vector<int> o) : playerTeamSize(p), opponentWaveSizes(std::move(o)) {}

    // The 1-against-1 type.
    static XvYMatchType SINGLE() { return XvYMatchType(1, {1}); }

    // 0 for an index at or beyond the waves.
    int getOpponentWaveSize(int waveIndex) const {
        return waveIndex >= 0 && waveIndex < int(opponentWaveSizes.size())
                   ? opponentWaveSizes[std::size_t(waveIndex)]
                   : 0;
    }
    bool isValid() const {
        if (playerTeamSize <= 0 || opponentWaveSizes.empty()) {
            return false;
        }
        for (int size : opponentWaveSizes) {
            if (size <= 0) {
                return false;
            }
        }
        return true;
    }
    bool Equals(int otherPlayerTeamSize, const std::vector<int>& opponentTeamSizes) const {
        return playerTeamSize == otherPlayerTeamSize && opponentWaveSizes == opponentTeamSizes;
    }
    bool EqualsWaveMatchup(int otherPlayerTeamSize, int opponentTeamSize, int wave) const {
        return playerTeamSize == otherPlayerTeamSize && wave >= 0 && wave < int(opponentWaveSizes.size()) &&
               opponentWaveSizes[std::size_t(wave)] == opponentTeamSize;
    }
    // "<player size>v<wave sizes joined by v>".
    std::string ToString() const {
        std::string text = std::to_string(playerTeamSize) + "v";
        for (std::size_t i = 0; i < opponentWaveSizes.size(); ++i) {
            text += (i ? "v" : "") + std::to_string(opponentWaveSizes[i]);
        }
        return text;
    }
    friend bool operator==(const XvYMatchType& a, const XvYMatchType& b) {
        return a.Equals(b.playerTeamSize, b.opponentWaveSizes);
    }

    int playerTeamSize = 0;
    std::vector<int> opponentWaveSizes;
};
