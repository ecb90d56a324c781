import QtQuick 2.15

// A title without buttons, shown while work runs; the owner closes it.
DialogBlank {
    id: root
    property alias title: titleText.text
    property alias wrapMode: titleText.wrapMode

    width: Math.min(Math.max(250 * sf, titleMetrics.advanceWidth) + 20 * sf,
                    Math.max(270 * sf, parent ? parent.width - 20 * sf : Infinity))
    height: titleText.height + 30 * sf + 40 * sf

    TextMetrics { id: titleMetrics; font: titleText.font; text: titleText.text }
    DialogTitle {
        id: titleText
        anchors.verticalCenter: parent.verticalCenter
        x: 10 * sf
        width: root.width - 20 * sf
    }
}
