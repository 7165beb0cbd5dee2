/*
 * Loads one page's SVG text, colours and parses it on a worker thread, and paints the result under
 * the current zoom. Completion of the item starts load(), which hands the text from memory or from
 * the awaited load to show(); show() prepares a renderer and paint() draws it. A new verse key
 * runs show() again on the same text. Gestures change the shared zoom state and the swipe flag,
 * which affect only how the renderer is painted, so zooming never parses the drawing again.
 */
#include "ui/features/mushaf/mushaf_image_page.h"

#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QThread>
#include <QtConcurrent>

#include <QCoroFuture>

#include <cmath>

#include "data/services/quran/mushaf_page_drawings.h"
#include "ui/features/mushaf/mushaf_highlight.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

MushafImagePage::MushafImagePage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_drawings = sl.get<MushafPageDrawings>();
}

MushafImagePage::~MushafImagePage() = default;

void MushafImagePage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // From here on setPage() ignores new numbers, so the page must be set before the item
    // completes.
    m_started = true;
    load();
}

void MushafImagePage::setPage(int page)
{
    // The reader never gives one page view another page: only the first
    // number counts.
    if (page == m_page || m_started)
        return;
    m_page = page;
    emit pageChanged();
}

void MushafImagePage::setHighlightedVerseKey(const QString &key)
{
    if (key == m_highlightedVerseKey)
        return;
    m_highlightedVerseKey = key;
    emit highlightedVerseKeyChanged();
    // Before the drawing arrives the key is only stored, and show() reads it once the text is
    // there.
    if (!m_raw.isEmpty())
        show(m_raw);
}

void MushafImagePage::setSwipeEnabled(bool enabled)
{
    if (enabled == m_swipeEnabled)
        return;
    m_swipeEnabled = enabled;
    emit swipeEnabledChanged();
}

QString MushafImagePage::errorText() const
{
    if (m_loading || !m_raw.isEmpty())
        return QString();
    return m_error.isEmpty() ? QStringLiteral("Could not load page %1").arg(m_page) : m_error;
}

void MushafImagePage::retry()
{
    m_error.clear();
    m_loading = true;
    emit stateChanged();
    load();
}

void MushafImagePage::load()
{
    // A page held in memory shows in the first frame, without a spinner.
    if (const QString held = m_drawings->cached(m_page); !held.isEmpty()) {
        show(held);
        return;
    }
    // The coroutine takes what it needs as parameters, which live in its own frame. Captures would
    // belong to the lambda object, which is gone once load() returns while the download may still
    // be running.
    auto run = [](QPointer<MushafImagePage> self, std::shared_ptr<MushafPageDrawings> drawings,
                  int page) -> QCoro::Task<> {
        QCoro::Task<MushafPageDrawings::Result> loading = drawings->load(page);
        const MushafPageDrawings::Result result = co_await loading;
        // A view that has gone leaves the caches filled and nothing else.
        if (!self)
            co_return;
        if (!result.svg.isEmpty()) {
            self->show(result.svg);
            co_return;
        }
        self->m_error = result.error;
        self->m_loading = false;
        emit self->stateChanged();
        self->update();
    };
    spawnGuarded(QStringLiteral("Mushaf page drawing"), run(QPointer<MushafImagePage>(this), m_drawings, m_page));
}

void MushafImagePage::show(const QString &svg)
{
    m_raw = svg;
    m_loading = false;
    m_error.clear();
    emit stateChanged();
    // Colouring the verse and parsing the drawing take tens of milliseconds
    // a page: a worker thread does both, and the page keeps the drawing it
    // has until the new one is ready.
    const int attempt = ++m_shown;
    auto prepare = [](QPointer<MushafImagePage> self, QString raw, QString verseKey, int attempt) -> QCoro::Task<> {
        // Noted before the work starts, because inside the worker the current thread would be the
        // worker itself.
        QThread *window = QThread::currentThread();
        QFuture<Prepared> preparing = QtConcurrent::run([raw, verseKey, window]() {
            Prepared prepared;
            prepared.displayed = mushaf_highlight::applyHighlight(raw, verseKey);
            prepared.renderer = std::make_shared<QSvgRenderer>(prepared.displayed.toUtf8());
            prepared.renderer->setAspectRatioMode(Qt::KeepAspectRatio);
            // A QObject can only be pushed to another thread from the one it lives in, so the
            // worker that created the renderer has to hand it over.
            prepared.renderer->moveToThread(window);
            return prepared;
        });
        Prepared prepared = co_await std::move(preparing);
        // If the verse changes twice in a row and attempt 1 finishes after attempt 2, m_shown is
        // already 2 and the older drawing is dropped.
        if (!self || self->m_shown != attempt)
            co_return;
        self->m_displayed = prepared.displayed;
        self->m_renderer = std::move(prepared.renderer);
        emit self->drawingReady();
        self->update();
    };
    spawnGuarded(QStringLiteral("Mushaf page drawing"),
                 prepare(QPointer<MushafImagePage>(this), m_raw, m_highlightedVerseKey, attempt));
}

