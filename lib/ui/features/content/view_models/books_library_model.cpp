/*
 * Backs the book library screen: one model loads the rows, filters them by category and feeds a
 * list model, and a card model handles the status, download, opening and deletion of one book.
 * Library state changes go through showVisible, which brings the visible list into line with the
 * load state and the selected category. Cards take their book service from the library and name
 * books by a key made from the row. Card coroutines hold the service themselves and test a guarded
 * pointer after waiting, since the card may be destroyed meanwhile.
 */
#include "ui/features/content/view_models/books_library_model.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>

#include <chrono>
#include <cmath>

#include "backend/backend_client.h"
#include "data/services/book_service.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/phone/haptics.h"
#include "http/http_client.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/newest_read.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

namespace books_library_detail {

const QString kAll = QStringLiteral("all");
const QColor kFailureRed(0xC6, 0x28, 0x28);

// A value of a row as text, as the book key spells it.
QString keyPart(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // Whole doubles lose their fraction so that keys stay plain: 3.0 gives "3", while 2.5
        // gives "2.5". Below 1e15 the conversion to qint64 is exact.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number);
    }
    return value.toString();
}

QString textOf(const QVariantMap &row, const QString &column)
{
    const QVariant value = row.value(column);
    // A value that is not a string gives an empty text instead of being converted, so a number in
    // a text column is treated as missing.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Each call makes a new service, with the registered options if there are any. Cards share the
// library's instance rather than calling this.
std::shared_ptr<BookService> defaultService()
{
    if (sl.isRegistered<BookService::Options>())
        return std::make_shared<BookService>(*sl.get<BookService::Options>());
    return std::make_shared<BookService>();
}

void lightTick()
{
    if (sl.isRegistered<Haptics>())
        sl.get<Haptics>()->lightImpact();
}

// Drops the navigation's result, leaving a task without a value for spawnGuarded.
QCoro::Task<> pushed(QCoro::Task<PhoneNavigator::Result> navigation) { co_await std::move(navigation); }

} // namespace books_library_detail

using namespace books_library_detail;

int BookRowListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant BookRowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case RowRole: return m_rows.at(index.row());
    case BookKeyRole: return BooksLibraryModel::bookKey(m_rows.at(index.row()));
    default: return {};
    }
}

QHash<int, QByteArray> BookRowListModel::roleNames() const { return {{RowRole, "row"}, {BookKeyRole, "bookKey"}}; }

// Changes the list by single removals and insertions, so that rows which stay are not reset. The
// indexes must be ascending and without repeats. Rows that stay keep the data they were inserted
// with, so after new data has been loaded the model has to be cleared first, as load does.
void BookRowListModel::show(const QList<QVariantMap> &rows, const QList<int> &indexes)
{
    // Runs from the end so that a removal does not shift the positions still to be visited.
    for (qsizetype at = m_indexes.size() - 1; at >= 0; --at) {
        if (indexes.contains(m_indexes.at(at)))
            continue;
        beginRemoveRows({}, int(at), int(at));
        m_indexes.removeAt(at);
        m_rows.removeAt(at);
        endRemoveRows();
    }
    // What stays is in order and a part of indexes: the new ones fit between.
    for (qsizetype at = 0; at < indexes.size(); ++at) {
        // With 0 and 2 shown and 0, 1, 2 wanted, position 0 matches, 1 is inserted at position 1,
        // and the old 2 then matches at position 2.
        if (at < m_indexes.size() && m_indexes.at(at) == indexes.at(at))
            continue;
        beginInsertRows({}, int(at), int(at));
        m_indexes.insert(at, indexes.at(at));
        m_rows.insert(at, rows.value(indexes.at(at)));
        endInsertRows();
    }
}

void BookRowListModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_indexes.clear();
    endResetModel();
}

BooksLibraryModel::BooksLibraryModel(QObject *parent)
    : BooksLibraryModel(&BackendClient::instance(), defaultService(), parent)
{
    // Loading starts only in this constructor; a model built with an explicit backend and service
    // waits for a call to reload.
    reload();
}

