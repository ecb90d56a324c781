import QtQuick 2.15
import vlm.settings 1.3
import Tooltips 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/qml/SDKControlElements"
import "qrc:/common/qml/Radar"

// The indication bar along the top of the window: chart scale, AIS display filters, own ship's
// vector, safety depth, water level, grounding-check settings and the alarm sound. Each indicator
// opens the settings page that governs it or toggles its setting.
Rectangle {
    id: bar
    // The main chart scene, whose scale the scale box shows.
    property var scene: null
    readonly property real textSize: 13 * sf
    readonly property string imageFolder: "qrc:/common/images/Indication/" + styles.paletteString + "/"

    readonly property var status: typeof SystemStatusModel !== "undefined" ? SystemStatusModel : null
    readonly property var ukc: typeof UKCManager !== "undefined" ? UKCManager : null
    readonly property var alerts: typeof AlertModel !== "undefined" ? AlertModel : null
    readonly property var settingsMenu: typeof SettingsModel !== "undefined" ? SettingsModel : null
    readonly property var settingsOwner: typeof Settings !== "undefined" ? Settings : null
    readonly property var chart: settingsOwner ? settingsOwner.Chart : null
    readonly property var targets: settingsOwner ? settingsOwner.Targets : null
    readonly property var groundCheck: settingsOwner ? settingsOwner.GroundingCheck : null
    readonly property bool radarModeOn: typeof RadarModeMng !== "undefined" && RadarModeMng
                                        ? !!RadarModeMng.isRadarModeOn : false

    property bool vectorTrue: false
    property bool vectorRelative: false
    property string vectorLength: ""
    property string vectorStepLength: ""
    property bool isGcOn: false
    property bool gcSafetyContour: false
    property bool gcNavigationalHazards: false
    readonly property bool gcAreasComplete: !!groundCheck && groundCheck.userAreaFullCheck
                                            && groundCheck.specalAreasFullCheck
    readonly property bool alertsSilenced: !!status && status.isAlertsSilenced

    color: "black"
    height: 54 * sf

    // Seconds as the bar shows them: below a minute in seconds, otherwise in whole minutes.
    function secondsText(value) {
        var seconds = Number(value)
        if (value === undefined || value === null || isNaN(seconds))
            return ""
        return seconds < 60 ? seconds + " " + qsTr("sec.") : Math.floor(seconds / 60) + " " + qsTr("min.")
    }
    function sceneScale() { return scene ? scene.sceneScale() : 0 }
    function openSettings(node) {
        sdkView.showBasementWidget("Settings", true)
        if (settingsMenu)
            settingsMenu.changeNode(node)
    }
    function readChart() {
        if (!chart)
            return
        vectorTrue = !!chart.getSetting(ChartSettings.OWNSHIP_VELOCITY_VECTOR_OVER_GROUND)
        vectorRelative = !!chart.getSetting(ChartSettings.OWNSHIP_VELOCITY_VECTOR_TROUGH_WATER)
        vectorLength = secondsText(chart.getSetting(ChartSettings.OWNSHIP_VELOCITY_VECTOR_LENGTH))
        vectorStepLength = secondsText(chart.getSetting(ChartSettings.OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP))
    }
    function readGroundCheck() {
        if (!groundCheck)
            return
        isGcOn = !!groundCheck.getSetting(GroundingCheckSettings.DRAW_SECTOR)
        gcSafetyContour = !!groundCheck.getSetting(GroundingCheckSettings.FILTER_SAFETY_CONTOUR)
        gcNavigationalHazards = !!groundCheck.getSetting(GroundingCheckSettings.FILTER_NAVIGATIONAL_HAZARDS)
    }
    Component.onCompleted: {
        readChart()
        readGroundCheck()
    }
    Connections {
        target: bar.chart
        function onSettingChanged(setting, value) {
            switch (setting) {
            case ChartSettings.OWNSHIP_VELOCITY_VECTOR_OVER_GROUND: bar.vectorTrue = !!value; break
            case ChartSettings.OWNSHIP_VELOCITY_VECTOR_TROUGH_WATER: bar.vectorRelative = !!value; break
            case ChartSettings.OWNSHIP_VELOCITY_VECTOR_LENGTH: bar.vectorLength = bar.secondsText(value); break
            case ChartSettings.OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP: bar.vectorStepLength = bar.secondsText(value); break
            }
        }
    }
    Connections {
        target: bar.groundCheck
        function onSettingChanged(setting, value) {
            switch (setting) {
            case GroundingCheckSettings.DRAW_SECTOR: bar.isGcOn = !!value; break
            case GroundingCheckSettings.FILTER_SAFETY_CONTOUR: bar.gcSafetyContour = !!value; break
            case GroundingCheckSettings.FILTER_NAVIGATIONAL_HAZARDS: bar.gcNavigationalHazards = !!value; break
            }
        }
    }

    component Separator: Rectangle {
        width: 1
        height: bar.height * 0.8
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        color: styles.sideWidget.colorTextGray
    }

    Row {
        id: indicators
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: soundButton.left
        spacing: 8 * sf
        clip: true

        // 1. Scale: the scale box, or the radar range in radar mode.
        Loader {
            id: scaleLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.radarModeOn ? radarRange : scaleBox
        }
        Component {
            id: scaleBox
            ComboboxScale {
                id: combobox
                objectName: "comboboxScale"
                height: 54 * sf
                showLargeScaleAval: true
                showOverscale: true
                showMapInfo: true
                Component.onCompleted: combobox.scale = bar.sceneScale()
                Connections {
                    target: bar.scene
                    function onSceneScaleChanged() { combobox.scale = bar.sceneScale() }
                }
            }
        }
        Component {
            id: radarRange
            ComboboxScaleRadarMode {}
        }

        // 2. AIS display filters, filled top to bottom.
        Grid {
            anchors.verticalCenter: parent.verticalCenter
            columns: 3
            rows: 2
            flow: Grid.TopToBottom
            spacing: 12 * sf
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter

            IndicationLabel {
                objectName: "indicatorAsm"
                text: "ASM"
                textSize: bar.textSize
                on: !!bar.status && bar.status.isAisASMFullShow
                tooltipId: TooltipController.AIS_ASM
                onClicked: bar.openSettings("AisFilter")
            }
            IndicationLabel {
                objectName: "indicatorAtons"
                text: "◇"
                textSize: bar.textSize - 1
                on: !!bar.status && bar.status.filterAtons
                tooltipId: TooltipController.AIS_FILTER
                onClicked: bar.openSettings("AisFilter")
            }
            IndicationLabel {
                objectName: "indicatorClassA"
                text: "A"
                textSize: bar.textSize - 1
                on: !!bar.status && bar.status.filterAisClassA
                tooltipId: TooltipController.AIS_FILTER_CLASS_A
                onClicked: bar.openSettings("AisFilter")
            }
            IndicationLabel {
                objectName: "indicatorClassB"
                text: "B"
                textSize: bar.textSize - 1
                on: !!bar.status && bar.status.filterAisClassB
                tooltipId: TooltipController.AIS_FILTER_CLASS_B
                onClicked: bar.openSettings("AisFilter")
            }
            IndicationImage {
                objectName: "indicatorAutoActivation"
                source: "qrc:/common/icons/active_ais_target.svg"
                tinted: true
                on: !!bar.status && bar.status.isAisAutoActivationEnabled
                tooltipId: TooltipController.AIS_AUTOACTIVATION
                onClicked: if (bar.status && bar.targets)
                               bar.targets.setSetting(TargetsSettings.AIS_AUTOACTIVATION,
                                                      !bar.status.isAisAutoActivationEnabled)
            }
            IndicationImage {
                objectName: "indicatorSleepingTargets"
                source: "qrc:/common/icons/ais_target.svg"
                tinted: true
                on: !!bar.status && bar.status.isAisShowSleepingTargetsEnabled
                tooltipId: TooltipController.AIS_SLEEPENG_TARGETS
                onClicked: if (bar.status && bar.chart)
                               bar.chart.setSetting(ChartSettings.AIS_SHOW_SLEEPING_TARGETS,
                                                    !bar.status.isAisShowSleepingTargetsEnabled, true)
            }
        }
        Separator {}

        // 4. Own ship's vector: kind, length and time-mark step.
        IndicationBackGround {
            id: vector
            objectName: "vectorIndicator"
            anchors.verticalCenter: parent.verticalCenter
            target: vectorContent
            otherHover: trueLabel.hovered || relativeLabel.hovered || lengthLabel.hovered || stepLabel.hovered
            onClicked: bar.openSettings("TargetsPortrayal")
            Column {
                id: vectorContent
                anchors.centerIn: parent
                width: 45 * sf
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    LabelSelka {
                        id: trueLabel
                        objectName: "vectorTrue"
                        width: 16 * sf
                        height: 16 * sf
                        horizontalAlignment: Text.AlignHCenter
                        text: "T"
                        enabled: bar.vectorTrue
                        tooltipId: TooltipController.VECTOR_TRUE
                        font.pixelSize: bar.textSize
                        color: styles.indicationWidget.colorSideIndicationText
                    }
                    LabelSelka {
                        id: relativeLabel
                        objectName: "vectorRelative"
                        width: 16 * sf
                        height: 16 * sf
                        horizontalAlignment: Text.AlignHCenter
                        text: "R"
                        enabled: bar.vectorRelative
                        tooltipId: TooltipController.VECTOR_RELATIVE
                        font.pixelSize: bar.textSize
                        color: styles.indicationWidget.colorSideIndicationText
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15 * sf
                        height: 15 * sf
                        source: bar.imageFolder + "VectorMark.png"
                        sourceSize.width: Math.max(1, width)
                        sourceSize.height: Math.max(1, height)
                        smooth: true
                    }
                }
                LabelSelka {
                    id: lengthLabel
                    objectName: "vectorLength"
                    width: parent.width
                    height: 17 * sf
                    horizontalAlignment: Text.AlignHCenter
                    text: bar.vectorLength
                    tooltipId: TooltipController.VECTOR_LENGTH
                    font.pixelSize: bar.textSize - 1
                    color: styles.indicationWidget.colorSideIndicationText
                }
                LabelSelka {
                    id: stepLabel
                    objectName: "vectorStep"
                    width: parent.width
                    height: 17 * sf
                    horizontalAlignment: Text.AlignHCenter
                    text: bar.vectorStepLength
                    tooltipId: TooltipController.TIME_MARK
                    font.pixelSize: bar.textSize - 1
                    color: styles.indicationWidget.colorSideIndicationText
                }
            }
        }
        Separator {}

        // 6. Safety depth in force.
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4 * sf
            LabelSelka {
                anchors.verticalCenter: parent.verticalCenter
                height: implicitHeight
                text: "SAFE\nDPTH"
                lineHeight: 0.9
                tooltipId: TooltipController.SAFE_DEPTH
                font.pixelSize: bar.textSize - 2
                color: styles.indicationWidget.colorSideIndicationText
            }
            LabelSelka {
                objectName: "safetyDepth"
                anchors.verticalCenter: parent.verticalCenter
                // A depth: converted and labelled in the depth unit alike.
                text: bar.ukc ? helpMethods.checkDepthRead(bar.ukc.safetyDepth).toFixed(1) + " "
                                + helpMethods.unitDepthLabel() : ""
                tooltipId: TooltipController.SAFE_DEPTH
                font.pixelSize: bar.textSize
                color: styles.indicationWidget.colorSideIndicationText
            }
        }
        Separator {}

        // 8. Water level elevation.
        IndicationBackGround {
            objectName: "waterLevelIndicator"
            anchors.verticalCenter: parent.verticalCenter
            target: waterLevelContent
            otherHover: waterLevelLabel.hovered
            onClicked: bar.openSettings("ChartsPortrayal")
            Column {
                id: waterLevelContent
                anchors.centerIn: parent
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 35 * sf - 8
                    width: height / 2
                    source: bar.imageFolder + "Waterpost.png"
                    sourceSize.width: Math.max(1, width)
                    sourceSize.height: Math.max(1, height)
                    smooth: true
                }
                LabelSelka {
                    id: waterLevelLabel
                    objectName: "waterLevel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 16 * sf
                    text: bar.ukc ? helpMethods.checkDepthRead(bar.ukc.waterLevel).toFixed(1) + " "
                                    + helpMethods.unitDepthLabel() : ""
                    tooltipId: TooltipController.WATER_LEVEL_ELEV
                    font.pixelSize: bar.textSize - 1
                    color: styles.indicationWidget.colorSideIndicationText
                }
            }
        }
        Separator {
            objectName: "ukcSeparator"
            visible: !!bar.ukc && bar.ukc.ukcEnabled
        }

        // 10. Grounding check.
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10 * sf
            IndicationImage {
                objectName: "indicatorGcSector"
                anchors.verticalCenter: parent.verticalCenter
                source: bar.imageFolder + "GroundCheck.png"
                imageWidth: 35 * sf - 8
                imageHeight: 35 * sf - 8
                on: bar.isGcOn
                tooltipId: TooltipController.GC_LIGHTING
                onClicked: if (bar.groundCheck)
                               bar.groundCheck.setSetting(GroundingCheckSettings.DRAW_SECTOR, !bar.isGcOn)
            }
            IndicationImage {
                objectName: "indicatorGcAreas"
                anchors.verticalCenter: parent.verticalCenter
                source: bar.imageFolder + "Anchor.png"
                imageWidth: 35 * sf - 8
                imageHeight: 35 * sf - 8
                on: bar.gcAreasComplete
                tooltipId: TooltipController.PROH_AND_RAREAS_MONITORING
                onClicked: bar.openSettings("GcFilter")
            }
            IndicationLabel {
                objectName: "indicatorGcSafetyContour"
                anchors.verticalCenter: parent.verticalCenter
                text: "SAFE\nCNT"
                textSize: bar.textSize - 2
                on: bar.gcSafetyContour
                tooltipId: TooltipController.SAFETY_COUNTUR
                onClicked: bar.openSettings("GcFilter")
            }
            IndicationLabel {
                objectName: "indicatorGcHazards"
                anchors.verticalCenter: parent.verticalCenter
                text: "NAV\nHAZ"
                textSize: bar.textSize - 2
                on: bar.gcNavigationalHazards
                tooltipId: TooltipController.NAV_HAZARD
                onClicked: bar.openSettings("GcFilter")
            }
        }
    }

    // 12. The alarm sound: a click silences every alert; disabled while they are silenced.
    Rectangle {
        id: soundButton
        objectName: "soundButton"
        anchors.right: parent.right
        anchors.top: parent.top
        width: bar.height
        height: bar.height
        enabled: !bar.alertsSilenced
        color: styles.alertMostDangerousWidget.colorTopSoundIndicatiomBackground
        Image {
            objectName: "soundImage"
            anchors.centerIn: parent
            width: bar.height / 2
            height: bar.height / 2
            source: bar.imageFolder + "Sound" + (bar.alertsSilenced ? "Off" : "On") + ".png"
            sourceSize.width: Math.max(1, width)
            sourceSize.height: Math.max(1, height)
            smooth: true
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (bar.alerts)
                    bar.alerts.muteAll()
                soundButton.forceActiveFocus()
            }
        }
    }
}
