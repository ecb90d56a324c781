import QtQuick 2.15
import "qrc:/common/qml/Components"

// The bottom widget "SAR": the search-and-rescue panel under its title bar. The model learns when
// it is shown (the chart's SAR layer draws the commence point and area then) and hidden.
Rectangle {
    id: widget
    objectName: "sarWidget"
    color: styles.bottomWidget.colorBackground
    readonly property var sar: typeof SARModel !== "undefined" ? SARModel : null

    onVisibleChanged: if (sar) sar.onWidgetVisibleChanged(visible)
    Component.onCompleted: if (sar) sar.onWidgetVisibleChanged(visible)

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        LabelSelka {
            objectName: "labelTitle"
            anchors { left: parent.left; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            color: styles.bottomWidget.colorTitleText
            text: qsTr("Search and rescue")
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 6 * sf; verticalCenter: parent.verticalCenter }
        }
    }
    SARPanel {
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
    }
}
