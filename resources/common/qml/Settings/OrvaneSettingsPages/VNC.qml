import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import Tooltips 1.0
import ApplicationType 1.0
import "qrc:/common/qml/Components"

// The "Remote assistant" page: the tunnel service's state ("VncModel"), its messages, and the
// controls of the tunnels, the firewall and the assistance server, enabled only with service
// privileges (the model checks them again). Host, ports and login are written once their entry
// holds an acceptable value and editing ends.
Item {
    id: vncPage
    anchors.fill: parent

    readonly property var model: typeof VncModel !== "undefined" ? VncModel : null
    readonly property bool privileged: typeof Gui !== "undefined" && Gui !== null && Gui.isAdminPrivilegesEnabled === true
    // While the page fills its entries from the model, their changes are not written back.
    property bool filling: false

    function refreshPage() {
        if (!model)
            return
        filling = true
        fwStatus.text = model.getFwStatus()
        vncStatus.text = model.getVcnTunnelStatus()
        sshStatus.text = model.getSshTunnelStatus()
        hostField.text = model.getHost()
        // A number box shows only what is typed or set as its text: both, or it reads "--".
        portBox.value = model.getPort()
        portBox.displayValue = String(portBox.value)
        sshPortBox.value = model.getSshPort()
        sshPortBox.displayValue = String(sshPortBox.value)
        loginField.text = model.getLogin()
        vncButton.text = model.getVncCloseState() ? qsTr("Open VNC tunnel") : qsTr("Close VNC tunnel")
        sshButton.text = model.getSshCloseState() ? qsTr("Open SSH tunnel") : qsTr("Close SSH tunnel")
        messageList.model = model.getMessages()
        filling = false
    }

    Component.onCompleted: {
        if (model)
            model.refresh()
        refreshPage()
    }

    Connections {
        target: vncPage.model
        ignoreUnknownSignals: true
        function onChanged() { vncPage.refreshPage() }
    }

    // A panel at its lowest leaves the settings a few lines above the bar: they scroll.
    Flickable {
        objectName: "vncSettingsView"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: messagesFrame.left
        anchors.bottom: bottomBar.top
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: settingsGrid.height + 20
        ScrollBar.vertical: ScrollBar { policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        Grid {
            id: settingsGrid
            objectName: "vncSettings"
            x: 10
            y: 10
            width: parent.width - 20
            columns: 2
            columnSpacing: 10
            rowSpacing: 6
            enabled: vncPage.privileged

            LabelSelka { text: qsTr("FW status") + ": "; font.bold: true; font.pixelSize: 14 * sf }
            LabelSelka { id: fwStatus; objectName: "fwStatus"; font.bold: true; font.pixelSize: 14 * sf }
            LabelSelka { text: qsTr("VNC tunnel status") + ": "; font.bold: true; font.pixelSize: 14 * sf }
            LabelSelka { id: vncStatus; objectName: "vncStatus"; font.bold: true; font.pixelSize: 14 * sf }
            LabelSelka { text: qsTr("SSH tunnel status") + ": "; font.bold: true; font.pixelSize: 14 * sf }
            LabelSelka { id: sshStatus; objectName: "sshStatus"; font.bold: true; font.pixelSize: 14 * sf }

            LabelSelka { text: qsTr("Host"); font.bold: true; font.pixelSize: 14 * sf }
            TextEditSelka {
                id: hostField
                objectName: "hostField"
                width: 200 * sf
                placeholderText: "000.000.000.000"
                validator: RegExpValidator {
                    regExp: /^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$/
                }
                onEditingFinished: if (!vncPage.filling && acceptableInput) vncPage.model.setHost(text)
            }
            LabelSelka { text: qsTr("Port"); font.bold: true; font.pixelSize: 14 * sf }
            SpinBoxSelka {
                id: portBox
                objectName: "portBox"
                width: 120 * sf
                from: 1
                to: 65534
                decimals: 0
                onValueChanged: if (!vncPage.filling && vncPage.model) vncPage.model.setPort(value)
            }
            LabelSelka { text: qsTr("Login"); font.bold: true; font.pixelSize: 14 * sf }
            TextEditSelka {
                id: loginField
                objectName: "loginField"
                width: 200 * sf
                validator: RegExpValidator { regExp: /^[A-Za-z0-9._][A-Za-z0-9._-]{0,63}$/ }
                onEditingFinished: if (!vncPage.filling && acceptableInput) vncPage.model.setLogin(text)
            }
            LabelSelka { text: qsTr("SSH local port"); font.bold: true; font.pixelSize: 14 * sf }
            SpinBoxSelka {
                id: sshPortBox
                objectName: "sshPortBox"
                width: 120 * sf
                from: 1
                to: 65534
                decimals: 0
                onValueChanged: if (!vncPage.filling && vncPage.model) vncPage.model.setSshPort(value)
            }
        }
    }

    Rectangle {
        id: messagesFrame
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: 5
        width: 300 * sf
        color: "transparent"
        border.width: 1
        border.color: styles.bottomWidget.colorTextControlBorder

        ListView {
            id: messageList
            objectName: "messageList"
            anchors.fill: parent
            anchors.margins: 2
            clip: true
            ScrollBar.vertical: ScrollBar {}
            delegate: LabelSelka {
                width: messageList.width
                height: 15 * sf
                text: modelData
                elide: Text.ElideRight
            }
            onCountChanged: positionViewAtEnd()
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
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            enabled: vncPage.privileged && vncPage.model !== null
            ButtonSelka {
                objectName: "excludeButton"
                text: qsTr("Append FW exclude")
                onClicked: vncPage.model.appendExcludeFw()
            }
            ButtonSelka {
                objectName: "restartButton"
                text: qsTr("Restart FW")
                onClicked: vncPage.model.restartFw()
            }
            ButtonSelka {
                id: vncButton
                objectName: "vncButton"
                text: qsTr("Open VNC tunnel")
                onClicked: vncPage.model.toggleVnc()
            }
            ButtonSelka {
                id: sshButton
                objectName: "sshButton"
                text: qsTr("Open SSH tunnel")
                onClicked: vncPage.model.toggleSsh()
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
}
