import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import ApplicationType 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The "Interface" page: language, on-screen keyboard, touch screen, tooltips, volume, palette,
// scale factor, panel widths, the indication zone and the brightness of each palette. The volume
// needs "SystemInfoModel"; its box is disabled while that model is missing.
Item {
    id: interfacePage
    anchors.fill: parent

    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property var systemInfo: typeof SystemInfoModel !== "undefined" ? SystemInfoModel : null
    readonly property bool isTour: Gui.getApplicationType() === ApplicationType.Selka_Tour
    readonly property real maxPanelWidth: Math.max(150, Math.floor(sdkView.width / 2))
    readonly property var languageNames: ({ "ru-RU": qsTr("Russian"), "en-EN": qsTr("English"), "zh-CN": qsTr("Chinese") })

    function setting(key) {
        return ecs ? ecs.getSetting(key) : undefined
    }
    function store(key, value) {
        if (ecs)
            ecs.setSetting(key, value)
    }
    function fillLanguages() {
        var codes = Gui.getDefaultLanguages ? Gui.getDefaultLanguages() : []
        var current = setting(EcsSettings.SYSTEM_LANGUAGE)
        // A host that names no languages still runs in the current one: the box shows it.
        if (codes.length === 0 && current)
            codes = [current]
        var selected = -1
        for (var i = 0; i < codes.length; ++i) {
            if (languageNames[codes[i]] === undefined)
                continue
            if (codes[i] === current && selected < 0)
                selected = languages.count
            languages.append({ "text": languageNames[codes[i]], "value": codes[i] })
        }
        languageBox.currentIndex = selected
    }

    Component.onCompleted: fillLanguages()

    ListModel { id: languages }

    ScrollView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.min(parent.height, controls.height + 60 * sf)
        // The controls stand off the edges: the content reaches below them by as much.
        contentHeight: controls.height + 2 * controls.y
        contentWidth: pageRow.width + 2 * pageRow.x
        clip: true
        // On a low panel the bar shows, untouched, that the page goes on.
        ScrollBar.vertical.policy: contentHeight > height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        enabled: !languageDialog.visible

        // The row places its children across: the margin from the panel's left edge is its own.
        Row {
            id: pageRow
            x: 10
            spacing: 10
            Grid {
                id: controls
                y: 10
                columns: 2
                rowSpacing: 10
                columnSpacing: 10
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("Language") }
                ComboBoxSelka {
                    id: languageBox
                    objectName: "comboBoxLanguage"
                    autoWidth: false
                    width: Math.max(60 * sf, 120 * sf)
                    model: languages
                    textRole: "text"
                    onActivated: {
                        interfacePage.store(EcsSettings.SYSTEM_LANGUAGE, languages.get(index).value)
                        languageDialog.open()
                    }
                }
                LabelSelka { text: qsTr("On-screen Keyboard") }
                SettingCheckBox {
                    objectName: "checkBoxVirtualKeyboard"
                    source: interfacePage.ecs
                    setting: EcsSettings.SYSTEM_VIRTUALKBD
                }
                LabelSelka { text: qsTr("Touch screen") }
                SettingCheckBox {
                    objectName: "checkBoxTouchScreen"
                    source: interfacePage.ecs
                    setting: EcsSettings.SYSTEM_IS_TOUCH_SCREEN
                }
                LabelSelka { text: qsTr("Abbreviation tooltip") }
                SettingCheckBox {
                    objectName: "checkBoxTooltips"
                    source: interfacePage.ecs
                    setting: EcsSettings.SYSTEM_DISPLAY_TOOLTIPS
                }
                LabelSelka { text: qsTr("Volume") }
                Row {
                    spacing: 5
                    SpinBoxSelka {
                        id: volumeBox
                        objectName: "spinBoxVolume"
                        width: 80 * sf
                        from: 10
                        to: 100
                        decimals: 0
                        step: 1
                        enabled: interfacePage.systemInfo !== null
                        // The level as last read; N/D while none was read (the volume command failed).
                        function levelRead() {
                            return interfacePage.systemInfo ? interfacePage.systemInfo.getVolumeLevel() : undefined
                        }
                        function levelText(level) {
                            return typeof level === "number" ? String(level) : notKnownText
                        }
                        // The box shows each read and takes its level as its value, so that a level
                        // asked for again after a set failed is set again.
                        function showLevelRead() {
                            var level = levelRead()
                            value = typeof level === "number" ? level : noValue
                            displayValue = levelText(level)
                        }
                        displayValue: interfacePage.systemInfo ? levelText(levelRead()) : ""
                        // A level read from the system is shown, not set again.
                        onValueChanged: if (interfacePage.systemInfo && value !== noValue && value !== levelRead())
                                            interfacePage.systemInfo.setVolumeLevel(value)
                        // The level is read in the background: the box follows each read.
                        Connections {
                            target: interfacePage.systemInfo
                            ignoreUnknownSignals: true
                            function onVolumeLevelChanged() { volumeBox.showLevelRead() }
                        }
                    }
                    LabelSelka { text: "%" }
                }
                LabelSelka { text: qsTr("Palette") }
                ComboBoxSelka {
                    id: paletteBox
                    objectName: "comboBoxPalette"
                    autoWidth: false
                    width: Math.max(60 * sf, 120 * sf)
                    model: [qsTr("Day"), qsTr("Dusk"), qsTr("Night")]
                    currentIndex: Number(interfacePage.setting(EcsSettings.SYSTEM_DISPLAY_PALETTE))
                    onActivated: interfacePage.store(EcsSettings.SYSTEM_DISPLAY_PALETTE, index)
                    Connections {
                        target: interfacePage.ecs
                        ignoreUnknownSignals: true
                        function onSettingChanged(key, value) {
                            if (key === EcsSettings.SYSTEM_DISPLAY_PALETTE)
                                paletteBox.currentIndex = Number(value)
                        }
                    }
                }
                LabelSelka { text: qsTr("Scaling factor") }
                SpinBoxSelka {
                    objectName: "spinBoxSF"
                    width: 120 * sf
                    from: 0.5
                    to: 2.5
                    decimals: 2
                    step: 0.1
                    controlStep: 0.01
                    displayValue: Gui.screenFactor ? Number(Gui.screenFactor()).toFixed(2) : ""
                    onValueChanged: if (Gui.setScreenFactor) Gui.setScreenFactor(Number(value.toFixed(2)))
                }
                LabelSelka { text: qsTr("Left widget width"); visible: interfacePage.isTour }
                Row {
                    visible: interfacePage.isTour
                    spacing: 5
                    SpinBoxSelka {
                        objectName: "spinBoxLeftWidgetWidth"
                        width: 80 * sf
                        from: 150
                        to: interfacePage.maxPanelWidth
                        decimals: 0
                        step: 1
                        displayValue: String(interfacePage.setting(EcsSettings.LEFT_WIDGET_WIDTH))
                        onValueChanged: interfacePage.store(EcsSettings.LEFT_WIDGET_WIDTH, Math.round(value))
                    }
                    LabelSelka { text: qsTr("px.") }
                }
                LabelSelka { text: qsTr("Right widget width") }
                Row {
                    spacing: 5
                    SpinBoxSelka {
                        objectName: "spinBoxRightWidgetWidth"
                        width: 80 * sf
                        from: 150
                        to: interfacePage.maxPanelWidth
                        decimals: 0
                        step: 1
                        displayValue: String(interfacePage.setting(EcsSettings.OVERVIEW_WIDGET_WIDTH))
                        onValueChanged: interfacePage.store(EcsSettings.OVERVIEW_WIDGET_WIDTH, Math.round(value))
                    }
                    LabelSelka { text: qsTr("px.") }
                }
                LabelSelka { text: qsTr("Permanent \nIndication Zone"); height: implicitHeight; visible: !interfacePage.isTour }
                ComboBoxSelka {
                    objectName: "comboBoxIndicationZone"
                    visible: !interfacePage.isTour
                    autoWidth: false
                    width: 120 * sf
                    model: [qsTr("Top"), qsTr("Left")]
                    currentIndex: Number(interfacePage.setting(EcsSettings.INDICATION_LOCATION))
                    onActivated: interfacePage.store(EcsSettings.INDICATION_LOCATION, index)
                }
            }
            Rectangle {
                y: 10
                width: 1 * sf
                height: controls.height
                color: styles.bottomWidget.colorBlockSeparator
            }
            Column {
                y: 10
                spacing: 10

                LabelSelka { text: qsTr("Brightness:") }
                Repeater {
                    model: [
                        { caption: qsTr("Day"), name: "spinBoxBrightDay", key: EcsSettings.SYSTEM_DISPLAY_BRIGHT_DAY },
                        { caption: qsTr("Dusk"), name: "spinBoxBrightDusk", key: EcsSettings.SYSTEM_DISPLAY_BRIGHT_DUSK },
                        { caption: qsTr("Night"), name: "spinBoxBrightNight", key: EcsSettings.SYSTEM_DISPLAY_BRIGHT_NIGHT }
                    ]
                    delegate: Row {
                        spacing: 10
                        LabelSelka { x: 5; width: 60 * sf; text: modelData.caption }
                        SpinBoxSelka {
                            objectName: modelData.name
                            width: 80 * sf
                            from: 0.2
                            to: 2.0
                            decimals: 1
                            step: 0.1
                            controlStep: 0.1
                            displayValue: String(interfacePage.setting(modelData.key))
                            onValueChanged: interfacePage.store(modelData.key, value)
                        }
                    }
                }
            }
        }
    }

    InfoDialog {
        id: languageDialog
        objectName: "languageDialog"
        title: qsTr("The language will be changed after reboot")
        wrapMode: Text.NoWrap
        applyText: qsTr("Ok")
        onApply: close()
    }
}
