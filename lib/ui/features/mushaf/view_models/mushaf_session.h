#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <memory>

#include "ui/features/mushaf/view_models/mushaf_place.h"
#include "ui/features/mushaf/view_models/mushaf_services.h"

class QuranAudioPlayer;
class QuranReadingViewModel;

// The reading session the mushaf borrows from its opener: marking pages
// read, finishing with the summary, leaving with the reading place, and
// pausing and resuming with the application.
class MushafSession : public QObject {
    Q_OBJECT

public:
    static const QString kMarkFailed;
    static const QString kFinishFailed;

    MushafSession(MushafServices services, MushafPlace &place);

    // Starts (or resumes) the caller's session; the player is paused on
    // finishing and leaving.
    void open(QuranReadingViewModel *reading, std::shared_ptr<QuranAudioPlayer> player);
    void dispose() { m_disposed = true; }
    bool disposed() const { return m_disposed; }
    // The application came back to the foreground (resumed) or left it.
    void lifecycleChanged(bool resumed);

    bool markingPage() const { return m_markingPage; }
    bool finishing() const { return m_finishing; }
    bool leaving() const { return m_leaving; }

    void markPage(bool advance);
    void finish();
    void leave(bool home);

    QCoro::Task<> markPageRead(bool advance);
    QCoro::Task<> finishReading();
    QCoro::Task<> leaveScreen(bool home);

signals:
    void changed();

private:
    QCoro::Task<> startSession();

    MushafServices m_services;
    MushafPlace &m_place;
    QPointer<QuranReadingViewModel> m_reading;
    std::shared_ptr<QuranAudioPlayer> m_player;
    bool m_disposed = false;
    bool m_markingPage = false;
    bool m_finishing = false;
    bool m_leaving = false;
};
