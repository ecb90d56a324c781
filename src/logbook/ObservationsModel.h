#pragma once
// The logbook's manual observations ("Observations log"): one row per saved position fix, its
// lines of position on request (the lines model), and the fixes drawn on layer 13 of the main
// scene while objects are shown.
//
// Threads: GUI thread; the refresh and show workers belong to the base and are joined by it.
// The lines model is emptied and the records are read for the chart on the GUI thread only.

#include "LogbookTable.h"

#include <velmora/sdk/Observations.h>

#include <QHash>

#include <functional>

class ISDKScene;

namespace velmora::ecs::gui {

class LOPsModel;

class ObservationsModel : public LogbookTable<LogRecordManualObservation> {
    Q_OBJECT
public:
    enum Roles {
        DateRole = Qt::UserRole + 1,
        TimeRole,
        TimeZoneRole,
        LatRole,
        LonRole,
        ModeIndicatorRole,
        HdopRole,
        CogRole,
        SogRole,
        HdgRole,
        StwRole,
        EncRole,
        ObservedLatRole,
        ObservedLonRole,
        DiscrepancyRole,
        ApplyStatusRole,
    };
    static constexpr int kObservationLayer = 13;

    // The main scene's engine scene; by default the application window's.
    using SceneAccess = std::function<ISDKScene*()>;

    explicit ObservationsModel(QObject* parent = nullptr, SceneAccess mainScene = {});
    ~ObservationsModel() override;

    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The value of one role of a record.
    static QVariant cellValue(LogRecordManualObservation const& record, int role);
    // The text of a GNSS mode letter.
    static QString gnssModeText(std::int32_t mode);
    // What the chart layer draws of a record.
    static Observation toObservation(LogRecordManualObservation const& record);

public slots:
    void setObjectsVisibility(bool visible) override;
    bool loadLOPs(int row);
    void clear();
    LOPsModel* getLOPsModel() const { return m_lops; }

protected:
    void takeRefreshResult() override;

private:
    SceneAccess m_mainScene;
    LOPsModel* m_lops = nullptr;
};

} // namespace velmora::ecs::gui
