import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/common/qml/Components"

// The frame of the profile editors: a tab bar over the tab pages, "Save" and "Cancel" at the
// bottom right. "Save" takes the focus first, so that the field being edited commits its text,
// then saves and closes; "Cancel" only closes.
Rectangle {
    id: frame
    property var titles: []
    default property alias pages: stack.data
    property bool canSave: true
    signal save()
    signal closed()

    color: styles.bottomWidget.colorBackground

    TabBar {
        id: tabs
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 10 * sf
        background: null
        Repeater {
            model: frame.titles
            TabButtonSelka {
                objectName: "tab" + index
                text: modelData
                isCurrentTab: tabs.currentIndex === index
            }
        }
    }
    StackLayout {
        id: stack
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.margins: 10 * sf
        currentIndex: tabs.currentIndex
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10 * sf
        spacing: 10 * sf
        ButtonSelka {
            id: saveButton
            objectName: "buttonSave"
            width: 100 * sf
            text: qsTr("Save")
            enabled: frame.canSave
            onClicked: {
                saveButton.forceActiveFocus()
                frame.save()
                frame.closed()
            }
        }
        ButtonSelka {
            objectName: "buttonCancel"
            width: 100 * sf
            text: qsTr("Cancel")
            onClicked: frame.closed()
        }
    }
}
