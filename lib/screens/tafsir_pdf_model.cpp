/*
 * Drives a PDF reader from finding the file to remembering the page. load() settles on a local
 * file and hands it to PdfOpenCheck; only when checked() hears that it opened does source() give
 * the viewer an address. The viewer then reports through viewerCreated() and documentRendered(),
 * in either order, and once both have come the saved page is turned to after a short delay. Later
 * page changes, from the viewer or the controls, are written to the shared preferences under the
 * book's own key. The path and the book id must be set before start(), since their setters load
 * nothing.
 */
#include "screens/tafsir_pdf_model.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>
#include <QSaveFile>

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "asset_bundle/asset_bundle.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/services/book_service.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/pdf_open_check.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/guarded_start.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"
#include "utils/timer_driver.h"

using namespace std::chrono_literals;

namespace tafsir_pdf_detail {

const QColor kInvalidRed(0xC6, 0x28, 0x28);

// Decides between a file on disk and an application asset: "/books/a.pdf" and "C:\books\a.pdf" are
// files, "assets/a.pdf" is an asset.
bool isFilePath(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'));
}

} // namespace tafsir_pdf_detail

using namespace tafsir_pdf_detail;

// Without a registered driver, the pointer is built with an empty owner around the Qt driver's
// instance, so releasing it never deletes that instance. m_timers is declared before m_check and
// is therefore ready when the check receives it.
TafsirPdfModel::TafsirPdfModel(QObject *parent)
    : QObject(parent),
      m_timers(sl.isRegistered<TimerDriver>()
                   ? sl.get<TimerDriver>()
                   : std::shared_ptr<TimerDriver>(std::shared_ptr<TimerDriver>(), &QtTimerDriver::instance())),
      m_check(new PdfOpenCheck(m_timers, this))
{
    connect(m_check, &PdfOpenCheck::finished, this, &TafsirPdfModel::checked);
}

TafsirPdfModel::~TafsirPdfModel() = default;

// Stores the path without loading it: a new path takes effect at the next start() or retry().
void TafsirPdfModel::setPdfPath(const QString &path)
{
    if (path == m_pdfPath)
        return;
    m_pdfPath = path;
    emit changed();
}

void TafsirPdfModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void TafsirPdfModel::setBookId(const QString &id)
{
    if (id == m_bookId)
        return;
    m_bookId = id;
    emit changed();
}

QString TafsirPdfModel::pillText() const
{
    if (m_totalPages < 1)
        return QStringLiteral("Loading...");
    // m_currentPage counts from zero, while the reader sees pages counted from one.
    return QStringLiteral("Page %1 / %2").arg(m_currentPage + 1).arg(m_totalPages);
}

QString TafsirPdfModel::percentText() const
{
    if (m_totalPages <= 0)
        return {};
    // Whole-number division rounds down: the first of 300 pages gives 100 / 300, shown as 0%, and
    // the last page gives exactly 100%.
    return QString::number((m_currentPage + 1) * 100 / m_totalPages) + QStringLiteral("% read");
}

QUrl TafsirPdfModel::source() const
{
    if (m_localPath.isEmpty())
        return {};
    // Qt Quick's image cache keys a page by its document's address, and its
    // image thread may still be drawing a page of an earlier reader's document
    // when the same file opens again: each opening's own address keeps the new
    // reader from being handed that page.
    QUrl url = QUrl::fromLocalFile(m_localPath);
    url.setQuery(QStringLiteral("opening=%1").arg(m_opening));
    return url;
}

double TafsirPdfModel::progress() const
{
    return m_totalPages > 0 ? double(m_currentPage + 1) / double(m_totalPages) : 0.0;
}

QString TafsirPdfModel::errorText() const
{
    if (m_unreadable)
        return QStringLiteral("This file cannot be read as a PDF. It may be damaged; download it again.");
    return QStringLiteral("Missing: ") + m_pdfPath;
}

double TafsirPdfModel::fitScale(double viewWidth, double widestPageWidth)
{
    // The viewer's pinch stays within 0.1 to 10.
    constexpr double kMinScale = 0.1;
    constexpr double kMaxScale = 10;
    // The finite checks are needed besides the comparisons, because NaN compares false with
    // everything and would pass them. A 400 px view and an 800 px page give 0.5.
    if (!std::isfinite(viewWidth) || !std::isfinite(widestPageWidth) || viewWidth <= 0 || widestPageWidth <= 0)
        return 1;
    return std::clamp(viewWidth / widestPageWidth, kMinScale, kMaxScale);
}

// Solves the edge formula below for an edge at 0, which gives twice the margin plus the extra plus
// the bar. With a 12 px bar the overhang is 18: 2 - 18 + (18 + 12 + 2) / 2 = 0.
double TafsirPdfModel::viewerOverhang(double scrollBarWidth)
{
    constexpr double kViewMargin = 2;
    constexpr double kColumnExtra = 2;
    const double bar = std::isfinite(scrollBarWidth) && scrollBarWidth > 0 ? scrollBarWidth : 0;
    // The page's left edge lies at margin - overhang + (overhang + bar + extra) / 2.
    return 2 * kViewMargin + kColumnExtra + bar;
}

