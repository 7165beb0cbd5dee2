#pragma once

#include <QColor>
#include <QFont>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "providers/theme_provider.h"
#include "next_frame.h"
#include "quick_view_harness.h"
#include "shot_text_contrast.h"
#include "still_frame.h"
#include "text_fit_check.h"
#include "ui/core/kit_text_scale.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "ui/features/settings/view_models/appearance_model.h"
#include "utils/edition.h"

// While it lives, the views are the phone edition's; from its start their
// texts (the kit's and the Quran's) follow the theme's font scale, as on a
// phone. The fixture lets go of the theme once the views are gone: a scale
// change while they live would start their height animations on the way
// out.
class PhoneTextScale {
public:
    explicit PhoneTextScale(ThemeProvider &theme) : m_before(currentEdition())
    {
        setCurrentEdition(Edition::Phone);
        KitTextScale::instance().follow(&theme);
        QuranKit::instance().follow(&theme);
    }
    ~PhoneTextScale() { setCurrentEdition(m_before); }
    PhoneTextScale(const PhoneTextScale &) = delete;
    PhoneTextScale &operator=(const PhoneTextScale &) = delete;

private:
    Edition m_before;
};

// The phone sizes a page must fit: a small phone and a common one.
inline const QList<QSize> &phoneSweepSizes()
{
    static const QList<QSize> sizes{{360, 640}, {390, 844}};
    return sizes;
}

// Icons drawn from an icon font are pictures, not words; a watermark (named
// so, or under 15 % opacity) is drawn over (and out of) its band or card on
// purpose; a text wholly outside a clipping item (the pager's other tab) is
// not shown at all.
inline bool phoneSweepSkips(const QQuickItem *text)
{
    if (text->property("font").value<QFont>().family().startsWith(QLatin1String("Material Icons")))
        return true;
    if (text->objectName().endsWith(QLatin1String("Watermark")))
        return true;
    double opacity = text->property("color").value<QColor>().alphaF();
    for (const QQuickItem *at = text; at; at = at->parentItem())
        opacity *= at->opacity();
    if (opacity < 0.15)
        return true;
    const QRectF drawn = text->mapRectToScene(text->boundingRect());
    for (const QQuickItem *above = text->parentItem(); above; above = above->parentItem()) {
        if (above->clip() && !above->mapRectToScene(QRectF(0, 0, above->width(), above->height())).intersects(drawn))
            return true;
    }
    return false;
}

// Waits for the window's next frame, a second at most: by then every layout
// (a list placing its rows after a scroll) has been polished.
inline void waitForFrame(QQuickWindow *window) { (void)waitForNextFrame(window, 1000); }

// Waits until no list is making rows in the background any more, then for
// a frame. A list makes the rows just past its edges a little at a time
// between frames; a row being made already lies in the list, hidden and at
// the list's top, until it is done and placed. Looked at before then, it
// lies over the first rows; the busier the machine, the longer that lasts.
inline void waitForRowsPlaced(QQuickView *view)
{
    const QQmlIncubationController *incubation = view->engine() ? view->engine()->incubationController() : nullptr;
    const auto making = [incubation] { return incubation && incubation->incubatingObjectCount() > 0; };
    // A placed row can ask for the next one, so until a frame ends with none in the making.
    for (int round = 0; round < 100; ++round) {
        EXPECT_TRUE(QTest::qWaitFor([&making] { return !making(); }, 10000)) << "rows still in the making";
        waitForFrame(view);
        if (!making())
            return;
    }
    ADD_FAILURE() << "the lists never stopped making rows";
}

// Waits until the page has settled after its text size changed: the
// heights that follow the text have stopped growing (the frame stays the
// same; a page whose spinner never stops is looked at once the time is up)
// and every row is placed.
inline void waitForSettledText(QQuickView *view)
{
    waitForStillFrame(view, 1000);
    waitForRowsPlaced(view);
}

// The biggest vertical list of a page: the one a person scrolls through it.
inline QQuickItem *mainScroller(QQuickItem *root)
{
    QQuickItem *best = nullptr;
    const auto walk = [&best](const auto &self, QQuickItem *item) -> void {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickFlickable") && item->property("contentHeight").toReal() > item->height() + 1 &&
            (!best || item->width() * item->height() > best->width() * best->height()))
            best = item;
        for (QQuickItem *child : item->childItems())
            self(self, child);
    };
    walk(walk, root);
    return best;
}

// Every text below `scope()` at every offered text size and both phone sizes,
// scrolled through its main list: none is cut, spills or lies over another.
// The smallest and largest text sizes are shot at each size, light and dark,
// and every text in those shots reads on what is drawn under it.
// A page some of whose texts do not read yet on what is under them (the shot
// check lists them) is swept with `readable` false until they are mended.
inline void sweepPhoneText(QuickViewHarness &harness, ThemeProvider &theme, const QString &name,
                           const std::function<QQuickItem *()> &scope, bool readable = true)
{
    const QList<double> &stops = AppearanceModel::fontScaleStops();
    for (const QSize &size : phoneSweepSizes()) {
        harness.window()->resize(size);
        for (const double stop : stops) {
            theme.setFontScale(stop);
            waitForSettledText(harness.window());
            QQuickItem *root = scope();
            ASSERT_NE(root, nullptr) << name.toStdString();
            const QString where = QStringLiteral("%1 at %2x%3, text %4%")
                                      .arg(name)
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(qRound(stop * 100));
            QQuickItem *list = mainScroller(root);
            const qreal end = list ? list->property("contentHeight").toReal() - list->height() : 0;
            for (qreal y = 0;; y += list->height() * 0.75) {
                if (list) {
                    list->setProperty("contentY", std::min(y, end) + list->property("originY").toReal());
                    waitForRowsPlaced(harness.window());
                }
                const QList<TextFitProblem> problems = textFitProblems(root, {phoneSweepSkips});
                EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " scrolled to " << y << ":\n"
                                                << describeTextFitProblems(problems).toStdString();
                if (!list || y >= end)
                    break;
            }
            if (list && list->inherits("QQuickListView"))
                QMetaObject::invokeMethod(list, "positionViewAtBeginning");
            else if (list)
                list->setProperty("contentY", list->property("originY").toReal());
            if (stop == stops.first() || stop == stops.last()) {
                waitForRowsPlaced(harness.window());
                harness.saveThemeShots(
                    QStringLiteral("sweep-%1-%2x%3-%4").arg(name).arg(size.width()).arg(size.height()).arg(qRound(stop * 100)),
                    [&theme](bool dark) { theme.setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light); },
                    [&](bool dark, const QImage &frame) {
                        if (!readable)
                            return;
                        const QList<ShotContrastProblem> faint = shotContrastProblems(scope(), frame, phoneSweepSkips);
                        EXPECT_TRUE(faint.isEmpty()) << where.toStdString() << (dark ? ", dark" : ", light")
                                                     << ":\n" << describeShotContrastProblems(faint);
                    });
                theme.setThemeMode(ThemeProvider::Light);
            }
        }
    }
    harness.window()->resize(QSize(390, 844));
    theme.setFontScale(stops.first());
    waitForSettledText(harness.window());
}
