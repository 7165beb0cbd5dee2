/*
 * Accepts plain connections on a free loopback port and turns the bytes of each into a parsed
 * request head for the subclass's serve(). Partial heads wait in a map keyed by socket, whose
 * entry goes when the socket is destroyed.
 */
#include "loopback_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(const char *name)
{
    if (!listen(QHostAddress::LocalHost, 0))
        qFatal("%s cannot listen on 127.0.0.1", name);
}

QByteArray LoopbackHttpServer::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

void LoopbackHttpServer::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { readRequest(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The pointer serves only as a key here, as the socket is already being destroyed.
    connect(socket, &QObject::destroyed, this, [this, socket]() { m_pending.remove(socket); });
}

void LoopbackHttpServer::readRequest(QTcpSocket *socket)
{
    // Creates an empty entry on the first read; later reads append to it.
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // Emptied before serve() runs, so the next read starts a new head. Bytes after the blank line
    // are dropped.
    buffer.clear();
    RequestHead request;
    request.target = QString::fromUtf8(lines.value(0).trimmed().split(' ').value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    serve(socket, request);
}
