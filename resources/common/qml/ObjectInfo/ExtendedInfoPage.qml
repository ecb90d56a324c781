import QtQuick 2.15

// The detail page: the attribute table, or the text, picture or tidal-stream panel it opened.
Item {
    id: page
    readonly property var pages: ["qrc:/common/qml/ObjectInfo/ObjectInfoAttributes.qml",
                                  "qrc:/common/qml/ObjectInfo/ObjectInfoText.qml",
                                  "qrc:/common/qml/ObjectInfo/ObjectInfoPicture.qml",
                                  "qrc:/common/qml/ObjectInfo/ObjectInfoPanelValues.qml"]
    Loader {
        id: loader
        objectName: "extendedInfoLoader"
        anchors.fill: parent
        source: page.pages[0]
    }
    Connections {
        target: ObjectTableModel
        function onModeChanged(mode) {
            if (mode >= 0 && mode < page.pages.length)
                loader.source = page.pages[mode]
        }
    }
}
