import QtQuick 2.15
import "qrc:/common/qml/SingleActionWidget"

// Button of the main menu: wider, in the second-level colours.
SingleActionButton {
    width: 60 * sf
    fontSize: 13 * sf
    contentColor: styles.menuWidget.colorSecondLevelContent
    colorNormal: styles.menuWidget.colorSecondLevelBtnBackground
    colorHovered: styles.menuWidget.colorSecondLevelBtnBackgroundHovered
    colorPressed: styles.menuWidget.colorSecondLevelBtnBackgroundPressed
    colorPressedHovered: styles.menuWidget.colorSecondLevelBtnBackgroundPressedHovered
}
