import QtQuick
import QtQuick.Controls
import Miqvera

// Where the user arranges the dhikr the counter cycles through: the
// categories and the items on two tabs, each item's switch, the cards'
// menus and the add button of the selected tab. The model holds the lists,
// the texts and every action.
Item {
    id: screen
    objectName: "tasbihManagementScreen"

    property TasbihManagementViewModel model: TasbihManagementViewModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
    }

    AppHeaderBand {
        id: header
        visible: !screen.model.loading
        width: parent.width
        height: implicitHeight + tabs.height
        title: "Manage Tasbih"
        watermark: "ترتيب"
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: backButton

        Row {
            id: tabs
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            x: 16
            width: parent.width - 32
            height: 44
            Repeater {
                model: ["Categories", "Tasbih Items"]
                Item {
                    id: tab
                    required property int index
                    required property string modelData
                    readonly property bool selected: screen.model.currentTab === index
                    objectName: index === 0 ? "categoriesTab" : "itemsTab"
                    width: tabs.width / 2
                    height: tabs.height
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData
                    AppText {
                        anchors.centerIn: parent
                        text: tab.modelData
                        style: AppTypography.base(600, 14)
                        color: "white"
                        opacity: tab.selected ? 1 : 0.6
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 24
                        height: 3
                        radius: 1.5
                        color: "white"
                        visible: tab.selected
                    }
                    TapHandler {
                        onTapped: screen.model.currentTab = tab.index
                    }
                }
            }
        }
    }

    SwipeView {
        id: pages
        objectName: "tasbihTabs"
        visible: !screen.model.loading && !screen.model.failed
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        onCurrentIndexChanged: screen.model.currentTab = currentIndex

        Item {
            AppEmptyState {
                objectName: "categoriesEmptyState"
                anchors.fill: parent
                visible: screen.model.categoryRows.length === 0
                icon: "category"
                title: "No categories yet"
                message: "Tap + to add your first category."
            }
            ListView {
                anchors.fill: parent
                visible: screen.model.categoryRows.length > 0
                topMargin: 16
                bottomMargin: 96 + PhoneSystem.safeBottom
                spacing: 12
                model: screen.model.categoryRows
                delegate: Item {
                    id: categoryCard
                    required property var modelData
                    objectName: "categoryCard_" + modelData.id
                    x: 16
                    width: ListView.view.width - 32
                    height: Math.max(76, categoryWords.implicitHeight + 24)
                    AppCard {
                        anchors.fill: parent
                        padding: 0
                    }
                    TasbihIconSquare {
                        id: categoryIcon
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: categoryCard.modelData.glyph
                    }
                    Column {
                        id: categoryWords
                        anchors.left: categoryIcon.right
                        anchors.leftMargin: 14
                        anchors.right: categoryMenu.left
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        AppText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: categoryCard.modelData.name
                            textFormat: Text.PlainText
                            style: AppTypography.base(600, 16)
                            color: Theme.colors.textPrimary
                        }
                        AppText {
                            objectName: "categoryEnabledLine"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: categoryCard.modelData.enabledLine
                            style: AppTypography.bodySmall
                            color: Theme.colors.textSecondary
                        }
                    }
                    TasbihCardMenu {
                        id: categoryMenu
                        objectName: "categoryMenu_" + categoryCard.modelData.id
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        onEdit: screen.model.editCategory(categoryCard.modelData.id)
                        onRemove: screen.model.deleteCategory(categoryCard.modelData.id)
                    }
                }
            }
        }

        Item {
            AppEmptyState {
                objectName: "itemsEmptyState"
                anchors.fill: parent
                visible: screen.model.itemRows.length === 0
                icon: "auto_awesome"
                title: "No tasbih items yet"
                message: "Tap + to add a custom dhikr."
            }
            ListView {
                anchors.fill: parent
                visible: screen.model.itemRows.length > 0
                topMargin: 16
                bottomMargin: 96 + PhoneSystem.safeBottom
                spacing: 12
                model: screen.model.itemRows
                delegate: Item {
                    id: itemCard
                    required property var modelData
                    readonly property color ink: modelData.enabled ? Theme.colors.primary : Theme.colors.textTertiary
                    objectName: "itemCard_" + modelData.id
                    x: 16
                    width: ListView.view.width - 32
                    height: Math.max(96, itemWords.implicitHeight + 20, itemControls.implicitHeight + 12)
                    AppCard {
                        anchors.fill: parent
                        padding: 0
                    }
                    TasbihIconSquare {
                        id: itemIcon
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: itemCard.modelData.glyph
                        tint: itemCard.ink
                        wash: itemCard.modelData.enabled ? 0.10 : 0.12
                    }
                    Column {
                        id: itemWords
                        anchors.left: itemIcon.right
                        anchors.leftMargin: 14
                        anchors.right: itemControls.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        AppText {
                            objectName: "itemName"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: itemCard.modelData.name
                            textFormat: Text.PlainText
                            style: AppTypography.base(600, 16)
                            color: itemCard.modelData.enabled ? Theme.colors.textPrimary : Theme.colors.textTertiary
                        }
                        Text {
                            width: parent.width
                            visible: text.length > 0
                            wrapMode: Text.Wrap
                            text: itemCard.modelData.arabicText
                            textFormat: Text.PlainText
                            font.family: AppFonts.quran
                            font.pixelSize: 18
                            color: itemCard.modelData.enabled ? Theme.colors.textSecondary : Theme.colors.textTertiary
                        }
                        AppText {
                            objectName: "itemDetailLine"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: itemCard.modelData.detailLine
                            textFormat: Text.PlainText
                            style: AppTypography.bodySmall
                            color: itemCard.modelData.enabled ? Theme.colors.textSecondary : Theme.colors.textTertiary
                        }
                    }
                    Column {
                        id: itemControls
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        AppSwitch {
                            objectName: "itemSwitch_" + itemCard.modelData.id
                            anchors.horizontalCenter: parent.horizontalCenter
                            value: itemCard.modelData.enabled
                            onChanged: screen.model.toggleItem(itemCard.modelData.id)
                        }
                        TasbihCardMenu {
                            objectName: "itemMenu_" + itemCard.modelData.id
                            anchors.horizontalCenter: parent.horizontalCenter
                            onEdit: screen.model.editItem(itemCard.modelData.id)
                            onRemove: screen.model.deleteItem(itemCard.modelData.id)
                        }
                    }
                }
            }
        }
    }

    // A swipe sets the tab, and a tapped tab moves the pages.
    Binding {
        target: pages
        property: "currentIndex"
        value: screen.model.currentTab
    }

    AppLoadingView {
        objectName: "tasbihLoading"
        anchors.fill: parent
        visible: screen.model.loading
    }

    Item {
        id: failure
        objectName: "tasbihErrorState"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: screen.model.failed && !screen.model.loading
        AppEmptyState {
            anchors.fill: parent
            icon: "error_outline"
            title: "Couldn't load your tasbih"
            message: "Your saved dhikr could not be read."
            action: AppButton {
                objectName: "tasbihRetryButton"
                label: "Try Again"
                icon: "refresh"
                onPressed: screen.model.reload()
            }
        }
    }

    // One button per tab, exchanged with a cross-fade.
    component AddButton: Rectangle {
        id: fab
        property int tab
        readonly property bool current: screen.model.currentTab === tab
        visible: opacity > 0 && !screen.model.loading && !screen.model.failed
        opacity: current ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        x: screen.width - width - 16
        y: screen.height - height - 16 - PhoneSystem.safeBottom
        width: 56
        height: 56
        radius: 16
        color: Theme.colors.primary
        Accessible.role: Accessible.Button
        AppIcon {
            anchors.centerIn: parent
            name: "add"
            size: 26
            color: Theme.colors.onPrimary
        }
        TapHandler {
            enabled: fab.current
            onTapped: screen.model.add()
        }
    }
    AddButton {
        objectName: "addCategoryButton"
        tab: 0
        Accessible.name: "Add category"
    }
    AddButton {
        objectName: "addTasbihButton"
        tab: 1
        Accessible.name: "Add tasbih"
    }
}
