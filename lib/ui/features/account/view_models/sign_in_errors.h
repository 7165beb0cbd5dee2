#pragma once

#include <QString>

// What the sign-in screens say for a failed sign-in, from the error's text:
// the no-connection sentence as it stands, then the backend's codes.
QString loginFailureMessage(const QString &error);
QString sheetFailureMessage(const QString &error);
