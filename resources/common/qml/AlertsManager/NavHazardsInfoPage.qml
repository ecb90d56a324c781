import QtQuick 2.15
import AlertHazard 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The charted hazards behind a "Navigational hazard" alert, in sections by their alert priority;
// a row's button highlights the hazard on the main chart. Names and information texts come from
// the chart data: shown as plain text.
Item {
    id: page
    objectName: "navHazardsInfoPage"

    function sectionText(priority) {
        switch (priority) {
        case 1: return qsTr("Alarm")
        case 2: return qsTr("Warning")
        case 3: return qsTr("Caution")
        case 4: return qsTr("Emergency alarm")
        default: return qsTr("N/D")
        }
    }
    function refresh() {
        var hazards = AlertModel.getAlertHazards()
        hazardList.clear()
        for (var i = 0; i < hazards.length; ++i)
            hazardList.append({ "name": hazards[i].name, "info": hazards[i].info,
                                "section": sectionText(hazards[i].alertPriority) })
    }

    Component.onCompleted: refresh()

    ListModel { id: hazardList; objectName: "hazardList" }

    component Title: Text {
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
        color: styles.tableWidget.colorHeaderText
        verticalAlignment: Text.AlignVCenter
        leftPadding: 8
        elide: Text.ElideRight
    }

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 32 * sf
        color: styles.tableWidget.colorHeaderBackground
        Title { x: 0; width: parent.width / 4 - 2; height: parent.height; text: qsTr("NAME") }
        Rectangle { x: parent.width / 4 - 2; width: 2; height: parent.height; color: styles.tableWidget.colorHeaderText }
        Title { x: parent.width / 4; width: parent.width * 3 / 4; height: parent.height; text: qsTr("DESCRIPTION") }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 2; color: styles.tableWidget.colorHeaderText }
    }

    Text {
        objectName: "noHazardsText"
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: 16 * sf }
        visible: hazardList.count === 0
        text: qsTr("No charted hazards: the last grounding check found none behind this alert.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: fontSemiBold.name
        font.pixelSize: 14 * sf
        color: styles.tableWidget.colorText
    }

    ListView {
        id: list
        objectName: "hazardListView"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        clip: true
        model: hazardList
        section.property: "section"
        section.delegate: Rectangle {
            width: list.width
            height: 22 * sf
            color: styles.tableWidget.colorSectionBackground
            Text {
                objectName: "hazardSection"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                text: OutsideText.shown(section)
                textFormat: Text.PlainText
                font.family: fontBold.name
                font.pixelSize: 14 * sf
                color: styles.tableWidget.colorTextHighlighted
            }
        }
        delegate: Rectangle {
            id: row
            objectName: "hazardRow"
            width: list.width
            height: Math.max(nameText.implicitHeight, infoText.implicitHeight, 30 * sf)
            color: index % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond : styles.tableWidget.colorRowBackgroundFirst
            component CellText: Text {
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
                font.family: fontSemiBold.name
                font.pixelSize: 14 * sf
                color: styles.tableWidget.colorText
            }
            CellText {
                id: nameText
                objectName: "hazardName"
                x: 8
                width: row.width / 4 - 8
                height: row.height
                text: OutsideText.shown(model.name)
            }
            CellText {
                id: infoText
                objectName: "hazardInfo"
                x: row.width / 4
                width: row.width * 3 / 4 - locate.width - 8
                height: row.height
                text: OutsideText.shown(model.info, true)
            }
            ImageButtonSelka {
                id: locate
                objectName: "highlightButton"
                anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                width: 26 * sf
                height: 26 * sf
                source: "qrc:/common/icons/Common/Location.svg"
                imageColor: styles.tableWidget.colorImage
                onClicked: AlertModel.highlightHazard(index)
            }
        }
    }
}
