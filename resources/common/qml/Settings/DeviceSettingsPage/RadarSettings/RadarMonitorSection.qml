import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// "Monitor": the radar's diagnostic reports of its video channel and (unless `videoOnly`) its
// control channel, refreshed whenever the radar reports.
AccordionPage {
    id: section
    property Item page: null
    property bool videoOnly: false
    objectName: "monitorSection"
    title: qsTr("Monitor")
    pageMargins: 10 * sf

    component Report: Column {
        id: report
        property alias title: heading.text
        property alias text: body.text
        spacing: 4 * sf
        LabelSelka {
            id: heading
            font.pixelSize: 16 * sf
        }
        Text {
            id: body
            objectName: report.objectName + "Text"
            text: qsTr("No data")
            textFormat: Text.RichText
            font.family: fontSemiBold.name
            font.pixelSize: 12 * sf
            color: styles.bottomWidget.colorText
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
                    video.text = section.page.radar.getFullVideoInfo()
                else if (key === RadarSettings.ControlChannelDiagnosticReport && !section.videoOnly)
                    control.text = section.page.radar.getFullChannelDiagInfo()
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
