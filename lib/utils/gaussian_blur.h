#pragma once

#include <QImage>

// A Gaussian blur done on the CPU, for soft shapes that the software scene
// graph cannot blur itself (clouds, glows, frosted glass). Three box blurs of
// widths chosen for the sigma approximate the Gaussian closely; pixels
// outside the image count as transparent, so shapes should keep about three
// sigmas clear of the edges for nothing to spill out of the picture. A wide
// blur (a sigma of 8 pixels or more) is worked out on a picture shrunk by 2
// or 4 and grown back, which looks the same and costs a fraction.
namespace GaussianBlur {

// Blurs the image in place, every channel alike (it is converted to
// premultiplied ARGB first, so colours do not bleed into transparency). A
// sigma at or below zero leaves the image unchanged.
void blur(QImage &image, double sigma);

// Blurs an alpha mask (converted to Format_Alpha8 first) in place with the
// same three box passes, at full size whatever the sigma: a picture of one
// colour (a text's shadow) blurs its mask alone, a quarter of the work.
void blurMask(QImage &mask, double sigma);

// The three box widths (odd) whose successive passes match the sigma.
void boxWidths(double sigma, int widths[3]);

} // namespace GaussianBlur
