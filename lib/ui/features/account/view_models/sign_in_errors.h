#pragma once

#include <QString>

// What the sign-in screens say for a failed sign-in, from the error's text:
// the no-connection sentence as it stands, then the backend's codes.
// A build without a backend and a backend that does not answer are said as
// such, since retrying cannot help the one and needs a connection for the
// other.
QString loginFailureMessage(const QString &error);
QString sheetFailureMessage(const QString &error);
// The sentence for a failure every account screen words alike (no
// connection, no backend in this build, a backend that does not answer), or
// an empty text for the screen's own.
QString accountFailureSentence(const QString &error);