QPointF MushafImagePage::fromCentre(QPointF at) const
{
    // The zoom works from the item's centre, as paint() does: in a 400 by 600 item the point (300,
    // 300) becomes (100, 0).
    return at - QPointF(width() / 2.0, height() / 2.0);
}

// The caller reads wasZoomed before it touches m_zoom; read afterwards, it would always equal the
// new state and zoomedChanged would never fire.
void MushafImagePage::afterTransform(bool wasZoomed)
{
    emit transformChanged();
    if (wasZoomed != m_zoom.zoomed())
        emit zoomedChanged();
    update();
}

void MushafImagePage::zoomBy(double factor, QPointF at)
{
    // Written as a negation so that a NaN factor is turned away along with zero and negative ones.
    if (!(factor > 0))
        return;
    const bool wasZoomed = m_zoom.zoomed();
    m_zoom.zoomTo(m_zoom.scale() * factor, fromCentre(at));
    afterTransform(wasZoomed);
}

// The factor is a power, so a notch back undoes a notch forward (1.1 times 1/1.1 is 1), and a half
// notch of 60 gives about 1.049.
void MushafImagePage::wheel(int angleDelta, bool control, QPointF at)
{
    if (!control || angleDelta == 0)
        return;
    interactionStarted(1);
    // One notch (120) zooms by a tenth.
    zoomBy(std::pow(1.1, angleDelta / 120.0), at);
    // Comes after the zoom, since the swipe flag is worked out from the new zoom state.
    interactionEnded();
}

void MushafImagePage::panBy(QPointF delta)
{
    const bool wasZoomed = m_zoom.zoomed();
    m_zoom.panBy(delta, size());
    afterTransform(wasZoomed);
}

void MushafImagePage::interactionStarted(int pointers)
{
    emit interacted();
    setSwipeEnabled(MushafZoom::swipeAtStart(m_swipeEnabled, pointers));
}

void MushafImagePage::interactionEnded() { setSwipeEnabled(m_zoom.swipeAtEnd(m_swipeEnabled)); }

void MushafImagePage::doubleTap()
{
    const bool wasZoomed = m_zoom.zoomed();
    m_zoom.reset();
    afterTransform(wasZoomed);
    emit interacted();
    setSwipeEnabled(true);
}

void MushafImagePage::paint(QPainter *painter)
{
    // Nothing is painted until the first drawing is prepared, or when its SVG could not be parsed.
    if (!m_renderer || !m_renderer->isValid())
        return;
    const QSizeF box = size();
    QSizeF picture = m_renderer->viewBoxF().size();
    if (picture.isEmpty())
        picture = m_renderer->defaultSize();
    picture.scale(box, Qt::KeepAspectRatio);
    // A 1000 by 800 picture in an 800 by 400 item shrinks to 500 by 400 and starts at (150, 0).
    const QRectF fitted(QPointF((box.width() - picture.width()) / 2.0, (box.height() - picture.height()) / 2.0),
                        picture);
    painter->save();
    // The steps reach the drawing's points in reverse: centre to origin, scale, then back with the
    // pan added. At scale 2 without a pan in an 800 by 400 item, the centre (400, 200) stays put
    // and (500, 200) lands on (600, 200).
    painter->translate(box.width() / 2.0 + m_zoom.offset().x(), box.height() / 2.0 + m_zoom.offset().y());
    painter->scale(m_zoom.scale(), m_zoom.scale());
    painter->translate(-box.width() / 2.0, -box.height() / 2.0);
    m_renderer->render(painter, fitted);
    painter->restore();
}

#include "moc_mushaf_image_page.cpp"
