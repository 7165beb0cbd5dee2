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

// By how much a blur of that sigma may shrink the picture it works on (1, 2
// or 4): a blur this wide keeps no detail finer than that. A caller that
// draws its picture small itself uses it with sigmaWhenShrunk.
int shrinkFactor(double sigma);

// The sigma that blurs a picture shrunk by the factor as sigma blurs it at
// full size: shrinking (a box of the factor) and growing back (a tent of
// it) blur a little themselves, so their share is left out. The sigma
// itself for a factor of 1.
double sigmaWhenShrunk(double sigma, int factor);

// The size of a picture of that size shrunk by the factor, by whole blocks
// (a partial block at the edge counts whole).
QSize shrunkSize(QSize size, int factor);

// A picture drawn or blurred shrunk by the factor, grown back smoothly and
// cut to the size (premultiplied ARGB); the picture itself for a factor
// of 1.
QImage grownBack(const QImage &small, int factor, QSize size);

} // namespace GaussianBlur
