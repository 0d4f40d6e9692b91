// The Music page's value conversions and the filter popup's placement.
// Pure: no window.
#include "musicvalues.h"

int GainToSlider(double gain) {
    const double steps = gain * kGainSliderMax;
    if (!(steps > 0))  // also NaN
        return 0;
    if (steps >= kGainSliderMax)
        return kGainSliderMax;
    return static_cast<int>(steps + 0.5);
}

double SliderToGain(int position) {
    return static_cast<float>(position / static_cast<double>(kGainSliderMax));
}

POINT FilterPopupPosition(POINT click, int screenWidth, int screenHeight) {
    POINT at = click;
    if (at.x + kPopupShiftX >= screenWidth)
        at.x -= kPopupShiftX;
    if (at.y + kPopupShiftY >= screenHeight)
        at.y -= kPopupShiftY;
    return at;
}
