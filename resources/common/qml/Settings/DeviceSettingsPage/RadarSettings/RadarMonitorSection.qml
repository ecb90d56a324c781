import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// "Monitor": the radar's diagnostic reports of its video channel and (unless `videoOnly`) its
// control channel, refreshed whenever the radar reports.
AccordionPage {
    id: section
    property Item page: null
    property bool videoOnly: false
    objectName: "monitorSection"
    title: qsTr("Monitor")
    pageMargins: 10 * sf

    // One report as a table: a header, then each section's title followed by its rows of
    // parameter and value. The radar module's texts are shown as plain text.
    component Report: Column {
        id: report
        property alias title: heading.text
        property var rows: []
        readonly property real nameWidth: 220 * sf
        readonly property real valueWidth: 160 * sf
        spacing: 4 * sf
        LabelSelka {
            id: heading
            font.pixelSize: 16 * sf
        }
        Text {
            objectName: report.objectName + "Text"
            visible: report.rows.length === 0
            text: qsTr("N/D")
            textFormat: Text.PlainText
            font.family: fontSemiBold.name
            font.pixelSize: 12 * sf
            color: styles.bottomWidget.colorText
        }
        Row {
            objectName: report.objectName + "Header"
            visible: report.rows.length > 0
            Repeater {
                model: [qsTr("Parameter"), qsTr("Value")]
                Text {
                    width: index === 0 ? report.nameWidth : report.valueWidth
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: 12 * sf
                    color: styles.bottomWidget.colorText
                }
            }
        }
        Repeater {
            objectName: report.objectName + "Rows"
            model: report.rows
            Row {
                readonly property bool isSection: modelData.section !== undefined
                Text {
                    width: parent.isSection ? report.nameWidth + report.valueWidth : report.nameWidth
                    leftPadding: parent.isSection ? 0 : 10 * sf
                    topPadding: parent.isSection ? 4 * sf : 0
                    text: OutsideText.shown(parent.isSection ? modelData.section : modelData.name)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: parent.isSection ? fontBold.name : fontSemiBold.name
                    font.bold: parent.isSection
                    font.pixelSize: 12 * sf
                    color: styles.bottomWidget.colorText
                }
                Text {
                    visible: !parent.isSection
                    width: report.valueWidth
                    text: parent.isSection ? "" : OutsideText.shown(modelData.value)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: fontSemiBold.name
                    font.pixelSize: 12 * sf
                    color: styles.bottomWidget.colorText
                }
            }
        }
    }

    delegate: Flickable {
        id: scroller
        height: columns.height
        contentWidth: columns.width
        contentHeight: columns.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Connections {
            target: section.page
            function onReceived(key, value) {
                if (key === RadarSettings.VideoChannelDiagnosticReport)
                    video.rows = section.page.radar.getVideoReportRows()
                else if (key === RadarSettings.ControlChannelDiagnosticReport && !section.videoOnly)
                    control.rows = section.page.radar.getControlReportRows()
            }
        }
        Row {
            id: columns
            spacing: 40 * sf
            Report {
                id: video
                objectName: "videoReport"
                title: qsTr("Video channel")
            }
            Report {
                id: control
                objectName: "controlReport"
                visible: !section.videoOnly
                title: qsTr("Control channel")
            }
        }
    }
}
