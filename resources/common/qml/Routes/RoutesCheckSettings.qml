import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The route pages' check settings page: the safety margins and the kinds of hazard that the check
// of the route under edit looks for. "Save" stores them with the route and returns to the route
// planning; "Cancel" returns to the page that opened this one.
Rectangle {
    id: page
    objectName: "routesCheckSettings"
    color: styles.bottomWidget.colorBackground

    readonly property var editor: typeof RoutesEditModel !== "undefined" ? RoutesEditModel : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property int planningPage: 1

    // The hazard kinds by code: each box's state, filled from the route's settings.
    property var filters: ({})
    readonly property var specialAreaCodes: [201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212]
    readonly property var userAreaCodes: [401, 402, 403, 404]
    readonly property var allCodes: [100, 200].concat(specialAreaCodes, [300, 400], userAreaCodes)

    function isOn(code) {
        return filters[String(code)] === true
    }
    function setCodes(codes, on) {
        var changed = Object.assign({}, filters)
        for (var i = 0; i < codes.length; ++i)
            changed[String(codes[i])] = on
        filters = changed
    }
    function countOn(codes) {
        var count = 0
        for (var i = 0; i < codes.length; ++i)
            count += isOn(codes[i]) ? 1 : 0
        return count
    }
    // A group's head stands for its members: on when all are, off when none, partly else; a click
    // sets all of them.
    function groupState(codes) {
        var count = countOn(codes)
        return count === codes.length ? Qt.Checked : count === 0 ? Qt.Unchecked : Qt.PartiallyChecked
    }
    function setGroup(headCode, codes, on) {
        setCodes([headCode].concat(codes), on)
    }

    function load() {
        var settings = editor ? editor.getRouteCheckSettings() : ({})
        catzocBox.displayValue = String(settings["CATZOC"] !== undefined ? settings["CATZOC"] : 0)
        skpBox.displayValue = String(settings["SKP"] !== undefined ? settings["SKP"] : 0)
        distanceBox.displayValue = String(settings["MINIMUM_DISTANCE"] !== undefined ? settings["MINIMUM_DISTANCE"] : 0)
        catzocBox.commit()
        skpBox.commit()
        distanceBox.commit()
        buoyBox.checked = settings["IS_NEED_BOUY_CHECK"] === true
        var loaded = {}
        for (var i = 0; i < allCodes.length; ++i)
            loaded[String(allCodes[i])] = settings[String(allCodes[i])] === true
        filters = loaded
    }
    function save() {
        catzocBox.commit()
        skpBox.commit()
        distanceBox.commit()
        var codes = {}
        for (var i = 0; i < allCodes.length; ++i)
            codes[String(allCodes[i])] = isOn(allCodes[i])
        // A group's head is on while any of its members is.
        codes["200"] = countOn(specialAreaCodes) > 0
        codes["400"] = countOn(userAreaCodes) > 0
        if (editor)
            editor.setRouteCheckSettings(Math.round(catzocBox.value), Math.round(distanceBox.value), skpBox.value,
                                         buoyBox.checked, codes)
        if (routesList)
            routesList.setWidgetMode(planningPage)
    }
    // The route widget's model gives the page to go back to by getPrevWidgetMode(); its least form
    // only by the property.
    function cancel() {
        if (!routesList)
            return
        routesList.setWidgetMode(typeof routesList.getPrevWidgetMode === "function" ? routesList.getPrevWidgetMode()
                                                                                    : routesList.prevWidgetMode)
    }
    Component.onCompleted: load()

    // A check box that also shows a partly checked state (for a group's head).
    component CriterionBox: Item {
        id: box
        property int checkState: Qt.Unchecked
        property string text: ""
        signal clicked()

        implicitWidth: indicator.width + 8 * sf + boxLabel.width
        implicitHeight: Math.max(indicator.height, boxLabel.height)
        opacity: enabled ? 1.0 : 0.5

        Rectangle {
            id: indicator
            width: 20 * sf
            height: 20 * sf
            anchors.verticalCenter: parent.verticalCenter
            color: styles.controls.colorBackground
            border.width: boxMouse.containsMouse ? 1 : 0
            border.color: styles.controls.colorBorder
            Rectangle {
                anchors.centerIn: parent
                width: parent.width / 2
                height: parent.height / 2
                color: box.checkState === Qt.Checked ? styles.controls.colorCheckBoxIndicator : "transparent"
                border.width: box.checkState === Qt.PartiallyChecked ? 3 : 0
                border.color: styles.controls.colorCheckBoxIndicator
            }
        }
        LabelSelka {
            id: boxLabel
            anchors { left: indicator.right; leftMargin: 8 * sf; verticalCenter: parent.verticalCenter }
            width: Math.min(implicitWidth, 460 * sf)
            wrapMode: Text.WordWrap
            text: box.text
        }
        MouseArea {
            id: boxMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: box.clicked()
        }
    }
    component CodeBox: CriterionBox {
        property int code: 0
        objectName: "checkCode" + code
        checkState: page.isOn(code) ? Qt.Checked : Qt.Unchecked
        onClicked: page.setCodes([code], !page.isOn(code))
    }
    component SettingRow: Row {
        property alias label: rowLabel.text
        property alias unit: unitLabel.text
        default property alias box: boxHolder.data
        spacing: 10 * sf
        LabelSelka {
            id: rowLabel
            width: 330 * sf
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.WordWrap
        }
        Item {
            id: boxHolder
            width: 90 * sf
            height: 24 * sf
        }
        LabelSelka {
            id: unitLabel
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    LabelSelka {
        id: title
        objectName: "checkSettingsTitle"
        anchors { top: parent.top; left: parent.left; right: parent.right; leftMargin: 10 * sf }
        height: 30 * sf
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: qsTr("Route Check Settings: ") + (page.editor ? OutsideText.shown(page.editor.editRouteName()) : "")
    }

    Flickable {
        id: area
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top; margins: 10 * sf }
        contentHeight: columns.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Row {
            id: columns
            spacing: 30 * sf

            Column {
                width: 520 * sf
                spacing: 10 * sf
                SettingRow {
                    label: qsTr("Accuracy of mapping of relief forms")
                    unit: qsTr("m")
                    SpinBoxSelka {
                        id: catzocBox
                        objectName: "catzocBox"
                        anchors.fill: parent
                        from: 0
                        to: 999
                        decimals: 0
                    }
                }
                SettingRow {
                    label: qsTr("Expected positioning error") + "\n" + qsTr("(RMS)")
                    unit: qsTr("m")
                    SpinBoxSelka {
                        id: skpBox
                        objectName: "skpBox"
                        anchors.fill: parent
                        from: 0
                        to: 99.9
                        decimals: 1
                        step: 0.1
                    }
                }
                SettingRow {
                    label: qsTr("Minimum distance to hazards")
                    unit: qsTr("m")
                    SpinBoxSelka {
                        id: distanceBox
                        objectName: "minimumDistanceBox"
                        anchors.fill: parent
                        from: 0
                        to: 9260
                        decimals: 0
                    }
                }
                LabelSelka {
                    width: parent.width
                    topPadding: 10 * sf
                    wrapMode: Text.WordWrap
                    text: qsTr("These values give the minimum allowed lateral displacement of the vessel from a hazard. "
                               + "Where the encoded CATZOC is above 2 (RMS above 20 m), the accuracy entered above is used.")
                }
            }

            Column {
                width: 520 * sf
                spacing: 8 * sf
                LabelSelka {
                    font.bold: true
                    text: qsTr("Route Check Criteria")
                }
                CodeBox { code: 100; text: qsTr("Navigational hazards") }
                CheckBoxSelka {
                    id: buoyBox
                    objectName: "buoyCheckBox"
                    x: 28 * sf
                    enabled: page.isOn(100)
                    text: qsTr("Safe Water Buoys")
                }
                CodeBox { code: 300; text: qsTr("Safety contour") }
                CriterionBox {
                    objectName: "checkCode200"
                    text: qsTr("Areas for which special conditions exist")
                    checkState: page.groupState(page.specialAreaCodes)
                    onClicked: page.setGroup(200, page.specialAreaCodes, checkState !== Qt.Checked)
                }
                Column {
                    x: 28 * sf
                    spacing: 6 * sf
                    CodeBox { code: 201; text: qsTr("Anchorage area") }
                    CodeBox { code: 202; text: qsTr("Caution area") }
                    CodeBox { code: 203; text: qsTr("Military practice area") }
                    CodeBox { code: 204; text: qsTr("Marine farm/aquaculture") }
                    CodeBox { code: 205; text: qsTr("Seaplane landing area") }
                    CodeBox { code: 206; text: qsTr("Inshore traffic zone") }
                    CodeBox { code: 207; text: qsTr("Offshore production area") }
                    CodeBox { code: 208; text: qsTr("Restricted area") }
                    CodeBox { code: 209; text: qsTr("Areas to be avoided") }
                    CodeBox { code: 210; text: qsTr("PSSA (Particularly Sensitive Sea Area)") }
                    CodeBox { code: 211; text: qsTr("Submarine transit lane") }
                    CodeBox { code: 212; text: qsTr("Traffic separation zone") }
                }
                CriterionBox {
                    objectName: "checkCode400"
                    text: qsTr("User defined areas to be avoided")
                    checkState: page.groupState(page.userAreaCodes)
                    onClicked: page.setGroup(400, page.userAreaCodes, checkState !== Qt.Checked)
                }
                Column {
                    x: 28 * sf
                    spacing: 6 * sf
                    CodeBox { code: 401; text: qsTr("Anchorage, cargo transhipment and fishery areas") }
                    CodeBox {
                        code: 402
                        text: qsTr("Protected areas, dumping grounds, incineration areas, pipeline, precautionary "
                                   + "and cable areas, fairways and territorial sea")
                    }
                    CodeBox { code: 403; text: qsTr("Ferry routes and deep water route centre lines") }
                    CodeBox { code: 404; text: qsTr("Miscellaneous: depth contours, continental shelf and exclusive economic zone") }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 34 * sf
        color: styles.bottomWidget.colorBarBackground

        Row {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "checkSettingsSave"
                height: 24 * sf
                width: 120 * sf
                text: qsTr("Save")
                onClicked: page.save()
            }
            BarButtonSelka {
                objectName: "checkSettingsCancel"
                height: 24 * sf
                width: 120 * sf
                text: qsTr("Cancel")
                onClicked: page.cancel()
            }
        }
    }
}
