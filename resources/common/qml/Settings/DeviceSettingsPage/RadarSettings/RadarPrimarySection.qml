import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Primary settings" of the radars without controls of their own: name, master role, range,
// gain and clutter, interference filter, picture colours, update frequency and dead zone.
AccordionPage {
    id: section
    property Item page: null
    objectName: "primarySection"
    title: qsTr("Primary settings")
    pageMargins: 10 * sf

    delegate: Column {
        id: content
        spacing: 8 * sf
        readonly property real sliderWidth: 300 * sf

        LabelSelka {
            objectName: "hardwareHeading"
            text: qsTr("Hardware: ") + (section.page && section.page.radar
                                        ? section.page.radar.getEditingRadarHandlerTypeName() : "")
            font.pixelSize: 16 * sf
        }
        Row {
            spacing: 10 * sf
            LabelSelka { text: qsTr("Name"); anchors.verticalCenter: parent.verticalCenter }
            TextEditSelka {
                id: name
                objectName: "radarName"
                width: 250 * sf
                function load() {
                    var stored = section.page ? section.page.value(RadarSettings.DisplayedName) : undefined
                    text = stored === undefined || stored === null ? "" : String(stored)
                }
                Component.onCompleted: load()
                onAccepted: if (section.page) section.page.write(RadarSettings.DisplayedName, text)
                Connections {
                    target: section.page
                    function onReload() { name.load() }
                    function onReceived(key, value) {
                        if (key === RadarSettings.DisplayedName && !name.activeFocus)
                            name.text = String(value)
                    }
                }
            }
            RadarKeyBox {
                objectName: "radarMaster"
                anchors.verticalCenter: parent.verticalCenter
                visible: section.page ? section.page.visibleMasterRoleSwitch : false
                panel: section.page
                key: RadarSettings.HW_Master
                text: qsTr("Master")
            }
        }
        Row {
            spacing: 20 * sf
            RadarPanelRange {
                objectName: "radarRange"
                panel: section.page
            }
            Column {
                spacing: 6 * sf
                RadarKeySlider {
                    objectName: "radarGain"
                    width: content.sliderWidth
                    panel: section.page
                    key: RadarSettings.FilterGain
                    text: qsTr("Gain")
                    stepSize: 1
                }
                Row {
                    spacing: 10 * sf
                    RadarKeyBox {
                        id: autoSea
                        objectName: "radarAutoSea"
                        anchors.bottom: parent.bottom
                        panel: section.page
                        key: RadarSettings.FilterAutoSea
                        text: qsTr("Auto")
                    }
                    RadarKeySlider {
                        objectName: "radarSea"
                        width: content.sliderWidth - autoSea.width - 10 * sf
                        enabled: !autoSea.checked
                        panel: section.page
                        key: RadarSettings.FilterSea
                        text: qsTr("Sea")
                        stepSize: 1
                    }
                }
                RadarKeySlider {
                    objectName: "radarRain"
                    width: content.sliderWidth
                    panel: section.page
                    key: RadarSettings.FilterRain
                    text: qsTr("Rain")
                    stepSize: 1
                }
                Row {
                    spacing: 10 * sf
                    LabelSelka { text: qsTr("IR"); anchors.verticalCenter: parent.verticalCenter }
                    RadarKeyList {
                        objectName: "radarIR"
                        width: 150 * sf
                        panel: section.page
                        key: RadarSettings.SW_FilterIR_id
                        listKey: RadarSettings.SW_FilterIR_list
                    }
                }
            }
            Column {
                spacing: 6 * sf
                RadarKeySlider {
                    objectName: "radarTransparency"
                    width: content.sliderWidth
                    panel: section.page
                    key: RadarSettings.ColorOpacity
                    text: qsTr("Transparency")
                    stepSize: 1
                }
                RadarKeySlider {
                    objectName: "radarBrightness"
                    width: content.sliderWidth
                    panel: section.page
                    key: RadarSettings.ColorBrightness
                    text: qsTr("Brightness")
                    stepSize: 1
                }
                RadarKeySlider {
                    objectName: "radarContrast"
                    width: content.sliderWidth
                    panel: section.page
                    key: RadarSettings.ColorContrast
                    text: qsTr("Contrast")
                    stepSize: 1
                }
                RadarKeySlider {
                    objectName: "radarFrequency"
                    width: content.sliderWidth
                    panel: section.page
                    key: RadarSettings.OverlayUpdateFrequencyHz
                    text: qsTr("Frequency, Hz")
                    from: 0.5; to: 30; stepSize: 0.5; dec: 1
                }
                RadarKeySlider {
                    objectName: "radarDeadZone"
                    width: content.sliderWidth
                    panel: section.page
                    key: RadarSettings.SW_FilterMainBang
                    text: qsTr("Dead zone, m")
                    from: 0.5; to: 30; stepSize: 0.5; dec: 1
                }
            }
        }
    }
}
