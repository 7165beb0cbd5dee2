#include "data/services/book_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <exception>
#include <filesystem>
#include <system_error>

#include "paths/app_directories.h"

namespace book_service_detail {

const QString kNoInternet = QStringLiteral("No internet connection.");
const QString kTimedOut = QStringLiteral("Connection timed out. Check internet.");
const QString kFailed = QStringLiteral("Download failed.");
const QByteArray kPdfMagic = QByteArrayLiteral("%PDF-");

HttpClient::Options httpOptions(const BookService::Options &options)
{
    HttpClient::Options http;
    http.allowLoopbackHttp = options.allowLoopbackHttp;
    http.followRedirects = true;
    http.stallTimeout = options.receiveTimeout;
    http.extraCaCertificates = options.extraCaCertificates;
    return http;
}

bool isPdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kPdfMagic.size()) == kPdfMagic;
}

// Names Windows keeps for its devices, whatever follows them after a dot:
// a file "CON.pdf" or "nul.x.pdf" cannot be made there. Compared without
// case and without the spaces Windows drops before the dot.
bool isWindowsDeviceName(const QString &name)
{
    static const QStringList devices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                     QStringLiteral("NUL")};
    QString base = name.left(name.indexOf(QLatin1Char('.')));
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    if (devices.contains(base, Qt::CaseInsensitive))
        return true;
    if (base.size() != 4 || !(base.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)
                              || base.startsWith(QLatin1String("LPT"), Qt::CaseInsensitive)))
        return false;
    // COM1 to COM9 and LPT1 to LPT9, and with the superscript digits one to three.
    const char16_t digit = base.at(3).unicode();
    return (digit >= u'1' && digit <= u'9') || digit == u'\u00b9' || digit == u'\u00b2' || digit == u'\u00b3';
}

// %XX for each UTF-8 byte of the character.
QString escapedCharacter(QChar c)
{
    QString out;
    for (const char byte : QString(c).toUtf8())
        out += QStringLiteral("%%1").arg(uint(quint8(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

BookDownloadError unexpected(const QString &description)
{
    return BookDownloadError(QStringLiteral("Unexpected error: %1").arg(description).toStdString());
}

} // namespace book_service_detail

using namespace book_service_detail;

const QString BookService::kDownloadingSuffix = QStringLiteral(".downloading");

BookService::BookService() : BookService(Options()) {}

BookService::BookService(Options options)
    : m_options(std::move(options)), m_http(std::make_unique<HttpClient>(httpOptions(m_options)))
{
}

QString BookService::getFileName(const QString &key)
{
    // Characters a file name cannot hold, and the escape and digest marks
    // themselves, become %XX per UTF-8 byte: two keys never share a name.
    QString name;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < key.size() && key.at(i + 1).isLowSurrogate()) {
            name += c;
            name += key.at(++i);
        } else if (c.isSurrogate()) {
            // Half a pair has no UTF-8 form of its own.
            name += QStringLiteral("%u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else if (u < 0x20 || u == 0x7f || QStringView(u"/\\:*?\"<>|%~").contains(c)) {
            name += escapedCharacter(c);
        } else {
            name += c;
        }
    }
    // A device's name takes its first character escaped, which no other key's
    // name starts with.
    if (isWindowsDeviceName(name))
        name = escapedCharacter(name.at(0)) + name.mid(1);
    if (name.toUtf8().size() > kMaxNameBytes) {
        // A long key keeps a readable start and takes its digest, after a
        // "~" that no shorter name holds.
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
        const qsizetype room = kMaxNameBytes - 1 - digest.size();
        QString start;
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < name.size();) {
            const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
            const qsizetype size = name.mid(i, length).toUtf8().size();
            if (bytes + size > room)
                break;
            start += name.mid(i, length);
            bytes += size;
            i += length;
        }
        name = start + QLatin1Char('~') + digest;
    }
    return name + QStringLiteral(".pdf");
}

QString BookService::pathOf(const QString &key) const
{
    // Asked every time: the folder may have moved since the last call.
    return AppDirectories::documents() + QLatin1Char('/') + getFileName(key);
}

