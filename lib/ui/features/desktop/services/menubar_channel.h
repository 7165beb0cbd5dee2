#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

// How the tray title reads. The Windows build offers nameCountdown
// ("Asr · 11m") and time ("Asr 3:16 PM"); the other two are kept so that a
// stored id of either still reads back.
enum class MenubarTitleFormat { nameCountdown, countdown, ring, time };

// The id stored in the preferences ("name_countdown", "countdown", "ring", "time").
QString menubarTitleFormatId(MenubarTitleFormat format);
// The format with that id; nameCountdown for an unknown or missing one.
MenubarTitleFormat menubarTitleFormatFromId(const QString &id);

// The tray title: its format (a setting) and the send of its text.
class MenubarChannel : public QObject {
    Q_OBJECT
public:
    static inline const QString kFormatKey = QStringLiteral("menubar_title_format");

    static MenubarChannel &instance();

    static MenubarTitleFormat format() { return instance().m_format; }
    // Sets the format and stores its id.
    static void setFormat(MenubarTitleFormat format);
    // Reads the stored format once at start.
    static QCoro::Task<> loadFormat();
    // The progress value is accepted for callers that have one; the tray
    // draws its own ring from the display map.
    static QCoro::Task<> updateTitle(QString text, std::optional<double> progress = std::nullopt);

signals:
    void formatChanged();

private:
    void apply(MenubarTitleFormat format);

    MenubarTitleFormat m_format = MenubarTitleFormat::nameCountdown;
};

// The tray title for the next prayer: "Asr · 11m" (nameCountdown; any format
// but time reads so) or "Asr 3:16 PM" (time, in the clock's format).
QString menubarTitle(MenubarTitleFormat format, const QString &name, const QDateTime &time,
                     std::chrono::milliseconds countdown);
