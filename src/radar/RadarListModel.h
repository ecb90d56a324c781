#pragma once
// Four fixed radar display rows: name, overlay switch and picture controls. An edit goes straight
// to the radar module as event 48 with the pair payload (radar index, (key, value)); the radar
// settings model is not involved. GUI thread.

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace velmora::ecs::gui {

class RadarListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        IsRliRole,
        IsReduceNoiseRole,
        PowerRole,
        IsPowerAutoRole,
        WavesRole,
        IsWavesAutoRole,
        RainRole,
        BrightRole,
        ContrastRole,
        OpacityRole,
    };

    explicit RadarListModel(QObject* parent = nullptr);
    void initialize() {}

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    bool setData(QModelIndex const& index, QVariant const& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        int radarIndex = 0;
        std::string name;
        bool overlayOn = false;
        bool noiseReduction = false;
        int power = 0;
        bool powerAuto = false;
        int rain = 0;
        bool wavesAuto = false;
        int waves = 0;
        int brightness = 0;
        int contrast = 0;
        int opacity = 0;
    };
    // Where a role's value lives in a row.
    static QVariant field(Row const& row, int role);
    static void setField(Row& row, int role, QVariant const& value);

    std::vector<Row> m_rows;
};

} // namespace velmora::ecs::gui
