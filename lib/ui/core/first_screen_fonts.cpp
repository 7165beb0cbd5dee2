#include "ui/core/first_screen_fonts.h"

#include "utils/kept_json.h"
#include "widgets/text_shadow.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocument>

#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

// Bounds on what a file can make a start do: a screen uses a few dozen
// typefaces, a few dozen characters in each and a few hundred glyphs.
constexpr qint64 kMaxFileBytes = 128 * 1024;
constexpr qsizetype kMaxFaces = 64;
constexpr qsizetype kMaxCharacters = 256;
constexpr qsizetype kMaxFamilies = 8;
constexpr qsizetype kMaxGlyphsPerFace = 512;
constexpr qsizetype kMaxGlyphs = 4096;
constexpr quint32 kMaxGlyphIndex = 0xffff;
// Far above any text on screen; a glyph's picture grows with its square.
constexpr double kMaxSize = 512;
constexpr double kMaxRatio = 8;
constexpr int kVersion = 2;
// From this size in device pixels up, the raster engine draws a glyph as
// an outline instead of from a picture.
constexpr double kOutlinedPixels = 64;

// The font and text of a text item: Text, TextInput, TextEdit, or any
// other item with both.
std::optional<std::pair<QFont, QString>> textOf(const QQuickItem &item)
{
    const QMetaObject *meta = item.metaObject();
    const QMetaProperty font = meta->property(meta->indexOfProperty("font"));
    const QMetaProperty text = meta->property(meta->indexOfProperty("text"));
    if (!font.isValid() || !text.isValid() || font.metaType().id() != QMetaType::QFont ||
        text.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return std::pair{font.read(&item).value<QFont>(), text.read(&item).toString()};
}

void addCharacters(std::set<char32_t> &into, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (into.size() >= std::size_t(kMaxCharacters))
            return;
        if (c > ' ')
            into.insert(c);
    }
}

QString joined(const std::set<char32_t> &characters)
{
    const std::u32string all(characters.begin(), characters.end());
    return QString::fromUcs4(all.data(), qsizetype(all.size()));
}

// The quarter of a device pixel the raster engine makes a glyph's picture
// for when the glyph starts at x: it keeps positions in 64ths (cut, not
// rounded) and rounds a 64th up before it cuts to quarters, so that the
// last 64th of a pixel has a picture of its own.
quint32 quarterAt(qreal x)
{
    const int fixed = int(x * 64);
    return fixed == 0 ? 0 : quint32((((fixed & 63) + 1) * 4) >> 6);
}

// The font a text item lays out and draws with: Qt Quick's Text takes its
// font's point size to the nearest half point.
QFont laidOutFont(const QQuickItem &item, QFont font)
{
    if (item.inherits("QQuickText") && font.pointSizeF() > 0)
        font.setPointSizeF(std::round(font.pointSizeF() * 2) / 2);
    return font;
}

// The glyphs a text item draws, and where the left of their runs lies in
// what they are drawn into, in logical pixels. A plain Text or TextInput
// is laid out the way Qt Quick lays it out: design metrics unless it asks
// for the platform's, lines as wide as the item less its padding with the
// text aligned in them, the first at the left padding, all drawn into the
// window (a turned or scaled one draws glyph pictures of its own). A text's
// shadow is drawn into a picture of its own, whatever the item's place.
// Other texts are left out: their typefaces are still set up.
std::optional<std::pair<QList<QGlyphRun>, qreal>> glyphRunsOf(const QQuickItem &item, const QFont &font, QString text)
{
    if (const auto *shadow = qobject_cast<const TextShadow *>(&item)) {
        QTextLayout layout(text, font);
        shadow->layOut(layout);
        return std::pair{layout.glyphRuns(), 0.0};
    }
    if (!item.inherits("QQuickText") && !item.inherits("QQuickTextInput"))
        return std::nullopt;
    // Styled and rich texts are laid out from their markup.
    const QVariant format = item.property("textFormat");
    if (format.isValid() && format.toInt() != Qt::PlainText &&
        (format.toInt() != Qt::AutoText || Qt::mightBeRichText(text)))
        return std::nullopt;
    bool plain = false;
    const QTransform toScene = item.itemTransform(nullptr, &plain);
    const qreal left = item.property("leftPadding").toReal();
    const qreal width = item.width() - left - item.property("rightPadding").toReal();
    if (!plain || toScene.type() > QTransform::TxTranslate || !(width > 0))
        return std::nullopt;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option(Qt::Alignment(item.property("effectiveHorizontalAlignment").toInt()));
    option.setWrapMode(QTextOption::WrapMode(item.property("wrapMode").toInt()));
    // Text.NativeRendering
    option.setUseDesignMetrics(item.property("renderType").toInt() != 1);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    return std::pair{layout.glyphRuns(), toScene.dx() + left};
}

