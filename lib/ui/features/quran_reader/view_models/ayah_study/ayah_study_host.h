#pragma once

#include <QColor>
#include <QString>
#include <QVariantList>

#include <QCoroTask>

#include <optional>

class AyahNoteSheet;
class WordDetailCard;
class WordStudyModel;

// The theme as a sheet reads it when it opens.
struct AyahStudyLook {
    bool dark = false;
    QColor primary;
};

// Where word study and the ayah actions meet the platform: the phone's
// sheets, the clipboard, the share sheet, the snack bar and the theme in the
// application; a recording fake in tests.
class AyahStudyHost {
public:
    virtual ~AyahStudyHost() = default;

    virtual AyahStudyLook look() const = 0;
    // The word sheet over the study's rows; ends when it closes, with the row
    // whose word was tapped, none when it was closed otherwise.
    virtual QCoro::Task<std::optional<int>> showWordSheet(WordStudyModel *study) = 0;
    // Ends when the card closes.
    virtual QCoro::Task<> showWordDetail(WordDetailCard *card) = 0;
    // The actions menu over rows {key, label}: the chosen key, none when dismissed.
    virtual QCoro::Task<std::optional<QString>> chooseAyahAction(QVariantList rows) = 0;
    // "Save to Collection" over rows {id, name, glyph}: the chosen id, none when dismissed.
    virtual QCoro::Task<std::optional<QString>> chooseCollection(QVariantList rows) = 0;
    // Ends when the sheet closes.
    virtual QCoro::Task<> showNoteSheet(AyahNoteSheet *sheet) = 0;
    // Throws when the clipboard does not take the text.
    virtual QCoro::Task<> copyText(QString text) = 0;
    // Ends once the share has finished; throws when the sheet does not take it.
    virtual QCoro::Task<> shareText(QString text, QString subject) = 0;
    // A floating bar for 2 seconds, on the given background or the default one.
    virtual void showSnack(QString text, std::optional<QColor> background) = 0;
};
