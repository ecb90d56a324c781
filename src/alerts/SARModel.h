#pragma once
// Search and rescue and person overboard. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <QGeoCoordinate>
#include <QObject>

#include <vector>

namespace velmora::ecs::gui {

class SARModel : public QObject {
    Q_OBJECT
public:
    // What the operator edits on the chart: nothing, the commence point, the search area.
    enum EditMode { NotEditing = 0, CommencePoint = 1, SearchArea = 2 };

    explicit SARModel(QObject* parent = nullptr);

    // Person overboard at that position, degrees (event 65).
    virtual void activateMOB(double latitude, double longitude);
    // Person overboard ended (event 65).
    virtual void deactivateMOB();

    int editMode() const { return m_editMode; }
    void setEditMode(int mode);
    QGeoCoordinate commencePoint() const { return m_commencePoint; }
    std::vector<QGeoCoordinate> searchArea() const { return m_searchArea; }

    // The geometry edited on the chart, taken by the current editing mode: the first point as the
    // commence point (which ends the editing), or the points as the search area.
    void setChangedGeometry(std::vector<QGeoCoordinate> const& points);

signals:
    // Back to 0 the geometry editing state is left.
    void editModeChanged(int mode);

private:
    int m_editMode = NotEditing;
    QGeoCoordinate m_commencePoint;
    std::vector<QGeoCoordinate> m_searchArea;
};

} // namespace velmora::ecs::gui
