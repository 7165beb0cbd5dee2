import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Pdf
import Miqvera

// One volume in a PDF viewer, pages top to bottom fitted to the width, with
// the page pill, the arrows, the reading line and the go-to-page dialog.
// The model finds the file and keeps the page; the viewer reports to it.
Item {
    id: screen
    objectName: "tafsirPdfScreen"

    property string pdfPath
    property string title
    property string bookId
    property TafsirPdfModel model: TafsirPdfModel {
        pdfPath: screen.pdfPath
        title: screen.title
        bookId: screen.bookId
    }

    Component.onCompleted: model.start()

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    DiagonalGradientBox {
        id: appBar
        width: parent.width
        height: PhoneSystem.safeTop + 56
        colors: ["#10131C", "#1F2A44", "#3D4A6B"]

        Row {
            id: leading
            x: 4
            y: PhoneSystem.safeTop + 6
            ReaderIconButton {
                objectName: "tafsirBack"
                icon: "arrow_back"
                color: "white"
                Accessible.name: "Back"
                onPressed: PhoneNavigator.back()
            }
        }
        AppText {
            objectName: "tafsirTitle"
            anchors.left: leading.right
            anchors.leftMargin: 8
            anchors.right: actions.left
            anchors.verticalCenter: leading.verticalCenter
            elide: Text.ElideRight
            text: screen.model.title
            style: AppTypography.base(700, 18)
            color: "white"
            // The bar keeps its height: a long title is cut there and shown whole on a long press.
            Controls.ToolTip.text: screen.model.title
            Controls.ToolTip.timeout: 5000
            TapHandler {
                enabled: parent.truncated
                onLongPressed: parent.Controls.ToolTip.visible = true
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: leading.y
            ReaderIconButton {
                objectName: "tafsirGoToAction"
                icon: "search"
                color: "white"
                Accessible.name: "Go to page"
                onPressed: screen.model.openGoToPage()
            }
            ReaderIconButton {
                objectName: "tafsirControlsToggle"
                icon: screen.model.controlsShown ? "visibility_off" : "visibility"
                color: "white"
                Accessible.name: screen.model.controlsShown ? "Hide Controls" : "Show Controls"
                onPressed: screen.model.toggleControls()
            }
        }
    }

    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        Column {
            objectName: "tafsirError"
            visible: screen.model.error
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "error_outline"
                size: 56
                color: Theme.colors.error
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Error loading PDF"
                style: AppTypography.base(600, 18)
                color: Theme.colors.textPrimary
            }
            AppText {
                objectName: "tafsirMissing"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                text: screen.model.errorText
                style: AppTypography.base(400, 13)
                color: Theme.colors.textSecondary
            }
            AppButton {
                objectName: "tafsirRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Retry"
                variant: AppButtonVariant.Primary
                size: AppButtonSize.Medium
                onPressed: screen.model.retry()
            }
        }

        AppSpinner {
            objectName: "tafsirLoading"
            anchors.centerIn: parent
            visible: !screen.model.error && (screen.model.loading || screen.model.source.toString() === ""
                                             || !screen.model.ready)
            color: Theme.colors.primary
        }

        PdfDocument {
            id: pdfDocument
            source: screen.model.error ? "" : screen.model.source
            onStatusChanged: {
                // Fitted before the view lays out its first pages: a page laid
                // out again at a new scale before its picture has come keeps
                // the page it was first made for, and the book would open with
                // another page's picture under "Page 1".
                if (status === PdfDocument.Ready)
                    viewer.fit()
                // Reported after the source binding has finished: the model's answer changes that binding.
                Qt.callLater(reportStatus)
            }
            function reportStatus() {
                if (status === PdfDocument.Ready) {
                    screen.model.documentRendered(pageCount)
                } else if (status === PdfDocument.Error) {
                    screen.model.documentFailed(error)
                }
            }
        }

        // The bar Qt's view draws beside its pages, measured in this style.
        Controls.ScrollBar {
            id: scrollBarMeasure
            visible: false
            orientation: Qt.Vertical
        }

        PdfMultiPageView {
            id: viewer
            objectName: "tafsirViewer"
            // Reaches past the body's left edge (the body clips it) so that a
            // page fitted to the body's width is drawn exactly over the body.
            readonly property real overhang: screen.model.viewerOverhang(scrollBarMeasure.implicitWidth)
            x: -overhang
            width: parent.width + overhang
            height: parent.height
            visible: !screen.model.error && !screen.model.loading && screen.model.source.toString() !== ""
            document: pdfDocument
            onCurrentPageChanged: screen.model.pageChanged(currentPage)
            onWidthChanged: if (pdfDocument.status === PdfDocument.Ready) fit()
            Component.onCompleted: screen.model.viewerCreated()

            // The widest page fills the body's width, whatever the pages' sizes.
            function fitScale() { return screen.model.fitScale(body.width, pdfDocument.maxPageWidth) }
            function fit() { renderScale = fitScale() }
        }

        PdfPageReadiness {
            view: viewer
        }

        Connections {
            target: screen.model
            // A jump names its scale: the viewer's own page jump takes the
            // scale it had before the fit, which cuts wide pages on both sides.
            function onGoToPageRequested(page) {
                if (page !== viewer.currentPage)
                    viewer.goToLocation(page, Qt.point(-1, -1), viewer.fitScale())
            }
        }

        Rectangle {
            objectName: "tafsirProgressLine"
            visible: screen.model.controlsShown && screen.model.ready && screen.model.totalPages > 0
                     && !screen.model.error
            width: parent.width * screen.model.progress
            height: 3
            color: Theme.colors.primary
        }

        Item {
            objectName: "tafsirControls"
            visible: screen.model.controlsShown && !screen.model.loading && !screen.model.error
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: controls.height + 32 + PhoneSystem.safeBottom

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.45; color: Qt.alpha(Theme.colors.background, 0.85) }
                    GradientStop { position: 1; color: Theme.colors.background }
                }
            }
            Column {
                id: controls
                x: 16
                y: 24
                width: parent.width - 32
                spacing: 8
                // On its own card: the fade behind it runs from the page's
                // white to the background, and no grey reads across all of it.
                Rectangle {
                    objectName: "tafsirPercentBacking"
                    visible: screen.model.totalPages > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: percent.implicitWidth + 20
                    height: percent.implicitHeight + 6
                    radius: height / 2
                    color: Theme.colors.backgroundCard
                    AppText {
                        id: percent
                        objectName: "tafsirPercent"
                        anchors.centerIn: parent
                        text: screen.model.percentText
                        style: AppTypography.base(500, 12)
                        color: Theme.colors.textSecondary
                    }
                }
                Item {
                    width: parent.width
                    height: 48
                    PdfNavButton {
                        objectName: "tafsirPrevious"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "chevron_left"
                        active: screen.model.canGoPrevious
                        onPressed: screen.model.previousPage()
                    }
                    Rectangle {
                        objectName: "tafsirPill"
                        property string text: screen.model.pillText
                        anchors.centerIn: parent
                        width: pillText.implicitWidth + 36
                        height: 40
                        radius: 20
                        color: Qt.alpha(Theme.colors.primary, 0.15)
                        border.color: Qt.alpha(Theme.colors.primary, 0.4)
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        AppText {
                            id: pillText
                            anchors.centerIn: parent
                            text: screen.model.pillText
                            style: AppTypography.base(600, 14)
                            color: Theme.colors.primary
                        }
                        TapHandler {
                            onTapped: screen.model.openGoToPage()
                        }
                    }
                    PdfNavButton {
                        objectName: "tafsirNext"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "chevron_right"
                        active: screen.model.canGoNext
                        onPressed: screen.model.nextPage()
                    }
                }
            }
        }
    }

    component PdfNavButton: Item {
        id: nav
        property string icon
        property bool active: true
        signal pressed()
        width: 48
        height: 48
        Accessible.role: Accessible.Button
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: nav.active ? Qt.alpha(Theme.colors.primary, tap.pressed ? 0.3 : 0.15) : "transparent"
        }
        AppIcon {
            anchors.centerIn: parent
            name: nav.icon
            size: 28
            color: nav.active ? Theme.colors.primary : Qt.alpha(Theme.colors.textTertiary, 0.5)
        }
        TapHandler {
            id: tap
            enabled: nav.active
            onTapped: nav.pressed()
        }
    }
}
