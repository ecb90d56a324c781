import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The slave objects of the object being edited: the created slaves on the left, the attributes of
// the selected one on the right. "Save" keeps the page's edits in the object, "Back" drops them.
Item {
    id: page
    readonly property var slaves: typeof ManualUpdatesSlavesEditorModel !== "undefined" ? ManualUpdatesSlavesEditorModel : null
    readonly property var slaveAttributes: typeof ManualUpdatesSlaveAttributesModel !== "undefined" ? ManualUpdatesSlaveAttributesModel : null
    readonly property var editor: typeof ManualUpdatesObjectEditorModel !== "undefined" ? ManualUpdatesObjectEditorModel : null
    property var createdSlaves: slaves ? slaves.listCreatedSlaves() : []
    property var availableSlaves: slaves ? slaves.listAvailableSlaves() : []
    property int selectedRow: -1
    property var periodicCaller: null
    readonly property bool blocked: slaveDialog.visible || attributeDialog.visible || periodicPicker.visible
    // Whether this page holds the editing on the chart.
    property bool editing: false
    // Asks the panel for its previous page (an empty name).
    signal buttonClicked(string btnName)

    // The names chosen in a selection dialog, in the order of selection.
    function chosenNames(dialog) {
        var names = []
        for (var i = 0; i < dialog.selectedItems.length; ++i)
            names.push(dialog.listModel[dialog.selectedItems[i]])
        return names
    }
    // Every click shows the slave's attributes, also on the row that was chosen before: the
    // model may have been cleared since.
    function chooseSlave(row) {
        selectedRow = row
        if (slaves)
            slaves.switchToSlave(row)
    }
    function setActive(active) {
        if (!active && slaves) {
            slaves.clearModel()
            selectedRow = -1
        }
        if (active === editing || !editor)
            return
        editing = active
        editor.setWidgetActive(active)
    }
    onVisibleChanged: setActive(visible)
    Component.onCompleted: setActive(true)
    Component.onDestruction: setActive(false)

    Connections {
        target: page.slaves
        function onListCreatedSlavesChanged() { page.createdSlaves = page.slaves.listCreatedSlaves() }
        function onListAvailableSlavesChanged() { page.availableSlaves = page.slaves.listAvailableSlaves() }
    }

    Item {
        id: slaveColumn
        enabled: !page.blocked
        x: 20 * sf
        width: 170 * sf
        anchors { top: parent.top; bottom: bottomBar.top }
        Row {
            id: slaveHeader
            height: 40 * sf
            spacing: 8 * sf
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("№") }
            Rectangle { width: 1; height: parent.height; color: styles.controls.colorBorder }
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; width: 80 * sf; text: qsTr("Slaves") }
            Rectangle { width: 1; height: parent.height; color: styles.controls.colorBorder }
            ImageButton {
                objectName: "addSlave"
                anchors.verticalCenter: parent.verticalCenter
                width: 20 * sf
                height: 20 * sf
                // A class without slave templates (a wreck) has nothing to choose from.
                enabled: page.availableSlaves.length > 0
                opacity: enabled ? 1.0 : 0.4
                source: "qrc:/common/images/Components/Day/Add.png"
                color: styles.bottomWidget.colorImageButton
                onClicked: slaveDialog.open()
            }
        }
        LabelSelka {
            objectName: "noSlaves"
            anchors { top: slaveHeader.bottom; topMargin: 10 * sf; left: parent.left; right: parent.right }
            visible: page.availableSlaves.length === 0 && page.createdSlaves.length === 0
            wrapMode: Text.Wrap
            text: qsTr("This object takes no slave objects.")
        }
        ListView {
            id: slaveList
            objectName: "createdSlaves"
            anchors { top: slaveHeader.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            clip: true
            model: page.createdSlaves
            delegate: Rectangle {
                width: slaveList.width
                height: 40 * sf
                color: index === page.selectedRow ? styles.controls.colorComboboxRowHighlighted
                     : (index % 2 ? styles.controls.colorComboboxRowBackgroundSecond : styles.controls.colorComboboxRowBackgroundFirst)
                MouseArea { objectName: "slaveRow" + index; anchors.fill: parent; onClicked: page.chooseSlave(index) }
                LabelSelka {
                    anchors { left: parent.left; leftMargin: 5 * sf; verticalCenter: parent.verticalCenter }
                    width: 20 * sf
                    text: index + 1
                }
                LabelSelka {
                    anchors { left: parent.left; leftMargin: 30 * sf; right: remove.left; verticalCenter: parent.verticalCenter }
                    elide: Text.ElideRight
                    text: modelData
                }
                ManUpdRemoveButton {
                    id: remove
                    objectName: "deleteSlave"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    onClicked: page.slaves.deleteSlave(index)
                }
            }
        }
    }

    Item {
        id: attributePart
        enabled: !page.blocked
        anchors { left: slaveColumn.right; leftMargin: 20 * sf; right: parent.right; rightMargin: 20 * sf;
                  top: parent.top; bottom: bottomBar.top }
        Row {
            id: attributeHeader
            height: 40 * sf
            spacing: 8 * sf
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; width: 150 * sf; text: qsTr("Attribute") }
            ImageButton {
                objectName: "addSlaveAttribute"
                anchors.verticalCenter: parent.verticalCenter
                width: 20 * sf
                height: 20 * sf
                enabled: page.selectedRow >= 0
                source: "qrc:/common/images/Components/Day/Add.png"
                color: styles.bottomWidget.colorImageButton
                onClicked: attributeDialog.open()
            }
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Value") }
        }
        ManUpdAttributeTable {
            objectName: "slaveAttributes"
            anchors { top: attributeHeader.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            attributesModel: page.slaveAttributes
            onDateRequested: {
                var calendar = sdkView.openComponentAsModal(calendarComponent)
                if (calendar)
                    calendar.caller = caller
            }
            onPeriodicDateRequested: {
                page.periodicCaller = caller
                periodicPicker.openFor(caller.currData)
            }
        }
    }

    Rectangle {
        id: bottomBar
        enabled: !page.blocked
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Row {
            anchors { right: parent.right; rightMargin: 20 * sf; verticalCenter: parent.verticalCenter }
            spacing: 20 * sf
            BarButtonSelka {
                objectName: "saveSlaves"
                text: qsTr("Save")
                onClicked: {
                    page.slaves.btnSaveClicked()
                    page.editor.btnSaveSlavesClicked()
                    page.buttonClicked("")
                }
            }
            BarButtonSelka {
                objectName: "backFromSlaves"
                text: qsTr("Back")
                onClicked: page.buttonClicked("")
            }
        }
    }

    ListDialog {
        id: slaveDialog
        objectName: "slaveDialog"
        width: 370 * sf
        // Tall enough for every slave offered, as far as the page allows.
        height: Math.min(page.height - 20 * sf, 120 * sf + page.availableSlaves.length * 30 * sf)
        multyselect: true
        title: qsTr("Select slaves")
        applyText: qsTr("Add")
        listModel: page.availableSlaves
        onApply: {
            close()
            page.slaves.createSlaves(page.chosenNames(slaveDialog))
            clearSelection()
        }
        onCancel: { close(); clearSelection() }
    }
    ListDialog {
        id: attributeDialog
        objectName: "slaveAttributeDialog"
        width: 370 * sf
        height: 170 * sf
        multyselect: true
        title: qsTr("Select attributes")
        applyText: qsTr("Add")
        listModel: page.slaveAttributes ? page.slaveAttributes.availableAttributes : []
        onApply: {
            close()
            page.slaveAttributes.addNewAttributes(page.chosenNames(attributeDialog))
            clearSelection()
        }
        onCancel: { close(); clearSelection() }
    }
    PeriodicDatePicker {
        id: periodicPicker
        objectName: "periodicDatePicker"
        width: 300 * sf
        height: 180 * sf
        onApplyClick: {
            close()
            // The row shows what the model keeps of it.
            if (page.periodicCaller)
                page.periodicCaller.valueChanged(0, dateMask)
        }
        onCancelClick: close()
    }
    Component {
        id: calendarComponent
        ManUpdCalendar {}
    }
}
