#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where one word's recorded pronunciation lives: "/wbw/CCC_AAA_WWW.mp3" on
// the word-audio host, each number at least three digits. None when the
// verse key is not two whole numbers joined by a colon, or the host is not
// an https address (tests may allow plain http to a loopback address).
std::optional<QUrl> wordAudioUrl(const QUrl &host, const QString &verseKey, qint64 position,
                                 bool allowLoopbackHttp = false);
