#pragma once

#include <QString>

class LocalWidgetStorage;

// The widget storage as text, for people checking what the widgets would
// show: one line per key ("key<TAB>type<TAB>value"; strings JSON-quoted, so a
// value cannot break the line), then "redraws:" and one line per redraw
// request, oldest first ("provider<TAB>UTC time").
QString dumpWidgetStorage(const LocalWidgetStorage &storage);
