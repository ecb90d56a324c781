import QtQuick 2.15

// Information with one button; Return while visible applies.
DialogBlank {
    id: root
    property alias title: titleText.text
    property alias applyText: applyButton.text
    property alias wrapMode: titleText.wrapMode
    signal apply()

    width: Math.min(Math.max(250 * sf, titleMetrics.advanceWidth) + 20 * sf,
                    Math.max(270 * sf, parent ? parent.width - 20 * sf : Infinity))
    height: titleText.height + 30 * sf + 40 * sf
    focus: visible

    Keys.onReturnPressed: if (visible) apply()
    Keys.onEnterPressed: if (visible) apply()

    TextMetrics { id: titleMetrics; font: titleText.font; text: titleText.text }
    DialogTitle {
        id: titleText
        anchors.top: parent.top
        anchors.topMargin: 10 * sf
        x: 10 * sf
        width: root.width - 20 * sf
    }
    ButtonDialogSelka {
        id: applyButton
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * sf
        width: 150 * sf
        height: 30 * sf
        text: qsTr("OK")
        onClicked: root.apply()
    }
}
