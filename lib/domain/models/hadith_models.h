#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>
#include <stdexcept>

// A column of a hadith row that holds a value of another type than the one
// the row is read with.
class HadithTypeError : public std::runtime_error {
public:
    explicit HadithTypeError(const QString &column)
        : std::runtime_error("hadith column " + column.toStdString() + " has a value of another type"),
          m_column(column)
    {
    }
    QString column() const { return m_column; }

private:
    QString m_column;
};

// One row of the backend's hadith table. Every field may be missing; whoever
// shows one tests it first.
struct Hadith {
    std::optional<qint64> id;
    std::optional<QString> collection;
    std::optional<QString> englishText;
    std::optional<QString> arabicText;
    std::optional<qint64> hadithNumber;
    std::optional<QString> englishNarrator;
    // As stored, surrounding white space included.
    std::optional<QString> chapterEnglish;
    std::optional<QString> headingEnglish;
    std::optional<QString> status;

    // Every column the row is read with must be absent, null or of its type,
    // the unused ones included; HadithTypeError otherwise.
    static Hadith fromMap(const QJsonObject &row);

    friend bool operator==(const Hadith &, const Hadith &) = default;
};
Q_DECLARE_METATYPE(Hadith)

// A collection: its key exactly as stored (every query filters on it) and
// the name it is shown by.
struct HadithCollection {
    QString collection;
    QString name;

    friend bool operator==(const HadithCollection &, const HadithCollection &) = default;
};
Q_DECLARE_METATYPE(HadithCollection)

// The rows of a collection that share one trimmed English chapter title.
struct HadithChapter {
    // Trimmed, never empty: the chapter's identity.
    QString chapterEnglish;
    // The first row's, as stored.
    std::optional<QString> chapterArabic;
    QString collection;
    int count = 1;

    friend bool operator==(const HadithChapter &, const HadithChapter &) = default;
};
Q_DECLARE_METATYPE(HadithChapter)