using Glyphs = std::map<QString, std::set<quint32>>;

void addGlyphs(Glyphs &into, const QString &family, const QList<quint32> &glyphs)
{
    std::size_t count = 0;
    for (const auto &[name, set] : into)
        count += set.size();
    if (!into.contains(family) && into.size() >= std::size_t(kMaxFamilies))
        return;
    auto &set = into[family];
    for (const quint32 glyph : glyphs) {
        if (count >= std::size_t(kMaxGlyphsPerFace))
            return;
        count += set.insert(glyph).second ? 1 : 0;
    }
}

QMap<QString, QList<quint32>> toLists(const Glyphs &glyphs)
{
    QMap<QString, QList<quint32>> lists;
    for (const auto &[family, set] : glyphs)
        lists.insert(family, QList<quint32>(set.begin(), set.end()));
    return lists;
}

} // namespace

FirstScreenFonts::FirstScreenFonts(QString file) : m_file(std::move(file)), m_read(read(m_file)) {}

FirstScreenFonts::Kept FirstScreenFonts::facesOf(const QQuickWindow &window)
{
    const qreal ratio = window.effectiveDevicePixelRatio();
    struct Seen {
        std::set<char32_t> characters;
        Glyphs glyphs;
        bool shown = false;
    };
    std::map<QString, Seen> faces;
    const auto faceOf = [&faces](const QFont &font) -> Seen * {
        const QString key = font.toString();
        if (faces.size() >= std::size_t(kMaxFaces) && !faces.contains(key))
            return nullptr;
        return &faces[key];
    };
    // Hidden texts too: a text is laid out, its typeface set up, whether it
    // shows or not; only what shows draws glyphs.
    QList<QQuickItem *> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        const QQuickItem *item = pending.takeLast();
        if (!item)
            continue;
        pending.append(item->childItems());
        // What a FontMetrics measures is set up as it is read.
        for (const QObject *child : item->children()) {
            if (child->inherits("QQuickFontMetrics"))
                faceOf(child->property("font").value<QFont>());
        }
        const auto text = textOf(*item);
        if (!text)
            continue;
        const QFont font = laidOutFont(*item, text->first);
        auto *face = faceOf(font);
        if (!face)
            continue;
        addCharacters(face->characters, text->second);
        if (!item->isVisible() || text->second.trimmed().isEmpty())
            continue;
        face->shown = true;
        const auto drawn = glyphRunsOf(*item, font, text->second);
        if (!drawn)
            continue;
        for (const QGlyphRun &run : drawn->first) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            QList<quint32> glyphsOfRun;
            for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
                if (indexes[i] <= kMaxGlyphIndex)
                    glyphsOfRun.append(indexes[i] * 8 + quarterAt((drawn->second + positions[i].x()) * ratio));
            }
            addGlyphs(face->glyphs, run.rawFont().familyName(), glyphsOfRun);
        }
    }
    Kept result{{}, ratio};
    for (const auto &[font, seen] : faces)
        result.faces.append({font, joined(seen.characters), toLists(seen.glyphs), seen.shown});
    return result;
}

