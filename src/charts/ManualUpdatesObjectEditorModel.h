#pragma once
// The editor of one operator-made chart object at a time: an ENC manual update inside the selected
// cell, or a user-chart object without one. It holds the class template and the object, feeds the
// attribute and slave editors, edits the geometry on the main scene (edit layer 11, the cell's
// frame on layer 10, interaction state 11) and saves through the engine's manual-update manager.
//
// Threads: GUI thread only; every caller, other subsystems included, calls it there.

#include "core/ComponentConstants.h"

#include <velmora/sdk/ManualUpdateRecords.h>

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class ISDKScene;
class IGeometryEditLayer;
class IManualUpdateManager;

namespace velmora::ecs::gui {

class GuiShell;
class ManualUpdatesAttributesModel;
class ManualUpdatesDictionaryModel;
class ManualUpdatesSlavesEditorModel;

class ManualUpdatesObjectEditorModel : public QObject, public ManualUpdatesObjectEditorModelConstants {
    Q_OBJECT
    Q_PROPERTY(bool visibility READ visibility WRITE setVisibility NOTIFY visibilityChanged FINAL)
public:
    // Geometry kinds of an object class (MU::GeometryType).
    enum GeometryType { NoGeometry = 0, Point = 1, Line = 3, Area = 4, Circle = 18, Point3D = 100 };
    // The GUI shell, by default App's.
    using GuiAccess = std::function<GuiShell*()>;

    explicit ManualUpdatesObjectEditorModel(QObject* parent = nullptr);
    ~ManualUpdatesObjectEditorModel() override;

    void setGuiAccess(GuiAccess access) { m_gui = std::move(access); }

    ManualUpdatesAttributesModel* objectAttributesModel() const { return m_objectAttributesModel; }
    ManualUpdatesDictionaryModel* dictionaryModel() const { return m_dictionaryModel; }
    ManualUpdatesSlavesEditorModel* slavesEditorModel() const { return m_slavesEditorModel; }

    MU::MasterObject const& masterObject() const { return m_masterObject; }
    MU::MasterTemplateObject const& objectTemplate() const { return m_objectTemplate; }
    IChartCellSP const& selectedDataset() const { return m_selectedDataset; }
    std::vector<QGeoCoordinate> const& geometryPoints() const { return m_masterObject.geometry.points; }
    bool widgetActive() const { return m_widgetActive; }
    bool visibility() const { return m_masterObject.visible; }

    // Create (id 0) or update; false when the engine is missing or refuses.
    bool saveMasterObject();
    bool updateMasterObject();
    // Hands the slave templates and the object's slaves to the slave editor.
    void loadSlaveModel();

    // Geometry on the chart: start shows the geometry, the cell's frame and state 11; cancel
    // stops all three. False when a link is missing (logged).
    bool startGeometryEditing();
    bool cancelGeometryEditing();
    // Hands a copy of the geometry, clamped into the object's cell, to the edit layer.
    bool updateGeometry(MU::GeometryObject const& geometry);
    void setGeometryObject(MU::GeometryObject const& geometry);
    // The points edited on the chart, taken only while an editor page is shown.
    void setGeometryPoints(std::vector<QGeoCoordinate> const& points);
    // Clamps the points into the object's cell (see objectCell); false, unchanged, without one.
    bool fitPointsIntoBoundary(MU::GeometryObject& geometry) const;

    Q_INVOKABLE QList<int> availableGeometryTypes() const;
    Q_INVOKABLE int getCurrGeometryType() const { return m_masterObject.geometry.type; }
    // One text a point: latitude and longitude in degrees and minutes.
    Q_INVOKABLE QStringList getGeoPoints() const;
    Q_INVOKABLE double getDepth() const;
    Q_INVOKABLE double getCircleRadius() const { return m_masterObject.geometry.radius; }
    Q_INVOKABLE void checkoutGeometryType(int ind);
    Q_INVOKABLE void deletePoint(int ind);
    Q_INVOKABLE void centerOnPoint(int ind);
    Q_INVOKABLE void updatePointCoords(int ind, double lat, double lon);
    Q_INVOKABLE void updateRadius(double rad);
    Q_INVOKABLE void updateDepth(double depth);
    // Positions from elsewhere (a NAVTEX message, the add button): a point kind takes the first
    // while it has none; lines and areas put them all before their points.
    Q_INVOKABLE void addCoords(std::vector<QGeoCoordinate> points);
    Q_INVOKABLE void addEmptyCoord();
    Q_INVOKABLE void moveCoords(int index, int targetIndex);
    // What the operator reads after a refused save: why, and what to do.
    Q_INVOKABLE QString saveRefusal() const { return m_saveRefusal; }

public slots:
    // No cell, no template, no object; nothing emitted, the chart left as it is.
    void clear();
    void loadObjectTemplate(QString themeName, QString objectName);
    void setSelectedDataset(IChartCellSP ds) { m_selectedDataset = std::move(ds); }
    void setEditingObject(MU::MasterObject master);
    // Creates or updates the object; true when the engine stored it.
    bool btnSaveClicked();
    void btnCancelClicked();
    void btnSlavesClicked() { loadSlaveModel(); }
    // The slave page was saved: the object takes the slave editor's slaves.
    void btnSaveSlavesClicked();
    // An editor page shown (true) or hidden (false). Pages count: editing stays on while any
    // page that activated it is still up, so a page replaced by the next one cannot stop the
    // editing the new one started.
    void setWidgetActive(bool act);
    void setVisibility(bool visibility);

signals:
    void objectLoaded(bool success);
    void visibilityChanged(bool visibility);
    void pointsChanged(QStringList points);
    void radiusChanged(double radius);

private:
    struct SceneLinks {
        GuiShell* gui = nullptr;
        ISDKScene* scene = nullptr;
        IGeometryEditLayer* editLayer = nullptr;
    };
    // The shell, the main scene, its engine view and the edit layer, logging the first missing.
    bool sceneLinks(SceneLinks& links) const;
    // The hand-over of a geometry to the edit layer; false for a circle the engine cannot draw.
    bool handOver(IGeometryEditLayer& layer, MU::GeometryObject const& geometry) const;
    void showCellFrame(ISDKScene& scene, bool show) const;
    // The cell the object corrects: the selected cell for a new object, its own for a stored
    // one; none for a user-chart object.
    IChartCellSP objectCell() const;
    // False, with the refusal told, when a point of the object lies outside the cell.
    bool liesInside(IChartCell const& cell);
    void finishLoad(bool success, bool visible);
    void takeAttributes();
    // The template's initial and additional descriptions and the object's attributes to the
    // attribute editor; false, logged, without one.
    bool feedAttributeEditor();
    // One create or update call with a copy of the object; the failure is logged.
    bool storeWith(bool (IManualUpdateManager::*call)(MU::MasterObject&), IManualUpdateManager& manager,
                   char const* failure) const;
    void emitPoints() { emit pointsChanged(getGeoPoints()); }
    void updateGeometryOrLog(char const* message);

    MU::MasterTemplateObject m_objectTemplate;
    MU::MasterObject m_masterObject;
    ManualUpdatesDictionaryModel* m_dictionaryModel = nullptr;
    ManualUpdatesAttributesModel* m_objectAttributesModel = nullptr;
    ManualUpdatesSlavesEditorModel* m_slavesEditorModel = nullptr;
    IChartCellSP m_selectedDataset;
    bool m_widgetActive = false;
    QString m_saveRefusal;
    // Pages that asked for editing and have not let go yet.
    int m_activePages = 0;
    GuiAccess m_gui;
};

} // namespace velmora::ecs::gui
