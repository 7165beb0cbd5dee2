#pragma once

#include <QString>

#include <functional>

// The application's debug lines ("⚠️ ", "❌ ", "✅ ", "🔥 " markers). They go
// to standard error unless a sink is installed (tests capture them).
void debugPrint(const QString &line);

using DebugPrintSink = std::function<void(const QString &line)>;
// Installs a sink (empty = standard error) and returns the previous one.
DebugPrintSink setDebugPrintSink(DebugPrintSink sink);
