#pragma once
// This station as the service pages show it: the application's name, serial number and hardware
// identifier, and its identity on the bridge network, the SFI: the talker of the sentences the
// data server sends followed by a four-digit number. The SFI is kept the same in every place that
// uses it: the data server's talker, the sensor manager's own SFI, the node information sent to
// the bridge module, the node-450 logger identity and the SFI file that other programs read.
// It also lists the removable media for the export dialogs and keeps the loudspeaker volume.
// View model; lives on the GUI thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace velmora::ecs::gui {

class VolumeControl;

class SystemInfoModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString applicationName READ applicationName WRITE setApplicationName NOTIFY applicationNameChanged)
    Q_PROPERTY(QString serialNumber READ serialNumber WRITE setSerialNumber NOTIFY serialNumberChanged)
    Q_PROPERTY(QString sfiTalker READ sfiTalker WRITE setSfiTalker NOTIFY sfiTalkerChanged)
    Q_PROPERTY(QVariant volumeLevel READ getVolumeLevel NOTIFY volumeLevelChanged)
public:
    // The file from which other programs read this station's SFI (below ECS_SYSTEM_ROOT when set).
    static constexpr char kSfiFile[] = "/opt/velmora/orvane/share/modules/node450/sfi";

    explicit SystemInfoModel(QObject* parent);

    // How the model reaches the data server's talker: get answers a null string while there is
    // no data server, set stores a talker and has the data server announce it (talkerChanged,
    // which the composition root passes to onTalkerChanged).
    struct TalkerAccess {
        std::function<QString()> get;
        std::function<void(QString const&)> set;
    };
    void setTalkerAccess(TalkerAccess access);
    // Sends this station's node information, with its SFI, to the bridge module; unset while
    // there is no master/slave handler.
    void setNodeInfoSender(std::function<void()> send);
    // Takes the application's name, writes the SFI where it is kept and reads the volume.
    void initialize();

    QString applicationName() const { return m_applicationName; }
    QString serialNumber() const { return m_serialNumber; }
    // The data server's talker; "EI" without a data server.
    QString sfiTalker() const;
    // This station's SFI in its one form, the talker followed by the number ("EC0001").
    QString sfi() const;
    // The machine's hardware identifier, set from outside; empty until then.
    QString getHwid() const { return m_hwid; }
    // Writes the SFI file and the node-450 logger identity.
    void updateSfi();

    // Whether a text may stand as a talker (a capital letter, then a capital letter or a digit)
    // or as an SFI number (three digits, then a digit from 0 to 8).
    static bool isValidTalker(QString const& talker);
    static bool isValidSfiNumber(QString const& number);

public slots:
    void setApplicationName(QString const& name);
    void setSerialNumber(QString const& serialNumber);
    void setHwid(QString const& hwid) { m_hwid = hwid; }
    // Sets the data server's talker and rebuilds the SFI with it; a talker that breaks the rule
    // is refused with a log line.
    void setSfiTalker(QString const& talker);
    // The edition of the chart engine's presentation library; empty without a chart engine.
    QString getPresLib() const;
    // The number of this station's SFI: the last four characters of the sensor manager's own SFI
    // (all of it when shorter); empty without a sensor manager.
    QString getSfiNumber() const;
    // Makes the talker and `number` this station's SFI everywhere it is kept; a number that breaks
    // the rule (as a half-typed one does) is refused with a log line.
    void setSfiNumber(QString const& number);
    // The mounted removable media by the names the officer sees (ecsUtils::mediaNames).
    QStringList getMedia() const;
    // The loudspeaker volume in percent as last read, none (undefined in QML) while no read
    // printed one; setting runs the command and reads it back.
    QVariant getVolumeLevel() const;
    void setVolumeLevel(int level);

    // The data server announced a new talker: the SFI is rebuilt with the number already held.
    void onTalkerChanged();

signals:
    void applicationNameChanged(QString applicationName);
    void serialNumberChanged(QString serialNumber);
    void sfiTalkerChanged(QString sfiTalker);
    void sfiChanged();
    // A read changed the level, or followed a set that may have failed.
    void volumeLevelChanged();

private:
    QString dataServerTalker() const;
    // Hands the SFI of the talker and `number` to the sensor manager and the bridge module and
    // writes it; false without a sensor manager or node information sender.
    bool applySfi(QString const& number);

    TalkerAccess m_talker;
    std::function<void()> m_sendNodeInfo;
    QString m_applicationName;
    QString m_serialNumber;
    QString m_hwid;
    VolumeControl* m_volume = nullptr;
};

} // namespace velmora::ecs::gui
