#pragma once
// The chart objects that one update of a cell changes, behind the update records page, and the
// drawing of that update on the main chart. While the update is drawn the cell's own drawing is
// off; hiding the update, or closing the page, puts the cell back exactly as it was drawn before
// and says so (cellDrawingChanged), so that the installed charts page shows the same state.
// GUI thread only; the chart engine's calls are synchronous.

#include "settings/ChartSceneUpdater.h"

#include <velmora/sdk/ISdk.h>

#include <QAbstractTableModel>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::ecs::gui {

class DatasetUpdateRecordsModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(bool isHighlighted READ isHighlighted WRITE setIsHighlighted NOTIFY isHighlightedChanged FINAL)
public:
    enum Roles { objectNameRole = Qt::UserRole + 1, updateNumberRole, updateIssueDateRole, operationRole };

    explicit DatasetUpdateRecordsModel(QObject* parent = nullptr);

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The records of the updates, in order, replacing those held; the drawing flag stays.
    void setRecords(std::shared_ptr<IChartCell> cell, std::vector<DatasetUpdateInfo> const& updates);
    // The text of an operation key; "Unknown operation" for a key outside the table.
    QString operationText(std::string const& operation) const;

    bool isHighlighted() const { return m_isHighlighted; }
    void setIsHighlighted(bool highlighted);

    std::shared_ptr<IChartCell> cell() const { return m_cell; }

    // How the main scene is reached; the default goes through App.
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_access = std::move(access); }

signals:
    void isHighlightedChanged();
    // The drawing of the held cell was switched; the installed charts page reads it again.
    void cellDrawingChanged();

public slots:
    void close();
    void centre(int row);
    void btnShowClicked();

private:
    // The SENC manager, or null (a missing one logged); nothing asked when App or the engine is missing.
    static ISencManager* sencManager(bool& engineThere);
    // Hides the update's drawing and puts the cell's drawing back as it was; false when the
    // engine refuses the hide.
    bool hideUpdate(ISencManager& senc);
    void restoreCellDrawing(ISencManager& senc);

    std::shared_ptr<IChartCell> m_cell;
    std::vector<DatasetUpdateInfo> m_updates;
    std::vector<UpdateRecordInfo> m_records;
    std::map<std::string, QString> m_operationTexts;
    bool m_isHighlighted = false;
    // Whether the cell was drawn when its update was shown; empty while none is shown.
    std::optional<bool> m_cellDrawnBefore;
    settings::ChartSceneUpdater::SceneAccess m_access;
};

} // namespace velmora::ecs::gui
