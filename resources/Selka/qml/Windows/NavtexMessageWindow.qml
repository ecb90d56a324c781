import QtQuick 2.15
import "qrc:/common/qml/Navtex"

// The NAVTEX message window over the main window, centred when it is first made.
NavtexModalWindow {
    id: navtex
    z: 100
    rightPanelWidth: rightLayout.width
    Component.onCompleted: {
        navtex.x = (sdkView.width - navtex.width) / 2
        navtex.y = (sdkView.height - navtex.height) / 2
    }
}
