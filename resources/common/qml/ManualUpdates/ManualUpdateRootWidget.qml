import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The manual updates panel of the lower part of the window: the kind of work chosen in the combo
// box ("Manual update" first), the pages of that work with a way back, and the information line.
Rectangle {
    id: root
    color: styles.bottomWidget.colorBackground
    readonly property var editor: typeof ManualUpdatesObjectEditorModel !== "undefined" ? ManualUpdatesObjectEditorModel : null
    readonly property var dictionary: typeof ManualUpdatesDictionaryModel !== "undefined" ? ManualUpdatesDictionaryModel : null
    readonly property var facade: typeof ManualUpdates !== "undefined" ? ManualUpdates : null
    readonly property string folder: "qrc:/common/qml/ManualUpdates/ManualUpdates/"
    readonly property string dictionaryPage: folder + "ManUpdDictionary.qml"
    readonly property string datasetsPage: folder + "DatasetsTable.qml"
    readonly property string fromMapPage: folder + "FromMap/FromMapTable.qml"
    readonly property string historyPage: folder + "History/HistoryTable.qml"
    readonly property string importPage: "qrc:/common/qml/ManualUpdates/UserChartImport.qml"
    readonly property var pages: [historyPage, dictionaryPage, datasetsPage]
    property string openedPage: ""
    property bool opened: false
    // User charts are carried on removable media from the dictionary in user-chart mode and the
    // pages opened from there.
    readonly property bool userChartTransfer: openedPage === dictionaryPage && dictionary !== null && !dictionary.isMU

    function openPage(page) {
        openedPage = page
        manUpdLoader.history = []
        manUpdLoader.show(page)
        if (page === dictionaryPage && dictionary)
            dictionary.asyncLoadDictionary(false)
        if (editor)
            editor.clear()
    }
    function choose(index) {
        combo.currentIndex = index
        openPage(pages[index])
    }
    function loadEditorFromNavtex() { choose(1) }

    onVisibleChanged: if (visible && !opened) { opened = true; choose(2) }
    Component.onCompleted: if (visible && !opened) { opened = true; choose(2) }

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        ComboBoxSelka {
            id: combo
            objectName: "manualUpdateKind"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            width: 200 * sf
            height: parent.height
            model: [qsTr("History"), qsTr("User chart"), qsTr("Manual update")]
            currentIndex: 2
            onActivated: root.openPage(root.pages[index])
        }
        Row {
            anchors { left: combo.right; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: parent.height
            spacing: 10 * sf
            visible: root.userChartTransfer
            ImageButton {
                objectName: "userChartImportButton"
                width: parent.height
                height: parent.height
                source: "qrc:/common/images/Components/Day/import.png"
                color: styles.bottomWidget.colorBarButtonUnhovered
                onClicked: manUpdLoader.load(root.importPage)
                ToolTip.visible: hovered
                ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
                ToolTip.text: qsTr("Import")
            }
            ShareControl {
                objectName: "userChartShareControl"
                height: parent.height
                chatVisible: false
                commonExportVisible: false
                usbVisible: true
                onUsbExportClicked: exportDialog.open()
            }
        }
        Text {
            objectName: "manualUpdatesTitle"
            anchors.centerIn: parent
            text: String(manUpdLoader.source) === root.importPage ? qsTr("User chart import") : combo.currentText
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
    }
    Loader {
        id: manUpdLoader
        objectName: "manualUpdatePage"
        property var history: []
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: infoLine.top }
        function show(src) {
            // The page going away lets go of the chart before the next one takes it.
            source = ""
            source = src
        }
        function load(src) {
            var stack = history
            stack.push(String(source))
            history = stack
            show(src)
        }
        function back() {
            if (history.length === 0) {
                show("")
                return
            }
            var stack = history
            var previous = stack.pop()
            history = stack
            if (previous !== "")
                show(previous)
        }
        Connections {
            target: manUpdLoader.item
            ignoreUnknownSignals: true
            function onButtonClicked(btnName) {
                if (btnName === "FromMap")
                    manUpdLoader.load(root.fromMapPage)
                else if (btnName === "")
                    manUpdLoader.back()
                else
                    manUpdLoader.load(btnName)
            }
        }
    }
    ComboBoxDialog {
        id: exportDialog
        objectName: "userChartExportDialog"
        anchors.centerIn: parent
        title: qsTr("Select a device to export:")
        applyText: qsTr("Export")
        editable: false
        onVisibleChanged: model = root.facade ? root.facade.getExportMedia() : []
        onApply: {
            if (root.facade)
                root.facade.exportUserChart(currentText)
            close()
        }
        onCancel: close()
    }
    ShowInfoSelka {
        id: infoLine
        objectName: "manualUpdatesInfo"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        target: root.facade
    }
}
