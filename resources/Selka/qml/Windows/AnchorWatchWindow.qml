import QtQuick 2.15
import "qrc:/common/qml/AnchorWatch"

// The anchor watch dialog over the chart, made when first wanted.
AnchorWatchDialog {
    id: dialog
    z: 10
    // Centred over the chart, just above the voyage strip.
    onVisibleChanged: {
        if (!dialog.visible)
            return
        dialog.x = (sceneFBO.width - dialog.width) / 2
        dialog.y = sceneFBO.mapFromItem(voyageWidget, 0, 0).y - dialog.height
    }
}
