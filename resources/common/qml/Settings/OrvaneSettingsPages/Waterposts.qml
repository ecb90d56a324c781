import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/common/qml/Components"

// The connection of the shore water-level data source: address, login and password, and the
// button that connects or disconnects it.
Item {
    id: page
    readonly property var model: typeof WaterpostsModel !== "undefined" ? WaterpostsModel : null
    readonly property bool running: model ? model.isWaterPostConnectionRunning : false
    readonly property bool connected: model ? model.waterpostsConnect : false
    readonly property bool editable: !running && !connected

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onShowInfo(info) { infoStrip.show(info) }
    }

    GridLayout {
        id: fields
        anchors { left: parent.left; top: parent.top; margins: 10 * sf }
        columns: 2
        rowSpacing: 8 * sf
        columnSpacing: 10 * sf

        LabelSelka { text: qsTr("Address") }
        TextEditSelka {
            id: addressField
            objectName: "fieldAddress"
            Layout.preferredWidth: 250 * sf
            enabled: page.editable
            text: page.model ? page.model.address : ""
            onAccepted: if (page.model) page.model.setAddress(text)
            onActiveFocusChanged: if (!activeFocus && acceptableInput && page.model) page.model.setAddress(text)
        }
        LabelSelka { text: qsTr("Login") }
        TextEditSelka {
            id: loginField
            objectName: "fieldLogin"
            Layout.preferredWidth: 250 * sf
            enabled: page.editable
            text: page.model ? page.model.login : ""
            onAccepted: if (page.model) page.model.setLogin(text)
            onActiveFocusChanged: if (!activeFocus && acceptableInput && page.model) page.model.setLogin(text)
        }
        LabelSelka { text: qsTr("Password") }
        Row {
            spacing: 10 * sf
            TextEditSelka {
                id: passwordField
                objectName: "fieldPassword"
                width: 250 * sf
                enabled: page.editable
                echoMode: eye.plain ? TextInput.Normal : TextInput.Password
                text: page.model ? page.model.password : ""
                onAccepted: if (page.model) page.model.setPassword(text)
                onActiveFocusChanged: if (!activeFocus && acceptableInput && page.model) page.model.setPassword(text)
            }
            ImageButton {
                id: eye
                objectName: "buttonShowPassword"
                property bool plain: false
                width: 20 * sf
                height: 20 * sf
                anchors.verticalCenter: passwordField.verticalCenter
                color: styles.controls.colorText
                source: plain ? "qrc:/common/icons/Common/Visible_full.svg" : "qrc:/common/icons/Common/Visible_off.svg"
                onClicked: plain = !plain
                onVisibleChanged: if (!visible) plain = false
            }
        }
    }

    ButtonSelka {
        id: connectButton
        objectName: "buttonConnect"
        anchors { left: fields.left; top: fields.bottom; topMargin: 12 * sf }
        enabled: !page.running && (page.model ? page.model.isNetworkAvailable : false)
        text: page.connected ? qsTr("Disconnect") : (page.running ? qsTr("Connecting...") : qsTr("Connect"))
        onClicked: {
            // An edited field commits on losing the focus, before the request leaves.
            forceActiveFocus()
            if (!page.model)
                return
            if (page.connected)
                page.model.disconnectDataSource()
            else
                page.model.connectDataSource()
        }
    }

    ShowInfoSelka {
        id: infoStrip
        objectName: "infoStrip"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    }
}
