import QtQuick
import Miqvera

// "Choose a surah" for free recitation: every surah, built as it scrolls
// into view; a tap closes the sheet with the surah's number.
Rectangle {
    id: root
    objectName: "quranSurahChooserSheet"

    property var rows: []
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)

    implicitHeight: (parent && parent.parent ? parent.parent.height : 844) * 0.72 + PhoneSystem.safeBottom
    radius: 28
    color: Theme.colors.backgroundCard

    Rectangle {
        // The drag handle.
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 36
        height: 4
        radius: 2
        color: Qt.alpha(Theme.colors.textSecondary, 0.4)
    }
    AppText {
        id: title
        x: 20
        y: 28
        text: "Choose a surah"
        style: AppTypography.headlineSmall
        color: Theme.colors.textPrimary
    }
    ListView {
        id: list
        objectName: "quranChooserList"
        anchors.top: title.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: PhoneSystem.safeBottom
        clip: true
        model: root.rows
        delegate: Item {
            required property var modelData
            objectName: "quranChooserRow" + modelData.number
            width: list.width
            height: 64
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name
            Rectangle {
                id: circle
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 18
                color: root.palette.tint
                QuranText {
                    anchors.centerIn: parent
                    text: modelData.number
                    size: 12
                    lineHeight: 18
                    weight: 600
                    color: root.palette.accent
                }
            }
            Column {
                anchors.left: circle.right
                anchors.leftMargin: 14
                anchors.right: arabic.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                QuranText {
                    width: parent.width
                    text: modelData.name
                    size: 15
                    lineHeight: 22
                    weight: 600
                    color: Theme.colors.textPrimary
                    maximumLineCount: 1
                }
                QuranText {
                    width: parent.width
                    text: modelData.detail
                    size: 12
                    lineHeight: 18
                    color: Theme.colors.textSecondary
                    maximumLineCount: 1
                }
            }
            Text {
                id: arabic
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width * 0.3)
                text: modelData.arabicName
                textFormat: Text.PlainText
                font.family: AppFonts.quran
                font.pixelSize: 20
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
                maximumLineCount: 1
                color: Theme.colors.textPrimary
            }
            TapHandler { onTapped: PhoneNavigator.closeModalOf(root, modelData.number) }
        }
    }
}
