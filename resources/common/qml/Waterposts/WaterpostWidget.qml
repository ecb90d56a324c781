import QtQuick 2.15
import Charts 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods

// The water-level widget: the posts of the data source beside the diagram of the selected
// post's levels, with a ruler that reads the level under it.
Rectangle {
    id: widget
    objectName: "waterpostWidget"
    readonly property var model: typeof WaterpostsModel !== "undefined" ? WaterpostsModel : null
    readonly property var controller: typeof WaterpostsController !== "undefined" ? WaterpostsController : null
    readonly property string noData: qsTr("N/D")
    readonly property bool postSelected: model ? model.selectedPostName !== "" : false

    color: styles.bottomWidget.colorBackground


    Connections {
        target: widget.model
        ignoreUnknownSignals: true
        function onSelectedPostNameChanged(name) { widget.model.showWaterposts(name !== "") }
        function onShowInfo(info) { infoStrip.show(info) }
    }

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        LabelSelka {
            objectName: "labelTitle"
            anchors { left: parent.left; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            color: styles.bottomWidget.colorTitleText
            text: widget.postSelected ? qsTr("Water-level measuring post graph ") + widget.model.selectedPostName
                                      : qsTr("Gage house")
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 6 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    // The post list beside the diagram; the handle between them moves the split.
    Item {
        id: split
        readonly property real listMinimum: 120 * sf
        readonly property real chartMinimum: 360 * sf
        property real listWidth: 200 * sf
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: infoStrip.top }

        WaterpostListPage {
            id: listPage
            objectName: "waterpostListPage"
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: Math.max(split.listMinimum, Math.min(split.listWidth, split.width - split.chartMinimum - handle.width))
        }
        Rectangle {
            id: handle
            objectName: "splitHandle"
            anchors { left: listPage.right; top: parent.top; bottom: parent.bottom }
            width: 4 * sf
            color: styles.bottomWidget.colorBlockSeparator
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.SplitHCursor
                onPositionChanged: split.listWidth = Math.max(split.listMinimum, handle.x + mouse.x)
            }
        }
        Item {
            anchors { left: handle.right; right: parent.right; top: parent.top; bottom: parent.bottom }
            ChartDrawer {
                id: chart
                objectName: "waterpostChart"
                anchors.fill: parent
                fillColor: widget.color
                chartFillType: ChartDrawer.HORIZONTAL_AXIS
                chartFillColor: styles.bottomWidget.colorChartFill
                pointType: ChartDrawer.POINT
                pointSize: 1
                lineWidth: 1
                font.pixelSize: (height / 80 + 6) * sf
                axisX.visible: true
                axisX.name: "X"
                axisX.width: 2
                axisX.position: ChartAxis.CUSTOM
                axisX.labelsGradation: 2
                axisX.labelsPosition: ChartAxis.VERT_LOWER_SIDE
                axisY.visible: true
                axisY.name: "Y"
                axisY.width: 2
                axisY.position: ChartAxis.MAXIMUM
                axisY.labelsGradation: 2
                axisY.labelsPosition: ChartAxis.HORIZ_LOWER_SIDE
                grid.gridType: ChartGrid.FULL_GRID
                grid.lineType: ChartGrid.DASHED
                grid.width: 1
                grid.gradationHor: 1
                grid.gradationVer: 1
                onDataChanged: {
                    currentValue.text = qsTr("Current value: ") + (widget.controller ? widget.controller.dataUpdate() : widget.noData)
                    ruler.x = 0
                    selectedValue.text = qsTr("Selected value: ") + widget.noData
                }
            }
            Rectangle {
                id: ruler
                objectName: "ruler"
                width: 1
                height: chart.height
                visible: rulerArea.pressed
                color: styles.bottomWidget.colorText
            }
            MouseArea {
                id: rulerArea
                objectName: "rulerArea"
                anchors.fill: chart
                function follow(x) {
                    if (x <= 0 || x > chart.width)
                        return
                    ruler.x = x
                    selectedValue.text = qsTr("Selected value: ") + (widget.controller ? widget.controller.rulerMoved(x) : widget.noData)
                }
                onPressed: follow(mouse.x)
                onPositionChanged: follow(mouse.x)
            }
        }
    }

    ShowInfoSelka {
        id: infoStrip
        objectName: "infoStrip"
        anchors { left: parent.left; right: parent.right; bottom: statusBar.top }
    }

    Rectangle {
        id: statusBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 20 * sf
        color: styles.bottomWidget.colorBarBackground
        LabelSelka {
            objectName: "labelPosition"
            anchors { left: parent.left; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            text: widget.postSelected
                  ? "LAT: " + Methods.latString(widget.model.selectedPostLatitude)
                    + " LON: " + Methods.lonString(widget.model.selectedPostLongitude)
                  : ""
        }
        Row {
            anchors { right: parent.right; rightMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            spacing: 16 * sf
            LabelSelka {
                id: currentValue
                objectName: "labelCurrentValue"
                text: qsTr("Current value: ") + widget.noData
            }
            LabelSelka {
                id: selectedValue
                objectName: "labelSelectedValue"
                text: qsTr("Selected value: ") + widget.noData
            }
        }
    }
}
