/*
 * Paints a surah's name from an SVG tinted in one colour, or as text while no SVG is held. The
 * setters that affect size call relayout, which measures whichever of the two will be painted and
 * leaves the result in m_svgSize or m_fallbackInk for paint. componentComplete takes the SVG from
 * the process-wide cache, or loads it in a coroutine that fills the cache and measures again.
 */
#include "ui/features/mushaf/surah_name_glyph.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

#include "data/repositories/quran/quran_repository.h"
#include "utils/guarded.h"
#include "utils/guarded_start.h"
#include "utils/service_locator.h"

SurahNameGlyph::SurahNameGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

SurahNameGlyph::~SurahNameGlyph() = default;

QHash<int, QString> &SurahNameGlyph::memoryCache()
{
    static QHash<int, QString> cache;
    return cache;
}

void SurahNameGlyph::setSurah(int surah)
{
    if (surah == m_surah)
        return;
    m_surah = surah;
    emit surahChanged();
    relayout();
}

void SurahNameGlyph::setSurahName(const QString &name)
{
    if (name == m_surahName)
        return;
    m_surahName = name;
    emit surahChanged();
    relayout();
}

void SurahNameGlyph::setGlyphHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    emit glyphHeightChanged();
    relayout();
}

void SurahNameGlyph::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    // The colour changes no measurement, so a repaint is enough.
    update();
}

void SurahNameGlyph::setFallbackFamily(const QString &family)
{
    if (family == m_fallbackFamily)
        return;
    m_fallbackFamily = family;
    emit fallbackFamilyChanged();
    relayout();
}

QFont SurahNameGlyph::fallbackFont() const
{
    QFont font(m_fallbackFamily);
    // The pixel size must be above zero: height 24 gives 17, and height 0 gives 1.
    font.setPixelSize(std::max(1, int(std::lround(0.7 * m_height))));
    return font;
}

void SurahNameGlyph::componentComplete()
{
    // The base call comes first, because relayout returns early until the item counts as complete.
    QQuickPaintedItem::componentComplete();
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    const auto held = memoryCache().constFind(m_surah);
    if (held != memoryCache().cend()) {
        m_svg = *held;
        relayout();
        return;
    }
    // Sizes the item for the fallback text while the load is pending, or when no repository is
    // registered.
    relayout();
    if (!sl.isRegistered<QuranRepository>())
        return;
    // Captures nothing: the parameters are copied into the coroutine's frame and outlive the
    // closure.
    auto run = [](QPointer<SurahNameGlyph> self, std::shared_ptr<QuranRepository> repository,
                  int surah) -> QCoro::Task<> {
        QCoro::Task<QString> loading = repository->loadSurahNameSvg(surah);
        const QString svg = co_await loading;
        // Cached even if the banner is gone or shows another surah by now. An empty result is not
        // kept, so a later banner asks again.
        if (!svg.isEmpty())
            memoryCache().insert(surah, svg);
        if (!self || svg.isEmpty() || self->m_surah != surah)
            co_return;
        self->m_svg = svg;
        self->relayout();
        emit self->drawingChanged();
    };
    // The repository is made inside the guard: one that cannot open its store
    // leaves the banner without its drawing.
    spawnGuarded(QStringLiteral("Surah name glyph"), [run, self = QPointer<SurahNameGlyph>(this), surah = m_surah]() {
        return run(self, sl.get<QuranRepository>(), surah);
    });
}

void SurahNameGlyph::relayout()
{
    // A banner being made gets all its properties first: it is measured once, when complete.
    if (!isComponentComplete())
        return;
    m_svgSize = {};
    if (!m_svg.isEmpty()) {
        QSvgRenderer renderer(m_svg.toUtf8());
        // Without a viewBox the default size counts. An invalid or empty drawing leaves m_svgSize
        // empty, which selects the text.
        const QSizeF natural = renderer.viewBoxF().isEmpty() ? QSizeF(renderer.defaultSize()) : renderer.viewBoxF().size();
        if (renderer.isValid() && !natural.isEmpty())
            m_svgSize = natural;
    }
    if (!m_svgSize.isEmpty()) {
        // A 200 by 50 drawing at height 24 becomes 96 wide.
        setImplicitSize(m_height * m_svgSize.width() / m_svgSize.height(), m_height);
    } else {
        // The Quran face's line is far taller than its letters, and its
        // descenders reach below the line's share of the height: the item
        // takes the letters' own ink, so none of it falls outside and is cut.
        const QFontMetricsF metrics(fallbackFont());
        m_fallbackInk = metrics.tightBoundingRect(fallbackText());
        // Letters may overhang their advance, so the wider of the two counts.
        const qreal width = std::max(metrics.horizontalAdvance(fallbackText()), m_fallbackInk.width());
        setImplicitSize(std::ceil(width) + 2 * kFallbackInkMargin,
                        std::max(m_height, std::ceil(m_fallbackInk.height()) + 2 * kFallbackInkMargin));
    }
    update();
}

void SurahNameGlyph::paint(QPainter *painter)
{
    if (!m_svgSize.isEmpty()) {
        // Rendered off screen in device pixels to stay sharp: a 96 by 24 item at ratio 2 gets a
        // 192 by 48 image.
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const QSize pixels = (size() * ratio).toSize();
        if (pixels.isEmpty())
            return;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // This painter must end before the image is drawn, which the inner scope sees to.
            QPainter picture(&image);
            QSvgRenderer renderer(m_svg.toUtf8());
            renderer.setAspectRatioMode(Qt::KeepAspectRatio);
            renderer.render(&picture, QRectF(QPointF(0, 0), QSizeF(pixels)));
            // Every painted pixel takes the colour and keeps its own alpha.
            picture.setCompositionMode(QPainter::CompositionMode_SourceIn);
            picture.fillRect(image.rect(), m_color);
        }
        // Set after rendering, so the SVG fills raw pixels and the image is then drawn at the
        // item's logical size.
        image.setDevicePixelRatio(ratio);
        painter->drawImage(QPointF(0, 0), image);
        return;
    }
    painter->setFont(fallbackFont());
    painter->setPen(m_color);
    // Placed by its ink, centred, from its baseline.
    const QPointF origin((width() - m_fallbackInk.width()) / 2 - m_fallbackInk.left(),
                         (height() - m_fallbackInk.height()) / 2 - m_fallbackInk.top());
    // The origin lies on the baseline: ink 30 high with its top at -20, in an item 32 high, puts
    // it at 1 + 20 = 21.
    painter->drawText(origin, fallbackText());
}

#include "moc_surah_name_glyph.cpp"
