import QtQuick
import Miqvera

// The home screen's slot for the milestone check; it draws nothing.
MilestoneCelebration {
    objectName: "milestoneCelebration"
}
