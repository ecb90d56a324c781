import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "Information"

// The system information page. So far it holds the service privileges button and the change of the
// access password; the system's identity, whose fields the privileges enable, the service actions
// and the update check come with the system configuration pages.
Item {
    id: informationPage
    anchors.fill: parent
    readonly property alias privilegesGranted: privilegesButton.granted

    ScrollView {
        anchors.fill: parent
        clip: true
        contentWidth: content.implicitWidth + 20
        contentHeight: content.implicitHeight + 20

        Column {
            id: content
            x: 10
            y: 10
            spacing: 10 * sf
            PrivilegesButton {
                id: privilegesButton
                objectName: "privilegesButton"
            }
            PasswordChangeForm {
                id: passwordChange
                objectName: "passwordChangeForm"
            }
        }
    }
}
