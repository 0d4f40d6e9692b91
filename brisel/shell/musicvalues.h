// The Music page's value conversions (the gain slider, the filter) and the
// filter popup's placement. Pure: no window.
#pragma once

#include <windows.h>
#include <stdint.h>

// The gain trackbar's range and the lowest gain a chosen line is given.
const int kGainSliderMax = 100;
const double kGainFloor = 0.01;
// The filter strength's range and the popup slider's page size.
const int kFilterMax = 1000;
const int kFilterPage = 50;
const uint32_t kFilterReset = 100;
// The popup is moved this far left or up when it would leave the screen.
const int kPopupShiftX = 51;
const int kPopupShiftY = 224;

// The trackbar position of a gain (0..1): rounded to the nearest step so
// that a position read back as a gain gives the same position again.
int GainToSlider(double gain);
// The gain of a trackbar position: position / 100 in single precision.
double SliderToGain(int position);

// Where the popup goes for a right click at `click` on a screen of the
// given size.
POINT FilterPopupPosition(POINT click, int screenWidth, int screenHeight);

