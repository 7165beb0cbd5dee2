import QtQuick
import Miqvera

// Explore: the features without a place on the home screen, as a list or a
// grid under their section labels, and the flat list that reorders them by
// their handles. The model keeps the order and the view.
Item {
    id: screen
    objectName: "exploreScreen"

    property ExploreModel model: ExploreModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
        visible: screen.model.canGoBack
    }
    Row {
        id: headerActions
        spacing: 8
        ExplorePill {
            objectName: "viewSwitch"
            visible: !screen.model.reordering
            icon: screen.model.viewMode === "list" ? "grid_view" : "view_list"
            onTapped: screen.model.toggleViewMode()
        }
        ExplorePill {
            objectName: "reorderButton"
            visible: !screen.model.reordering && screen.model.viewMode === "list"
            icon: "tune"
            onTapped: screen.model.startReorder()
        }
        ExplorePill {
            objectName: "doneButton"
            visible: screen.model.reordering
            label: "Done"
            onTapped: screen.model.finishReorder()
        }
    }

    AppHeaderBand {
        id: header
        width: parent.width
        compact: true
        title: "Explore"
        subtitle: "Everything Miqvera offers"
        topInset: PhoneSystem.safeTop
        // Fixed: the directory keeps its night colours under every theme.
        colors: ["#1E1B4B", "#3730A3", "#6D28D9"]
        leading: screen.model.canGoBack ? backButton : null
        actions: [headerActions]
    }

    Flickable {
        id: body
        objectName: "exploreList"
        readonly property var insets: AppKit.centeredInsets(width, 20, 20, 30)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        // A card's handle drags the card, not the page.
        interactive: reorderList.dragFrom < 0
        contentHeight: pageColumn.height + insets.top + insets.bottom + PhoneSystem.safeBottom

        Column {
            id: pageColumn
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 12

            Repeater {
                model: screen.model.reordering ? [] : screen.model.sections
                Column {
                    id: section
                    required property var modelData
                    objectName: "section_" + modelData.id
                    width: pageColumn.width
                    spacing: 10
                    SectionLabel {
                        label: section.modelData.title
                        arabic: section.modelData.arabic
                    }
                    Column {
                        visible: screen.model.viewMode === "list"
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: screen.model.viewMode === "list" ? section.modelData.tiles : []
                            ExploreListCard {
                                required property var modelData
                                objectName: "tile_" + modelData.id
                                width: pageColumn.width
                                tile: modelData
                                onTapped: screen.model.open(modelData.id)
                            }
                        }
                    }
                    Grid {
                        visible: screen.model.viewMode === "grid"
                        columns: 2
                        spacing: 12
                        Repeater {
                            model: screen.model.viewMode === "grid" ? section.modelData.tiles : []
                            ExploreGridCard {
                                required property var modelData
                                objectName: "tile_" + modelData.id
                                width: (pageColumn.width - 12) / 2
                                tile: modelData
                                onTapped: screen.model.open(modelData.id)
                            }
                        }
                    }
                    Item { width: 1; height: 4 }
                }
            }

            Row {
                objectName: "reorderHint"
                visible: screen.model.reordering
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "drag_indicator"
                    size: 18
                    color: Theme.colors.textSecondary
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Drag the handle to reorder"
                    style: AppTypography.base(500, 13)
                    color: Theme.colors.textSecondary
                }
            }

            ExploreReorderList {
                id: reorderList
                objectName: "reorderList"
                visible: screen.model.reordering
                width: pageColumn.width
                tiles: screen.model.reordering ? screen.model.reorderTiles : []
                onMoved: (from, drop) => screen.model.move(from, drop)
            }
        }
    }
}
