import QtQuick 2.15

// The on-screen keyboard: loads the key page the keyboard model chooses.
Rectangle {
    id: widget
    readonly property bool isShift: KeyboardModel.isShiftPressed
    property bool shownOnce: false

    height: 160 * sf
    width: (String(KeyboardModel.kbdSource).indexOf("KbdRus.qml") >= 0 ? 470 : 400) * sf
    color: styles.virtKbdWidget.colorBackground

    // The key page is loaded the first time the keyboard shows: most watches never open it.
    onVisibleChanged: if (visible) shownOnce = true
    Component.onCompleted: shownOnce = visible

    MouseArea {
        // Touches between the keys go nowhere.
        anchors.fill: parent
    }
    Loader {
        id: page
        anchors.fill: parent
        active: widget.shownOnce
        source: KeyboardModel.kbdSource
    }
}
