import QtQuick 2.15

// A key that sends on press and then every 100 ms while held; `repeated` tells the repeats apart.
VirtKbdKey {
    id: repeating
    signal send(bool repeated)

    Timer {
        id: repeat
        interval: 100
        repeat: true
        onTriggered: repeating.send(true)
    }
    mouse.onPressed: {
        send(false)
        repeat.restart()
    }
    mouse.onReleased: repeat.stop()
    mouse.onCanceled: repeat.stop()
}
