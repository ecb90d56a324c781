import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The radars of the radar module: choosing the current radar, adding and deleting radars (with
// service privileges) and opening the current radar's settings page or the recordings.
Item {
    id: page
    objectName: "radarListPage"
    anchors.fill: parent

    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
    readonly property bool privileged: typeof Gui !== "undefined" && Gui !== null && Gui.isAdminPrivilegesEnabled === true
    readonly property int currentRadar: radars ? radars.currentRadarIndex : -1
    property var names: []
    // The radar module's id of each row's radar (ids may have gaps after a delete).
    property var ids: []
    // Counts the radar module's lists, so that rows read their state again.
    property int listRevision: 0
    property int pendingRadar: -1
    // Why a settings page did not open, shown in the bottom bar until the next list.
    property string hint: ""

    function reload() {
        hint = ""
        ids = radars ? radars.getRadarIds() : []
        names = radars ? radars.getRadarsNames() : []
        ++listRevision
        // The module's list arrives as a sequence, not a script array: copied entry by entry.
        var types = radars ? radars.getConfigs(RadarSettings.RadarHandlerType_list) : null
        var entries = [qsTr("Add RADAR")]
        for (var i = 0; types && i < types.length; ++i)
            entries.push(String(types[i]))
        addBox.model = entries
        addBox.currentIndex = 0
    }
    function nameOf(id) {
        var row = ids.indexOf(id)
        return row >= 0 ? names[row] : ""
    }
    // Only the current radar has its settings page open: another one says so instead.
    function openSettings(id) {
        if (id === currentRadar) {
            hint = ""
            radars.editRadar(id)
        } else {
            hint = qsTr("Switch radar \"%1\" on to open its settings.").arg(nameOf(id))
        }
    }
    function switchRadar(id, on) {
        if (!on) {
            radars.setCurrentRadarIndex(-1)
        } else if (currentRadar < 0) {
            radars.setCurrentRadarIndex(id)
        } else {
            pendingRadar = id
            confirmDialog.title = qsTr("Current radar") + " \"" + nameOf(currentRadar) + "\" "
                                  + qsTr("will be turned off. Continue?")
            confirmDialog.open()
        }
    }
    function askDelete(id) {
        pendingRadar = id
        deleteDialog.title = qsTr("Delete radar ") + nameOf(id) + " ?"
        deleteDialog.open()
    }

    Component.onCompleted: reload()

    Connections {
        target: page.radars
        function onRadarsListChanged() { page.reload() }
    }

    ListView {
        id: list
        objectName: "radarList"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: hintLabel.top; margins: 10 * sf }
        clip: true
        spacing: 1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: page.names
        delegate: Rectangle {
            id: row
            objectName: "radarRow_" + index
            readonly property int radarId: index < page.ids.length ? page.ids[index] : -1
            readonly property bool current: radarId === page.currentRadar
            readonly property bool rejected: {
                page.listRevision
                return page.radars !== null && page.radars.getSetting(row.radarId, RadarSettings.CHANNEL_REJECTED) === true
            }
            width: list.width
            height: 50 * sf
            enabled: !rejected
            color: index % 2 ? styles.tableWidget.colorRowBackgroundSecond : styles.tableWidget.colorRowBackgroundFirst

            Column {
                id: texts
                anchors { left: parent.left; leftMargin: 8 * sf; verticalCenter: parent.verticalCenter }
                LabelSelka {
                    objectName: "radarName"
                    text: modelData
                }
                LabelSelka {
                    objectName: "radarType"
                    text: {
                        page.listRevision
                        return page.radars ? page.radars.getRadarHandlerTypeName(row.radarId) : ""
                    }
                    font.bold: true
                    font.pixelSize: 12 * sf
                }
            }
            // Opens the current radar's page, also without service privileges.
            MouseArea {
                objectName: "radarText"
                anchors.fill: texts
                onDoubleClicked: page.openSettings(row.radarId)
            }
            Row {
                anchors { right: parent.right; rightMargin: 8 * sf; verticalCenter: parent.verticalCenter }
                spacing: 10 * sf
                SwitchSelka {
                    objectName: "radarSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: page.privileged
                    active: row.current
                    onClicked: page.switchRadar(row.radarId, !row.current)
                }
                ImageButton {
                    objectName: "radarDelete"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24 * sf
                    height: width
                    enabled: page.privileged && !row.current
                    source: "qrc:/common/icons/Routes/Delete.svg"
                    // The table's text colour reads on both row colours in every palette.
                    color: styles.tableWidget.colorText
                    onClicked: page.askDelete(row.radarId)
                }
                ImageButton {
                    objectName: "radarEdit"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24 * sf
                    height: width
                    enabled: page.privileged
                    source: "qrc:/common/icons/settings_lines.svg"
                    color: styles.tableWidget.colorText
                    onClicked: page.openSettings(row.radarId)
                }
            }
            Rectangle {
                objectName: "radarRejected"
                anchors.fill: parent
                visible: row.rejected
                color: "grey"
                opacity: 0.5
            }
        }
    }

    LabelSelka {
        id: hintLabel
        objectName: "radarListHint"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top; leftMargin: 10 * sf; rightMargin: 10 * sf }
        height: text !== "" ? implicitHeight : 0
        visible: text !== ""
        text: OutsideText.shown(page.hint)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }

    Item {
        id: bottomBar
        objectName: "radarListBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 10 * sf; rightMargin: 10 * sf }
        height: 60 * sf
        onVisibleChanged: {
            // A window never made is not open.
            if (!visible && typeof windowOsc !== "undefined" && windowOsc)
                windowOsc.close()
        }
        Row {
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            ButtonSelka {
                objectName: "radarRecording"
                text: qsTr("Radar recording")
                onClicked: page.radars.radarSource =
                           "qrc:/common/qml/Settings/DeviceSettingsPage/RadarSettings/RecordRadarPage.qml"
            }
            PrivilegesButton {
                objectName: "radarPrivileges"
            }
            ComboBoxSelka {
                id: addBox
                objectName: "radarAdd"
                autoWidth: false
                width: 200 * sf
                enabled: page.privileged && !deleteDialog.visible
                onActivated: {
                    if (index > 0)
                        page.radars.addNewRadar(index - 1)
                    currentIndex = 0
                }
            }
        }
    }

    SimpleDialog {
        id: confirmDialog
        objectName: "radarSwitchDialog"
        applyText: qsTr("Continue")
        onApply: {
            page.radars.setCurrentRadarIndex(page.pendingRadar)
            close()
        }
        onCancel: close()
    }
    SimpleDialog {
        id: deleteDialog
        objectName: "radarDeleteDialog"
        applyText: qsTr("Delete")
        onApply: {
            if (page.pendingRadar >= 0)
                page.radars.deleteRadar(page.pendingRadar)
            close()
        }
        onCancel: close()
    }
}
