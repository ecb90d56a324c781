import QtQuick 2.15
import "AlertIcons.js" as AlertIcons

// The icon of an alert in a table cell: inside a table it reads its code from the cell's value,
// elsewhere from `code` (the priority digit, the state digit and, in the alert table, the
// acknowledged digit). offImage is the blink phase: while it is false an unacknowledged warning or
// alarm shows its "off" picture; a table that does not blink leaves it false.
Item {
    id: root

    property string code: typeof styleData !== "undefined" && styleData.value !== undefined
                          && styleData.value !== null ? String(styleData.value) : ""
    property bool offImage: false
    property real iconSize: 30
    readonly property int palette: typeof styles !== "undefined" ? styles.palette : 0
    readonly property string fileName: AlertIcons.tableFile(code, offImage)

    implicitWidth: iconSize
    implicitHeight: iconSize

    Image {
        objectName: "alertIcon"
        anchors.centerIn: parent
        width: root.iconSize
        height: root.iconSize
        sourceSize.width: 60
        sourceSize.height: 60
        fillMode: Image.PreserveAspectFit
        visible: root.fileName !== ""
        source: root.fileName === "" ? "" : AlertIcons.folder(root.palette) + root.fileName
    }
}
