#pragma once
// The targets table: AIS targets (without ASM targets), then ARPA targets, then radio-station
// targets, refilled from their owners on demand. Lives on the GUI thread.

#include <QAbstractTableModel>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class ITarget;
class QQmlContext;

namespace velmora::ecs::vessel { class Targets; class RadioStationTargets; }

namespace velmora::ecs::gui {

class TargetsTableProxyModel;

using ITargetSP = std::shared_ptr<ITarget>;

class TargetsTableModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool aisMessagesLogicEnabled READ aisMessagesLogicEnabled WRITE setAisMessagesLogicEnabled
                   NOTIFY aisMessagesLogicEnabledChanged FINAL)
    Q_PROPERTY(int selectedRow READ selectedRow WRITE setSelectedRow NOTIFY selectedRowChanged FINAL)
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        CallSignRole,
        DistRole,
        BrgRole,
        CpaRole,
        TcpaRole,
        TcpaDoubleRole,
        CogRole,
        SogRole,
        HdgRole,
        LatRole,
        LonRole,
        SourceRole,
        IndexRole,
        HasDetailedInfoRole,
        NumberRole,
        HasUnreadMessageRole,
    };

    explicit TargetsTableModel(QObject* parent);
    void initialize(QQmlContext* context);
    virtual void shutdown();
    // The targets object the table selects through; without it the application's.
    void setTargets(vessel::Targets* targets) { m_targetsObject = targets; }
    void setRadioStationHandler(vessel::RadioStationTargets* handler) { m_radioStation = handler; }
    TargetsTableProxyModel* proxy() const { return m_proxy; }

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int mode() const { return m_mode; }
    bool aisMessagesLogicEnabled() const { return m_aisMessagesLogicEnabled; }
    int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row);

    // TCPA in minutes as the table writes it: "12min 30sec", "---" when passed, "N/D" unknown.
    static QString tcpaText(double minutes);

    Q_INVOKABLE void selectTargetFromTable(uint row);

public slots:
    bool refresh();
    void centerOnTarget(int rowIndex);
    QStringList getTargetDetailedInfo(ITargetSP target);
    void setMode(int mode);
    void openTargetDetailedInfoPageByIndex(int index);
    void openSelectedTargetDetailedInfo();
    void setAisMessagesLogicEnabled(bool enabled);

signals:
    void modeChanged(int mode);
    void targetDetailedInfoChanged(QStringList info);
    void aisMessagesLogicEnabledChanged(bool aisMessagesLogicEnabled);
    void selectedRowChanged();

private:
    vessel::Targets* targetsObject() const;
    int modelRow(int sortedRow) const;

    std::atomic<bool> m_fillingEnabled{true};
    TargetsTableProxyModel* m_proxy = nullptr;
    std::vector<ITargetSP> m_targets;
    int m_mode = 0;
    bool m_aisMessagesLogicEnabled = false;
    int m_selectedRow = -1;
    vessel::Targets* m_targetsObject = nullptr;
    vessel::RadioStationTargets* m_radioStation = nullptr;
};

} // namespace velmora::ecs::gui
