import QtQuick
import Miqvera

// The Support section: an invitation to support development on the maker's
// web site, shown while the site takes contributions.
DesktopPage {
    id: root
    objectName: "supportScreen"

    readonly property var pal: Theme.desktopPalette
    readonly property SupportModel model: SupportModel {}

    eyebrow: "A gift that keeps giving"
    title: "Support development"
    subtitle: "Help keep Miqvera useful and accessible to everyone."
    scrollable: true
    maxWidth: 900

    body: Component {
        Column {
            width: parent ? parent.width : 0
            spacing: 18

            DesktopCard {
                width: parent.width
                height: cardColumn.implicitHeight + topPadding + bottomPadding
                padding: 28
                borderWidth: 1

                Column {
                    id: cardColumn
                    width: parent.width
                    spacing: 14

                    GlyphIcon {
                        glyph: "hand-heart"
                        size: 40
                        duotone: true
                        color: root.pal.highlight
                    }
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "A little support goes a long way."
                        style: DesktopType.serif(32)
                        color: root.pal.text
                    }

                    AppSpinner {
                        objectName: "supportSpinner"
                        visible: root.model.checkout === SupportModel.Pending
                        size: 22
                        strokeWidth: 2
                        color: root.pal.text2
                    }

                    AppText {
                        visible: root.model.checkout === SupportModel.Available
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Your contribution helps us build and maintain Miqvera. The core prayer and remembrance tools stay free and ad-free."
                        style: DesktopType.sans(14)
                        color: root.pal.text2
                    }
                    Item { visible: root.model.checkout === SupportModel.Available; width: 1; height: 4 }
                    DesktopButton {
                        objectName: "supportButton"
                        visible: root.model.checkout === SupportModel.Available
                        variant: AppButtonVariant.Primary
                        size: AppButtonSize.Medium
                        highlighted: true
                        label: "Choose an amount on our website"
                        glyph: "arrow-square-out"
                        onPressed: root.model.openSupportPage()
                    }

                    AppText {
                        objectName: "supportPreparing"
                        visible: root.model.checkout === SupportModel.Unavailable
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Desktop contributions are being prepared. The mobile app has support options already."
                        style: DesktopType.sans(14)
                        color: root.pal.text2
                    }
                    Item { visible: root.model.checkout === SupportModel.Unavailable; width: 1; height: 4 }
                    DesktopButton {
                        objectName: "checkAgainButton"
                        visible: root.model.checkout === SupportModel.Unavailable
                        variant: AppButtonVariant.Secondary
                        size: AppButtonSize.Medium
                        label: "Check again"
                        glyph: "arrow-clockwise"
                        onPressed: root.model.refresh()
                    }
                }
            }

            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: "If you cannot give financially, please remember us in your duas. That means a great deal to us too."
                style: DesktopType.sans(14)
                color: root.pal.text2
            }
        }
    }
}
