import QtQuick
import Miqvera

// The iOS widget's accent: the app theme's colour or one of the fixed
// accents, as wrapping chips. Choosing the chip already chosen still reports.
Flow {
    id: selector
    objectName: "iosAccentSelector"

    property WidgetConfigModel config
    signal changed(string key)

    spacing: 8
    onChanged: key => { if (config) config.color = key }

    Repeater {
        model: IosWidgetAppearance.choices
        IosChoiceChip {
            required property string modelData
            objectName: "iosAccentChip_" + modelData
            label: IosWidgetAppearance.label(modelData)
            hasAvatar: true
            avatarColor: IosWidgetAppearance.accent(modelData, selector.config ? selector.config.iosThemeColor : "black")
            selected: selector.config !== null && selector.config.color === modelData
            onTapped: selector.changed(modelData)
        }
    }
}
