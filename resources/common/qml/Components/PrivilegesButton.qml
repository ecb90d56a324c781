import QtQuick 2.15
import ApplicationType 1.0

// The service pages' privileges button: "Service privileges" asks for the service password in the
// main window's dialog, "Cancel privileges" withdraws granted privileges at once. A page binds the
// `enabled` of its configuration controls to `Gui.isAdminPrivilegesEnabled` (or to `granted`).
// Hidden in the tour application.
ButtonSelka {
    id: button
    readonly property bool hasGui: typeof Gui !== "undefined" && Gui !== null
    readonly property bool granted: hasGui && Gui.isAdminPrivilegesEnabled === true

    visible: !hasGui || Gui.getApplicationType() !== ApplicationType.Selka_Tour
    text: granted ? qsTr("Cancel privileges") : qsTr("Service privileges")
    implicitWidth: Math.max(160 * sf, contentItem.implicitWidth + 20 * sf)
    onClicked: {
        if (!hasGui)
            return
        if (granted)
            Gui.setIsAdminPrivilegesEnabled(false)
        else
            Gui.openWidget("adminPassDialog")
    }
}