FirstScreenFonts::Kept FirstScreenFonts::read(const QString &file)
{
    const std::optional<QJsonObject> document = KeptJson::read(file, kMaxFileBytes, kVersion);
    if (!document)
        return {};
    const QJsonArray faces = document->value(QStringLiteral("faces")).toArray();
    const double ratio = document->value(QStringLiteral("ratio")).toDouble();
    if (faces.size() > kMaxFaces || !(ratio >= 1 / kMaxRatio && ratio <= kMaxRatio))
        return {};
    Kept result{{}, ratio};
    qsizetype total = 0;
    for (const QJsonValue &value : faces) {
        const QJsonValue font = value.toObject().value(QStringLiteral("font"));
        const QJsonValue characters = value.toObject().value(QStringLiteral("characters"));
        const QJsonValue glyphs = value.toObject().value(QStringLiteral("glyphs"));
        QFont parsed;
        if (!font.isString() || !characters.isString() || characters.toString().size() > 2 * kMaxCharacters ||
            !parsed.fromString(font.toString()) || parsed.pixelSize() > kMaxSize || parsed.pointSizeF() > kMaxSize ||
            !glyphs.isObject() || glyphs.toObject().size() > kMaxFamilies)
            return {};
        Face face{font.toString(), characters.toString(), {},
                   value.toObject().value(QStringLiteral("shown")).toBool(true)};
        qsizetype count = 0;
        const QJsonObject families = glyphs.toObject();
        for (auto family = families.begin(); family != families.end(); ++family) {
            if (!family->isArray())
                return {};
            QList<quint32> &list = face.glyphs[family.key()];
            for (const QJsonValue &glyph : family->toArray()) {
                const double number = glyph.toDouble(-1);
                if (++count > kMaxGlyphsPerFace || ++total > kMaxGlyphs || !(number >= 0) ||
                    number >= (kMaxGlyphIndex + 1) * 8 || std::fmod(number, 8) > 4 || number != std::floor(number))
                    return {};
                list.append(quint32(number));
            }
        }
        result.faces.append(face);
    }
    return result;
}

