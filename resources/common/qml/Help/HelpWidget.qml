import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// The operator's manuals of "DocsModel": one button per manual, and the chosen manual shown as
// rich text with its own history for the back and forward icons.
Rectangle {
    id: helpWidget
    objectName: "Help"
    color: styles.bottomWidget.colorBackground

    readonly property string iconFolder: "qrc:/common/images/Help/"
                                         + (sdkView.palette === 2 ? "NIGHT" : sdkView.palette === 1 ? "DUSK" : "DAY") + "/"
    property var manuals: []
    property var history: []
    property int historyIndex: -1
    readonly property string currentPath: historyIndex >= 0 ? history[historyIndex] : ""

    function hasModel() {
        return typeof DocsModel !== "undefined" && DocsModel !== null
    }
    function showPage(path) {
        pageView.text = hasModel() ? DocsModel.getManualPage(path) : ""
        pageFlick.contentY = 0
    }
    function openPage(path) {
        var kept = history.slice(0, historyIndex + 1)
        kept.push(path)
        history = kept
        historyIndex = kept.length - 1
        showPage(path)
    }
    function openManual(path) {
        manualList.visible = false
        pageFlick.visible = true
        history = []
        historyIndex = -1
        openPage(path)
    }
    // The choice of manuals is the step before a manual's first page: back from there shows it,
    // forward from it opens the manual again where it was left.
    function goBack() {
        if (!pageFlick.visible)
            return
        if (historyIndex > 0) {
            --historyIndex
            showPage(currentPath)
        } else {
            showList()
        }
    }
    function goForward() {
        if (manualList.visible) {
            if (historyIndex < 0)
                return
            manualList.visible = false
            pageFlick.visible = true
            showPage(currentPath)
        } else if (historyIndex + 1 < history.length) {
            ++historyIndex
            showPage(currentPath)
        }
    }
    function showList() {
        pageFlick.visible = false
        manualList.visible = true
    }
    // A link of a page: another page of the manual, relative to the shown one or a file address.
    function followLink(link) {
        var target = link.split("#")[0]
        if (target === "")
            return
        if (target.indexOf("file://") === 0)
            target = target.substring(7)
        else if (target.indexOf(":") >= 0)
            return
        else if (target.charAt(0) !== "/")
            target = currentPath.substring(0, currentPath.lastIndexOf("/") + 1) + target
        openPage(target)
    }

    // An icon of the bar, drawn in the colours of its palette's set.
    // Tinted in the bar buttons' colours: drawn as they stand, the pictures were dark on the dark bar.
    component BarIcon: ImageColored {
        signal clicked()
        width: height
        height: topBar.height
        sourceSize.width: width
        sourceSize.height: height
        color: iconArea.containsMouse || iconArea.pressed ? styles.bottomWidget.colorBarButtonHovered
                                                          : styles.bottomWidget.colorBarButtonUnhovered
        scale: iconArea.pressed ? 0.8 : 1.0
        MouseArea {
            id: iconArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: parent.clicked()
        }
    }

    Component.onCompleted: manuals = hasModel() ? DocsModel.getManuals() : []

    Rectangle {
        id: topBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10
            height: parent.height
            spacing: 7
            BarIcon {
                objectName: "helpBack"
                source: helpWidget.iconFolder + "Back.png"
                onClicked: helpWidget.goBack()
            }
            BarIcon {
                objectName: "helpForward"
                source: helpWidget.iconFolder + "Forward.png"
                onClicked: helpWidget.goForward()
            }
            BarIcon {
                objectName: "helpReload"
                source: helpWidget.iconFolder + "Reload.png"
                onClicked: helpWidget.showList()
            }
        }
        Text {
            anchors.centerIn: parent
            text: qsTr("User’s manual")
            font.family: fontSemiBold.name
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        WidgetSpecButtons {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Flickable {
        id: manualList
        objectName: "manualList"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentHeight: buttons.height + 20 * sf

        Column {
            id: buttons
            y: 10 * sf
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10 * sf
            Repeater {
                id: manualButtons
                objectName: "manualButtons"
                model: helpWidget.manuals
                delegate: Button {
                    id: manualButton
                    readonly property var parts: modelData.split(";")
                    readonly property string path: parts.length === 2 ? parts[1] : ""
                    objectName: "manualButton" + index
                    width: 250 * sf
                    height: 80 * sf
                    text: parts.length === 2 ? parts[0] : ""
                    hoverEnabled: true
                    scale: down ? 0.9 : 1.0
                    Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }
                    contentItem: Text {
                        text: manualButton.text
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 16 * sf
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        color: !manualButton.enabled ? styles.controls.colorButtonTextDisabled
                             : manualButton.hovered ? styles.controls.colorButtonTextPressed
                                                    : styles.controls.colorButtonText
                    }
                    background: Rectangle {
                        color: !manualButton.enabled ? styles.controls.colorButtonBackgroundDisabled
                             : manualButton.hovered ? styles.controls.colorButtonBackgroundPressed
                                                    : styles.controls.colorButtonBackground
                    }
                    onClicked: helpWidget.openManual(path)
                }
            }
        }
    }

    Flickable {
        id: pageFlick
        objectName: "manualPage"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10 * sf
        visible: false
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: pageView.height

        Text {
            id: pageView
            objectName: "manualText"
            width: pageFlick.width
            textFormat: Text.RichText
            wrapMode: Text.WordWrap
            font.family: fontRegular.name
            font.pixelSize: 14 * sf
            color: styles.bottomWidget.colorText
            onLinkActivated: helpWidget.followLink(link)
        }
    }
}
