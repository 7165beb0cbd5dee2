#pragma once

#include <QCoreApplication>

// Coroutines resume through the event loop, which needs an application
// object; the benchmarks make one the first time they need it.
inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "miqvera_bench";
  static char *argv[] = {name, nullptr};
  static QCoreApplication *application =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)application;
}
