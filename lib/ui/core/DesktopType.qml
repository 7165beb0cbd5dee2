pragma Singleton
import QtQml
import Miqvera

// The desktop text styles for the views (see DesktopStyles for each). Every
// style reads `styles`, which changes with the text scale, so a binding such
// as `style: DesktopType.sans(14)` follows a change of the text size at once.
QtObject {
    readonly property desktopStyles styles: DesktopTextScale.styles
    readonly property real textScale: styles.scale
    readonly property appTextStyle bodySmall: styles.bodySmall

    function sans(...style) { return styles.sans(...style) }
    function serif(...style) { return styles.serif(...style) }
    function eyebrow(...style) { return styles.eyebrow(...style) }
    function numeral(...style) { return styles.numeral(...style) }
    function arabic(size) { return styles.arabic(size) }
    function arabicDate(size) { return styles.arabicDate(size) }
}
