// One frame of the onboarding's sky at a phone's size: the gradient, the 70
// stars and the orb's three discs, the two blurred ones from the shared
// cache (as on every frame after the first of a colour).
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "ui/features/onboarding/views/sky/onboarding_sky_art.h"

namespace {

void BM_OnboardingSkyFrame(benchmark::State &state, double progress)
{
    const QSizeF size(390, 844);
    const JourneyScene scene = OnboardingSkyArt::sceneAt(progress);
    QImage target(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&target);
        OnboardingSkyArt::paint(warm, scene, progress, size);
    }
    for (auto _ : state) {
        QPainter painter(&target);
        OnboardingSkyArt::paint(painter, scene, progress, size);
    }
    benchmark::DoNotOptimize(target.constBits());
}

} // namespace

BENCHMARK_CAPTURE(BM_OnboardingSkyFrame, night, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnboardingSkyFrame, beforeDawn, 0.0)->Unit(benchmark::kMillisecond);
