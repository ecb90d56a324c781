import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Filtering" of an RPU unit: interference filters, the automatic sea and gain filters and the
// limits of the automatic threshold, where the upper limit stays above the average threshold.
AccordionPage {
    id: section
    objectName: "rpuFilteringSection"
    title: qsTr("Filtering")
    pageMargins: 10 * sf

    property Item page: null
    property bool master: false

    // Shows and writes a value that follows from another control's.
    function store(box, value) {
        box.show(value)
        if (page)
            page.write(box.key, value)
    }

    component Heading: LabelSelka { font.bold: true; font.pixelSize: 14 * sf }

    delegate: Column {
        spacing: 8 * sf
        enabled: section.master

        Row {
            spacing: 16 * sf
            RadarKeyBox { panel: section.page; objectName: "rpuNoiseFilter"; key: RadarSettings.RPU_REG1C_noise_filter_on; text: qsTr("Noise interference") }
            RadarKeySlider {
                objectName: "rpuAsyncClutter"
                width: 300 * sf
                panel: section.page; key: RadarSettings.RPU_REG1C_async_clutter
                text: qsTr("Asynchronous interference")
                from: 1; to: 255
            }
        }

        Heading { text: qsTr("Configuring Automatic Sea Suppression Filters") }
        Flow {
            width: parent.width
            spacing: 16 * sf
            RadarLabelledList {
                panel: section.page
                text: qsTr("Length of Average Evaluation Window\nsignal level in the near zone")
                key: RadarSettings.RPU_REG28_AutoThreshold_nearzone_aperture_id
                listKey: RadarSettings.RPU_REG28_AutoThreshold_nearzone_aperture_list
            }
            RadarLabelledList {
                panel: section.page
                text: qsTr("Length of Average Evaluation Window\nsignal level in the far zone")
                key: RadarSettings.RPU_REG1C_farzone_aperture_id
                listKey: RadarSettings.RPU_REG1C_farzone_aperture_list
            }
            RadarKeyBox { panel: section.page; key: RadarSettings.RPU_REG1C_auto_azimutal_smoothing_mean_on; text: qsTr("Azimuth smoothing") }
            RadarKeyBox { panel: section.page; key: RadarSettings.RPU_REG28_AutoThreshold_search_nearzone; text: qsTr("Near Area Auto Search") }
            RadarKeyBox { panel: section.page; key: RadarSettings.RPU_REG28_AutoThreshold_blacklevel_compensation_on; text: qsTr("Level compensation") }
            RadarKeyBox {
                panel: section.page
                key: RadarSettings.RPU_REG28_AutoThreshold_nearzone_signal_limit_on
                text: qsTr("Signal limitation in\nnear zone (\"River\" mode)")
            }
        }

        Heading { text: qsTr("Setting Auto Gain Filters") }
        Flow {
            width: parent.width
            spacing: 16 * sf
            RadarLabelledList {
                panel: section.page
                text: qsTr("Interference averaging window length")
                key: RadarSettings.RPU_REG14_aperture_id
                listKey: RadarSettings.RPU_REG14_aperture_list
            }
            Column {
                spacing: 2 * sf
                LabelSelka { text: qsTr("Interference Estimation Factor") }
                // The register's raw value v (0 to 255) reads as (v + 1) / 64.
                RadarSpinBox {
                    objectName: "rpuNoiseEstimation"
                    page: section.page; key: RadarSettings.RPU_REG28_AutoThreshold_koef_noise_estimation
                    toShown: function(raw) { return (raw + 1) / 64 }
                    toStored: function(shown) { return Math.round(shown * 64) - 1 }
                    from: 1 / 64; to: 4; step: 1 / 64; controlStep: 10 / 64; decimals: 3
                }
            }
            Column {
                spacing: 2 * sf
                LabelSelka { text: qsTr("Polarity") }
                RadarKeyChoice {
                    width: 80 * sf
                    panel: section.page; key: RadarSettings.RPU_REG14_clutter_estimation_polarity_pos
                    model: ["-", "+"]
                }
            }
            RadarKeyBox { panel: section.page; key: RadarSettings.RPU_REG1C_auto_azimutal_smoothing_noise_on; text: qsTr("Azimuth smoothing") }
            RadarKeyBox {
                panel: section.page
                key: RadarSettings.RPU_REG28_AutoThreshold_nearzone_thresholds_limit_on
                text: qsTr("Limit the threshold level in\nnear zone")
            }
            RadarKeyBox {
                panel: section.page
                key: RadarSettings.RPU_REG28_AutoThreshold_farzone_thresholds_limit_on
                text: qsTr("Limit the threshold level in\nfar zone")
            }
        }

        Heading { text: qsTr("Limits") }
        Row {
            spacing: 10 * sf
            LabelSelka { text: qsTr("Upper limit"); anchors.verticalCenter: parent.verticalCenter }
            RadarSpinBox {
                id: upper
                objectName: "rpuUpperLimit"
                page: section.page; key: RadarSettings.RPU_REG28_AutoThreshold_delta_hi_min
                from: 1; to: 255; step: 1; controlStep: 1; decimals: 0
                // The average threshold stays below the upper limit.
                onValueChanged: {
                    if (!showing && average.displayValue !== "" && Number(average.displayValue) >= value)
                        section.store(average, value - 1)
                }
            }
            LabelSelka { text: qsTr("Average threshold"); anchors.verticalCenter: parent.verticalCenter }
            RadarSpinBox {
                id: average
                objectName: "rpuAverageThreshold"
                page: section.page; key: RadarSettings.RPU_REG28_AutoThreshold_delta_mid_min
                from: 0; to: 254; step: 1; controlStep: 1; decimals: 0
                onValueChanged: {
                    if (!showing && upper.displayValue !== "" && Number(upper.displayValue) <= value)
                        section.store(upper, value + 1)
                }
            }
        }
    }
}
