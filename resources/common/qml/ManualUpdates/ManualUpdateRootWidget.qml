import QtQuick 2.15
import "qrc:/common/qml/Components"

// The manual updates widget of the lower panel. For now it holds the user object being made
// from a NAVTEX message: the page opened and the object's points; its pages come with chart data
// management.
Rectangle {
    id: root
    color: styles.bottomWidget.colorBackground
    readonly property var editor: typeof ManualUpdatesObjectEditorModel !== "undefined" ? ManualUpdatesObjectEditorModel : null
    property string openedPage: ""
    property var points: []

    // Opens the object dictionary in user chart mode, with an empty object editor.
    function loadEditorFromNavtex() {
        openedPage = qsTr("User chart")
        if (editor)
            editor.clear()
    }

    Connections {
        target: root.editor
        function onPointsChanged(points) { root.points = points }
    }

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Text {
            objectName: "manualUpdatesTitle"
            anchors.centerIn: parent
            text: root.openedPage !== "" ? root.openedPage : qsTr("Manual updates")
            font.family: fontBold.name
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
    }
    Column {
        anchors { top: titleBar.bottom; left: parent.left; margins: 10 * sf }
        spacing: 4 * sf
        Repeater {
            model: root.points
            LabelSelka { text: modelData; font.pixelSize: 14 * sf }
        }
    }
}
