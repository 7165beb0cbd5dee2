import QtQuick
import Miqvera

// The onboarding's last screen, at the night end of the sky: the choices
// read back, the first Fajr, and "Begin".
Item {
    id: screen
    objectName: "onboardingSummaryScreen"

    property OnboardingSummaryModel model: OnboardingSummaryModel { view: screen }
    property real reveal: 0

    function startReveal() {
        if (!screen.model.loading && !revealing.running && screen.reveal === 0)
            revealing.start()
    }
    // The choices may already be read when the screen is built.
    Component.onCompleted: {
        PhoneSystem.setStatusBarIcons("onboardingSummary", true)
        startReveal()
    }

    OnboardingSky {
        id: sky
        objectName: "onboardingSky"
        anchors.fill: parent
        progress: 1
    }
    PhoneRouteAware {
        onShownAgain: sky.shownAgain()
    }

    NumberAnimation {
        id: revealing
        target: screen
        property: "reveal"
        from: 0
        to: 1
        duration: 1100
    }
    Connections {
        target: screen.model
        function onChanged() { screen.startReveal() }
    }

    AppSpinner {
        objectName: "summaryLoading"
        anchors.centerIn: parent
        visible: screen.model.loading
        color: "white"
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop + 8
        anchors.bottomMargin: PhoneSystem.safeBottom + 16
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        visible: !screen.model.loading

        Item {
            id: backRow
            width: parent.width
            height: PhoneNavigator.depth > 1 ? 36 : 0
            Item {
                objectName: "summaryBack"
                visible: PhoneNavigator.depth > 1
                width: 36
                height: 36
                Accessible.role: Accessible.Button
                Accessible.name: "Back"
                AppIcon {
                    anchors.centerIn: parent
                    name: "arrow_back_ios_new"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                TapHandler { onTapped: PhoneNavigator.pop() }
            }
        }

        Column {
            id: middle
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -40

            Column {
                width: parent.width
                opacity: screen.model.revealOpacity(OnboardingSummaryModel.Greeting, screen.reveal)
                AppText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "The day is set."
                    style: AppTypography.displaySmall
                    lineHeightMode: Text.ProportionalHeight
                    lineHeight: 1.1
                    color: "white"
                }
                Item { width: 1; height: 6 }
                AppText {
                    objectName: "summaryGreeting"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: screen.model.greeting
                    style: AppTypography.bodyMedium
                    color: Qt.rgba(1, 1, 1, 0.78)
                }
            }
            Item { width: 1; height: 24 }
            Column {
                id: summaryRows
                width: parent.width
                spacing: 8
                opacity: screen.model.revealOpacity(OnboardingSummaryModel.Choices, screen.reveal)
                Repeater {
                    model: screen.model.rows
                    Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "summaryRow" + index
                        width: summaryRows.width
                        // A long choice (a method's full name) wraps and the row grows.
                        height: Math.max(38, rowTexts.height) + 24
                        radius: 16
                        color: Qt.rgba(1, 1, 1, 0.10)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.14)
                        Rectangle {
                            id: rowIcon
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 38
                            height: 38
                            radius: 12
                            color: Qt.rgba(1, 1, 1, 0.14)
                            AppIcon {
                                anchors.centerIn: parent
                                name: modelData.icon
                                size: 19
                                color: "white"
                            }
                        }
                        Column {
                            id: rowTexts
                            anchors.left: rowIcon.right
                            anchors.leftMargin: 12
                            anchors.right: rowCheck.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            AppText {
                                objectName: "summaryRowLabel"
                                text: modelData.label
                                style: AppTypography.labelSmall
                                // Spacing set alone would drop the style's size.
                                font.pixelSize: AppTypography.labelSmall.size
                                font.letterSpacing: 0.6
                                color: Qt.rgba(1, 1, 1, 0.65)
                            }
                            AppText {
                                objectName: "summaryRowValue"
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: modelData.value
                                style: AppTypography.titleSmall
                                color: "white"
                            }
                        }
                        AppIcon {
                            id: rowCheck
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check_circle_rounded"
                            size: 18
                            color: Qt.rgba(1, 1, 1, 0.8)
                        }
                    }
                }
            }
            Item { width: 1; height: 24 }
            Rectangle {
                objectName: "fajrCard"
                visible: screen.model.fajrLine !== ""
                width: parent.width
                height: fajrColumn.height + 36
                radius: 20
                color: Qt.rgba(1, 1, 1, 0.12)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.18)
                opacity: screen.model.revealOpacity(OnboardingSummaryModel.FajrCard, screen.reveal)
                // The line and its label wrap beside the Arabic name, which
                // keeps its place at the right.
                Column {
                    id: fajrColumn
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: fajrArabic.x - 12 - x
                    spacing: 6
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "YOUR FIRST FAJR WITH US"
                        style: AppTypography.labelSmall
                        font.pixelSize: AppTypography.labelSmall.size
                        font.letterSpacing: 2
                        color: Qt.rgba(1, 1, 1, 0.70)
                    }
                    AppText {
                        objectName: "fajrLine"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: screen.model.fajrLine
                        style: AppTypography.headlineMedium
                        color: "white"
                    }
                }
                AppText {
                    id: fajrArabic
                    objectName: "fajrArabic"
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: "الفجر"
                    style: AppArabicTypography.headlineMedium
                    fitsFace: true
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
            }
        }

        Column {
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 16
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ"
                style: AppArabicTypography.titleMedium
                fitsFace: true
                color: Qt.rgba(1, 1, 1, 0.6)
                opacity: screen.model.revealOpacity(OnboardingSummaryModel.Basmala, screen.reveal)
            }
            OnbPrimaryButton {
                objectName: "beginButton"
                width: parent.width
                label: "Begin"
                busy: screen.model.starting
                onClicked: screen.model.begin()
            }
        }
    }
}
