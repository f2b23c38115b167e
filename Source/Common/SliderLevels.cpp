#include "Common/SliderLevels.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

struct Band
{
    float high; // inclusive upper end; the lower end is the previous band's high
    float step;
    int baseLevel;
};

int floorToInt(float v)
{
    return int(std::floor(v));
}

// Levels of a banded scale: below the first low end 0, above the last band 99.
int bandedLevel(float x, float low, const Band* bands, int count)
{
    if (x <= low)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (x <= bands[i].high)
            return bands[i].baseLevel + floorToInt((x - low) / bands[i].step + 0.5f);
        low = bands[i].high;
    }
    return 99;
}

const Band kStretchBands[] = { { 10000.0f, 1000.0f, 0 },
                               { 100000.0f, 5000.0f, 9 },
                               { 400000.0f, 10000.0f, 27 },
                               { 4000000.0f, 100000.0f, 57 },
                               { 10000000.0f, 1000000.0f, 93 } };
const Band kBendingBands[] = { { 100.0f, 10.0f, 0 },      { 1000.0f, 50.0f, 10 },      { 3000.0f, 100.0f, 28 },
                               { 20000.0f, 1000.0f, 48 }, { 200000.0f, 10000.0f, 65 }, { 1700000.0f, 100000.0f, 83 } };

int pressureLevel(float x)
{
    if (x >= -50.0f && x <= 50.0f)
        return floorToInt(x);
    if (x > 50.0f && x <= 100.0f)
        return floorToInt(50.0f + (x - 50.0f) * 20.0f / 50.0f);
    if (x > 100.0f && x < 1500.0f)
        return floorToInt(70.0f + (x - 100.0f) * 30.0f / 1400.0f);
    if (x >= 1500.0f)
        return 100;
    if (x >= -100.0f)
        return floorToInt(-50.0f + (x + 50.0f) * 20.0f / 50.0f);
    if (x > -1500.0f)
        return floorToInt(-70.0f + (x + 100.0f) * 30.0f / 1400.0f);
    return -100;
}

float pressureValue(int n)
{
    if (n >= -50 && n <= 50)
        return float(n);
    if (n > 50 && n <= 70)
        return 50.0f + float(n - 50) * 50.0f / 20.0f;
    if (n > 70 && n <= 99)
        return 100.0f + float(n - 70) * 1400.0f / 30.0f;
    if (n >= 100)
        return 1500.0f;
    if (n >= -70)
        return -50.0f + float(n + 50) * 50.0f / 20.0f;
    if (n >= -99)
        return -100.0f + float(n + 70) * 1400.0f / 30.0f;
    return -1500.0f;
}

} // namespace

int PhysicalValueToLevel(float x, int channel)
{
    switch (channel) {
    case 0:
    case 1:
    case 2:
        return bandedLevel(x, 1000.0f, kStretchBands, int(std::size(kStretchBands)));
    case 3:
    case 4:
        return bandedLevel(x, 0.0f, kBendingBands, int(std::size(kBendingBands)));
    case 5:
    case 6:
        return std::clamp(floorToInt(100.0f * x + 0.5f), 0, 99);
    case 7:
    case 8:
    case 11:
        return floorToInt(100.0f * x + 0.5f);
    case 9:
        return std::clamp(floorToInt(10000.0f * x + 0.5f), 0, 99);
    case 10:
        if (x <= 0.00003f)
            return 0;
        if (x <= 0.0009f)
            return floorToInt((x - 0.00003f) * 100000.0f + 0.5f);
        if (x <= 0.0021f)
            return 87 + floorToInt((x - 0.0009f) * 10000.0f + 0.5f);
        return 99;
    case 12:
        return pressureLevel(x);
    case 13:
        return floorToInt(5.0f * x);
    default:
        return 0;
    }
}

float LevelToPhysicalValue(int n, int channel)
{
    switch (channel) {
    case 0:
    case 1:
    case 2:
        if (n < 1)
            return 1000.0f;
        if (n <= 9)
            return 1000.0f + 1000.0f * float(n);
        if (n <= 27)
            return 10000.0f + 5000.0f * float(n - 9);
        if (n <= 57)
            return 100000.0f + 10000.0f * float(n - 27);
        if (n <= 93)
            return 400000.0f + 100000.0f * float(n - 57);
        if (n <= 99)
            return 4000000.0f + 1000000.0f * float(n - 93);
        return 10000000.0f;
    case 3:
    case 4:
        if (n < 1)
            return 0.0f;
        if (n <= 10)
            return 10.0f * float(n);
        if (n <= 28)
            return 100.0f + 50.0f * float(n - 10);
        if (n <= 48)
            return 1000.0f + 100.0f * float(n - 28);
        if (n <= 65)
            return 3000.0f + 1000.0f * float(n - 48);
        if (n <= 83)
            return 20000.0f + 10000.0f * float(n - 65);
        if (n <= 98)
            return 200000.0f + 100000.0f * float(n - 83);
        return 2000000.0f;
    case 5:
    case 6:
        return float(n) / 100.0f;
    case 7:
    case 8:
    case 11:
        return float(n) * 0.01f;
    case 9:
        return float(n) / 10000.0f;
    case 10:
        if (n < 1)
            return 0.00003f;
        if (n <= 87)
            return 0.00003f + float(n) / 100000.0f;
        if (n <= 99)
            return 0.0009f + float(n - 87) / 10000.0f;
        return 0.0021f;
    case 12:
        return pressureValue(n);
    case 13:
        return float(n) * 0.2f;
    default:
        return 0.0f;
    }
}

} // namespace Tessaly
