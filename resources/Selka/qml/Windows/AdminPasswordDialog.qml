import QtQuick 2.15
import "qrc:/common/qml/Components/Dialogs"

// The password asked for admin privileges ("adminPassDialog"), made when first wanted.
PasswordDialog {
    id: dialog
    title: qsTr("Enter password for admin privileges:")
    applyText: qsTr("Apply")
    onApply: {
        if (typeof Gui !== "undefined")
            Gui.grantAdminPrivileges(dialog.password)
        dialog.close()
    }
    onCancel: dialog.close()
    onShowInfo: sdkView.showInfoDialog(text)
}
