/*
 * Reads the notices once, when the model is built, splits them into an introduction and titled
 * parts, and serves the parts as list rows. A reader function supplies the bytes, by default from
 * the shipped asset. Afterwards only the opened row and its text change; open and close set both
 * before they emit the one signal that all the opened properties share.
 */
#include "ui/features/about/view_models/third_party_notices_model.h"

#include <QDir>
#include <QFile>

#include "asset_bundle/asset_bundle.h"

namespace {

const QString kPartMark = QStringLiteral("### ");
const QString kLicenceLabel = QStringLiteral("Licence: ");

std::optional<QByteArray> readShippedNotices()
{
    // The application's bundle, or the asset folder beside the program.
    const AssetBundle *assets = AssetBundle::shared();
    QFile file(assets ? assets->filePath(ThirdPartyNoticesModel::kAsset)
                      : QDir(AssetBundle::defaultRoot()).filePath(ThirdPartyNoticesModel::kAsset));
    // The size is checked before reading, so a file over the limit gives nothing at all, not a
    // text cut short.
    if (!file.open(QIODevice::ReadOnly) || file.size() > ThirdPartyNoticesModel::kMaxBytes)
        return std::nullopt;
    return file.read(ThirdPartyNoticesModel::kMaxBytes);
}

} // namespace

ThirdPartyNotices ThirdPartyNotices::parse(const QString &text)
{
    ThirdPartyNotices notices;
    QStringList introduction;
    QStringList body;
    // Hands the gathered lines to the newest part, so it must run before the next part is
    // appended. Before the first heading it does nothing.
    const auto closePart = [&]() {
        if (notices.parts.isEmpty())
            return;
        // The rule line before the next part's heading belongs to neither.
        while (!body.isEmpty() && (body.last().trimmed().isEmpty() || body.last().startsWith(QLatin1Char('='))))
            body.removeLast();
        notices.parts.last().body = body.join(QLatin1Char('\n')).trimmed();
        body.clear();
    };
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(kPartMark)) {
            closePart();
            notices.parts.append({line.mid(kPartMark.size()).trimmed(), {}, {}});
            continue;
        }
        if (notices.parts.isEmpty()) {
            introduction << line;
            continue;
        }
        // The first licence line that has a value wins, and a later one in the licence text is
        // left alone. The line stays in the body as well.
        if (notices.parts.last().licence.isEmpty() && line.startsWith(kLicenceLabel))
            notices.parts.last().licence = line.mid(kLicenceLabel.size()).trimmed();
        body << line;
    }
    // The last part has no heading after it to close it.
    closePart();
    while (!introduction.isEmpty() && (introduction.last().trimmed().isEmpty() || introduction.last().startsWith(QLatin1Char('='))))
        introduction.removeLast();
    notices.introduction = introduction.join(QLatin1Char('\n')).trimmed();
    return notices;
}

ThirdPartyNoticesModel::ThirdPartyNoticesModel(QObject *parent) : ThirdPartyNoticesModel(readShippedNotices, parent) {}

ThirdPartyNoticesModel::ThirdPartyNoticesModel(const Reader &read, QObject *parent) : QAbstractListModel(parent)
{
    const std::optional<QByteArray> bytes = read ? read() : std::nullopt;
    if (bytes)
        m_notices = ThirdPartyNotices::parse(QString::fromUtf8(*bytes));
    // Also true when text was read but held no "### " heading.
    m_unreadable = m_notices.parts.isEmpty();
}

int ThirdPartyNoticesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_notices.parts.size());
}

QVariant ThirdPartyNoticesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_notices.parts.size())
        return {};
    const ThirdPartyNotice &part = m_notices.parts[index.row()];
    if (role == TitleRole)
        return part.title;
    if (role == LicenceRole)
        return part.licence;
    return {};
}

QHash<int, QByteArray> ThirdPartyNoticesModel::roleNames() const
{
    return {{TitleRole, "title"}, {LicenceRole, "licence"}};
}

QString ThirdPartyNoticesModel::openedTitle() const
{
    return m_opened >= 0 ? m_notices.parts[m_opened].title : QString();
}

QString ThirdPartyNoticesModel::openedLicence() const
{
    return m_opened >= 0 ? m_notices.parts[m_opened].licence : QString();
}

QStringList ThirdPartyNoticesModel::blocksOf(const QString &text)
{
    QStringList blocks;
    QString block;
    for (const QString &paragraph : text.split(QStringLiteral("\n\n"))) {
        // Paragraphs of 2000, 900 and 200 characters give two blocks: the first two join to 2902
        // with their separator, and 2902 + 200 exceeds 3000, so the third starts anew.
        if (!block.isEmpty() && block.size() + paragraph.size() > kBlockChars) {
            blocks << block;
            block.clear();
        }
        block += block.isEmpty() ? paragraph : QStringLiteral("\n\n") + paragraph;
    }
    if (!block.isEmpty())
        blocks << block;
    return blocks;
}

void ThirdPartyNoticesModel::open(int row)
{
    // A row out of range leaves the part now open as it is.
    if (row < 0 || row >= m_notices.parts.size())
        return;
    m_opened = row;
    m_openedText = blocksOf(m_notices.parts[row].body);
    emit openedChanged();
}

void ThirdPartyNoticesModel::close()
{
    // Closing twice emits no second signal.
    if (m_opened < 0)
        return;
    m_opened = -1;
    m_openedText.clear();
    emit openedChanged();
}
