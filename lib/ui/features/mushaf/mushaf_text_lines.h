#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/features/mushaf/mushaf_text_layout.h"

// A word of a text page as it is shown: its colour carries its opacity.
struct MushafWordCell {
    QString text;
    QString family;
    mushaf_text_layout::ColorRole role = mushaf_text_layout::ColorRole::ink;
    QColor color;
    double opacity = 1;
    QString verseKey;
    friend bool operator==(const MushafWordCell &, const MushafWordCell &) = default;
};

// One line slot of a text page: its place from the top among the page's
// slots, what it holds, and for a banner its surah and the surah's Arabic
// name (empty until the surah list is had).
struct MushafLine {
    int slotIndex = 0;
    mushaf_text_layout::SlotKind kind = mushaf_text_layout::SlotKind::empty;
    int surah = 0;
    QString surahName;
    QList<MushafWordCell> words;
    // The whole line as one styled text, its words of another colour than
    // the ink in spans, where it can be drawn so: every word in the face
    // (glyph codes are private-use characters, which one string would lay
    // out left to right) and none to be tapped. Empty otherwise. One text
    // a line instead of one a word is what lets a page show in its first
    // frame: a page has a hundred words and more.
    QString joinedText;
};

// The words of one line for a view's repeater. Words that keep their number
// change in place, so a recolouring or a font that arrives restyles the
// view's items instead of making them again.
class MushafLineWords : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles { WordTextRole = Qt::UserRole + 1, WordFamilyRole, WordColorRole, VerseKeyRole };
    Q_ENUM(Roles)

    explicit MushafLineWords(QList<MushafWordCell> words, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<MushafWordCell> &words() const { return m_words; }
    void setWords(const QList<MushafWordCell> &words);

private:
    QList<MushafWordCell> m_words;
};

// Some of a page's lines for a view's repeater, each with its slot, kind,
// surah, surah name and words (a MushafLineWords). Lines that keep their
// slots, kinds and surahs change in place; any other change sets them anew.
class MushafTextLines : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles { SlotIndexRole = Qt::UserRole + 1, KindRole, SurahRole, SurahNameRole, WordsRole, JoinedTextRole };
    Q_ENUM(Roles)

    explicit MushafTextLines(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setLines(const QList<MushafLine> &lines);

private:
    struct Row {
        MushafLine line;
        // Owned by this model; let go later, as a view may still hold it
        // while it takes its items down.
        MushafLineWords *words = nullptr;
    };
    bool sameShape(const QList<MushafLine> &lines) const;

    QList<Row> m_rows;
};
