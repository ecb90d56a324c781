import QtQuick 2.15

// Editor of a Wi-Fi profile.
ConnEditFrame {
    titles: [qsTr("Main"), qsTr("Wi-Fi"), qsTr("IPv4")]
    canSave: mainPage.canSave && wifiPage.canSave && ip4Page.canSave
    onSave: NetConnModel.editWirelessConnection()

    ConnEditMainPage { id: mainPage; wired: false }
    ConnEditWifiPage { id: wifiPage }
    ConnEditIp4Page { id: ip4Page }
}
