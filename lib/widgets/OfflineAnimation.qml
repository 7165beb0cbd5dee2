import QtQuick
import Miqvera

// The friendly placeholder for content that failed to load: a pulsing mark,
// a headline, an explanation and "Try Again" (enabled by onRetry). Its
// mark takes the caller's colours; the cross stays red.
OfflineAnimationBase {
    id: root

    // The texts' own fixed colours on light; on dark those would vanish
    // into the page, so the theme's text colours stand in.
    property color titleColor: Theme.dark ? Theme.colors.textPrimary : "#1A2C29"
    property color messageColor: Theme.dark ? Theme.colors.textSecondary : "#536662"

    property real _wifi: 0
    property real _pulse: 0.8
    property real _fade: 0

    implicitWidth: Math.max(320, content.implicitWidth)
    implicitHeight: content.implicitHeight

    // Forth and back without end, on an ease-in-out curve; only while shown,
    // as a running animation makes the window draw every frame.
    SequentialAnimation on _wifi {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 0; to: 1; duration: 2000; easing.type: Easing.InOutCubic }
        NumberAnimation { from: 1; to: 0; duration: 2000; easing.type: Easing.InOutCubic }
    }
    SequentialAnimation on _pulse {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 0.8; to: 1.2; duration: 1500; easing.type: Easing.InOutCubic }
        NumberAnimation { from: 1.2; to: 0.8; duration: 1500; easing.type: Easing.InOutCubic }
    }
    NumberAnimation on _fade { from: 0; to: 1; duration: 1000; easing.type: Easing.InOutCubic }

    Column {
        id: content
        anchors.centerIn: parent
        width: Math.min(root.width, 420)
        spacing: 0

        Item {
            objectName: "offlineMark"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120
            scale: root._pulse

            RadialGlow {
                anchors.fill: parent
                color: root.primaryColor
            }
            OfflineWifiPainter {
                anchors.fill: parent
                primaryColor: root.primaryColor
                accentColor: root.accentColor
                progress: root._wifi
            }
        }
        Item { width: 1; height: 32 }
        Column {
            width: parent.width
            opacity: root._fade

            AppText {
                objectName: "offlineTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.title
                style: AppTypography.base(700, 24)
                color: root.titleColor
            }
            Item { width: 1; height: 12 }
            AppText {
                objectName: "offlineMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.message
                style: AppTypography.base(400, 16, 1.5)
                color: root.messageColor
            }
            Item { width: 1; height: 24 }
            Item {
                id: retry
                objectName: "offlineRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                width: retryRow.implicitWidth + 48
                height: retryRow.implicitHeight + 24
                scale: root._fade
                opacity: root.hasAction ? 1 : 0.62

                SoftShadow {
                    anchors.fill: parent
                    visible: root.hasAction
                    radius: 25
                    color: Qt.rgba(0, 0, 0, 0.2)
                    offsetY: 1
                    blur: 3
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 25
                    color: root.hasAction ? root.primaryColor : AppColors.withOpacity("#1A2C29", 0.12)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 25
                    color: "white"
                    opacity: retryTap.pressed && root.hasAction ? 0.16 : 0
                }
                Row {
                    id: retryRow
                    anchors.centerIn: parent
                    spacing: 8
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "refresh"
                        size: 20
                        color: root.hasAction ? "white" : AppColors.withOpacity("#1A2C29", 0.38)
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Try Again"
                        style: AppTypography.base(600, 14)
                        color: root.hasAction ? "white" : AppColors.withOpacity("#1A2C29", 0.38)
                    }
                }
                TapHandler {
                    id: retryTap
                    onTapped: root.activateRetry()
                }
                Accessible.role: Accessible.Button
                Accessible.name: "Try Again"
            }
        }
    }
}
