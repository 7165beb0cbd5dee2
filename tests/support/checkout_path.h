#pragma once

#include <QString>

// Files of the checkout and of its build, as the tests reach them. Test code
// names them relative to the checkout (miqvera_test_paths in the build);
// only checkout_path.cpp knows where the checkout is, so every other test
// source compiles the same in any clone and the compiler cache serves it.
// An absolute path is returned as it is.
QString checkoutPath(const QString &relative);
inline QString checkoutPath(const char *relative) { return checkoutPath(QString::fromUtf8(relative)); }
