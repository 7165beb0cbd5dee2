// An empty window content, for tests that open dialogs over it.
import QtQuick

Item {}
