import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// "Network connections": the profiles NetworkManager keeps, grouped by kind, with Connect and
// Disconnect for bonds and VPNs, and the editors for Ethernet, Wi-Fi and bond profiles opened over
// the page. Looking needs nothing; selecting, adding, deleting and editing need the service
// privileges. NetworkManager's refusals show on the settings view's information line.
Item {
    id: page
    anchors.fill: parent

    readonly property var model: typeof NetConnModel !== "undefined" ? NetConnModel : null
    readonly property bool privileged: typeof Gui !== "undefined" && Gui !== null && Gui.isAdminPrivilegesEnabled === true
    readonly property bool editing: editorLoader.status !== Loader.Null
    readonly property bool usable: privileged && !deleteDialog.visible && !editing
    readonly property var createdTypes: model ? model.getCreatedConnectionTypes() : []
    property int currentRow: -1

    readonly property var editors: ({
        "802-3-ethernet": "EthernetEditPage.qml",
        "802-11-wireless": "WifiEditPage.qml",
        "bond": "BondEditPage.qml"
    })

    // Opens the editor for the profile kind a preparation or a fill returned; none for other kinds.
    function openEditor(type) {
        var file = editors[type]
        if (file !== undefined)
            editorLoader.source = file
    }
    function closeEditor() {
        Qt.callLater(function() { editorLoader.source = "" })
    }

    onEditingChanged: if (typeof SettingsModel !== "undefined") SettingsModel.btnBackIsVisible = !editing

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        // No row stays selected when rows come or go.
        function onRowsInserted() { page.currentRow = -1 }
        function onRowsRemoved() { page.currentRow = -1 }
        function onModelReset() { page.currentRow = -1 }
        function onRequestFailed(text) {
            if (typeof SettingsModel !== "undefined")
                SettingsModel.showInfo(text)
        }
    }

    Rectangle {
        id: listFrame
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: 10 * sf
        color: "transparent"
        border.width: 1
        border.color: styles.bottomWidget.colorTextControlBorder

        ListView {
            id: connectionList
            objectName: "connectionList"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            enabled: page.usable
            model: page.model
            ScrollBar.vertical: ScrollBar {}

            section.property: "TypeRole"
            section.delegate: LabelSelka {
                width: connectionList.width
                height: 30 * sf
                leftPadding: 10 * sf
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: section
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16 * sf
            }
            delegate: Rectangle {
                width: connectionList.width
                height: 35 * sf
                color: index === page.currentRow ? styles.tableWidget.colorRowBackgroundHighlighted
                                                 : index % 2 === 0 ? styles.tableWidget.colorRowBackgroundFirst
                                                                   : styles.tableWidget.colorRowBackgroundSecond
                MouseArea {
                    objectName: "connectionRow" + index
                    anchors.fill: parent
                    onClicked: page.currentRow = index
                    onDoubleClicked: {
                        page.currentRow = index
                        page.openEditor(page.model.fillEditConnectionParams(index))
                    }
                }
                LabelSelka {
                    objectName: "connectionName" + index
                    anchors.left: parent.left
                    anchors.leftMargin: 10 * sf
                    anchors.right: toggleButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    // A profile's name is whatever was stored in NetworkManager: never markup.
                    textFormat: Text.PlainText
                    text: OutsideText.shown(NameRole)
                }
                ButtonSelka {
                    id: toggleButton
                    objectName: "toggleButton" + index
                    anchors.right: parent.right
                    anchors.rightMargin: 10 * sf
                    anchors.verticalCenter: parent.verticalCenter
                    width: 120 * sf
                    visible: NeedForActivationRole
                    text: ActiveStateRole ? qsTr("Disconnect") : qsTr("Connect")
                    onClicked: page.model.toggleConnection(index)
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60 * sf
        color: styles.bottomWidget.colorBarBackground

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10 * sf
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10 * sf

            ButtonSelka {
                id: addButton
                objectName: "buttonAdd"
                width: 120 * sf
                text: qsTr("Add")
                enabled: page.usable && page.model !== null
                onClicked: addMenu.visible ? addMenu.close() : addMenu.open()

                Popup {
                    id: addMenu
                    objectName: "addMenu"
                    y: -height
                    width: addButton.width
                    padding: 0
                    closePolicy: Popup.CloseOnPressOutsideParent | Popup.CloseOnEscape
                    contentItem: Column {
                        Repeater {
                            model: page.createdTypes
                            ButtonSelka {
                                objectName: "addKind" + index
                                width: addMenu.width
                                text: modelData
                                onClicked: {
                                    addMenu.close()
                                    page.openEditor(page.model.prepareConnectionParams(index))
                                }
                            }
                        }
                    }
                }
            }
            ButtonSelka {
                objectName: "buttonDelete"
                width: 120 * sf
                text: qsTr("Delete")
                enabled: page.usable && page.currentRow >= 0
                onClicked: {
                    deleteDialog.row = page.currentRow
                    deleteDialog.open()
                }
            }
            ButtonSelka {
                objectName: "buttonSettings"
                width: 120 * sf
                text: qsTr("Settings")
                enabled: page.usable && page.currentRow >= 0
                onClicked: page.openEditor(page.model.fillEditConnectionParams(page.currentRow))
            }
        }
        PrivilegesButton {
            objectName: "privilegesButton"
            anchors.right: parent.right
            // Left of the settings area's own back button, which shows on this page.
            anchors.rightMargin: 50 * sf
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    SimpleDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property int row: -1
        title: qsTr("Delete connection '") + (page.model ? page.model.getConnectionName(row) : "") + qsTr("'?")
        applyText: qsTr("Delete")
        onCancel: close()
        onApply: {
            close()
            page.model.deleteConnection(row)
        }
    }

    Loader {
        id: editorLoader
        objectName: "editorLoader"
        anchors.fill: parent
        Connections {
            target: editorLoader.item
            function onClosed() { page.closeEditor() }
        }
    }
}
