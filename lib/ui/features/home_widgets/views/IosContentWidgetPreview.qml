import QtQuick
import Miqvera

// The fixed sample of an iOS content widget: the Hijri date, the daily du'a
// or, for any other id, the names of Allah with arrows that ask the gallery
// for the previous or next sample.
Item {
    id: content
    objectName: "iosContentPreview"

    property string widgetId
    property bool isLarge: true
    property int sampleIndex: 0
    signal sampleStep(int delta)

    readonly property IosWidgetPreviewLook look: IosWidgetPreviewLook {}
    readonly property var sample: look.nameSample(sampleIndex)
    readonly property bool hijri: widgetId === "ios_hijri_date"
    readonly property bool dua: widgetId === "ios_daily_dua"

    component SampleText: AppText {
        property string family: "WidgetPoppins"
        property real size: 12
        property int weight: 400
        property real spacing: 0
        style: content.look.styleIn(family, size, weight, spacing)
        color: "white"
        followsTextScale: false
        maximumLineCount: 1
        elide: Text.ElideRight
        wrapMode: maximumLineCount > 1 ? Text.Wrap : Text.NoWrap
    }

    Rectangle {
        anchors.fill: parent
        radius: 26
        gradient: Gradient {
            GradientStop { position: 0; color: content.hijri ? "#1A1F45" : "#10131C" }
            GradientStop { position: 0.5; color: content.hijri ? "#3B3172" : "#1F2A44" }
            GradientStop { position: 1; color: content.hijri ? "#5B4B8A" : "#3D4A6B" }
        }
    }

    Item {
        objectName: "iosHijriSample"
        visible: content.hijri
        anchors.fill: parent
        SampleText {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -2
            anchors.bottomMargin: -10
            text: "شوال"
            family: "WidgetReemKufi"
            size: 50
            weight: 700
            opacity: 0.07
            Accessible.ignored: true
        }
        Item {
            x: 14
            y: 14
            width: parent.width - 28
            height: parent.height - 28
            SampleText { text: "ISLAMIC CALENDAR"; size: 10; weight: 500; opacity: 0.55; spacing: 1.0; width: parent.width }
            Column {
                anchors.bottom: parent.bottom
                width: parent.width
                SampleText { text: "28"; size: 34; weight: 700 }
                SampleText { text: "Shawwal"; size: 18; weight: 600; opacity: 0.85 }
                SampleText { text: "1447 AH"; size: 14; opacity: 0.6 }
                SampleText { text: "Thu, 16 Apr 2026"; size: 10; opacity: 0.45 }
            }
        }
    }

    Column {
        objectName: "iosDuaSample"
        visible: content.dua
        x: 16
        y: 16
        width: parent.width - 32
        SampleText { text: "DAILY DUA"; size: 13; weight: 500; opacity: 0.55; spacing: 1.3; width: parent.width }
        Item { width: 1; height: 20 }
        SampleText {
            objectName: "iosDuaArabic"
            width: parent.width
            text: "اللَّهُمَّ بِكَ أَصْبَحْنَا"
            family: "WidgetAmiri"
            size: content.isLarge ? 22 : 18
            weight: 700
            maximumLineCount: 2
            horizontalAlignment: Text.AlignRight
            LayoutMirroring.enabled: false
        }
        Item { width: 1; height: 10 }
        SampleText {
            objectName: "iosDuaMeaning"
            width: parent.width
            text: "O Allah, by Your grace we have reached the morning."
            opacity: 0.65
            size: content.isLarge ? 12 : 10
            maximumLineCount: content.isLarge ? 12 : 4
        }
    }

    Item {
        objectName: "iosNamesSample"
        visible: !content.hijri && !content.dua
        x: 14
        y: 14
        width: parent.width - 28
        height: parent.height - 28
        SampleText {
            anchors.right: parent.right
            text: content.sample.position
            size: 9
            weight: 500
            opacity: 0.55
        }
        Column {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -8
            width: parent.width
            SampleText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: content.sample.arabic
                family: "WidgetReemKufi"
                size: 32
                weight: 700
                color: "#D4AF37"
            }
            Item { width: 1; height: 4 }
            SampleText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: content.sample.name
                size: 13
                weight: 600
            }
            Item { width: 1; height: 2 }
            SampleText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: content.sample.meaning
                size: 10
                opacity: 0.6
                maximumLineCount: 2
            }
        }
        Repeater {
            model: [{ glyph: "‹", label: "Previous name", delta: -1 }, { glyph: "›", label: "Next name", delta: 1 }]
            Item {
                required property var modelData
                objectName: modelData.delta < 0 ? "iosPreviousName" : "iosNextName"
                x: modelData.delta < 0 ? 0 : parent.width - width
                y: parent.height - height
                width: 44
                height: 28
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                SampleText {
                    anchors.centerIn: parent
                    text: modelData.glyph
                    size: 22
                    weight: 600
                    opacity: 0.55
                }
                TapHandler { onTapped: content.sampleStep(modelData.delta) }
            }
        }
    }
}
