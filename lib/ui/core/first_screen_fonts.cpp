#include "ui/core/first_screen_fonts.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaProperty>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTextLayout>

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

// Bounds on what a file can make a start do: a screen uses a few dozen
// typefaces and a few dozen characters in each.
constexpr qint64 kMaxFileBytes = 64 * 1024;
constexpr qsizetype kMaxFaces = 64;
constexpr qsizetype kMaxCharacters = 256;
// Far above any text on screen; a glyph's picture grows with its square.
constexpr double kMaxSize = 512;
constexpr int kVersion = 1;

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

} // namespace

FirstScreenFonts::FirstScreenFonts(QString file) : m_file(std::move(file)), m_read(read(m_file)) {}

QList<FirstScreenFonts::Face> FirstScreenFonts::facesOf(const QQuickWindow &window)
{
    std::map<QString, std::set<char32_t>> faces;
    QList<QQuickItem *> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        const QQuickItem *item = pending.takeLast();
        if (!item || !item->isVisible())
            continue;
        if (const auto text = textOf(*item); text && !text->second.trimmed().isEmpty()) {
            const QString font = text->first.toString();
            if (faces.size() < std::size_t(kMaxFaces) || faces.contains(font))
                addCharacters(faces[font], text->second);
        }
        pending.append(item->childItems());
    }
    QList<Face> result;
    for (const auto &[font, characters] : faces)
        result.append({font, joined(characters)});
    return result;
}

QList<FirstScreenFonts::Face> FirstScreenFonts::read(const QString &file)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly) || source.size() > kMaxFileBytes)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(source.read(kMaxFileBytes), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        document.object().value(QStringLiteral("version")).toInt() != kVersion)
        return {};
    const QJsonArray faces = document.object().value(QStringLiteral("faces")).toArray();
    if (faces.size() > kMaxFaces)
        return {};
    QList<Face> result;
    for (const QJsonValue &value : faces) {
        const QJsonValue font = value.toObject().value(QStringLiteral("font"));
        const QJsonValue characters = value.toObject().value(QStringLiteral("characters"));
        QFont parsed;
        if (!font.isString() || !characters.isString() || characters.toString().size() > 2 * kMaxCharacters ||
            !parsed.fromString(font.toString()) || parsed.pixelSize() > kMaxSize || parsed.pointSizeF() > kMaxSize)
            return {};
        result.append({font.toString(), characters.toString()});
    }
    return result;
}

bool FirstScreenFonts::warmNext()
{
    if (m_scrap.isNull())
        m_scrap = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    // Glyphs are drawn into a scrap image the way the window draws text, so
    // that their pictures are cached too, one for each quarter of a pixel
    // a glyph may start at.
    const auto draw = [this](const QTextLayout &layout, int quarter) {
        QPainter painter(&m_scrap);
        layout.draw(&painter, QPointF(quarter / 4.0, 0));
    };
    if (m_next < m_read.size()) {
        const Face &face = m_read[m_next++];
        // Every kept typeface parsed when it was read.
        QFont font;
        font.fromString(face.font);
        auto layout = std::make_unique<QTextLayout>(face.characters, font);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        draw(*layout, 0);
        m_layouts.push_back(std::move(layout));
        return true;
    }
    if (m_drawn == m_layouts.size()) {
        m_drawn = 0;
        ++m_quarter;
    }
    if (m_layouts.empty() || m_quarter >= 4)
        return false;
    draw(*m_layouts[m_drawn++], m_quarter);
    return true;
}

void FirstScreenFonts::remember(const QQuickWindow &window)
{
    m_layouts.clear();
    QList<Face> faces = facesOf(window);
    // Characters seen before stay with their typeface while it is used, so
    // that the file settles instead of changing with every clock reading.
    for (Face &face : faces) {
        for (const Face &before : std::as_const(m_read)) {
            if (before.font != face.font)
                continue;
            std::set<char32_t> characters;
            addCharacters(characters, face.characters);
            addCharacters(characters, before.characters);
            face.characters = joined(characters);
        }
    }
    if (faces == m_read)
        return;
    QJsonArray list;
    for (const Face &face : std::as_const(faces))
        list.append(QJsonObject{{QStringLiteral("font"), face.font}, {QStringLiteral("characters"), face.characters}});
    QSaveFile target(m_file);
    if (!target.open(QIODevice::WriteOnly))
        return;
    target.write(QJsonDocument(QJsonObject{{QStringLiteral("version"), kVersion}, {QStringLiteral("faces"), list}})
                     .toJson(QJsonDocument::Compact));
    target.commit();
    m_read = faces;
}
