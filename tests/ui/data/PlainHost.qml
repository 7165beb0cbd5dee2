import QtQuick

// An empty page for what opens over a window.
Item {}
