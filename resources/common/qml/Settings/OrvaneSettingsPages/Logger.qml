import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The "System log" page over "LoggerModel": where and from which severity the host's logger
// writes, export of the log onto a removable medium, and the live trace of the module's lines.
Item {
    id: loggerPage
    anchors.fill: parent

    readonly property int maxRecords: 100
    property string filterText: ""

    // Root paths of the removable media; empty while the system information model is missing.
    function media() {
        if (typeof SystemInfoModel === "undefined" || !SystemInfoModel || !SystemInfoModel.getMedia)
            return []
        return SystemInfoModel.getMedia()
    }
    function addRecord(text) {
        var record = { "time": Qt.formatTime(new Date(), "hh:mm:ss"), "message": text }
        keptRecords.append(record)
        if (keptRecords.count > maxRecords) {
            var dropped = keptRecords.get(0).message
            keptRecords.remove(0)
            if (shownRecords.count > 0 && shownRecords.get(0).message === dropped)
                shownRecords.remove(0)
        }
        if (filterText === "" || text.indexOf(filterText) >= 0)
            shownRecords.append(record)
    }
    function rebuildShown() {
        shownRecords.clear()
        for (var i = 0; i < keptRecords.count; ++i) {
            var record = keptRecords.get(i)
            if (filterText === "" || record.message.indexOf(filterText) >= 0)
                shownRecords.append({ "time": record.time, "message": record.message })
        }
    }
    function clearRecords() {
        keptRecords.clear()
        shownRecords.clear()
    }

    onFilterTextChanged: rebuildShown()

    ListModel { id: keptRecords }
    ListModel { id: shownRecords; objectName: "shownRecords" }

    Connections {
        target: LoggerModel
        function onNewLogRecord(rec) { loggerPage.addRecord(rec) }
    }

    Grid {
        id: settingsGrid
        objectName: "loggerSettings"
        x: 10
        y: 10
        columns: 2
        columnSpacing: 10
        rowSpacing: 10
        enabled: !LoggerModel.isBusy && !typeDialog.visible && !exportDialog.visible

        LabelSelka { text: qsTr("Log to") }
        ComboBoxSelka {
            id: typeBox
            objectName: "comboBoxLogType"
            model: [qsTr("Syslog"), qsTr("Console")]
            currentIndex: LoggerModel.getLoggerType() === "syslog" ? 0 : 1
            onActivated: {
                LoggerModel.setLoggerType(index === 0 ? "syslog" : "console")
                typeDialog.open()
            }
        }
        LabelSelka { text: qsTr("Log severity") }
        Column {
            spacing: 5
            ComboBoxSelka {
                id: severityBox
                objectName: "comboBoxLogSeverity"
                model: ["TRACE", "DEBUG", "INFO", "WARNING", "ERROR", "FATAL", "ALERT"]
                currentIndex: LoggerModel.getLoggerSeverity()
                onActivated: LoggerModel.setLoggerSeverity(index)
            }
            LabelSelka {
                objectName: "debugWarning"
                visible: severityBox.currentIndex >= 0 && severityBox.currentIndex < 2
                text: qsTr("Debug logging is enabled")
                color: "red"
            }
        }
        LabelSelka { text: qsTr("Export log") }
        ImageButtonSelka {
            id: exportButton
            objectName: "exportLogButton"
            width: 24 * sf
            height: width
            source: "qrc:/common/images/Components/" + styles.paletteString + "/Export.png"
            imageColor: styles.bottomWidget.colorText
            onClicked: exportDialog.open()
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Export log")
        }
    }

    BusyIndicator {
        objectName: "loggerBusy"
        anchors.centerIn: parent
        running: LoggerModel.isBusy
        visible: running
        z: 5
    }

    Row {
        id: traceRow
        anchors.top: settingsGrid.bottom
        anchors.topMargin: 10
        x: 10
        spacing: 10
        ButtonSelka {
            objectName: "traceButton"
            width: 110 * sf
            text: LoggerModel.isWatching ? qsTr("Stop trace") : qsTr("Trace log")
            onClicked: LoggerModel.isWatching ? LoggerModel.stopWatchingSystemlog() : LoggerModel.watchSystemlog()
        }
        ButtonSelka {
            objectName: "clearTraceButton"
            width: 110 * sf
            text: qsTr("Clear trace")
            onClicked: loggerPage.clearRecords()
        }
        LabelSelka { text: qsTr("Filter:") }
        TextEditSelka {
            objectName: "filterEdit"
            width: 200 * sf
            onTextChanged: loggerPage.filterText = text
        }
    }

    ListView {
        id: recordList
        objectName: "recordList"
        anchors.top: traceRow.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: shownRecords
        onCountChanged: positionViewAtEnd()
        delegate: Rectangle {
            width: recordList.width
            height: Math.max(timeLabel.height, messageText.implicitHeight) + 4
            color: index % 2 ? styles.bottomWidget.colorBarBackground : "transparent"
            LabelSelka {
                id: timeLabel
                x: 5
                width: 70 * sf
                text: model.time
            }
            Rectangle {
                id: separator
                anchors.left: timeLabel.right
                width: 1
                height: parent.height
                color: styles.bottomWidget.colorText
            }
            Text {
                id: messageText
                anchors.left: separator.right
                anchors.leftMargin: 5
                anchors.right: parent.right
                wrapMode: Text.Wrap
                font.family: fontRegular.name
                font.pixelSize: 12 * sf
                color: styles.bottomWidget.colorText
                text: model.message
            }
        }
    }

    InfoDialog {
        id: typeDialog
        objectName: "logTypeDialog"
        title: qsTr("The log type will be applied after reboot.")
        applyText: qsTr("Ok")
        onApply: close()
    }
    ComboBoxDialog {
        id: exportDialog
        objectName: "exportLogDialog"
        title: qsTr("Select a device to export:")
        applyText: qsTr("Export")
        editable: false
        onVisibleChanged: if (visible) model = loggerPage.media()
        onCancel: close()
        onApply: {
            close()
            LoggerModel.exportSystemLog(currentText)
        }
    }
}