// Accepts " 12 ", "+5" and "-3", and refuses an empty text, a lone sign and anything but the
// digits 0 to 9. The range of pages is not checked here but in submitGoToPage().
std::optional<int> TafsirPdfModel::parsePageNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = (trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (at >= trimmed.size())
        return std::nullopt;
    for (; at < trimmed.size(); ++at) {
        if (trimmed.at(at) < QLatin1Char('0') || trimmed.at(at) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // The digits may still be too many for an int, as in 99999999999; ok is then false and there
    // is no number.
    const int number = trimmed.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// The opening is recorded whether or not the file loads, and only here, so a retry() does not
// count as another one. The book id is copied into the task, which therefore does not need the
// model.
void TafsirPdfModel::start()
{
    load();
    if (sl.isRegistered<ActivityTrackerRepository>())
        spawnGuarded(QStringLiteral("book opening not recorded"), [bookId = m_bookId]() {
            return sl.get<ActivityTrackerRepository>()->recordBookOpened(bookId);
        });
}

void TafsirPdfModel::retry() { load(); }

// Clears the last outcome and announces it first, so the view shows loading and source() is empty
// while the file is sought. Failures up to the start of the check end in the catch; later ones
// arrive through checked() or documentFailed().
void TafsirPdfModel::load()
{
    m_loading = true;
    m_error = false;
    m_unreadable = false;
    m_localPath.clear();
    emit changed();
    try {
        const qint64 saved = sharedPreferences().getInt(bookmarkKey()).value_or(0);
        // The stored value is 64 bits wide and may be anything: a negative one becomes 0 and a
        // huge one the largest int, which restoreSavedPage() then refuses as beyond the last page.
        m_savedPage = int(std::clamp<qint64>(saved, 0, std::numeric_limits<int>::max()));
        QString local;
        if (isFilePath(m_pdfPath)) {
            if (!QFileInfo(m_pdfPath).isFile())
                throw std::runtime_error("File not found");
            local = m_pdfPath;
        } else {
            // Only the application's own assets: never a path relative to the working folder.
            AssetBundle *assets = AssetBundle::shared();
            const std::optional<QByteArray> bytes = assets ? assets->loadBytes(m_pdfPath) : std::nullopt;
            if (!bytes)
                throw std::runtime_error("Unable to load asset: " + m_pdfPath.toStdString());
            local = QDir::tempPath() + QLatin1Char('/') + BookService::getFileName(m_bookId);
            // QSaveFile writes beside the target and replaces it only at commit(), so a failed or
            // short write leaves no half-written PDF under this name. The name depends on the book
            // id, so loading the same book again replaces its copy.
            QSaveFile copy(local);
            if (!copy.open(QIODevice::WriteOnly) || copy.write(*bytes) != bytes->size() || !copy.commit())
                throw std::runtime_error("cannot write " + local.toStdString());
        }
        // The viewer opens a document on this thread: it sees only one that
        // opened in time elsewhere, as one that loops or has countless pages
        // would stop the window.
        m_checking = local;
        // The loading state outlasts this call: checked() ends it and takes the path from
        // m_checking, which must be set before the check starts.
        m_check->start(local);
    } catch (const std::exception &failure) {
        debugPrint(QStringLiteral("Error loading PDF: ") + QString::fromStdString(failure.what()));
        m_loading = false;
        // m_unreadable stays false here, so errorText() names the path instead of calling the file
        // damaged.
        m_error = true;
        emit changed();
    }
}

void TafsirPdfModel::checked(bool opened)
{
    // Shared by all readers in the process, so two models showing the same file never get the same
    // opening number and thus never the same address.
    static quint64 openings = 0;
    m_loading = false;
    if (opened) {
        m_localPath = m_checking;
        m_opening = ++openings;
        // Shown as current straight away, before the page count is known; documentRendered() puts
        // it back to 0 if the document turns out to be too short.
        m_currentPage = m_savedPage;
    } else {
        debugPrint(QStringLiteral("Error loading PDF: it did not open, or not within %1 s: ")
                       .arg(PdfOpenCheck::kLimit.count() / 1000) + m_checking);
        m_error = true;
        m_unreadable = true;
    }
    emit changed();
}

void TafsirPdfModel::viewerCreated()
{
    if (m_viewerAttached)
        return;
    m_viewerAttached = true;
    emit changed();
    // The document can be ready before the viewer is: the restore waits for both.
    restoreSavedPage();
}

void TafsirPdfModel::documentRendered(int pageCount)
{
    // A negative count is taken as no pages. With 100 pages, a saved index of 120 falls back to
    // page 0, but the stored bookmark stays until the next page change.
    m_totalPages = std::max(0, pageCount);
    m_ready = true;
    // The viewer opens at its first page: a saved page it will not turn to is not shown as current.
    if (m_currentPage >= m_totalPages)
        m_currentPage = 0;
    emit changed();
    restoreSavedPage();
}

// Called from both viewer reports; the one that completes the conditions starts the timer, and
// m_restored keeps it from starting twice. A saved page 0 needs no turn, as the viewer opens
// there.
void TafsirPdfModel::restoreSavedPage()
{
    if (m_restored || !m_ready || m_savedPage <= 0 || !m_viewerAttached || m_savedPage >= m_totalPages)
        return;
    m_restored = true;
    m_restorePending = true;
    // The timer can fire after the reader is closed, so the callback reaches the model only
    // through a pointer that turns null with it.
    const QPointer<TafsirPdfModel> self(this);
    const int target = m_savedPage;
    m_timers->start(std::chrono::milliseconds(kRestoreDelayMs), [self, target]() {
        if (!self)
            return;
        // Cleared before the page is requested, so that pageChanged() heeds the viewer's reports
        // again from this turn on.
        self->m_restorePending = false;
        if (!self->m_viewerAttached)
            return;
        emit self->goToPageRequested(target);
        self->m_currentPage = target;
        emit self->changed();
    });
}

void TafsirPdfModel::pageChanged(int page)
{
    // The viewer settling on its first page before the saved one is turned to
    // is no reading: it must not overwrite the saved page.
    if (page < 0 || !m_ready || m_restorePending || page == m_currentPage)
        return;
    m_currentPage = page;
    emit changed();
    save();
}

void TafsirPdfModel::documentFailed(const QString &failure)
{
    debugPrint(QStringLiteral("PDF error: ") + failure);
    m_error = true;
    m_unreadable = true;
    m_loading = false;
    emit changed();
}

// Stores the zero-based index, and nothing before a viewer is attached, so a page number set while
// loading cannot replace the bookmark.
void TafsirPdfModel::save()
{
    if (m_viewerAttached && m_currentPage >= 0)
        sharedPreferences().setInt(bookmarkKey(), m_currentPage);
}

// Does not check the range: its callers do, through canGoNext(), canGoPrevious() or the check in
// submitGoToPage().
void TafsirPdfModel::goTo(int page)
{
    emit goToPageRequested(page);
    // If the viewer reports the turn during the signal, pageChanged() may already have set the
    // page, and the change is not announced again. A report that comes later equals m_currentPage
    // and is ignored there.
    if (page != m_currentPage) {
        m_currentPage = page;
        emit changed();
    }
    save();
}

void TafsirPdfModel::nextPage()
{
    if (canGoNext())
        goTo(m_currentPage + 1);
}

void TafsirPdfModel::previousPage()
{
    if (canGoPrevious())
        goTo(m_currentPage - 1);
}

void TafsirPdfModel::toggleControls()
{
    m_controlsShown = !m_controlsShown;
    emit changed();
}

void TafsirPdfModel::openGoToPage()
{
    if (!m_viewerAttached || m_totalPages == 0)
        return;
    // The dialog gets this model along with the current page, counted from one, as its starting
    // text.
    PhoneNavigator::instance().openDialog(QStringLiteral("TafsirGoToPageDialog"),
                                          QVariantMap{{QStringLiteral("model"), QVariant::fromValue(this)},
                                                      {QStringLiteral("initialText"),
                                                       QString::number(m_currentPage + 1)}});
}

bool TafsirPdfModel::submitGoToPage(const QString &text, QObject *dialog)
{
    const std::optional<int> number = parsePageNumber(text);
    // Refuses what is no number as well as 0, negative numbers and anything past the last page;
    // while the page count is 0, every number is refused.
    if (!number || *number < 1 || *number > m_totalPages) {
        SnackBarService::instance().show(
            QStringLiteral("Please enter a valid page number between 1 and %1").arg(m_totalPages), kInvalidRed, 4s);
        return false;
    }
    // A dialog that is null or no QQuickItem is simply not closed; the page is turned all the
    // same.
    if (auto *item = qobject_cast<QQuickItem *>(dialog))
        PhoneNavigator::instance().closeModalOf(item);
    // The typed number counts from one and the viewer from zero: "12" turns to index 11.
    goTo(*number - 1);
    return true;
}

// The dialog's name must stay the same as the one openGoToPage() asks the navigator for.
MIQVERA_PHONE_ROUTE(Page, "TafsirPdfScreen", "qrc:/Miqvera/screens/TafsirPdfScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "TafsirGoToPageDialog", "qrc:/Miqvera/screens/TafsirGoToPageDialog.qml")

#include "moc_tafsir_pdf_model.cpp"
