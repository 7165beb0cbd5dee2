import QtQuick
import Miqvera

Rectangle {
    width: 390
    height: 300
    color: "#20304a"

    Column {
        AppText {
            objectName: "scaledText"
            text: "Maghrib"
            style: AppTypography.titleMedium
        }
        AppText {
            objectName: "fixedText"
            text: "Maghrib"
            style: AppTypography.titleMedium
            followsTextScale: false
        }
        AppText {
            objectName: "fractionalText"
            text: "Maghrib"
            style: AppTypography.base(400, 13)
        }
        ShadowedText {
            objectName: "shadowedText"
            text: "Asr in 01:23:45"
            style: AppTypography.headlineSmall
            color: "white"
            shadowBlur: 3
        }
        ShadowedText {
            objectName: "wrappedShadowedText"
            width: 150
            wraps: true
            text: "Asr in 01:23:45 today"
            style: AppTypography.headlineSmall
            color: "white"
            shadowBlur: 3
        }
        AppIcon { objectName: "plainIcon"; name: "schedule" }
        AppIcon { objectName: "outlinedIcon"; name: "schedule_outlined" }
        AppIcon { objectName: "roundedIcon"; name: "schedule_rounded" }
        // Twins a whole number of pixels apart.
        Item {
            width: 390
            height: childrenRect.height
            ShadowedText {
                x: 20
                objectName: "pictureText"
                asPicture: true
                text: "4:09"
                measuredText: "0:00"
                style: AppTypography.headlineSmall
                color: "white"
            }
            ShadowedText {
                objectName: "plainTwinText"
                x: 100
                text: "4:09"
                style: AppTypography.headlineSmall
                color: "white"
            }
        }
        // Shrunk, with no shadow (a countdown on glass): the picture drawn
        // at the size it shows, the text under a scaling transform.
        Item {
            width: 390
            height: childrenRect.height
            ShadowedText {
                x: 20
                objectName: "shrunkPictureText"
                shadowColor: "transparent"
                shadowBlur: 0
                shadowOffset: Qt.point(0, 0)
                asPicture: true
                shownScale: 0.8
                text: "4:09"
                measuredText: "0:00"
                style: AppTypography.headlineSmall
                color: "white"
            }
            ShadowedText {
                objectName: "shrunkTwinText"
                shadowColor: "transparent"
                shadowBlur: 0
                shadowOffset: Qt.point(0, 0)
                x: 100
                scale: 0.8
                transformOrigin: Item.TopLeft
                text: "4:09"
                style: AppTypography.headlineSmall
                color: "white"
            }
        }
    }
    // Off the window: measured, not drawn.
    AppHeaderBand {
        objectName: "probeBand"
        y: 400
        width: 390
        leading: AppHeaderBandBackButton {}
    }
}
