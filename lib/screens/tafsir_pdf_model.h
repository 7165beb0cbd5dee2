#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PdfOpenCheck;
class TimerDriver;

// The PDF reader of one volume: finds its file (a path, or a PDF among the
// application's assets), shows it once it has opened in time in a process of
// its own (else it cannot be read), reopens it at the page read last, keeps
// that page at every change, and runs the page controls and the go-to-page
// dialog.
// The view reports the viewer's events and turns its pages when asked.
class TafsirPdfModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pdfPath READ pdfPath WRITE setPdfPath NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString bookId READ bookId WRITE setBookId NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    Q_PROPERTY(QUrl source READ source NOTIFY changed)
    // The file the viewer shows: the path given, or the copy of an asset.
    Q_PROPERTY(QString localPath READ localPath NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY changed)
    Q_PROPERTY(QString pillText READ pillText NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY changed)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY changed)
    // The line under "Error loading PDF": the missing path, or that the
    // file is there but cannot be read.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString goToHint READ goToHint NOTIFY changed)

public:
    static constexpr int kRestoreDelayMs = 300;

    explicit TafsirPdfModel(QObject *parent = nullptr);
    ~TafsirPdfModel() override;

    QString pdfPath() const { return m_pdfPath; }
    void setPdfPath(const QString &path);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString bookId() const { return m_bookId; }
    void setBookId(const QString &id);

    bool loading() const { return m_loading; }
    bool error() const { return m_error; }
    // The file's address for this opening alone.
    QUrl source() const;
    QString localPath() const { return m_localPath; }
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    bool ready() const { return m_ready; }
    bool controlsShown() const { return m_controlsShown; }
    QString pillText() const;
    QString percentText() const;
    double progress() const;
    bool canGoPrevious() const { return m_viewerAttached && m_currentPage > 0; }
    bool canGoNext() const { return m_viewerAttached && m_currentPage < m_totalPages - 1; }
    QString errorText() const;
    QString goToHint() const { return QStringLiteral("Enter page number (1-%1)").arg(m_totalPages); }

    QString bookmarkKey() const { return QStringLiteral("bookmark_") + m_bookId; }
    // A whole number with an optional sign, spaces around it allowed.
    static std::optional<int> parsePageNumber(const QString &text);
    // The scale at which the widest page fills the view's width, within the
    // viewer's own bounds; 1 while the widths are not known.
    Q_INVOKABLE static double fitScale(double viewWidth, double widestPageWidth);
    // How far Qt's multi-page PDF view must reach past the left of the space
    // its pages are shown in, and be wider by, so that a page as wide as that
    // space is drawn exactly over it. The view keeps a 2 px margin at its
    // left and makes its one column as wide as itself plus its scroll bar
    // and 2 px, with the page centred in the column: a page as wide as the
    // view itself would lie half a bar and 3 px to the right, cut off.
    Q_INVOKABLE static double viewerOverhang(double scrollBarWidth);

    // Loads the file and records the opening.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();

    // The viewer's reports.
    Q_INVOKABLE void viewerCreated();
    Q_INVOKABLE void documentRendered(int pageCount);
    Q_INVOKABLE void pageChanged(int page);
    Q_INVOKABLE void documentFailed(const QString &failure);

    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void openGoToPage();
    // The dialog's "Go": turns to the page and closes the dialog, or shows
    // the snack bar and leaves it open. True when the page was taken.
    Q_INVOKABLE bool submitGoToPage(const QString &text, QObject *dialog);

signals:
    void changed();
    // The view turns the viewer to this zero-based page.
    void goToPageRequested(int page);

private:
    void load();
    void checked(bool opened);
    void save();
    void restoreSavedPage();
    void goTo(int page);

    // Shared, so a driver the app drops before its views stays alive for the checks and restores still pending.
    std::shared_ptr<TimerDriver> m_timers;
    PdfOpenCheck *m_check;
    QString m_checking;
    quint64 m_opening = 0;
    QString m_pdfPath;
    QString m_title;
    QString m_bookId;
    bool m_loading = true;
    bool m_error = false;
    // The file is there, but the viewer could not read it.
    bool m_unreadable = false;
    QString m_localPath;
    bool m_viewerAttached = false;
    int m_currentPage = 0;
    int m_totalPages = 0;
    bool m_controlsShown = true;
    bool m_ready = false;
    int m_savedPage = 0;
    bool m_restored = false;
    bool m_restorePending = false;
};