BooksLibraryModel::BooksLibraryModel(BackendClient *backend, std::shared_ptr<BookService> service, QObject *parent)
    : QObject(parent), m_backend(backend), m_service(std::move(service)), m_visible(this)
{
    // canGoBack is answered by the navigator, so the navigator's changes are passed on as this
    // model's own.
    connect(&PhoneNavigator::instance(), &PhoneNavigator::changed, this, &BooksLibraryModel::changed);
}

BooksLibraryModel::~BooksLibraryModel() = default;

// A row with category "tafsir" and volume 3 gives "tafsir_3"; a missing part is spelled "null".
// The key names the book in the service calls, so a new spelling would no longer match books
// stored under the old one.
QString BooksLibraryModel::bookKey(const QVariantMap &row)
{
    return keyPart(row.value(QStringLiteral("category"))) + QLatin1Char('_')
           + keyPart(row.value(QStringLiteral("volume_number")));
}

QString BooksLibraryModel::chipLabel(const QString &category)
{
    if (category == kAll)
        return QStringLiteral("All");
    return category.left(1).toUpper() + category.mid(1);
}

// "all" comes first, then each category once, in the order the rows bring them. Rows without a
// text category add no chip and appear just under "all".
QStringList BooksLibraryModel::categories(const QList<QVariantMap> &rows)
{
    QStringList list{kAll};
    for (const QVariantMap &row : rows) {
        const QString category = textOf(row, QStringLiteral("category"));
        if (!category.isEmpty() && !list.contains(category))
            list.append(category);
    }
    return list;
}

QVariantList BooksLibraryModel::chips() const
{
    QVariantList list;
    for (const QString &category : categories(m_rows))
        list.append(QVariantMap{{QStringLiteral("category"), category},
                                {QStringLiteral("label"), chipLabel(category)},
                                {QStringLiteral("selected"), category == m_selected}});
    return list;
}

bool BooksLibraryModel::canGoBack() const { return PhoneNavigator::instance().canPop(); }

void BooksLibraryModel::showVisible()
{
    // While loading or after a failure the list is empty, even though m_rows may still hold the
    // rows of an earlier load.
    if (m_state != Loaded) {
        m_visible.clear();
        return;
    }
    QList<int> indexes;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_selected == kAll || m_rows.at(i).value(QStringLiteral("category")).toString() == m_selected)
            indexes.append(int(i));
    }
    m_visible.show(m_rows, indexes);
}

QCoro::Task<> BooksLibraryModel::load()
{
    m_state = Loading;
    // Emptied before the request, so that the later show inserts every row afresh instead of
    // keeping old copies under equal indexes.
    m_visible.clear();
    emit changed();
    BackendQuery query = m_backend->from(QStringLiteral("books")).select();
    query.order(QStringLiteral("category")).order(QStringLiteral("volume_number"));
    QCoro::Task<bool> applying =
        applyNewest(this, m_generation, query.rows(), [this](std::optional<QJsonArray> rows) {
            // No value means the read failed. In a successful answer, entries that are not objects
            // are passed over.
            if (rows) {
                m_rows.clear();
                for (const QJsonValue &row : *rows) {
                    if (row.isObject())
                        m_rows.append(row.toObject().toVariantMap());
                }
            }
            // A failed read keeps the earlier rows, so their chips stay.
            m_state = rows ? Loaded : Failed;
            // Has to follow the change of m_state, which showVisible tests first.
            showVisible();
            emit changed();
        });
    co_await std::move(applying);
}

void BooksLibraryModel::reload() { spawnGuarded(QStringLiteral("books load failed"), load()); }

void BooksLibraryModel::selectCategory(const QString &category)
{
    if (category == m_selected)
        return;
    // A choice made while loading is kept and takes effect when the rows arrive.
    m_selected = category;
    showVisible();
    emit changed();
}

