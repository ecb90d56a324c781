import QtQuick 2.15
import QtQuick.Controls 2.15

// The picture an attribute refers to: fitted to the view, enlarged by pinch, double-click and wheel.
Flickable {
    id: flick
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: height
    ScrollBar.vertical: ScrollBar { policy: flick.contentHeight > flick.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
    ScrollBar.horizontal: ScrollBar { policy: flick.contentWidth > flick.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

    // Resizes the content about a point of the view; a result smaller than the view fits it again.
    function zoom(factor, centerX, centerY) {
        var width = contentWidth * factor
        var height = contentHeight * factor
        if (width < flick.width || height < flick.height) {
            resizeContent(flick.width, flick.height, Qt.point(0, 0))
            contentX = 0
            contentY = 0
            return
        }
        resizeContent(width, height, Qt.point(centerX + contentX, centerY + contentY))
        returnToBounds()
    }

    PinchArea {
        width: Math.max(flick.contentWidth, flick.width)
        height: Math.max(flick.contentHeight, flick.height)
        property real initialWidth
        property real initialHeight
        onPinchStarted: {
            initialWidth = flick.contentWidth
            initialHeight = flick.contentHeight
        }
        onPinchUpdated: {
            flick.contentX += pinch.previousCenter.x - pinch.center.x
            flick.contentY += pinch.previousCenter.y - pinch.center.y
            var width = initialWidth * pinch.scale
            var height = initialHeight * pinch.scale
            if (width < flick.width || height < flick.height)
                flick.resizeContent(flick.width, flick.height, Qt.point(0, 0))
            else
                flick.resizeContent(width, height, pinch.center)
        }
        onPinchFinished: flick.returnToBounds()

        Image {
            objectName: "objectInfoPicture"
            width: flick.contentWidth
            height: flick.contentHeight
            fillMode: Image.PreserveAspectFit
            source: ObjectTableModel.picSource
            MouseArea {
                anchors.fill: parent
                onDoubleClicked: flick.zoom(1.5, mouse.x - flick.contentX, mouse.y - flick.contentY)
                onWheel: flick.zoom(1 + 0.1 * wheel.angleDelta.y / 120, flick.width / 2, flick.height / 2)
            }
        }
    }
}
