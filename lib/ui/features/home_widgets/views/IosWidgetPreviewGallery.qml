import QtQuick
import Miqvera

// The iOS widget sample on its panel, with the size tabs of the two widgets
// that come in two sizes and the captions that say what the sample is. The
// size and sample page stay as chosen while the page's options change.
Column {
    id: gallery
    objectName: "iosWidgetPreviewGallery"

    property WidgetConfigModel config
    readonly property IosWidgetGalleryState galleryState: IosWidgetGalleryState {
        widgetId: gallery.config ? gallery.config.configKey : ""
    }

    spacing: 12

    Row {
        objectName: "iosSizeTabs"
        visible: gallery.galleryState.showsSizeTabs
        spacing: 8
        Repeater {
            model: [{ label: "Medium", large: false }, { label: "Large", large: true }]
            IosChoiceChip {
                required property var modelData
                objectName: "iosSizeTab_" + modelData.label
                label: modelData.label
                selected: gallery.galleryState.isLarge === modelData.large
                onTapped: gallery.galleryState.isLarge = modelData.large
            }
        }
    }

    Item {
        id: panel
        objectName: "iosSamplePanel"
        width: gallery.width
        height: preview.height + 32

        DiagonalGradientBox {
            anchors.fill: parent
            radius: 20
            colors: ["#FF526278", "#FF272D3D"]
        }
        IosWidgetPreview {
            id: preview
            x: 16
            y: 16
            width: panel.width - 32
            widgetId: gallery.galleryState.widgetId
            accent: gallery.config ? IosWidgetAppearance.accent(gallery.config.color, gallery.config.iosThemeColor)
                                   : "white"
            displayMode: gallery.config ? gallery.config.displayMode : ""
            isLarge: gallery.galleryState.isLarge
            showSunrise: gallery.config ? gallery.config.showSunrise : false
            dimPastPrayers: gallery.config ? gallery.config.dimPastPrayers : false
            showLargeCountdown: gallery.config ? gallery.config.showLargeCountdown : false
            sampleIndex: gallery.galleryState.sampleIndex
            onSampleStep: delta => gallery.galleryState.step(delta)
        }
    }

    AppText {
        objectName: "iosGalleryCaption"
        width: gallery.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: gallery.galleryState.caption
        style: AppTypography.bodySmall
        color: Theme.colors.textSecondary
    }
    AppText {
        objectName: "iosGallerySecondCaption"
        visible: text !== ""
        width: gallery.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: gallery.galleryState.secondCaption
        style: AppTypography.bodySmall
        color: Theme.colors.textSecondary
    }
}
