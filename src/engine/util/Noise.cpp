/*
 * Computes 2D gradient noise: floor finds the lattice cell holding the point, a hash through the
 * permutation table gives each of the four corners one of eight gradients, and eased weights blend
 * the four results. The blend is then moved from about -1..1 into 0..1 and clamped. No state is
 * kept between calls, and the pattern repeats after 256 cells on either axis.
 */
#include "engine/util/Noise.h"

#include <cmath>

namespace Engine::Mathf {

namespace {

// The reference permutation of improved Perlin noise, repeated once to avoid wrapping.
constexpr unsigned char kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps the index, so sums such as P(xi) + yi + 1, at most 511, stay inside the table.
int P(int i) {
    return kPerm[i & 255];
}

// The slope is 0 at t = 0 and t = 1, so neighbouring cells meet without a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// x and y are offsets from the corner, so the result is 0 at the corner itself.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

float LerpF(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

float PerlinNoise(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    // fmod runs before the cast so that a large coordinate still fits an int. It keeps the sign: x
    // = -0.3 has floor -1, which becomes 255 below.
    int xi = int(std::fmod(fx, 256.0f)), yi = int(std::fmod(fy, 256.0f));
    if (xi < 0) {
        xi += 256;
    }
    if (yi < 0) {
        yi += 256;
    }
    float xf = x - fx, yf = y - fy;
    float u = Fade(xf), v = Fade(yf);
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1);
    int ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = LerpF(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = LerpF(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    float n = LerpF(x1, x2, v); // about -1..1
    float out = 0.5f + 0.5f * n;
    return out < 0 ? 0.0f : (out > 1 ? 1.0f : out);
}

} // namespace Engine::Mathf
