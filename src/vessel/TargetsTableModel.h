#pragma once
// The targets table: AIS targets (without ASM targets), then ARPA targets, then radio-station
// targets, refilled from their owners on demand. A refresh reads each row's values once and
// announces only the rows whose values changed; the views read those values. Lives on the GUI
// thread.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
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
        IsAisRole, // an AIS target alone (not folded with a radio station): AIS messages go to it
    };

    // What a row shows of its target, as the last refresh read it; the texts are made when asked.
    struct Reading {
        int type = -1;
        QVariant name;
        QVariant callSign;
        // Numbers kept as numbers: a refresh compares every row's values with the last ones.
        std::optional<double> distance; // none when the target has no such value
        std::optional<double> bearing;
        std::optional<double> course;
        std::optional<double> speed;
        std::optional<double> heading;
        double cpa = 0;  // NaN when unknown
        double tcpa = 0; // NaN when unknown
        bool positioned = false;
        double latitude = 0;
        double longitude = 0;
        QString source;
        bool folded = false; // a radio station's row of the same vessel is folded into this one
        bool numbered = false;
        uint number = 0;
        bool unread = false;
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

    // A target's closest point of approach, CPA (NM) and TCPA (minutes; negative once passed)
    // read together, NaN for what the target does not tell: the table, its detail page and the
    // side panel's AIS page show one reading of one moment, and a passed one as "---" alike.
    struct ClosestApproach {
        double cpa = std::numeric_limits<double>::quiet_NaN();
        double tcpa = std::numeric_limits<double>::quiet_NaN();
        bool passed() const { return tcpa < 0; }
        // Whether there is a CPA to show: a passed one ("---") or a distance.
        bool cpaShown() const { return passed() || std::isfinite(cpa); }
    };
    static ClosestApproach closestApproach(ITarget const& target);
    // The CPA as the target views show it: "---" once passed, else the distance (NaN unknown).
    static QVariant cpaValue(ClosestApproach const& approach);
    // TCPA in minutes as the table writes it: "12min 30sec", "---" when passed, "N/D" unknown.
    static QString tcpaText(double minutes);
    // A value of the detail page: "Yes"/"No", the TCPA as tcpaText, numbers with two decimals.
    static QString detailValueText(int code, QVariant const& value);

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
    struct Row {
        ITargetSP target;
        Reading reading;
    };

    static constexpr int kAisType = 0;
    static constexpr int kRadioStationType = 2;
    static void foldRadioStationRows(std::vector<Row>& rows);
    vessel::Targets* targetsObject() const;
    int modelRow(int sortedRow) const;
    ITargetSP const& targetAt(int row) const { return m_rows[static_cast<std::size_t>(row)].target; }
    // Announces the rows whose values differ from `before`, one signal a run of neighbours.
    void announceChangedRows(std::vector<Row> const& before, int count);

    std::atomic<bool> m_fillingEnabled{true};
    TargetsTableProxyModel* m_proxy = nullptr;
    std::vector<Row> m_rows;
    int m_mode = 0;
    bool m_aisMessagesLogicEnabled = false;
    int m_selectedRow = -1;
    vessel::Targets* m_targetsObject = nullptr;
    vessel::RadioStationTargets* m_radioStation = nullptr;
};

} // namespace velmora::ecs::gui
