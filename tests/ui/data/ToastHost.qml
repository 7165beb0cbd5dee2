import QtQuick
import Miqvera

Item {
    width: 800
    height: 600
    ToastOverlay {}
}
