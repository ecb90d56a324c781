import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Alignments. Antenna position" of the radars without controls of their own: the alignment and
// two blank sectors, each switched on with its start and width.
AccordionPage {
    id: section
    property Item page: null
    objectName: "alignmentSection"
    title: qsTr("Alignments. Antenna position")
    pageMargins: 10 * sf

    component SectorRow: Row {
        id: sector
        property Item radarPage: null
        property int number: 1
        property int enableKey: -1
        property int startKey: -1
        property int widthKey: -1
        spacing: 10 * sf
        RadarKeyBox {
            objectName: "blankSectorEnable" + sector.number
            width: 40 * sf
            anchors.verticalCenter: parent.verticalCenter
            panel: sector.radarPage
            key: sector.enableKey
            text: String(sector.number)
        }
        RadarSpinBox {
            objectName: "blankSectorStart" + sector.number
            width: 100 * sf
            page: sector.radarPage
            key: sector.startKey
            from: 0.0; to: 360.0; step: 1; controlStep: 0.1; decimals: 1
        }
        RadarSpinBox {
            objectName: "blankSectorWidth" + sector.number
            width: 100 * sf
            page: sector.radarPage
            key: sector.widthKey
            from: 0.0; to: 360.0; step: 1; controlStep: 0.1; decimals: 1
        }
    }

    delegate: Column {
        spacing: 12 * sf
        RadarAlignmentRows { page: section.page }
        Column {
            spacing: 6 * sf
            LabelSelka { text: qsTr("Blank sector") }
            Row {
                spacing: 10 * sf
                LabelSelka { text: "#"; width: 40 * sf }
                LabelSelka { text: qsTr("Start"); width: 100 * sf; horizontalAlignment: Text.AlignHCenter }
                LabelSelka { text: qsTr("Width"); width: 100 * sf; horizontalAlignment: Text.AlignHCenter }
            }
            SectorRow {
                radarPage: section.page
                number: 1
                enableKey: RadarSettings.BlankSectorEnable
                startKey: RadarSettings.BlankSectorStart
                widthKey: RadarSettings.BlankSectorWidth
            }
            SectorRow {
                radarPage: section.page
                number: 2
                enableKey: RadarSettings.BlankSectorEnable2
                startKey: RadarSettings.BlankSectorStart2
                widthKey: RadarSettings.BlankSectorWidth2
            }
        }
    }
}
