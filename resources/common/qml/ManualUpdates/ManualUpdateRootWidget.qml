import QtQuick 2.15
import "qrc:/common/qml/Components"

// The manual updates widget of the lower panel: its page area, which starts with the object
// class dictionary while the widget is shown, and the points of the user object being made (from
// a NAVTEX message, for one).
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
    Loader {
        id: pageArea
        objectName: "manualUpdatePage"
        anchors { top: titleBar.bottom; left: parent.left; right: pointsColumn.left; bottom: parent.bottom }
        active: root.visible
        source: "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdDictionary.qml"
    }
    Column {
        id: pointsColumn
        anchors { top: titleBar.bottom; right: parent.right; margins: 10 * sf }
        width: root.points.length > 0 ? 260 * sf : 0
        spacing: 4 * sf
        Repeater {
            model: root.points
            LabelSelka { text: modelData; font.pixelSize: 14 * sf }
        }
    }
}
