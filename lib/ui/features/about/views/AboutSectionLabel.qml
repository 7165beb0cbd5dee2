import QtQuick
import Miqvera

AppText {
    property string label

    text: label.toUpperCase()
    style: AppTypography.base(700, 11)
    font.letterSpacing: 1.2
    color: AppColors.withOpacity(Theme.colors.textSecondary, 0.6)
}
