import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import ".."

// The licence agreement shown once the licence texts are loaded at start-up, unless the operator
// asked not to see it again. "Turn off" ends the application; "Agree" closes the notice.
DialogBlank {
    id: root
    property alias title: titleText.text
    property alias text: bodyText.text

    readonly property var licenses: typeof LicensesModel !== "undefined" ? LicensesModel : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings ? Settings.ECS : null
    readonly property real buttonWidth: Math.max(agreeButton.implicitWidth, turnOffButton.implicitWidth, 120 * sf)
    readonly property real controlsWidth: doNotShow.implicitWidth + 2 * buttonWidth + 40 * sf
    readonly property bool oneRow: controlsWidth <= width

    // Shows the first licence when the start-up setting asks for it and there is any licence.
    function showIfWanted() {
        if (!licenses || !ecs || !ecs.getSetting(EcsSettings.SHOW_LICENSE_ON_START))
            return
        var names = licenses.getLicensesNames()
        if (!names || names.length === 0)
            return
        title = names[0]
        text = licenses.getFirstLicenseText()
        doNotShow.checked = false
        open()
    }

    Connections {
        target: root.licenses
        ignoreUnknownSignals: true
        function onLicensesLoaded() { root.showIfWanted() }
    }

    // Wheel turns over the notice go nowhere.
    MouseArea {
        anchors.fill: parent
        onWheel: wheel.accepted = true
    }

    DialogTitle {
        id: titleText
        objectName: "licenseTitle"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 * sf }
        font.pixelSize: 18 * sf
    }
    Rectangle {
        id: bodyFrame
        anchors { left: parent.left; right: parent.right; top: titleText.bottom; bottom: question.top; margins: 10 * sf }
        color: styles.controls.colorBackground
        Flickable {
            id: bodyArea
            objectName: "licenseBody"
            anchors.fill: parent
            anchors.margins: 5 * sf
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: bodyText.height
            ScrollBar.vertical: ScrollBar {}
            TextEdit {
                id: bodyText
                objectName: "licenseText"
                width: bodyArea.width
                readOnly: true
                selectByMouse: false
                wrapMode: TextEdit.Wrap
                font.family: fontSemiBold.name
                font.pixelSize: 12 * sf
                color: styles.controls.colorText
            }
        }
    }
    Text {
        id: question
        anchors { left: parent.left; right: parent.right; bottom: controls.top; margins: 10 * sf }
        text: qsTr("If you agree with the license agreement, click \"Agree\", if you do not agree, \"Turn off\"")
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 14 * sf
        color: styles.controls.colorDialogTitleText
    }
    // The check box and the two buttons share one row when they fit, else stand on two rows.
    Grid {
        id: controls
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 10 * sf }
        columns: root.oneRow ? 2 : 1
        spacing: 10 * sf
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter
        CheckBoxSelka {
            id: doNotShow
            objectName: "licenseDoNotShow"
            text: qsTr("Do not show the window")
            textColor: styles.controls.colorDialogTitleText
            font.pixelSize: 14 * sf
            onClicked: if (root.ecs) root.ecs.setSetting(EcsSettings.SHOW_LICENSE_ON_START, !checked)
        }
        Row {
            spacing: 10 * sf
            ButtonDialogSelka {
                id: turnOffButton
                objectName: "licenseTurnOff"
                width: root.buttonWidth
                height: 35 * sf
                text: qsTr("Turn off")
                enabled: !doNotShow.checked
                onClicked: if (typeof CommonModel !== "undefined" && CommonModel) CommonModel.exitApp(2)
            }
            ButtonDialogSelka {
                id: agreeButton
                objectName: "licenseAgree"
                width: root.buttonWidth
                height: 35 * sf
                text: qsTr("Agree")
                onClicked: root.close()
            }
        }
    }
}
