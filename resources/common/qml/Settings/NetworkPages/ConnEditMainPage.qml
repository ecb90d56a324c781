import QtQuick 2.15
import "qrc:/common/qml/Components"

// Main tab of the Ethernet and Wi-Fi editors: name, the device the profile is bound to, and
// automatic connection.
Item {
    id: mainPage
    property bool wired: true
    readonly property bool canSave: nameEdit.text !== ""

    Grid {
        columns: 2
        spacing: 10 * sf
        verticalItemAlignment: Grid.AlignVCenter

        LabelSelka { text: qsTr("Name") }
        TextEditSelka {
            id: nameEdit
            objectName: "editName"
            width: 400 * sf
            text: NetConnModel.editConnectionName
            onEditingFinished: NetConnModel.setEditConnectionName(text)
        }
        LabelSelka { text: qsTr("For device only") }
        ComboBoxSelka {
            objectName: "comboDevice"
            autoWidth: false
            width: 400 * sf
            model: NetConnModel.getInterfaces(mainPage.wired)
            currentIndex: model.indexOf(NetConnModel.editConnectionInterface)
            onActivated: NetConnModel.setEditConnectionInterface(textAt(index))
        }
        LabelSelka { text: qsTr("Autoconnection") }
        CheckBoxSelka {
            objectName: "checkAutoConnect"
            checked: NetConnModel.editConnectionAutoConnect
            onClicked: NetConnModel.setEditConnectionAutoConnect(checked)
        }
        LabelSelka { text: qsTr("Autoconnection priority") }
        ConnEditPrioritySpin { objectName: "spinPriority" }
    }
}
