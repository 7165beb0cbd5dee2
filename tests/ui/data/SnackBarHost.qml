import QtQuick
import Miqvera

Item {
    width: 390
    height: 300
    SnackBarOverlay {}
}
