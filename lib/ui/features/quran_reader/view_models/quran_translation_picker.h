#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The translation picker's rows: the offered translations narrowed by a
// search over name, language and author (ignoring case), each with its
// language badge and whether it is the one in use. The count is always the
// whole offer's.
class QuranTranslationPicker : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList translations READ translations WRITE setTranslations NOTIFY changed)
    Q_PROPERTY(int currentId READ currentId WRITE setCurrentId NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(QString countLabel READ countLabel NOTIFY changed)
    Q_PROPERTY(int rows READ rowCountValue NOTIFY changed)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, SubtitleRole, BadgeRole, CurrentRole, DescriptorRole };

    explicit QuranTranslationPicker(QObject *parent = nullptr);

    // The language's first three letters in upper case (all of a shorter one).
    static QString badge(const QString &language);

    QVariantList translations() const { return m_all; }
    void setTranslations(const QVariantList &translations);
    int currentId() const { return m_currentId; }
    void setCurrentId(int id);
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    QString countLabel() const;
    int rowCountValue() const { return int(m_rows.size()); }
    // The descriptor of a shown row.
    Q_INVOKABLE QVariantMap descriptorAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void changed();

private:
    void refilter();

    QVariantList m_all;
    QList<QVariantMap> m_rows;
    int m_currentId = 0;
    QString m_search;
};
