#pragma once

#include <QString>

#include <exception>

// What Home says when today's prayer times could not be loaded: a sentence
// for the user, never a developer's message (those go to the log).
namespace HomeLoadFailure {

QString message(const std::exception_ptr &error, const QString &city);

} // namespace HomeLoadFailure