void BooksLibraryModel::back()
{
    lightTick();
    PhoneNavigator::instance().back();
}

BookCardModel::BookCardModel(QObject *parent) : QObject(parent) {}

BookCardModel::~BookCardModel()
{
    // A card destroyed in mid-download has the service delete the book under its key. The download
    // coroutine then finds its guarded pointer null and leaves the card's fields alone.
    if (m_downloading && m_service)
        spawnGuarded(QStringLiteral("book delete failed"), m_service->deleteBook(m_key));
}

void BookCardModel::setLibrary(BooksLibraryModel *library)
{
    if (library == m_library)
        return;
    m_library = library;
    // Without a library there is no service, and checkStatus and handleAction then return at once.
    m_service = library ? library->service() : nullptr;
    emit changed();
}

void BookCardModel::setRow(const QVariantMap &row)
{
    if (row == m_row)
        return;
    m_row = row;
    // The key follows the row; a download already running keeps the copy it took at its start.
    m_key = BooksLibraryModel::bookKey(row);
    emit changed();
}

QString BookCardModel::title() const
{
    const QString title = textOf(m_row, QStringLiteral("title"));
    // The type decides, not the content: a text title is used even when empty, and otherwise
    // volume 3 is shown as "Volume 3".
    if (m_row.value(QStringLiteral("title")).typeId() == QMetaType::QString)
        return title;
    return QStringLiteral("Volume ") + keyPart(m_row.value(QStringLiteral("volume_number")));
}

QString BookCardModel::readerTitle() const
{
    return m_row.value(QStringLiteral("title")).typeId() == QMetaType::QString
               ? m_row.value(QStringLiteral("title")).toString()
               : QStringLiteral("Book");
}

QString BookCardModel::sizeLabel() const
{
    return m_downloaded ? QString() : textOf(m_row, QStringLiteral("file_size_label"));
}

QString BookCardModel::coverUrl() const
{
    const QString address = textOf(m_row, QStringLiteral("cover_url"));
    // An address that the HTTP client does not permit is shown as no cover. Strict parsing makes a
    // malformed address invalid instead of repairing it.
    return HttpClient::isPermitted(QUrl(address, QUrl::StrictMode), false) ? address : QString();
}

// The cast cuts off rather than rounds: 0.999 shows "99%", and "100%" appears once progress
// reaches 1.
QString BookCardModel::progressText() const { return QString::number(int(m_progress * 100)) + QLatin1Char('%'); }

QString BookCardModel::actionLabel() const
{
    // Downloading is tested before downloaded, the same order as in handleAction, so the label
    // names what a press will do.
    return m_downloading ? QStringLiteral("Cancel") : m_downloaded ? QStringLiteral("Read") : QStringLiteral("Download");
}

QString BookCardModel::actionIcon() const
{
    return m_downloading ? QStringLiteral("close") : m_downloaded ? QStringLiteral("menu_book") : QStringLiteral("download");
}

void BookCardModel::start() { spawnGuarded(QStringLiteral("book status failed"), checkStatus()); }

QCoro::Task<> BookCardModel::checkStatus()
{
    const QPointer<BookCardModel> self(this);
    const std::shared_ptr<BookService> service = m_service;
    if (!service)
        co_return;
    bool present = false;
    try {
        QCoro::Task<bool> checking = service->isBookDownloaded(m_key);
        present = co_await std::move(checking);
    } catch (...) {
        // A failed check leaves the card as not downloaded.
    }
    // Only a positive answer changes the card; its fields may be touched after the wait only while
    // self is set.
    if (!self || !present)
        co_return;
    m_downloaded = true;
    emit changed();
}

void BookCardModel::handleAction()
{
    if (!m_service)
        return;
    if (m_downloading) {
        // The flags are left alone here; download() resets them when the task it waits for ends.
        m_service->cancelDownload(m_key);
        return;
    }
    if (m_downloaded) {
        user_action::spawn(QStringLiteral("book open failed"), openReader());
        return;
    }
    user_action::spawn(QStringLiteral("book download failed"), download());
}

