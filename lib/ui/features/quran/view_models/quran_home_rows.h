#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QVariantList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "domain/models/quran/surah.h"

// A surah in the home's list and in the chooser.
struct QuranSurahRow {
    Q_GADGET
    QML_VALUE_TYPE(quranSurahRow)
    Q_PROPERTY(int number MEMBER number CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    // The meaning, " · ", the ayah count and " ayahs".
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString arabicName MEMBER arabicName CONSTANT)

public:
    int number = 0;
    QString name;
    QString detail;
    QString arabicName;

    static QuranSurahRow of(const Surah &surah);

    friend bool operator==(const QuranSurahRow &, const QuranSurahRow &) = default;
};

// A juz or a page: what it opens and its two lines.
struct QuranListRow {
    Q_GADGET
    QML_VALUE_TYPE(quranListRow)
    Q_PROPERTY(int number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)

public:
    int number = 0;
    QString title;
    QString subtitle;

    friend bool operator==(const QuranListRow &, const QuranListRow &) = default;
};

// The rows the Quran home lists under its search field, each a value its
// delegate reads as modelData, with the tab it belongs to (rowTab: its
// delegate's kind, which changes with the rows and not a moment later with
// the home's tab). It stays one model for the home's lifetime
// and changes by removing and inserting rows, never by being replaced or
// reset: a list view handed a new model makes its first row current and
// gives it the focus, and a reset makes its header anew; either would take
// the focus, and on a phone the keyboard, from the search field in that
// header at every key typed.
class QuranHomeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    enum Roles { ModelDataRole = Qt::UserRole + 1, RowTabRole };

    const QVariantList &rows() const { return m_rows; }
    void setRows(const QVariantList &rows, int tab);

private:
    QVariantList m_rows;
    int m_tab = 0;
};
