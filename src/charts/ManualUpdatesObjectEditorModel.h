#pragma once
// The editor of the user chart object being made: its geometry kind, its points and its
// attributes. Lives on the GUI thread; every caller, other subsystems included, calls it there.

#include <QGeoCoordinate>
#include <QObject>
#include <QStringList>

#include "ManualUpdatesAttributesModel.h"

#include <vector>

namespace velmora::ecs::gui {

class ManualUpdatesDictionaryModel;
class ManualUpdatesSlavesEditorModel;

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
    // Starts a new object of a class of the engine's dictionary: the first geometry type of its
    // template, no points, its initial attributes with their default values, and all of its
    // attributes to offer; false, changing nothing, when the engine has no such template.
    Q_INVOKABLE bool loadObjectTemplate(QString const& themeName, QString const& className);

    ManualUpdatesAttributesModel* objectAttributesModel() const { return m_objectAttributesModel; }
    ManualUpdatesDictionaryModel* dictionaryModel() const { return m_dictionaryModel; }
    ManualUpdatesSlavesEditorModel* slavesEditorModel() const { return m_slavesEditorModel; }
    // The slaves of the object, as the slave page last saved them.
    std::vector<MU::SlaveObject> const& slaves() const { return m_slaves; }
    std::vector<QGeoCoordinate> geometryPoints() const { return m_points; }

    Q_INVOKABLE int getCurrGeometryType() const { return m_geometryType; }
    // One text a point: latitude and longitude in degrees and minutes.
    Q_INVOKABLE QStringList getGeoPoints() const;

    // Adds positions as the geometry kind allows: nothing without a kind; a point kind takes the
    // first position, only while it has no point; lines and areas take all, appended in order.
    void addCoords(std::vector<QGeoCoordinate> const& points);

    // Set by the object edit pages while they are shown: the geometry is edited on the chart.
    Q_INVOKABLE void setWidgetActive(bool active) { m_widgetActive = active; }
    bool widgetActive() const { return m_widgetActive; }
    // The points edited on the chart, taken only while the widget is active: a list that merely
    // reorders the current points is only announced, any other replaces them.
    void setGeometryPoints(std::vector<QGeoCoordinate> const& points);

public slots:
    // No object: no geometry kind, no points, no attributes, no slaves.
    void clear();
    // The slave page was saved: the object takes the slave editor's slaves.
    void btnSaveSlavesClicked();

signals:
    void pointsChanged(QStringList points);

private:
    int m_geometryType = NoGeometry;
    bool m_widgetActive = false;
    std::vector<QGeoCoordinate> m_points;
    ManualUpdatesAttributesModel* m_objectAttributesModel = nullptr;
    ManualUpdatesDictionaryModel* m_dictionaryModel = nullptr;
    ManualUpdatesSlavesEditorModel* m_slavesEditorModel = nullptr;
    std::vector<MU::SlaveObject> m_slaves;
};

} // namespace velmora::ecs::gui
