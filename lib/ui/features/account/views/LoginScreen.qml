import QtQuick
import Miqvera

// The sign-in page. Until the model has decided that it is to be shown, the
// screen is a plain navy page (and stays one while it passes straight on).
Item {
    id: screen
    objectName: "loginScreen"

    property LoginModel model: LoginModel { view: screen }
    property real fadeIn: 0

    Component.onCompleted: {
        PhoneSystem.setStatusBarIcons("login", true)
        fading.start()
        screen.model.checkLaunch()
    }

    NumberAnimation {
        id: fading
        target: screen
        property: "fadeIn"
        from: 0
        to: 1
        duration: 1500
        easing.type: Easing.OutCubic
    }

    Rectangle {
        objectName: "loginWaitPage"
        anchors.fill: parent
        color: "#0A0F2E"
    }

    Item {
        id: page
        objectName: "signInPage"
        anchors.fill: parent
        visible: screen.model.pageShown

        OnboardingSky {
            objectName: "onboardingSky"
            anchors.fill: parent
            progress: 0
        }

        Item {
            id: content
            anchors.fill: parent
            anchors.topMargin: PhoneSystem.safeTop
            opacity: screen.fadeIn

            Row {
                id: brand
                x: 24
                y: 20
                spacing: 10
                Image {
                    objectName: "loginLogo"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    sourceSize: Qt.size(64, 64)
                    source: screen.model.assetUrl("assets/logo/Logo.png")
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "MIQVERA"
                    style: AppTypography.base(600, 13)
                    font.letterSpacing: 4
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
            }

            Column {
                id: middle
                x: 28
                width: parent.width - 56
                anchors.bottom: panel.top
                anchors.bottomMargin: Math.max(24, (panel.y - brand.y - brand.height - height) / 2)
                spacing: 14

                CalligraphyItem {
                    id: calligraphy
                    objectName: "calligraphy"
                    width: implicitWidth
                    height: implicitHeight
                    text: "ميقفيرا"
                    fontFamily: AppFonts.quran
                    pixelSize: 56

                    NumberAnimation on flow {
                        from: 0
                        to: 1
                        duration: 8000
                        loops: Animation.Infinite
                        running: page.visible
                    }
                }
                AppText {
                    objectName: "loginHeadline"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: "In rhythm with\nyour prayers."
                    style: AppTypography.base(700, 34)
                    color: "white"
                }
                AppText {
                    id: tagline
                    objectName: "loginTagline"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    // The designed break, unless its first line would not fit: then the words flow.
                    text: firstLine.advanceWidth <= width
                          ? "Sign in to keep your streaks, progress and\nsettings safe - on every device."
                          : "Sign in to keep your streaks, progress and settings safe - on every device."
                    TextMetrics {
                        id: firstLine
                        font: tagline.font
                        text: "Sign in to keep your streaks, progress and"
                    }
                    style: AppTypography.base(400, 14)
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
            }

            Rectangle {
                id: panel
                objectName: "loginPanel"
                anchors.left: parent.left
                anchors.right: parent.right
                // Only the top corners show: the bottom ones lie below the screen.
                anchors.bottom: parent.bottom
                anchors.bottomMargin: -radius
                anchors.leftMargin: -1
                anchors.rightMargin: -1
                height: choices.height + 48 + PhoneSystem.safeBottom + radius
                radius: 28
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.12)

                Column {
                    id: choices
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 14

                    AppText {
                        objectName: "loginAccountsUnavailable"
                        visible: !screen.model.accountsAvailable
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: screen.model.accountsUnavailableText
                        style: AppTypography.base(500, 14)
                        color: Qt.rgba(1, 1, 1, 0.85)
                    }
                    LoginPill {
                        objectName: "applePill"
                        width: parent.width
                        visible: screen.model.offersApple && screen.model.accountsAvailable
                        enabled: !screen.model.busy
                        fillColor: "#111111"
                        textColor: "white"
                        glyph: "apple-logo"
                        glyphColor: "white"
                        label: "Continue with Apple"
                        onTapped: screen.model.signInWithApple()
                    }
                    LoginPill {
                        objectName: "googlePill"
                        width: parent.width
                        visible: screen.model.accountsAvailable
                        enabled: !screen.model.busy
                        loading: screen.model.busy
                        fillColor: "white"
                        textColor: "#1F1F1F"
                        googleMark: true
                        label: "Continue with Google"
                        onTapped: screen.model.signInWithGoogle()
                    }
                    Item {
                        objectName: "guestButton"
                        width: parent.width
                        height: 40
                        enabled: !screen.model.busy
                        opacity: enabled ? 1 : 0.55
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Continue without an account"
                                style: AppTypography.base(500, 14)
                                color: Qt.rgba(1, 1, 1, 0.85)
                            }
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow_forward"
                                size: 18
                                color: Qt.rgba(1, 1, 1, 0.85)
                            }
                        }
                        TapHandler {
                            onTapped: screen.model.continueAsGuest()
                        }
                    }
                    AppText {
                        objectName: "termsLine"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.StyledText
                        linkColor: Qt.rgba(1, 1, 1, 0.85)
                        text: "By continuing, you agree to our <a href=\"terms\">Terms of Service</a>"
                              + " and <a href=\"privacy\">Privacy Policy</a>"
                        style: AppTypography.base(400, 11)
                        color: Qt.rgba(1, 1, 1, 0.55)
                        onLinkActivated: (link) => {
                            if (link === "terms")
                                screen.model.openTerms()
                            else
                                screen.model.openPrivacyPolicy()
                        }
                        HoverHandler {
                            cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                    }
                }
            }
        }
    }
}
