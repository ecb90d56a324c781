import QtQuick 2.15
import "qrc:/common/qml/Components"

// Editor of an enumerated attribute: one combo box per value over the listed values ("Delete"
// first for a list, which removes that value), and an add button for a list.
Item {
    id: root
    signal removeValueClicked(var index)
    signal addNewValueClicked()
    signal valueChanged(var index, var newValue)
    signal removeAttributeClicked()
    signal clicked()
    property var currData: []
    property bool isEditable: true
    property bool isListed: false
    property bool isMandotary: false
    property var availableData: ({})
    // Entries {text, value}, in the order the combo boxes offer them.
    property var choices: []

    function rebuildChoices() {
        // A single value may be unset: a blank first entry shows that and takes it back.
        var entries = isListed ? [{ text: qsTr("Delete"), value: -1 }] : [{ text: "", value: null }]
        var keys = Object.keys(availableData || {}).sort()
        for (var i = 0; i < keys.length; ++i)
            entries.push({ text: keys[i], value: availableData[keys[i]] })
        choices = entries
    }
    // The entry of the code; the first entry (blank or "Delete") for an unset or unknown one.
    function choiceOf(code) {
        if (code === undefined)
            code = null
        for (var i = 0; i < choices.length; ++i) {
            if (choices[i].value === code)
                return i
        }
        return 0
    }

    onAvailableDataChanged: rebuildChoices()
    Component.onCompleted: rebuildChoices()

    width: parent ? parent.width : 0
    height: Math.max(values.height, 30 * sf)

    Column {
        id: values
        anchors { left: parent.left; right: add.left; rightMargin: 5 * sf; verticalCenter: parent.verticalCenter }
        spacing: 2 * sf
        Repeater {
            model: root.currData
            ComboBoxSelka {
                objectName: "listedValue"
                readonly property int element: index
                width: values.width
                model: root.choices
                textRole: "text"
                enabled: root.isEditable
                currentIndex: root.choiceOf(modelData)
                onActivated: {
                    var chosen = root.choices[index].value
                    if (chosen === -1)
                        root.removeValueClicked(element)
                    else
                        root.valueChanged(element, chosen)
                }
            }
        }
    }
    ImageButton {
        id: add
        objectName: "addValue"
        anchors { right: remove.left; rightMargin: 5 * sf; verticalCenter: parent.verticalCenter }
        width: visible ? 30 * sf : 0
        height: 30 * sf
        visible: root.isEditable && root.isListed
        source: "qrc:/common/images/Components/Day/Add.png"
        color: styles.bottomWidget.colorImageButton
        onClicked: root.addNewValueClicked()
    }
    ManUpdRemoveButton {
        id: remove
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        visible: !root.isMandotary
        onClicked: { forceActiveFocus(); root.removeAttributeClicked() }
    }
}
