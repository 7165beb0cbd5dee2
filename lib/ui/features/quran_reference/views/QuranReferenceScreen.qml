import QtQuick
import QtQuick.Controls
import Miqvera

// "Quran study": the Topics tab (search field over the flat list of visible
// topic rows) and the Tajweed tab (a card per rule with its example
// button). Each tab shows a spinner until its data is there and asks the
// model again whenever it is shown. The model holds the state and texts.
Item {
    id: screen
    objectName: "quranReferenceScreen"

    property QuranReferenceModel model: QuranReferenceModel {}

    function showTab(index) {
        model.currentTab = index
        if (index === 0)
            model.buildTopicsTab()
        else
            model.buildTajweedTab()
    }

    Component.onCompleted: showTab(0)

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    QuranWidth {
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        anchors.bottomMargin: PhoneSystem.safeBottom

        Item {
            width: parent.width
            height: parent.height

            QuranHeader {
                id: header
                x: 12
                width: parent.width - 24
                title: "Quran study"
                backAction: () => AppKit.goBack(screen)
            }

            Row {
                id: tabs
                anchors.top: header.bottom
                width: parent.width
                height: 46
                Repeater {
                    model: ["Topics", "Tajweed"]
                    Item {
                        id: tab
                        required property int index
                        required property string modelData
                        readonly property bool selected: screen.model.currentTab === index
                        objectName: index === 0 ? "quranTopicsTab" : "quranTajweedTab"
                        width: tabs.width / 2
                        height: tabs.height
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData
                        QuranText {
                            anchors.centerIn: parent
                            text: tab.modelData
                            size: 14
                            weight: 600
                            color: tab.selected ? Theme.colors.primary : Theme.colors.textSecondary
                        }
                        Rectangle {
                            visible: tab.selected
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            color: Theme.colors.primary
                        }
                        TapHandler { onTapped: screen.showTab(tab.index) }
                    }
                }
            }
            Rectangle {
                id: tabRule
                anchors.top: tabs.bottom
                width: parent.width
                height: 1
                color: Qt.alpha(Theme.colors.textTertiary, 0.16)
            }

            QuranTopicsTab {
                objectName: "quranTopicsPane"
                anchors.top: tabRule.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                visible: screen.model.currentTab === 0
                model: screen.model
            }
            QuranTajweedTab {
                objectName: "quranTajweedPane"
                anchors.top: tabRule.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                visible: screen.model.currentTab === 1
                model: screen.model
            }
        }
    }
}
