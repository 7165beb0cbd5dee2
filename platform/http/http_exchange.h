#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <utility>

#include "http/http_response_parser.h"

class QTcpSocket;

// One HTTP/1.1 request and its answer over a connection of its own (https,
// or plain http where the client allows it), closed after the answer. The
// answer is read by HttpResponseParser, so only a whole one counts; an answer
// that only the closing of the connection ends is whole only when the server
// closed its TLS session properly (its close message came), since a cut
// connection looks the same otherwise.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        none,
        refused,        // nobody listens at the address
        unreachable,    // the host is not known or not reachable
        connectTimeout, // no connection (and TLS) within the connect time
        stalled,        // no byte moved within the stall time
        tls,            // the server's certificate or the handshake failed
        malformed,      // the answer is not a whole HTTP answer
        network,        // the connection failed otherwise
        aborted,        // ended by abort()
    };

    struct Request {
        QByteArray method = "GET";
        QUrl url;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    struct Limits {
        std::chrono::milliseconds stall{30000};
        std::chrono::milliseconds connect{0}; // zero: only the stall time
    };

    HttpExchange(Request request, QList<QSslCertificate> extraCaCertificates, Limits limits, QObject *parent = nullptr);
    ~HttpExchange() override;

    // Once the answer's headers are in; false ends the exchange (aborted).
    std::function<bool(const HttpResponseParser &)> onHeaders;
    // Each piece of the body as it arrives, de-chunked but still in its
    // content encoding; false ends the exchange (aborted).
    std::function<bool(const QByteArray &)> onBody;

    void start();
    // Ends the exchange now, unless it has ended.
    void abort();

    bool isFinished() const { return m_finished; }
    Failure failure() const { return m_failure; }
    // Safe to show: never a header.
    QString errorText() const { return m_error; }
    const HttpResponseParser &response() const { return m_parser; }

signals:
    // Emitted once, from the event loop, after the exchange has ended.
    void finished();

private:
    void sendRequest();
    void readAnswer();
    void connectionClosed();
    void socketFailed();
    void finish(Failure failure, const QString &error = {});

    Request m_request;
    QList<QSslCertificate> m_extraCaCertificates;
    Limits m_limits;
    QPointer<QTcpSocket> m_socket;
    HttpResponseParser m_parser;
    QTimer m_stallTimer;
    QTimer m_connectTimer;
    bool m_finished = false;
    // The server sent TLS's close message.
    bool m_tlsClosed = false;
    Failure m_failure = Failure::none;
    QString m_error;
};
