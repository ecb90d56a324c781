#pragma once
// The manual observations of the logbook, as far as the chart scene needs them: the
// object-selecting mode, in which clicks on the main scene pick the references of lines of
// position (the LOP interaction state), and the candidates found under the last click.
//
// Threads: GUI thread only.

#include <QGeoCoordinate>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class IChartObject;

namespace velmora::ecs::gui {

class ObservationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isObjectSelectingMode READ isObjectSelectingMode WRITE setIsObjectSelectingMode NOTIFY
                   isObjectSelectingModeChanged)
public:
    // One candidate reference: the cursor position itself ("Cursor"), or a charted object.
    struct ObjectUnderCursor {
        QString name;
        QGeoCoordinate position;
        std::shared_ptr<IChartObject> object;
    };

    explicit ObservationModel(QObject* parent);

    bool isObjectSelectingMode() const { return m_isObjectSelectingMode; }
    // Enters the LOP state of the main window (true) or leaves it (false).
    void setIsObjectSelectingMode(bool selecting);
    // The candidates become "Cursor" at the position, followed by the objects in their order.
    void setObjectInfo(QGeoCoordinate coords, std::vector<std::shared_ptr<IChartObject>> objects);
    std::vector<ObjectUnderCursor> const& objectsUnderCursor() const { return m_objectsUnderCursor; }

signals:
    void isObjectSelectingModeChanged(bool selecting);
    void objectsUnderCursorChanged();

private:
    bool m_isObjectSelectingMode = false;
    std::vector<ObjectUnderCursor> m_objectsUnderCursor;
};

} // namespace velmora::ecs::gui
