import QtQuick

// What an embedded screen that is not built yet shows: nothing.
Item {}