QCoro::Task<QString> BookService::getBookPath(QString key) { co_return pathOf(key); }

QCoro::Task<bool> BookService::isBookDownloaded(QString key) { co_return QFile::exists(pathOf(key)); }

void BookService::deleteLocalFileOnly(const QString &key) const
{
    try {
        const QString path = pathOf(key);
        QFile::remove(path + kDownloadingSuffix);
        if (QFile::exists(path))
            QFile::remove(path);
    } catch (...) {
        // Deleting is best effort: nothing reaches the caller.
    }
}

void BookService::cancelDownload(const QString &key)
{
    const std::shared_ptr<HttpCancelToken> token = m_running.take(key);
    if (token)
        token->cancel(QStringLiteral("User cancelled download"));
}

QCoro::Task<> BookService::deleteBook(QString key)
{
    cancelDownload(key);
    deleteLocalFileOnly(key);
    co_return;
}

QCoro::Task<> BookService::downloadBook(QString key, std::function<void(double)> onProgress, QString fileUrl)
{
    const QString path = pathOf(key);
    const QString partial = path + kDownloadingSuffix;
    auto token = std::make_shared<HttpCancelToken>();
    m_running.insert(key, token);
    // A later download of the same key owns the entry once it has replaced it.
    const auto finish = [this, key, token]() {
        if (m_running.value(key) == token)
            m_running.remove(key);
    };

    std::exception_ptr failure;
    try {
        const QUrl url(fileUrl, QUrl::StrictMode);
        if (fileUrl.isEmpty() || !HttpClient::isPermitted(url, m_options.allowLoopbackHttp))
            throw BookDownloadError(kFailed.toStdString());
        const QString folder = AppDirectories::documents();
        if (!QDir().mkpath(folder))
            throw unexpected(QStringLiteral("cannot make the folder %1").arg(folder));

        HttpClient::DownloadOptions download;
        download.maxBytes = m_options.maxBytes;
        download.cancel = token;
        download.connectTimeout = m_options.connectTimeout;
        download.deadline = m_options.deadline;
        download.progress = [onProgress](qint64 received, qint64 total) {
            if (total > 0 && onProgress)
                onProgress(double(received) / double(total));
        };
        QCoro::Task<qint64> downloading = m_http->download(url, partial, std::move(download));
        co_await std::move(downloading);

        // A server's error page sent with a success status is no book.
        if (!isPdf(partial))
            throw BookDownloadError(kFailed.toStdString());
        // One step that replaces an earlier copy: the book is never missing
        // meanwhile.
        std::error_code renamed;
        std::filesystem::rename(partial.toStdString(), path.toStdString(), renamed);
        if (renamed)
            throw unexpected(QStringLiteral("cannot move the download into %1").arg(path));
    } catch (const HttpCancelledError &) {
        failure = std::make_exception_ptr(BookDownloadCancelled());
    } catch (const HttpFileError &error) {
        failure = std::make_exception_ptr(unexpected(QString::fromStdString(error.what())));
    } catch (const HttpConnectTimeoutError &) {
        failure = std::make_exception_ptr(BookDownloadError(kTimedOut.toStdString()));
    } catch (const HttpConnectionError &) {
        failure = std::make_exception_ptr(BookDownloadError(kNoInternet.toStdString()));
    } catch (const HttpError &) {
        failure = std::make_exception_ptr(BookDownloadError(kFailed.toStdString()));
    } catch (const BookDownloadError &) {
        failure = std::current_exception();
    } catch (const std::exception &error) {
        failure = std::make_exception_ptr(unexpected(QString::fromStdString(error.what())));
    }
    finish();
    if (!failure)
        co_return;
    // A cancellation by the user is told apart by its token, whatever way Qt ended the transfer.
    if (token->isCancelled())
        failure = std::make_exception_ptr(BookDownloadCancelled());
    // Only the side file goes: a copy downloaded before stays readable.
    QFile::remove(partial);
    std::rethrow_exception(failure);
}
