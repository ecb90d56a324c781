import QtQuick 2.15
import "qrc:/common/qml/Components"

// The autoconnection priority of the profile being edited, -100 to 9.
SpinBoxSelka {
    from: -100
    to: 9
    step: 1
    decimals: 0
    displayValue: String(Math.min(Math.max(NetConnModel.editConnectionAutoConnectPriority, from), to))
    onValueChanged: NetConnModel.setEditConnectionAutoConnectPriority(value)
}
