import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The chart sources the media scan finds: each with its kind and encryption; "Install" asks for
// the dataset and installs the chosen source into it; "Back" returns to the charts collection.
Rectangle {
    id: page
    objectName: "installEncPage"
    color: styles.bottomWidget.colorBackground

    property Item frame: null
    property bool canceling: false
    // The lines of the installation that ended last, shown in place of the sources until the next
    // scan: each cell's result without a detour through the journal.
    property var results: []
    // What the scan left out and why (a medium that took too long), one line each.
    property var skipped: []
    readonly property bool busy: SencModel.isSearching || SencModel.isInstalling
    readonly property bool hasSelection: sources.currentIndex >= 0 && sources.currentIndex < sources.count

    function startScan() {
        results = []
        skipped = []
        foundModel.clear()
        sources.currentIndex = -1
        SencModel.btnScanEncsClicked()
    }

    Component.onCompleted: startScan()

    ListModel { id: foundModel }

    Connections {
        target: SencModel
        function onFileFounded(type, path, kind, encryption) {
            if (type !== 0)
                return
            // In the order of their paths, whichever order the medium gives them: a set's update
            // sets (ENC_UPD_001, …) then follow their base set (ENC_ROOT).
            var at = 0
            while (at < foundModel.count && foundModel.get(at).path <= path)
                ++at
            foundModel.insert(at, { "path": path, "kind": kind, "encryption": encryption })
        }
        function onSearchSkipped(line) {
            page.skipped = page.skipped.concat([line])
        }
        function onInstallationResults(lines) {
            page.results = lines
        }
        function onIsSearchingChanged() {
            if (!SencModel.isSearching)
                page.canceling = false
        }
    }

    ListView {
        id: sources
        objectName: "installEncList"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: skippedText.top; margins: 6 * sf }
        clip: true
        visible: page.results.length === 0
        enabled: !datasetDialog.visible
        currentIndex: -1
        model: foundModel
        contentWidth: Math.max(width, widest)
        flickableDirection: Flickable.AutoFlickIfNeeded
        property real widest: 0
        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}
        delegate: Rectangle {
            id: sourceRow
            objectName: "installEncRow" + index
            width: Math.max(sources.width, pathText.implicitWidth + 12 * sf)
            height: 40 * sf
            readonly property bool current: ListView.isCurrentItem
            readonly property color textColour: current ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
            color: current ? styles.tableWidget.colorRowBackgroundHighlighted
                           : (index % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                              : styles.tableWidget.colorRowBackgroundFirst)
            Component.onCompleted: sources.widest = Math.max(sources.widest, width)
            Column {
                anchors { fill: parent; leftMargin: 6 * sf; topMargin: 2 * sf }
                Text {
                    id: pathText
                    objectName: "installEncRowPath"
                    text: OutsideText.shown(SencModel.shownPath(model.path))
                    textFormat: Text.PlainText
                    font.family: fontSemiBold.name
                    font.pixelSize: 14 * sf
                    color: sourceRow.textColour
                }
                Row {
                    spacing: 24 * sf
                    Text {
                        objectName: "installEncRowType"
                        text: qsTr("Type:") + " " + OutsideText.shown(model.kind)
                        textFormat: Text.PlainText
                        font.family: fontSemiBold.name
                        font.pixelSize: 12 * sf
                        color: sourceRow.textColour
                    }
                    Text {
                        objectName: "installEncRowEncryption"
                        text: qsTr("Encryption:") + " " + OutsideText.shown(model.encryption)
                        textFormat: Text.PlainText
                        font.family: fontSemiBold.name
                        font.pixelSize: 12 * sf
                        color: sourceRow.textColour
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: sources.currentIndex = index
            }
        }
    }

    ListView {
        id: resultList
        objectName: "installEncResults"
        anchors.fill: sources
        clip: true
        visible: !sources.visible
        model: page.results
        ScrollBar.vertical: ScrollBar {}
        header: Rectangle {
            width: resultList.width
            height: 22 * sf
            color: styles.bottomWidget.colorBarBackground
            Text {
                anchors { fill: parent; leftMargin: 6 * sf }
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Installation results")
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16 * sf
                color: styles.bottomWidget.colorTitleText
            }
        }
        delegate: Rectangle {
            objectName: "installEncResult" + index
            width: resultList.width
            height: resultText.implicitHeight + 6 * sf
            color: index % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond : styles.tableWidget.colorRowBackgroundFirst
            Text {
                id: resultText
                objectName: "installEncResultText"
                anchors { left: parent.left; right: parent.right; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
                text: OutsideText.shown(modelData, true)
                // Cell names from the medium: text, never markup.
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 14 * sf
                color: styles.tableWidget.colorText
            }
        }
    }

    Text {
        id: skippedText
        objectName: "installEncSkipped"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top; leftMargin: 12 * sf; rightMargin: 12 * sf }
        height: visible ? implicitHeight + 6 * sf : 0
        visible: sources.visible && page.skipped.length > 0
        text: page.skipped.join("\n")
        // Folder names from the medium: text, never markup.
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: fontSemiBold.name
        font.pixelSize: 14 * sf
        color: styles.tableWidget.colorText
    }

    BusyIndicator {
        objectName: "installEncBusy"
        anchors.centerIn: sources
        running: page.busy
        visible: running
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !datasetDialog.visible

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "installEncFind"
                enabled: !SencModel.isInstalling
                text: page.canceling ? qsTr("Canceling...") : (SencModel.isSearching ? qsTr("Cancel") : qsTr("Find Charts"))
                onClicked: {
                    if (SencModel.isSearching) {
                        page.canceling = true
                        SencModel.cancelSearch()
                    } else {
                        page.startScan()
                    }
                }
            }
            BarButtonSelka {
                objectName: "installEncInstall"
                text: qsTr("Install")
                enabled: page.hasSelection && !page.busy && sources.visible
                onClicked: {
                    datasetDialog.model = SencTreeModel.datasetNames()
                    datasetDialog.open()
                }
            }
        }
        BarButtonSelka {
            objectName: "installEncBack"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Back")
            onClicked: {
                SencModel.cancelSearch()
                page.results = []
                page.skipped = []
                foundModel.clear()
                if (page.frame)
                    page.frame.mode = 0
            }
        }
    }

    ComboBoxDialog {
        id: datasetDialog
        objectName: "installEncDatasetDialog"
        anchors.centerIn: parent
        title: qsTr("Dataset name:")
        applyText: qsTr("Install")
        editable: true
        validator: RegExpValidator { regExp: /[A-Za-z\u0410-\u044f\u0401\u04510-9_-]{1,40}/ }
        onVisibleChanged: {
            if (visible) {
                // Nothing chosen for the officer: an Install without reading must not merge the
                // set into an existing dataset.
                currentIndex = -1
                editText = ""
                setFocus()
            } else {
                editText = ""
                currentIndex = -1
            }
        }
        onApply: {
            var name = editText
            if (name.length === 0 || SencTreeModel.lockedToModify(name))
                return
            SencModel.installCharts(foundModel.get(sources.currentIndex).path, name)
            close()
        }
        onCancel: close()
    }
}
