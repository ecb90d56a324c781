import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The configured sensors in sections by type, with adding, switching, opening and deleting them
// under service privileges, and their discrepancies against the chosen sources.
Item {
    id: page
    objectName: "devicesListPage"
    anchors.fill: parent

    readonly property var sensors: typeof SensorsSettings !== "undefined" ? SensorsSettings : null
    readonly property bool privileged: typeof Gui !== "undefined" && Gui !== null && Gui.isAdminPrivilegesEnabled === true
    readonly property bool dialogOpen: singleDialog.visible || deleteDialog.visible
    property int deleteRow: -1
    // The latest discrepancy values by sensor id; rows created later take theirs from here.
    property var discrepancies: ({})

    function refreshAddList() {
        // A plain array of texts: the choice list shows its entries by their text.
        var names = [qsTr("Add sensor")]
        var offered = sensors ? sensors.getAvailableDevices() : []
        for (var i = 0; i < offered.length; ++i)
            names.push(String(offered[i]))
        addBox.model = names
        addBox.currentIndex = 0
    }
    function add(index) {
        if (index <= 0 || !sensors)
            return
        var chosen = addBox.model[index]
        if (sensors.canAddSpecificDevice(index - 1)) {
            sensors.addDevice(index - 1)
        } else {
            singleDialog.title = qsTr("Only one sensor of this type is allowed, which type is ") + "\"" + chosen + "\"."
            singleDialog.open()
        }
        refreshAddList()
    }

    Component.onCompleted: refreshAddList()

    Connections {
        target: page.sensors
        ignoreUnknownSignals: true
        function onSensorDiscrepancyChanged(id, value) {
            var all = page.discrepancies
            all[id] = value
            page.discrepancies = all
            for (var i = 0; i < list.count; ++i) {
                var row = list.itemAtIndex(i)
                if (row && row.rowId === id)
                    row.takeDiscrepancy(value)
            }
        }
        function onSensorsListChanged() { page.refreshAddList() }
        function onRequestFailed(text) {
            if (typeof SettingsModel !== "undefined" && SettingsModel)
                SettingsModel.showInfo(text)
        }
    }

    ListView {
        id: list
        objectName: "devicesList"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top; margins: 10 * sf }
        clip: true
        enabled: !page.dialogOpen
        spacing: 1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: page.sensors
        section.property: "typeRole"
        section.delegate: Rectangle {
            width: list.width
            height: 28 * sf
            color: styles.tableWidget.colorHeaderBackground
            LabelSelka {
                anchors { left: parent.left; leftMargin: 5 * sf; verticalCenter: parent.verticalCenter }
                text: page.sensors ? page.sensors.getSensorTypeText(Number(section)) : ""
                font.bold: true
            }
        }
        delegate: DeviceDelegate {
            readonly property string rowId: idRole
            width: list.width
            sensors: page.sensors
            privileged: page.privileged
            discrepancy: page.discrepancies[idRole] !== undefined ? page.discrepancies[idRole] : []
            onDeleteRequested: function(row, name) {
                page.deleteRow = row
                deleteDialog.title = qsTr("Delete sensor ") + name + "?"
                deleteDialog.open()
            }
        }
    }

    Item {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10 * sf }
        height: 40 * sf
        ComboBoxSelka {
            id: addBox
            objectName: "devicesAdd"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            autoWidth: false
            width: 220 * sf
            enabled: page.privileged && !page.dialogOpen
            onActivated: page.add(index)
        }
        // Why adding, Settings and Delete are greyed, and what opens them.
        LabelSelka {
            objectName: "devicesPrivilegesHint"
            anchors {
                left: addBox.right; leftMargin: 10 * sf; right: privilegesButton.left; rightMargin: 10 * sf
                verticalCenter: parent.verticalCenter
            }
            visible: !page.privileged
            wrapMode: Text.WordWrap
            text: qsTr("Adding, changing and deleting sensors needs service privileges: press \"Service privileges\" and enter the service password.")
        }
        // Left of the settings area's own back button, which shows on this page.
        PrivilegesButton {
            id: privilegesButton
            objectName: "devicesPrivileges"
            anchors { right: parent.right; rightMargin: 50 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    InfoDialog {
        id: singleDialog
        objectName: "devicesSingleDialog"
        applyText: qsTr("Ok")
        onApply: close()
    }
    SimpleDialog {
        id: deleteDialog
        objectName: "devicesDeleteDialog"
        applyText: qsTr("Delete")
        onApply: {
            close()
            if (page.sensors)
                page.sensors.deleteSensor(page.deleteRow)
        }
        onCancel: close()
    }
}
