import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "../Components"

// The position error entered by hand, or the sensor's chosen instead: opened from the RMS box of the
// navigation panel, at the panel's right edge. Made in the panel's context (OnDemand), it reads the
// vessel settings and the panel's model through the panel (`root`).
Popup {
    id: editor
    x: parent ? parent.width - width : 0
    y: 40 * sf
    padding: 6 * sf
    background: Rectangle { color: styles.naviWidget.colorBackground; border.color: styles.naviWidget.colorLine }
    onOpened: rmsSpin.value = root.vessel ? Number(root.vessel.getSetting(VesselSettings.MANUAL_RMS)) : 0
    Row {
        spacing: 6 * sf
        SpinBox {
            id: rmsSpin
            objectName: "rmsSpin"
            from: 0; to: 999; stepSize: 1
        }
        ImageButton {
            objectName: "rmsFromSensor"
            width: 22 * sf; height: 22 * sf
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/common/icons/close.svg"
            color: styles.naviWidget.colorTextMain
            onClicked: { if (root.navModel) root.navModel.setSKP(rmsSpin.value, true); editor.close() }
        }
        ImageButton {
            objectName: "rmsManual"
            width: 22 * sf; height: 22 * sf
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/common/icons/ok.svg"
            color: styles.naviWidget.colorTextMain
            onClicked: { if (root.navModel) root.navModel.setSKP(rmsSpin.value, false); editor.close() }
        }
    }
}
