#pragma once
// The editor of the user chart object being made: its geometry kind, its points and its
// attributes. Lives on the GUI thread; every caller, other subsystems included, calls it there.

#include <QGeoCoordinate>
#include <QObject>
#include <QStringList>

#include "ManualUpdatesAttributesModel.h"

#include <vector>

namespace velmora::ecs::gui {

class ManualUpdatesObjectEditorModel : public QObject {
    Q_OBJECT
public:
    // Geometry kinds of an object class.
    enum GeometryType { NoGeometry = 0, Point = 1, Line = 3, Area = 4, Circle = 18, Point3D = 100 };

    explicit ManualUpdatesObjectEditorModel(QObject* parent = nullptr);

    // Starts a new object of a class, as the object dictionary does when the operator picks one:
    // the class's geometry kind, without points, and the single-valued attributes the class
    // allows, none carried yet.
    Q_INVOKABLE void loadObject(int geometryType, QStringList const& attributeNames);

    ManualUpdatesAttributesModel* objectAttributesModel() const { return m_objectAttributesModel; }
    std::vector<QGeoCoordinate> geometryPoints() const { return m_points; }

    Q_INVOKABLE int getCurrGeometryType() const { return m_geometryType; }
    // One text a point: latitude and longitude in degrees and minutes.
    Q_INVOKABLE QStringList getGeoPoints() const;

    // Adds positions as the geometry kind allows: nothing without a kind; a point kind takes the
    // first position, only while it has no point; lines and areas take all, appended in order.
    void addCoords(std::vector<QGeoCoordinate> const& points);

    // Set by the object edit pages while they are shown: the geometry is edited on the chart.
    void setWidgetActive(bool active) { m_widgetActive = active; }
    bool widgetActive() const { return m_widgetActive; }
    // The points edited on the chart, taken only while the widget is active: a list that merely
    // reorders the current points is only announced, any other replaces them.
    void setGeometryPoints(std::vector<QGeoCoordinate> const& points);

public slots:
    // No object: no geometry kind, no points, no attributes.
    void clear();

signals:
    void pointsChanged(QStringList points);

private:
    int m_geometryType = NoGeometry;
    bool m_widgetActive = false;
    std::vector<QGeoCoordinate> m_points;
    ManualUpdatesAttributesModel* m_objectAttributesModel = nullptr;
};

} // namespace velmora::ecs::gui
