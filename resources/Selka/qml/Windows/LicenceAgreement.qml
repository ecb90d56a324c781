import QtQuick 2.15
import "qrc:/common/qml/Components/Dialogs"

// The licence agreement over the whole window, above the blur of the rest; made when it is to be shown.
LicenseDialog {
    width: sdkView.width * 0.5
    height: sdkView.height * 0.7
    z: 2000000
}
