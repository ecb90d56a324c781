import QtQuick 2.15

// Editor of an Ethernet profile.
ConnEditFrame {
    titles: [qsTr("Main"), qsTr("IPv4")]
    canSave: mainPage.canSave && ip4Page.canSave
    onSave: NetConnModel.editWiredConnection()

    ConnEditMainPage { id: mainPage; wired: true }
    ConnEditIp4Page { id: ip4Page }
}
