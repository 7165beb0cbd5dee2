import QtQuick
import Miqvera

Item {
    implicitHeight: 1
    Rectangle {
        x: 18
        width: parent.width - 36
        height: 1
        color: AppColors.withOpacity(Theme.colors.textSecondary, 0.08)
    }
}
