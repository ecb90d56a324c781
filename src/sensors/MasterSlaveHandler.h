#pragma once
// This workstation's end of the master and backup roles on the bridge network: keeps the role
// flags, asks for, takes, gives and answers the master role through the bridge module (event 61),
// describes this workstation to the bridge and hands the node lists on to the workstation nodes
// model. Lives on the GUI thread: the event processor hands bridge events over on it.

#include <velmora/bridge/IBridgeModule.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

namespace velmora::ecs {
namespace settings { class Settings; }
namespace gui { class GuiShell; }
namespace sensorsProc { class Sensors; }

class MasterSlaveHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMaster READ isMaster WRITE setIsMaster NOTIFY isMasterChanged)
    Q_PROPERTY(bool isWaitingForMaster READ isWaitingForMaster WRITE setIsWaitingForMaster NOTIFY
                   isWaitingForMasterChanged)
public:
    // The source name of every bridge event this handler sends.
    static constexpr char kSource[] = "master_slave_handler";

    explicit MasterSlaveHandler(QObject* parent);

    // The collaborators the application object hands over; each may be null.
    void setSettings(settings::Settings* settings);
    void setGui(gui::GuiShell* gui);
    void setSensors(sensorsProc::Sensors* sensors);

    // Describes this workstation to the bridge, follows its name and placement and announces the
    // role once. Without a bridge module this workstation is alone and holds the master role.
    void initialize();

    bool isMaster() const { return m_isMaster; }
    bool isWaitingForMaster() const { return m_isWaitingForMaster; }

    // A bridge event of the bridge module or another workstation (event 61), with the source
    // name of its sender.
    virtual void handleBridgeEvent(BridgeEvent const& event, std::string const& source = {});

    // Sends this workstation's SFI, name and placement to the bridge (code 9).
    void sendNodeInfoToBridgeModule();
    // Gives the master role to that node (code 11).
    void giveMaster(std::string const& id);
    // Hands the node list on to the workstation nodes model; false without one.
    bool setNodes(std::vector<NodeInfo> const& nodes);
    // The bridge module's online nodes; false without a bridge module.
    bool getOnlineNodes(std::map<std::string, NodeInfo>& nodes);

public slots:
    void setIsMaster(bool isMaster);
    void setIsWaitingForMaster(bool isWaitingForMaster);
    void requestForMaster();
    void takeMaster();
    void replyMasterRequest(bool isAccepted);

signals:
    void isMasterChanged(bool isMaster);
    void isWaitingForMasterChanged(bool isWaitingForMaster);
    // Another node asks for the master role; two empty texts: the pending request expired.
    void masterRequestReceived(QString name, QString sfi);

private:
    void onNodeSettingChanged(int setting, QVariant const& value);
    void send(BridgeEvent const& event);
    void sendType(std::int32_t type, bool flag = true);
    // Whether the bridge module lists a node of that id (true without a bridge module).
    bool isOnlineNode(std::string const& id);
    void onNoMaster();
    void onMasterAssigned(BridgeEvent const& event);
    void onNodeInfo(NodeInfo const& node);

    bool m_isMaster = false;
    bool m_isWaitingForMaster = false;
    bool m_requestPending = false;
    QString const m_lostMasterMessageId = QStringLiteral("LostMaster");
    QPointer<settings::Settings> m_settings;
    QPointer<gui::GuiShell> m_gui;
    QPointer<sensorsProc::Sensors> m_sensors;
};

} // namespace velmora::ecs
