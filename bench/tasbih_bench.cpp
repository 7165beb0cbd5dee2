// Budgets of the tasbih counter: one frame of the bead string while a bead
// moves (the 27 frames of a 450 ms run at 60 Hz) at 390 × 295 logical pixels
// ≤ 2 ms of CPU at device pixel ratio 1 and ≤ 8 ms at 3, for each material;
// a still counter paints nothing; a counted tap's work on the UI thread (the
// state, its seven preference writes and the widget-data update through a
// recording fake) ≤ 1 ms.

#include "bench_application.h"
#include "data/repositories/tasbih_local_storage.h"
#include "data/repositories/tasbih_repository.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/tasbih/view_models/tasbih_counter_model.h"
#include "ui/features/tasbih/views/beads/bead_painters.h"

#include <QEasingCurve>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 27;
const QSizeF kArea(390, 295);

BeadLook lookOf(const char *material)
{
    for (const TasbihBeadStyle &style : TasbihCounterModel::styles()) {
        if (style.beadType == QLatin1String(material))
            return BeadLook{style.beadType, style.primary, style.secondary, style.highlight};
    }
    return {};
}

// The run's progress at each frame, along its ease-in-out curve.
std::vector<qreal> runProgress()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    std::vector<qreal> progress;
    for (int i = 0; i < kFrames; ++i)
        progress.push_back(curve.valueForProgress(qreal(i) / (kFrames - 1)));
    return progress;
}

void BM_BeadStringFrame(benchmark::State &state, const char *material)
{
    const qreal dpr = qreal(state.range(0));
    QImage target(QSize(int(kArea.width() * dpr), int(kArea.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(dpr);
    BeadStringState string{1, 0, true, lookOf(material), QColor(110, 110, 120, 100)};
    const std::vector<qreal> progress = runProgress();
    // The style's pictures are made once, when it is first shown.
    {
        QPainter warm(&target);
        paintBeadString(warm, kArea, string);
        string.progress = 0.5;
        paintBeadString(warm, kArea, string);
    }
    size_t frame = 0;
    for (auto _ : state) {
        string.progress = progress[frame++ % progress.size()];
        // What the item's paint does: a cleared texture, then the picture.
        target.fill(Qt::transparent);
        QPainter painter(&target);
        paintBeadString(painter, kArea, string);
    }
}

void BM_StillCounter(benchmark::State &state)
{
    ensureApplication();
    RealTasbihPainter item;
    const BeadLook look = lookOf("solid");
    const auto show = [&item, &look]() {
        item.setCount(12);
        item.setProgress(0);
        item.setIsAnimating(false);
        item.setPrimary(look.primary);
        item.setSecondary(look.secondary);
        item.setHighlight(look.highlight);
        item.setStringColor(QColor(110, 110, 120, 100));
        item.setBeadType(look.beadType);
    };
    show();
    const int before = item.repaintRequests();
    for (auto _ : state)
        show();
    state.counters["repaints"] = item.repaintRequests() - before;
}

void BM_CountedTap(benchmark::State &state)
{
    ensureApplication();
    QTemporaryDir folder;
    Preferences preferences(folder.filePath(QStringLiteral("preferences.sqlite")));
    Preferences::setShared(&preferences);
    TasbihCounterServices services;
    services.repository = std::make_shared<TasbihRepository>(std::make_shared<TasbihLocalStorage>());
    services.preferences = &preferences;
    qint64 updates = 0;
    services.updateWidget = [&updates](qint64, qint64) { ++updates; };
    TasbihCounterModel model(services);
    runTask(model.load());
    model.setBeadMode(false);
    // Far from any target, so every tap is a plain count.
    model.applyTarget(QStringLiteral("1000000000000"));
    for (auto _ : state)
        model.add();
    state.counters["updates"] = double(updates);
    Preferences::setShared(nullptr);
}

} // namespace

BENCHMARK_CAPTURE(BM_BeadStringFrame, solid, "solid")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BeadStringFrame, amber, "amber")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BeadStringFrame, pearl, "pearl")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BeadStringFrame, onyx, "onyx")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillCounter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountedTap)->Unit(benchmark::kMicrosecond);