QCoro::Task<> BookCardModel::openReader()
{
    const QPointer<BookCardModel> self(this);
    const std::shared_ptr<BookService> service = m_service;
    QCoro::Task<QString> finding = service->getBookPath(m_key);
    const QString path = co_await std::move(finding);
    // The title and key below are read from the card, so it must still exist after the wait.
    if (!self)
        co_return;
    lightTick();
    const QVariantMap args{{QStringLiteral("pdfPath"), path},
                           {QStringLiteral("title"), readerTitle()},
                           {QStringLiteral("bookId"), m_key}};
    // Started on its own rather than awaited, so opening counts as finished without waiting for
    // the navigation's result.
    spawnGuarded(QStringLiteral("book reader failed"),
                 pushed(PhoneNavigator::instance().push(QStringLiteral("TafsirPdfScreen"), args)));
}

QCoro::Task<> BookCardModel::download()
{
    const QPointer<BookCardModel> self(this);
    // Held by this frame, so the service outlives a download whose card and screen have gone.
    const std::shared_ptr<BookService> service = m_service;
    // Copied, as setRow may change m_key or the card may go while the download runs.
    const QString key = m_key;
    const QString address = textOf(m_row, QStringLiteral("file_url"));
    // Set before the first wait, so a second press of the button cancels instead of starting
    // another download.
    m_downloading = true;
    m_progress = 0;
    emit changed();

    QString failure;
    bool done = false;
    try {
        QCoro::Task<> downloading = service->downloadBook(
            key,
            [self](double progress) {
                // The service may report progress after the card has gone, so the callback holds
                // the guarded pointer and not this.
                if (!self)
                    return;
                self->m_progress = progress;
                emit self->changed();
            },
            address);
        co_await std::move(downloading);
        // Reached only when the wait ends without an exception. A cancelled download leaves both
        // done and failure unset, so the card returns to "Download" without a message; other
        // standard exceptions supply the text shown below.
        done = true;
    } catch (const BookDownloadCancelled &) {
    } catch (const std::exception &error) {
        failure = QString::fromStdString(error.what());
    }
    if (!self)
        co_return;
    m_downloading = false;
    m_downloaded = done;
    if (!done)
        m_progress = 0;
    emit changed();
    if (!failure.isEmpty())
        SnackBarService::instance().show(failure, kFailureRed, 4s);
}

void BookCardModel::requestDelete()
{
    if (m_downloaded && !m_downloading)
        user_action::spawn(QStringLiteral("book delete failed"), deleteAfterConfirmation());
}

QCoro::Task<> BookCardModel::deleteAfterConfirmation()
{
    const QPointer<BookCardModel> self(this);
    const std::shared_ptr<BookService> service = m_service;
    const QString key = m_key;
    QCoro::Task<PhoneNavigator::Result> asking = PhoneNavigator::instance().showDialog(QStringLiteral("BookDeleteDialog"));
    const PhoneNavigator::Result answer = co_await std::move(asking);
    // A dialog closed without an answer counts as a refusal.
    if (!answer || !answer->toBool())
        co_return;
    // Once confirmed, the deletion goes ahead even if the card has gone, since this frame holds
    // the service and the key. If it throws, the lines below do not run and the card stays marked
    // as downloaded.
    QCoro::Task<> deleting = service->deleteBook(key);
    co_await std::move(deleting);
    if (!self)
        co_return;
    m_downloaded = false;
    m_progress = 0;
    emit changed();
}

// The dialog's name must stay the same as the string deleteAfterConfirmation passes to showDialog.
MIQVERA_PHONE_ROUTE(Page, "BooksLibraryScreen", "qrc:/Miqvera/ui/features/content/views/BooksLibraryScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "BookDeleteDialog", "qrc:/Miqvera/ui/features/content/views/BookDeleteDialog.qml")

#include "moc_books_library_model.cpp"