bool FirstScreenFonts::draw(const QRawFont &font, const QList<quint32> &glyphs, bool wholePixel)
{
    // The window draws glyphs this large as outlines, keeping no picture of
    // them at any quarter; only the one the window measures each glyph by
    // is made, at the pixel's start, and kept with the face.
    if (font.pixelSize() * m_read.ratio >= kOutlinedPixels) {
        if (!wholePixel)
            return false;
        QList<quint32> indexes;
        for (const quint32 glyph : glyphs) {
            if (indexes.isEmpty() || indexes.constLast() != glyph >> 3)
                indexes.append(glyph >> 3);
        }
        for (const quint32 index : std::as_const(indexes))
            font.alphaMapForGlyph(index, QRawFont::PixelAntialiasing);
        font.advancesForGlyphIndexes(indexes);
        return !indexes.isEmpty();
    }
    // A text's glyph is also made at the pixel's start, wherever it is
    // drawn: the window measures each glyph's picture there first.
    std::array<QList<quint32>, 5> byQuarter;
    for (const quint32 glyph : glyphs) {
        if (wholePixel && (byQuarter[0].isEmpty() || byQuarter[0].constLast() != glyph >> 3))
            byQuarter[0].append(glyph >> 3);
        else if (!wholePixel && (glyph & 7) != 0)
            byQuarter[glyph & 7].append(glyph >> 3);
    }
    // The screen's layouts measure each glyph before anything is drawn,
    // the shaped forms too (joined Arabic letters) that the characters laid
    // out one after another do not take.
    if (wholePixel)
        font.advancesForGlyphIndexes(byQuarter[0]);
    QPainter painter(&m_scrap);
    bool drew = false;
    for (std::size_t quarter = 0; quarter < byQuarter.size(); ++quarter) {
        if (byQuarter[quarter].isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(byQuarter[quarter]);
        run.setPositions(QList<QPointF>(byQuarter[quarter].size()));
        // Well inside the quarter in device pixels, whatever the ratio
        // rounds to; the last 64th of a pixel is its own.
        const qreal x = quarter == 0 ? 0 : quarter == 4 ? 63.5 / 64 : (16.0 * quarter + 4) / 64;
        painter.drawGlyphRun(QPointF(x / m_read.ratio, font.ascent()), run);
        drew = true;
    }
    return drew;
}

bool FirstScreenFonts::warmNext()
{
    if (m_scrap.isNull()) {
        m_scrap = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
        m_scrap.setDevicePixelRatio(m_read.ratio);
        // Every Text compares the face it laid out with the default one,
        // whose typeface is then set up by the first Text of the screen.
        if (!m_read.faces.isEmpty())
            QFontInfo(QFont()).weight();
        // Only the typefaces of texts that show: setting one up costs about
        // as much as drawing a hundred glyphs, and those of hidden texts and
        // FontMetrics are hardly ever asked for before the first frame.
        for (qsizetype i = 0; i < m_read.faces.size(); ++i) {
            if (m_read.faces[i].shown)
                m_order.push_back(i);
        }
    }
    // Glyphs are drawn into a scrap image the way the window draws text,
    // at the quarters of a pixel they were drawn at, so that their pictures
    // are cached for the screen. Those at whole pixels go first: the
    // screen's layouts also ask for their sizes before anything is drawn.
    const auto count = qsizetype(m_order.size());
    if (m_next < count) {
        setUp(m_read.faces[m_order[std::size_t(m_next++)]]);
        return true;
    }
    while (m_drawn < count) {
        const Face &face = m_read.faces[m_order[std::size_t(m_drawn)]];
        const QMap<QString, QRawFont> &fonts = m_fonts[std::size_t(m_drawn++)];
        bool drew = false;
        for (auto glyphs = face.glyphs.begin(); glyphs != face.glyphs.end(); ++glyphs) {
            if (fonts.contains(glyphs.key()))
                drew = draw(fonts[glyphs.key()], *glyphs, false) || drew;
        }
        if (drew)
            return true;
    }
    // Last, when the wait allows, each typeface shapes its characters: what
    // shaping in it first builds (its tables read for the lookups) the
    // screen's texts then find built. Worth less than a glyph's picture for
    // its cost, so it waits for them.
    if (m_shaped < count) {
        const auto index = std::size_t(m_shaped++);
        // With a space, which most texts have and the kept characters leave out.
        QTextLayout layout(m_read.faces[m_order[index]].characters + QLatin1Char(' '), m_held[index]);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return true;
    }
    return false;
}

void FirstScreenFonts::setUp(const Face &face)
{
    // Every kept typeface parsed when it was read.
    QFont font;
    font.fromString(face.font);
    QMap<QString, QRawFont> fonts;
    // The typeface's own face, set up without shaping anything...
    const QRawFont own = QRawFont::fromFont(font);
    if (own.isValid())
        fonts.insert(own.familyName(), own);
    // ...and the faces it falls back to for the characters it lacks,
    // found the way the screen's texts find them.
    QString lacking;
    for (const char32_t c : face.characters.toUcs4()) {
        if (!own.isValid() || !own.supportsCharacter(c))
            lacking += QString::fromUcs4(&c, 1);
    }
    if (!lacking.isEmpty()) {
        QTextLayout layout(lacking, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns())
            fonts.insert(run.rawFont().familyName(), run.rawFont());
    }
    for (auto glyphs = face.glyphs.begin(); glyphs != face.glyphs.end(); ++glyphs) {
        if (fonts.contains(glyphs.key()))
            draw(fonts[glyphs.key()], *glyphs, true);
    }
    // The font holds its typefaces set up while it is held.
    m_held.push_back(font);
    m_fonts.push_back(std::move(fonts));
}

void FirstScreenFonts::remember(const QQuickWindow &window)
{
    m_held.clear();
    m_fonts.clear();
    Kept kept = facesOf(window);
    // What was drawn before stays with its typeface while it is used, so
    // that the file settles instead of changing with every clock reading.
    if (kept.ratio == m_read.ratio) {
        for (Face &face : kept.faces) {
            for (const Face &before : std::as_const(m_read.faces)) {
                if (before.font != face.font)
                    continue;
                std::set<char32_t> characters;
                addCharacters(characters, face.characters);
                addCharacters(characters, before.characters);
                face.characters = joined(characters);
                Glyphs glyphs;
                for (auto list = face.glyphs.begin(); list != face.glyphs.end(); ++list)
                    addGlyphs(glyphs, list.key(), *list);
                for (auto list = before.glyphs.begin(); list != before.glyphs.end(); ++list)
                    addGlyphs(glyphs, list.key(), *list);
                face.glyphs = toLists(glyphs);
            }
        }
    }
    if (kept == m_read)
        return;
    QJsonArray list;
    qsizetype total = 0;
    for (const Face &face : std::as_const(kept.faces)) {
        QJsonObject glyphs;
        for (auto family = face.glyphs.begin(); family != face.glyphs.end(); ++family) {
            QJsonArray numbers;
            for (const quint32 glyph : *family) {
                if (total++ < kMaxGlyphs)
                    numbers.append(qint64(glyph));
            }
            glyphs.insert(family.key(), numbers);
        }
        QJsonObject entry{{QStringLiteral("font"), face.font},
                          {QStringLiteral("characters"), face.characters},
                          {QStringLiteral("glyphs"), glyphs}};
        if (!face.shown)
            entry.insert(QStringLiteral("shown"), false);
        list.append(entry);
    }
    if (KeptJson::write(m_file, QJsonObject{{QStringLiteral("ratio"), kept.ratio}, {QStringLiteral("faces"), list}},
                        kVersion))
        m_read = kept;
}
