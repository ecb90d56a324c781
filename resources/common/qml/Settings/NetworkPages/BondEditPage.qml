import QtQuick 2.15

// Editor of a bond profile and its ports.
ConnEditFrame {
    titles: [qsTr("Main"), qsTr("IPv4")]
    canSave: bondPage.canSave && ip4Page.canSave
    onSave: NetConnModel.editBondConnection()

    ConnEditBondPage { id: bondPage }
    ConnEditIp4Page { id: ip4Page }
}
