#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The third-party notices the build writes beside the application (tools/notices):
// an introduction, then one part per font, icon set, data package and
// library, each starting at a line "### <name>", with its licence line and
// text.
struct ThirdPartyNotice {
    QString title;
    QString licence; // the part's "Licence: " line, without the label
    QString body;
};

struct ThirdPartyNotices {
    QString introduction;
    QList<ThirdPartyNotice> parts;

    static ThirdPartyNotices parse(const QString &text);
};

// The notices page: the parts as a list; a part opened shows its text
// alone, in blocks of a few paragraphs (some run to a hundred pages: a list
// lays out only the blocks in view).
class ThirdPartyNoticesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString introduction READ introduction CONSTANT)
    // The file is missing or cannot be read; the page says so.
    Q_PROPERTY(bool unreadable READ unreadable CONSTANT)
    // The part open, -1 for the list.
    Q_PROPERTY(int opened READ opened NOTIFY openedChanged)
    Q_PROPERTY(QString openedTitle READ openedTitle NOTIFY openedChanged)
    Q_PROPERTY(QString openedLicence READ openedLicence NOTIFY openedChanged)
    Q_PROPERTY(QStringList openedText READ openedText NOTIFY openedChanged)

public:
    enum Roles { TitleRole = Qt::UserRole + 1, LicenceRole };

    // The notices' text, or nothing when it cannot be had.
    using Reader = std::function<std::optional<QByteArray>()>;

    static inline const QString kAsset = QStringLiteral("assets/THIRD_PARTY_NOTICES.txt");
    // Far above what the build writes; a larger file is not ours.
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    // About a screenful or two of text per block.
    static constexpr qsizetype kBlockChars = 3000;

    explicit ThirdPartyNoticesModel(QObject *parent = nullptr);
    ThirdPartyNoticesModel(const Reader &read, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString introduction() const { return m_notices.introduction; }
    bool unreadable() const { return m_unreadable; }
    int opened() const { return m_opened; }
    QString openedTitle() const;
    QString openedLicence() const;
    QStringList openedText() const { return m_openedText; }

    // Shows the part's text; back to the list with close().
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void close();

    // A text in blocks of whole paragraphs of about kBlockChars (a longer
    // paragraph is a block of its own).
    static QStringList blocksOf(const QString &text);

signals:
    void openedChanged();

private:
    ThirdPartyNotices m_notices;
    bool m_unreadable = false;
    int m_opened = -1;
    QStringList m_openedText;
};
