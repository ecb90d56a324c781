import QtQuick 2.15
import QtQuick.Layouts 1.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Primary settings" of a radar behind an RPU unit: the picture filters, the unit's STC and the
// range act only while the radar's master flag (read when the page opens) is set.
AccordionPage {
    id: section
    objectName: "rpuPrimarySection"
    title: qsTr("Primary settings")
    pageMargins: 10 * sf

    property Item page: null
    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
    readonly property bool inKm: typeof Settings !== "undefined" && Settings && Settings.ECS
                                 && Number(Settings.ECS.getSetting(EcsSettings.UNITS_DISTANCE)) !== 0

    delegate: Column {
        spacing: 8 * sf
        RadarHeading { page: section.page }
        Row {
            visible: false
            RadarKeyBox { id: master; objectName: "rpuMaster"; panel: section.page; key: RadarSettings.HW_Master; text: qsTr("Master") }
            RadarKeyBox {
                panel: section.page; key: RadarSettings.RPU_ApplyDeviceRegistersAsSettingsByMasterOn_Flag
                text: qsTr("Accept RPU settings")
            }
            RadarKeyBox {
                panel: section.page; key: RadarSettings.RPU_SaveDeviceRegistersByMasterOff_Flag
                text: qsTr("Record settings in RPU")
            }
        }

        GridLayout {
            columns: 4
            columnSpacing: 16 * sf
            rowSpacing: 8 * sf

            RadarKeyBox {
                id: gainAuto
                objectName: "rpuGainAuto"
                panel: section.page; key: RadarSettings.FilterAutoGain
                enabled: master.checked
                text: qsTr("Auto")
                // Automatic gain works on an automatic sea filter.
                onWritten: {
                    if (checked && !seaAuto.checked) {
                        seaAuto.checked = true
                        section.page.write(RadarSettings.FilterAutoSea, true)
                    }
                }
            }
            RadarKeySlider {
                objectName: "rpuGain"
                panel: section.page; key: RadarSettings.FilterGain
                enabled: master.checked && !gainAuto.checked
                text: qsTr("Gain")
            }
            RadarKeyBox {
                id: seaAuto
                objectName: "rpuSeaAuto"
                panel: section.page; key: RadarSettings.FilterAutoSea
                enabled: master.checked && !gainAuto.checked
                text: qsTr("Auto")
            }
            RadarKeySlider {
                objectName: "rpuSea"
                panel: section.page; key: RadarSettings.FilterSea
                enabled: master.checked && !seaAuto.checked
                text: qsTr("Sea")
            }
            RadarKeySlider {
                objectName: "rpuRain"
                panel: section.page; key: RadarSettings.FilterRain
                enabled: master.checked
                text: qsTr("Rain")
            }
            RadarKeySlider {
                objectName: "rpuFrequency"
                panel: section.page; key: RadarSettings.OverlayUpdateFrequencyHz
                text: qsTr("Frequency, Hz")
                from: 0.5; to: 30; dec: 1; stepSize: 0.5
            }
            RadarKeySlider {
                objectName: "rpuBrightness"
                panel: section.page; key: RadarSettings.ColorBrightness
                text: qsTr("Brightness")
            }
            RadarKeySlider {
                objectName: "rpuContrast"
                panel: section.page; key: RadarSettings.ColorContrast
                text: qsTr("Contrast")
            }
            RadarKeySlider {
                objectName: "rpuOpacity"
                panel: section.page; key: RadarSettings.ColorOpacity
                text: qsTr("Transparency")
            }
            Row {
                spacing: 8 * sf
                enabled: master.checked
                LabelSelka {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("STC: ") + qsTr("Distance") + ", " + (section.inKm ? qsTr("km") : qsTr("NM"))
                }
                RadarSpinBox {
                    objectName: "rpuStcDistance"
                    readonly property real factor: section.inKm ? 1.852 : 1
                    page: section.page; key: RadarSettings.RPU_RAM_StcDistNm
                    toShown: function(stored) { return stored * factor }
                    toStored: function(shown) { return shown / factor }
                    from: 0.1 * factor; to: 10 * factor; step: 0.1
                    controlStep: section.inKm ? 0.1 : 0.01
                    decimals: section.inKm ? 1 : 2
                }
            }
            RadarKeySlider {
                objectName: "rpuStcForce"
                panel: section.page; key: RadarSettings.RPU_RAM_StcForce
                enabled: master.checked
                text: qsTr("Toughness")
                from: 0.5; to: 10; dec: 1; stepSize: 0.1
            }
            RadarPanelRange {
                objectName: "rpuRange"
                panel: section.page
                enabled: master.checked
            }
        }

        Row {
            objectName: "rpuBlankSectors"
            spacing: 10 * sf
            LabelSelka { text: qsTr("Blank sectors"); anchors.verticalCenter: parent.verticalCenter }
            Repeater {
                model: [[qsTr("1: Start"), RadarSettings.BlankSectorStart], [qsTr("1: Width"), RadarSettings.BlankSectorWidth],
                        [qsTr("2: Start"), RadarSettings.BlankSectorStart2], [qsTr("2: Width"), RadarSettings.BlankSectorWidth2]]
                delegate: Row {
                    spacing: 6 * sf
                    LabelSelka { text: modelData[0]; anchors.verticalCenter: parent.verticalCenter }
                    RadarSpinBox {
                        page: section.page; key: modelData[1]
                        from: 0; to: 360; step: 1; controlStep: 0.1; decimals: 1
                    }
                }
            }
        }
    }
}
