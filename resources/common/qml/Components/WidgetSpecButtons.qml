import QtQuick 2.15

// Minimise, maximise (restore, once maximised) and close buttons of a docked view.
Item {
    id: root
    property bool minBtnVisible: true
    property bool maxBtnVisible: true
    property bool closeBtnVisible: true
    readonly property string imageFolder: "qrc:/common/images/Components/" + styles.paletteString + "/"

    implicitWidth: row.width
    implicitHeight: 25

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        height: 21
        spacing: 10
        ImageButton {
            visible: root.minBtnVisible
            width: height
            height: row.height
            source: root.imageFolder + "Minimize.png"
            color: styles.bottomWidget.colorImageButton
            onClicked: sdkView.basement.minimize()
        }
        // Maximises the panel, and once it is maximised restores it.
        ImageButton {
            objectName: "maximizeButton"
            readonly property bool restores: typeof sdkView !== "undefined" && sdkView.basement
                                             ? sdkView.basement.isMaximized === true : false
            visible: root.maxBtnVisible && Gui.getApplicationType() !== 0 // 0: Selka_Tour
            width: height
            height: row.height
            source: restores ? "qrc:/common/images/Components/Restore.svg" : root.imageFolder + "Maximize.png"
            color: styles.bottomWidget.colorImageButton
            onClicked: restores ? sdkView.basement.restore() : sdkView.basement.maximize()
        }
        ImageButton {
            visible: root.closeBtnVisible
            width: height
            height: row.height
            source: root.imageFolder + "X.png"
            color: styles.bottomWidget.colorImageButton
            onClicked: {
                // Taking focus first makes open entries commit.
                root.forceActiveFocus()
                sdkView.basement.close()
            }
        }
    }
}
