#pragma once
// The workstations of the bridge network for the views ("DeviceNodeSettingsModel"): this
// workstation itself (the self node, without an id) and every node the bridge module reports
// online. The master and slave handler feeds it; the synchronisation model reads the master from
// it. List model; lives on the GUI thread.

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::deviceNodes {

// One workstation.
struct Node {
    std::string id; // empty for the self node, and only for it
    std::wstring name;
    std::wstring placement;
    std::string sfi;
    std::vector<std::string> ips;
    bool master = false;
    std::uint64_t syncFlags = 0; // bit 0 charts, bit 1 settings sets
    std::string hwid;
};

} // namespace velmora::deviceNodes

namespace velmora::ecs {
class MasterSlaveHandler;
namespace settings { class Settings; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class SystemInfoModel;

class DeviceNodesSettings : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { NameRole = Qt::UserRole + 1, PlacementRole, MasterRole, SfiRole, IdRole, IpsRole };

    explicit DeviceNodesSettings(QObject* parent);

    // The collaborators the composition root hands over; each may be null.
    void setSettings(settings::Settings* settings);
    void setMasterSlaveHandler(MasterSlaveHandler* handler);
    void setSystemInfoModel(SystemInfoModel* model);

    // Fills the list from the bridge module's online nodes and follows this workstation's name,
    // placement, SFI and role; false when a collaborator is missing.
    bool initialize();

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool getNode(int index, deviceNodes::Node& node) const;
    bool getMasterNode(deviceNodes::Node& node) const;
    // Overwrites the node of the same id; false when there is none.
    bool setNodeInfo(deviceNodes::Node const& node);
    // Marks exactly the nodes of that id as master (an empty id: none but perhaps the self node).
    void setNewMaster(std::string const& id);
    void setNodes(std::vector<deviceNodes::Node> const& nodes);
    // Rebuilds the self node from the settings, the system information and the handler's role.
    void updateSelfNode();

public slots:
    // "name;SFI" of every node in list order; with isIgnoringThisSfi without the self node.
    QStringList getNodeNamesAndSfies(bool isIgnoringThisSfi = true);
    // The talker identifiers the sensor manager knows.
    QStringList getRegularTalkers();
    // Gives the master role to the node of that row.
    void giveMaster(int index);

private:
    void replaceSelfNode();
    void announceAllRows();

    std::vector<deviceNodes::Node> m_nodes;
    QPointer<settings::Settings> m_settings;
    QPointer<MasterSlaveHandler> m_handler;
    QPointer<SystemInfoModel> m_systemInfo;
};

} // namespace velmora::ecs::gui
