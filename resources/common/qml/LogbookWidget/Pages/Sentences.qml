import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/common/qml/Components"
import "../Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The raw sentences received from the sensors, with the columns the officer chooses on the
// settings page. A double click shows the whole sentence in a panel; a click beside it closes it.
LogbookTablePage {
    id: page
    objectName: "SentencesPage"
    title: qsTr("Sentences")
    model: typeof LogbookSentencesModel !== "undefined" ? LogbookSentencesModel : null
    isTableWithSettings: true
    busy: model ? model.isBusy() : false
    readonly property var columns: model ? model.visibilityColumns : ({})
    readonly property var choices: [
        { key: "cbTimeZone", text: qsTr("Time Zone") }, { key: "cbSensorId", text: qsTr("Sensor ID") },
        { key: "cbSensorName", text: qsTr("Sensor name") }, { key: "cbSensorPriority", text: qsTr("Sensor priority") },
        { key: "cbSensorActive", text: qsTr("Sensor act.") }, { key: "cbDatatype", text: qsTr("Datatype") },
        { key: "cbContent", text: qsTr("Content") }]

    function showSettings() { stack.currentIndex = 1 }
    function hideSettings() { stack.currentIndex = 0 }
    function shown(key) { return columns[key] === true }
    function showSentence(row) {
        if (!model || row < 0)
            return
        sentenceText.text = OutsideText.shown(model.data(model.index(row, 0), 266), true)
        sentencePanel.visible = true
    }

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onSelectRow(row) { table.showRow(row) }
    }

    StackLayout {
        id: stack
        anchors.fill: parent

        Item {
            LogbookTableView {
                id: table
                objectName: "LogbookSentencesTable"
                anchors.fill: parent
                model: page.model
                onDoubleClicked: page.showSentence(row)

                LogbookTableColumn { role: "timeRole"; title: qsTr("UTC"); width: 70 * sf }
                LogbookTableColumn { role: "timeZoneRole"; title: "\u03bb"; width: 70 * sf; visible: page.shown("cbTimeZone") }
                LogbookTableColumn { role: "sensorIdRole"; title: qsTr("Sensor ID"); width: 100 * sf; visible: page.shown("cbSensorId") }
                LogbookTableColumn { role: "sensorNameRole"; title: qsTr("Sensor name"); width: 100 * sf; visible: page.shown("cbSensorName") }
                LogbookTableColumn { role: "sensorPriorityRole"; title: qsTr("Sensor priority"); width: 50 * sf; visible: page.shown("cbSensorPriority") }
                LogbookTableColumn { role: "sensorActiveRole"; title: qsTr("Sensor act."); width: 70 * sf; visible: page.shown("cbSensorActive") }
                LogbookTableColumn { role: "datatypeRole"; title: qsTr("Data type"); width: 100 * sf; visible: page.shown("cbDatatype") }
                LogbookTableColumn { role: "contentRole"; title: qsTr("Content"); width: 250 * sf; visible: page.shown("cbContent") }
            }
            // While the sentence is shown, a click anywhere beside it closes it.
            MouseArea {
                objectName: "sentenceCloser"
                anchors.fill: parent
                visible: sentencePanel.visible
                onClicked: sentencePanel.visible = false
            }
            Rectangle {
                id: sentencePanel
                objectName: "sentencePanel"
                visible: false
                anchors.centerIn: parent
                width: parent.width / 2
                height: parent.height / 2
                color: styles.bottomWidget.colorBackground
                border.width: 2
                border.color: styles.tableWidget.colorHeaderText
                MouseArea { anchors.fill: parent } // clicks on the panel keep it open
                TextAreaSelka {
                    id: sentenceText
                    objectName: "sentenceText"
                    anchors.fill: parent
                    anchors.margins: 5 * sf
                    readOnly: true
                    textFormat: TextEdit.PlainText
                }
            }
        }

        Flickable {
            objectName: "sentencesSettings"
            contentHeight: settingsColumn.height
            clip: true
            Column {
                id: settingsColumn
                x: 10 * sf
                y: 10 * sf
                spacing: 10 * sf
                Repeater {
                    model: page.choices
                    CheckBoxSelka {
                        objectName: modelData.key
                        text: modelData.text
                        checked: page.shown(modelData.key)
                        ignoreClick: true // the box follows the model's choice
                        onClicked: if (page.model) page.model.setVisibilityColumn(modelData.key, !checked)
                    }
                }
            }
        }
    }
}
