import QtQuick
import Miqvera

// A prayer's pictogram by name at the icons' size of 20, tinted with color.
PrayerSvgIcon {
    property string prayer

    svg: PrayerIcons.getSvgForPrayer(prayer)
}
