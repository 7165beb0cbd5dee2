import QtQuick
import Miqvera

// The two-second greeting before the main screen: the basmala fills in from
// right to left over the pre-dawn sky.
Item {
    id: screen
    objectName: "splashScreen"

    property SplashModel model: SplashModel { view: screen }
    property real reveal: 0

    Component.onCompleted: {
        PhoneSystem.setStatusBarIcons("splash", true)
        revealing.start()
    }

    NumberAnimation {
        id: revealing
        target: screen
        property: "reveal"
        from: 0
        to: 1
        duration: 2000
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }

    OnboardingSky {
        objectName: "onboardingSky"
        anchors.fill: parent
        progress: 0
    }

    Item {
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        anchors.bottomMargin: PhoneSystem.safeBottom

        BasmalaReveal {
            id: basmala
            objectName: "basmalaReveal"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -(maker.height + 32) / 2
            width: screen.width * 0.8
            height: width * (aspect > 0 ? aspect : 0.25)
            source: screen.model.assetUrl("assets/images/bismi.svg")
            value: screen.reveal
        }

        AppText {
            id: maker
            objectName: "makerLine"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 32
            text: screen.model.makerLine
            style: AppTypography.base(300, 12)
            font.pixelSize: Math.round(Math.max(10, Math.min(14, screen.width * 0.035)))
            font.letterSpacing: 1.5
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }
}
