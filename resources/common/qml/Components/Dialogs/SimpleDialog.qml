import QtQuick 2.15

// Confirmation with an apply and a "Cancel" button; Return while visible applies.
DialogBlank {
    id: root
    property alias title: titleText.text
    property alias applyText: applyButton.text
    property alias wrapMode: titleText.wrapMode
    property bool isVertical: false
    readonly property real buttonWidth: 150 * sf
    readonly property real buttonHeight: 35 * sf
    readonly property real buttonRowWidth: isVertical ? buttonWidth : 2 * buttonWidth + 10 * sf
    readonly property real buttonRowHeight: isVertical ? 2 * buttonHeight + 10 * sf : buttonHeight
    signal apply()
    signal cancel()

    // As wide as the unwrapped title, but never wider than the owner: a long title wraps instead.
    width: Math.min(Math.max(buttonRowWidth, titleMetrics.advanceWidth) + 20 * sf,
                    Math.max(buttonRowWidth + 20 * sf, parent ? parent.width - 20 * sf : Infinity))
    height: titleText.height + 30 * sf + buttonRowHeight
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
    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * sf
        columns: root.isVertical ? 1 : 2
        spacing: 10 * sf
        ButtonDialogSelka {
            id: applyButton
            width: root.buttonWidth
            height: root.buttonHeight
            text: qsTr("Apply")
            onClicked: root.apply()
        }
        ButtonDialogSelka {
            width: root.buttonWidth
            height: root.buttonHeight
            text: qsTr("Cancel")
            onClicked: root.cancel()
        }
    }
}
