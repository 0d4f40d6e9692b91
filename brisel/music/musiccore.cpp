/*
 * Turns one step's samples or spectrum into picture bytes, two loudness levels and a word with one
 * bit per LED. MusicCoreStep drives it: gain first, then the drawing routine for st.mode, which
 * also measures; after that either the spectrogram's mask becomes the word, or the levels pass
 * through scaling, optional peak hold and the bar pattern. What must outlast a step, such as
 * thresholds, peaks and the gain integrator, lives in MusicState, so the state has to be reset
 * before its first step. Measuring goes on without picture bits, while drawing is skipped.
 */
#include "musiccore.h"

#include <math.h>
#include <string.h>

namespace {

// Float to integer, truncated toward zero, with NaN and out-of-range values
// limited to [lo, hi] first.
int32_t TruncClamp(double v, int32_t lo, int32_t hi) {
    // NaN is the one value unequal to itself; it becomes 0 when 0 lies inside the range, else the
    // lower limit.
    if (!(v == v))
        return lo < 0 && hi > 0 ? 0 : lo;
    // Both limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined.
    if (v <= lo)
        return lo;
    if (v >= hi)
        return hi;
    return static_cast<int32_t>(v);
}

// Paints rows h-1 down to 0 of column x with colour row + 1.
void PaintBar(uint8_t* bits, int32_t stride, int32_t x, int32_t h) {
    // The caller keeps h within the picture height, at most 127, so row and colour both fit; h of
    // 0 or less paints nothing.
    for (int32_t r = h - 1; r >= 0; --r)
        bits[r * stride + x] = static_cast<uint8_t>(r + 1);
}

int32_t AbsI(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

void MusicStateReset(MusicState& st) {
    memset(&st, 0, sizeof(st));
    st.W = kPictureWidth;
    st.H = kPictureHeight;
    // 500 matches no display mode, as those run from 0 to 3.
    st.lastMode = 500;
    st.lastHalf = 1;
}

int32_t MusicWidth(const MusicState& st) {
    return st.W < 1 ? 1 : (st.W > kPictureWidth ? kPictureWidth : st.W);
}

int32_t MusicHeight(const MusicState& st) {
    return st.H < 1 ? 1 : (st.H > kPictureHeight ? kPictureHeight : st.H);
}

void MusicClearPicture(MusicState& st) {
    uint8_t* bits = st.bits;
    if (bits)
        memset(bits, 0, static_cast<size_t>(MusicWidth(st)) * MusicHeight(st));
}

// The lower limit of 1 also protects the divisions by the LED count further down.
uint32_t ClampLedCount(uint32_t leds) { return leds < 1 ? 1 : (leds > kMaxLeds ? kMaxLeds : leds); }

uint32_t LowBits(uint32_t n) {
    if (n > 32)
        n = 32;
    // The shift is done in 64 bits because n may be 32, which a 32-bit shift could not do; n = 32
    // gives 0xFFFFFFFF.
    return static_cast<uint32_t>((1ull << n) - 1);
}

uint32_t CutToLeds(uint32_t word, uint32_t leds) { return word & LowBits(ClampLedCount(leds)); }

// Integrates the distance of the peak from 17000 and asks for a gain step when the sum leaves
// -500..100. A steady 27000 adds 5 a step and asks for less gain at the 21st step from 0. The
// caller must pass out with a valid count, since requests are appended.
void MusicAutoGain(MusicState& st, uint32_t peak, GainRequests* out) {
    if (peak < 500)
        ++st.silence;
    else
        st.silence = 0;
    // First true at silence 112, then every 32 steps (144, 176), so a long quiet input raises the
    // gain slowly.
    if (st.silence > 100 && (st.silence & 31) == 16 && out->count < 3)
        out->item[out->count++] = GainRequest{16, +1};
    if (st.silence == 0) {
        double error = static_cast<double>(peak) - 17000.0;
        if (peak > 30000)
            error *= 3;
        st.integrator += error / 2000.0;
        // Near clipping the sum jumps straight to the limit, so the next loud step already crosses
        // it.
        if (peak > 31000 && st.integrator < 100)
            st.integrator = 100;
    }
    if (st.integrator > 100) {
        if (out->count < 3)
            out->item[out->count++] = GainRequest{0, -1};
        // Part of the sum is kept, so if the level stays too high the next request comes sooner
        // than from 0.
        st.integrator /= 1.5;
    }
    if (st.integrator < -500) {
        if (out->count < 3)
            out->item[out->count++] = GainRequest{0, +1};
        st.integrator /= 2.5;
    }
}

void MusicDrawScope(MusicState& st, const int16_t* samples, uint32_t count) {
    uint8_t* bits = st.bits;
    if (!bits)
        return;
    const int32_t W = MusicWidth(st);
    const int32_t H = MusicHeight(st);
    const bool half = st.half != 0;
    // Columns drawn: W at full height; the half-height trace is drawn at
    // the bitmap's full width.
    const int32_t columns = half ? kPictureWidth : W;
    const int32_t n = static_cast<int32_t>(count > 0x7FFFFFFF ? 0x7FFFFFFF : count);

    // Trigger on a falling zero crossing in the middle of the picture.
    int32_t start = 0;
    if (samples && n >= columns + 5) {
        // The bound leaves a full picture of samples after any start. Taking i as the start puts
        // the crossing at column W / 2, which keeps a periodic wave standing still.
        for (int32_t i = 0; i < n - columns - 5; ++i) {
            int32_t at = i + W / 2;
            // The first step compares the middle with sample 0 itself.
            int32_t before = i == 0 ? 0 : at - 1;
            if (samples[at] < 0 && samples[before] > 0) {
                start = i;
                break;
            }
        }
    }

    MusicClearPicture(st);
    if (!samples || n <= 0)
        return;

    // Never read past the samples held.
    int32_t drawn = n - start;
    if (drawn > columns)
        drawn = columns;
    const int32_t stride = half ? kPictureWidth : W;
    const int32_t rows = half ? (kPictureHeight + 1) / 2 : H;
    int32_t pen = 0;
    for (int32_t x = 0; x < drawn; ++x) {
        // Maps 32767 to row 0 and -32768 to row H - 1; with H = 127 a sample of 0 lands on row 63.
        // The product stays far below the 32-bit limit.
        int32_t y = (32767 - static_cast<int32_t>(samples[start + x])) * H / 65536;
        if (half)
            y /= 2;
        if (y < 0)
            y = 0;
        if (y >= rows)
            y = rows - 1;
        if (x == 0)
            pen = y;
        // Walks from the previous column's row to this one and paints every row passed, so steep
        // parts of the trace stay connected.
        for (;;) {
            // The colour grows with the distance from the middle row. At half height the row is
            // doubled first, so both sizes use the same colour range.
            const int32_t colour = half ? 2 * AbsI(2 * pen - H / 2) + 1 : 2 * AbsI(pen - H / 2) + 1;
            bits[pen * stride + x] = static_cast<uint8_t>(colour > 255 ? 255 : colour);
            if (pen == y)
                break;
            pen += pen < y ? 1 : -1;
        }
    }
}

void MusicDrawColumns(MusicState& st, const float* left, const float* right, bool mono,
                      double* levelLeft, double* levelRight) {
    uint8_t* bits = st.bits;
    const int32_t W = MusicWidth(st);
    const int32_t H = MusicHeight(st);
    MusicClearPicture(st);
    double sumLeft = 0, sumRight = 0;
    for (int32_t x = 0; x < W; ++x) {
        // Entry 0 of the spectrum is skipped, so W + 1 floats are read. A value of 0.1 already
        // fills the column.
        const int32_t h = TruncClamp(static_cast<double>(left[x + 1]) * 10 * H, 0, H);
        if (bits)
            PaintBar(bits, W, x, h);
        // The level is the summed height of columns 3 to 19, at most 17 * 127 = 2159 at full
        // picture height.
        if (x > 2 && x < 20)
            sumLeft += h;
    }
    if (!mono && right) {
        for (int32_t x = 3; x < 20 && x < W; ++x)
            sumRight += TruncClamp(static_cast<double>(right[x + 1]) * 10 * H, 0, H);
    } else {
        sumRight = sumLeft;
    }
    *levelLeft = sumLeft;
    *levelRight = sumRight;
}

namespace {

// Heights of the 28 bands of a spectrum; draws them when bits is given.
void BandHeights(const float* spectrum, int32_t W, int32_t H, uint8_t* bits, int32_t band[28]) {
    int32_t bin = 0;
    const int32_t pitch = W / 28;
    const int32_t width = static_cast<int32_t>(pitch * 0.9);
    for (int32_t i = 0; i < 28; ++i) {
        // Band ends grow as powers of two from 1 to 1024, cut to 1023, so the highest entry read
        // is spectrum[1023].
        int32_t end = static_cast<int32_t>(pow(2.0, i * 10.0 / 27.0));
        if (end > 1023)
            end = 1023;
        // Each band takes at least one bin. The low ends round to the same number, so the first
        // ten bands are one bin wide.
        if (end <= bin)
            end = bin + 1;
        // The added 10 makes the count at least 11, so the logarithm below is above 1 and never a
        // zero divisor.
        const int32_t cnt = end + 10 - bin;
        double sum = 0;
        for (int32_t b = bin; b < end; ++b)
            sum += spectrum[b + 1];
        bin = end;
        sum /= 2;
        const float v = static_cast<float>(sum / log10(static_cast<double>(cnt)));
        const double root = v > 0 ? sqrt(static_cast<double>(v)) : 0.0;
        // The height can go down to -4; such a band is not painted, but its negative value still
        // enters the level.
        const int32_t h = TruncClamp(root * 1.7 * H - 4, -4, H);
        band[i] = h;
        if (bits && h > 0) {
            const int32_t x0 = pitch * i;
            for (int32_t x = x0; x < x0 + width && x < W; ++x)
                PaintBar(bits, W, x, h);
        }
    }
}

double BandLevel(const int32_t b[28]) {
    return AbsI(b[2] + 2 * b[3] + b[4] + b[5] + b[6] + b[7] + b[23]) * 3.0;
}

}  // namespace

void MusicDrawBands(MusicState& st, const float* left, const float* right, bool mono,
                    double* levelLeft, double* levelRight) {
    const int32_t W = MusicWidth(st);
    const int32_t H = MusicHeight(st);
    MusicClearPicture(st);
    int32_t band[28];
    BandHeights(left, W, H, st.bits, band);
    *levelLeft = BandLevel(band);
    *levelRight = 0;
    if (!mono && right) {
        // Null bits make this a measurement only, so the picture keeps showing the left channel.
        BandHeights(right, W, H, nullptr, band);
        *levelRight = BandLevel(band);
    }
}

uint32_t MusicSpectrogram(MusicState& st, const float* left, uint32_t leds, bool scopeForm) {
    uint8_t* bits = st.bits;
    const int32_t W = MusicWidth(st);
    const int32_t H = MusicHeight(st);
    const int32_t L = static_cast<int32_t>(ClampLedCount(leds));
    // The flag is only read here; while it stays set, each call wipes the bitmap and starts again
    // at column 0.
    if (st.clearRequest && !scopeForm) {
        if (bits)
            memset(bits, 0, kPictureBytes);
        st.column = 0;
    }
    // The width may have shrunk since the last step; a stale column would write outside its row.
    if (st.column >= static_cast<uint32_t>(W))
        st.column = 0;

    int32_t e[kMaxLeds] = {0};
    uint32_t total = 0;
    for (int32_t y = 0; y < H; ++y) {
        const double m = left[y + 1];
        // The root lifts quiet bins; any value from 1/9 up reaches the limit of 127. Picture
        // colours are thus 128 to 255.
        const int32_t v = TruncClamp(m > 0 ? sqrt(m) * 3 * 127 : 0.0, 0, 127);
        if (!scopeForm && bits)
            bits[y * W + st.column] = static_cast<uint8_t>(128 + v);
        // Splits the rows evenly among the LEDs: with 12 LEDs and 127 rows, rows 0 to 10 feed LED
        // 0 and row 11 starts LED 1.
        const int32_t k = y * L / H;
        if (k < L)
            e[k] += v;
        total += static_cast<uint32_t>(v);
    }

    uint32_t mask = 0;
    if (scopeForm) {
        for (int32_t k = 0; k < L; ++k)
            if (e[k] > 3600 / L)
                mask |= 1u << k;
    } else {
        if (st.frameCount == 0)
            for (int32_t k = 0; k < L; ++k)
                st.thresholds[k] = 3600 / L;
        if (st.frameCount == 0 || st.frameCount > 1000) {
            // Ages the history instead of dropping it: 1001 frames become 10 and the hits shrink
            // alike, so ratios roughly hold and newer frames weigh more. The count does not return
            // to 0, so the learned thresholds survive.
            st.frameCount /= 100;
            for (int32_t k = 0; k < L; ++k)
                st.hits[k] /= 100;
        }
        ++st.frameCount;
        for (int32_t k = 0; k < L; ++k) {
            if (e[k] > st.thresholds[k]) {
                mask |= 1u << k;
                ++st.hits[k];
            }
        }
        // Every tenth frame from the 20th on, each threshold moves by 20 to steer its LED towards
        // being lit in 30 to 70 percent of frames.
        if (st.frameCount > 10 && st.frameCount % 10 == 0) {
            for (int32_t k = 0; k < L; ++k) {
                const double ratio = static_cast<double>(st.hits[k]) / st.frameCount;
                st.lastRatio = ratio;
                if (ratio < 0.3)
                    st.thresholds[k] -= 20;
                else if (ratio > 0.7)
                    st.thresholds[k] += 20;
                if (st.thresholds[k] < 20)
                    st.thresholds[k] = 20;
                if (st.thresholds[k] > 2000)
                    st.thresholds[k] = 2000;
            }
        }
    }

    // A sudden jump in total loudness lights everything; MusicCoreStep cuts the mask to the LED
    // count.
    if (total > st.lastTotal + 2000)
        mask = 0xFFFFFFFFu;
    st.lastTotal = total;

    if (st.countdown == 0) {
        st.column = (st.column + 1) % static_cast<uint32_t>(W);
        // Marks the next column to be written with a bright cursor line, which the next spectrum
        // drawn there replaces.
        if (!scopeForm && bits)
            for (int32_t y = 0; y < H; ++y)
                bits[y * W + st.column] = 255;
    }
    return mask;
}

void MusicScaleLevels(double* left, double* right, bool aimpPlayer, bool filter) {
    double f = 1.0;
    if (aimpPlayer)
        f *= 0.9;
    if (filter)
        f *= 0.75;
    *left = *left * f / 1.2;
    *right = *right * f / 1.2;
}

// Holds a peak for three steps below it, then lowers it by a share of the gap plus 5. At position
// 50 the share is 0.2, so a gap of 100 drops the peak by 25.
void MusicPeakHold(double* level, double* peak, uint32_t* fall, uint32_t easyFilterPos) {
    // A position of 0 is taken as 1, the fastest fall.
    const double k = 10.0 / (easyFilterPos == 0 ? 1 : easyFilterPos);
    if (*level >= *peak) {
        *peak = *level;
        *fall = 0;
    } else {
        ++*fall;
        if (*fall > 3)
            *peak = *peak - ((*peak - *level) * k + 5);
    }
    // The extra 5 can push the peak below 0, and a NaN peak would fail every later comparison and
    // never recover.
    if (*peak < 0 || !(*peak == *peak))
        *peak = 0;
    if (easyFilterPos > 5)
        *level = *peak;
}

uint32_t MusicBarPattern(double left, double right, uint32_t leds, uint32_t form, bool mono) {
    const int32_t L = static_cast<int32_t>(ClampLedCount(leds));
    const int32_t tl = TruncClamp(left, 0, 0x7FFFFFFF);
    if (mono && form != 1) {
        // With 12 LEDs a step is 950 / 13 = 73, so a level of 400 lights 5 LEDs and 876 lights
        // them all.
        const int32_t step = kBarFullScale / (L + 1);
        int32_t n = tl / step;
        if (n > L)
            n = L;
        return LowBits(static_cast<uint32_t>(n));
    }
    const int32_t tr = mono ? tl : TruncClamp(right, 0, 0x7FFFFFFF);
    // An odd row lets both bars share the middle LED; an even ring gives each bar one more LED, so
    // they share both the start and the far end.
    const int32_t a = (form != 1 && (L & 1)) ? 1 : 0;
    const int32_t b = (form == 1 && !(L & 1)) ? 1 : 0;
    const int32_t half = (L + 1) / 2 + b;
    const int32_t step = kBarFullScale / (half + 1);
    int32_t nL = tl / step, nR = tr / step;
    if (nL > half)
        nL = half;
    if (nR > half)
        nR = half;
    // The left bar grows upward from the middle. For 12 LEDs in form 2, counts of 2 left and 3
    // right give 0xC0 and 0x38, together 0xF8. 64 bits are needed because a ring of 32 can reach
    // bit 32.
    uint64_t leftBar = static_cast<uint64_t>(LowBits(static_cast<uint32_t>(nL))) << (half - b - a);
    // On a ring the LED after the last one is LED 0, so bit L wraps round to bit 0; the leftover
    // bit is cut by the caller.
    if (form == 1 && (leftBar >> L) & 1)
        leftBar |= 1;
    uint64_t rightBar = LowBits(static_cast<uint32_t>(nR));
    // Shifted, the right bar grows downward from the middle, away from the left one; in other
    // forms both bars grow upward.
    if (form == 1 || form == 2)
        rightBar <<= (half - nR);
    return static_cast<uint32_t>(leftBar | rightBar);
}

bool MusicCoreStep(MusicState& st, const MusicSettings& set, const MusicFrame& frame,
                   MusicResult* result) {
    // Also empties the gain request list, which MusicAutoGain appends to.
    memset(result, 0, sizeof(*result));
    const bool mono = set.mono != 0;
    const bool aimpHost = set.hostCode == 2 || set.hostCode == 4;
    const uint32_t mode = st.mode % 4;

    // Runs before the early returns, so gain requests can be present even when the step yields no
    // word.
    if (set.autoGain && frame.peakValid)
        MusicAutoGain(st, frame.peak, &result->gain);

    double left = 0, right = 0;
    bool haveLevels = false;
    if (mode == kModeScope) {
        if (frame.recording ? frame.samplesFailed : (set.hostCode != 0 && frame.waveCount == 0))
            return false;
        MusicDrawScope(st, frame.wave, frame.waveCount);
        // On these hosts the bass peak stands in for the spectrum: 133 gives 950, a full bar
        // before scaling. Otherwise scope mode goes on to the spectrum below and takes its word
        // from there.
        if (!frame.recording && aimpHost) {
            left = right = frame.aimpBassPeak * 50.0 / 7.0;
            haveLevels = true;
        }
    }

    if (!haveLevels) {
        if (!frame.spectrumLeft)
            return false;
        const float* specRight = mono ? nullptr : frame.spectrumRight;
        switch (mode) {
        case kModeColumns:
            MusicDrawColumns(st, frame.spectrumLeft, specRight, mono, &left, &right);
            if (!frame.recording && set.hostCode == 1) {
                left *= 0.83;
                right *= 0.83;
            }
            break;
        case kModeBands:
            MusicDrawBands(st, frame.spectrumLeft, specRight, mono, &left, &right);
            if (!frame.recording && set.hostCode == 1) {
                left *= 1.1;
                right *= 1.1;
            }
            break;
        default:
            result->word = MusicSpectrogram(st, frame.spectrumLeft, set.leds, mode == kModeScope);
            result->direct = true;
            break;
        }
    }

    if (!result->direct) {
        MusicScaleLevels(&left, &right, !frame.recording && aimpHost, set.filter != 0);
        if (set.filter) {
            MusicPeakHold(&left, &st.peakLeft, &st.fallLeft, set.easyFilterPos);
            if (!mono)
                MusicPeakHold(&right, &st.peakRight, &st.fallRight, set.easyFilterPos);
        }
        result->word = MusicBarPattern(left, right, set.leds, set.form, mono);
    }
    result->levelLeft = left;
    result->levelRight = right;
    result->word = CutToLeds(result->word, set.leds);
    result->complete = true;
    return true;
}
