#pragma once

#include <QCoroTask>

class ServiceLocator;

// Fills the locator once per process with the repositories and services of
// every feature. Nothing is built here: each registration holds a factory
// that runs on the first lookup.
QCoro::Task<> registerDependencies(ServiceLocator &locator);
