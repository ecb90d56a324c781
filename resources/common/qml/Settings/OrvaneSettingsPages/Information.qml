import QtQuick 2.15
import QtQuick.Controls 2.15
import "Information"

// The system information page. So far it holds the change of the access password; the system's
// identity, the service actions and the update check come with the system configuration pages.
Item {
    id: informationPage
    anchors.fill: parent

    ScrollView {
        anchors.fill: parent
        clip: true
        contentWidth: passwordChange.implicitWidth + 20
        contentHeight: passwordChange.implicitHeight + 20

        PasswordChangeForm {
            id: passwordChange
            objectName: "passwordChangeForm"
            x: 10
            y: 10
        }
    }
}
