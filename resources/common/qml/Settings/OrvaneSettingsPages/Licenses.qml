import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The "Software licenses" page: the licence texts installed with the application, chosen by
// caption from "LicensesModel", and whether the licence agreement shows at start-up.
Item {
    id: licensesPage
    anchors.fill: parent

    readonly property bool hasStore: typeof Settings !== "undefined" && Settings !== null && Settings.ECS !== null
    readonly property bool hasModel: typeof LicensesModel !== "undefined" && LicensesModel !== null

    function showLicense(caption) {
        if (caption === "" || !hasModel)
            return
        licenseText.text = LicensesModel.getLicense(caption)
        textArea.contentY = 0
    }

    Component.onCompleted: {
        licenseBox.model = hasModel ? LicensesModel.getLicensesNames() : []
        licenseBox.currentIndex = licenseBox.count > 0 ? 0 : -1
        showLicense(licenseBox.displayText)
    }

    CheckBoxSelka {
        id: doNotShow
        objectName: "checkBoxDoNotShow"
        x: 10
        y: 10
        text: qsTr("Do not show the window")
        font.pixelSize: 14 * sf
        checked: licensesPage.hasStore && !Settings.ECS.getSetting(EcsSettings.SHOW_LICENSE_ON_START)
        onClicked: {
            if (licensesPage.hasStore)
                Settings.ECS.setSetting(EcsSettings.SHOW_LICENSE_ON_START, !checked)
        }
    }
    ComboBoxSelka {
        id: licenseBox
        objectName: "comboBoxLicenses"
        autoWidth: false
        anchors.top: doNotShow.bottom
        anchors.topMargin: 10
        x: 10
        readonly property real measure: count > 0 ? widestText() + 10 + indicator.width : 100 * sf
        width: measure + 50 > licensesPage.width ? licensesPage.width : measure
        onActivated: licensesPage.showLicense(displayText)
    }
    Flickable {
        id: textArea
        objectName: "licenseTextArea"
        anchors.top: licenseBox.bottom
        anchors.topMargin: 15
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: licenseText.height + 75

        TextEdit {
            id: licenseText
            objectName: "licenseText"
            width: textArea.width
            readOnly: true
            wrapMode: TextEdit.Wrap
            font.family: fontSemiBold.name
            font.pixelSize: 12 * sf
            color: styles.bottomWidget.colorText
        }
    }
}
