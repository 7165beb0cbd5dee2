import QtQuick
import QtQuick.Controls

// The popup of a DesktopToolTip, in a file of its own so that the controls
// are loaded only when a tooltip first shows.
ToolTip {}
