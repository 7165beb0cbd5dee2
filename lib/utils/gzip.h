#pragma once

#include <QByteArray>

#include <stdexcept>

// The stream is not gzip, is cut short, or unpacks to more than allowed.
class GzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A gzip stream (with its header) of the bytes: window of 15 bits, memory
// level 8, default strategy.
QByteArray gzipCompress(const QByteArray &data, int level = 6);

// The bytes of a whole gzip stream. Unpacking stops as soon as it would pass
// maxBytes, so a small hostile file cannot fill the memory.
QByteArray gzipDecompress(const QByteArray &data, qint64 maxBytes);
