import QtQuick 2.15

// Holds a web view, read from the QML file `webView` only where the web engine started with the
// application ("WebEngineStart"). Elsewhere the file is not even read: its import of the engine's
// module prepares the engine late, which ends a host that did not prepare it, and its view would
// start the engine on the GUI thread, forking the busy host (which can hang it for good) or, as
// root with the engine's sandbox on, ending it. It then says that the document cannot be shown,
// why, and what to do.
Loader {
    id: holder
    property url webView
    readonly property QtObject start: typeof WebEngineStart !== "undefined" ? WebEngineStart : null
    readonly property bool engineStarted: start !== null && start.started
    // The web view made, or null where the engine did not start.
    readonly property Item view: engineStarted ? item : null

    source: engineStarted ? webView : ""
    sourceComponent: engineStarted ? null : notShown

    Component {
        id: notShown
        Item {
            objectName: "documentNotShown"
            Column {
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 * sf }
                spacing: 10 * sf
                LabelSelka {
                    width: parent.width
                    height: implicitHeight
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 16 * sf
                    text: qsTr("The document cannot be shown.")
                }
                LabelSelka {
                    width: parent.width
                    height: implicitHeight
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 14 * sf
                    textFormat: Text.PlainText
                    text: holder.start ? holder.start.failure : ""
                }
            }
        }
    }
}
