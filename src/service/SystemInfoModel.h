#pragma once
// This station's identity as the service pages show it: the talker identifier of the sentences
// the data server sends, the number of its SFI and its hardware identifier. View model; lives on
// the GUI thread.

#include <QObject>
#include <QString>

#include <functional>

namespace velmora::ecs::gui {

class SystemInfoModel : public QObject {
    Q_OBJECT
public:
    explicit SystemInfoModel(QObject* parent);

    // How the model reaches the data server's talker: get answers a null string while there is
    // no data server, set stores a talker and has the data server announce it (talkerChanged,
    // which the composition root passes on as sfiTalkerChanged).
    struct TalkerAccess {
        std::function<QString()> get;
        std::function<void(QString const&)> set;
    };
    void setTalkerAccess(TalkerAccess access);
    // Takes the data server's talker.
    void initialize();

    // The data server's talker; "EI" without a data server.
    Q_INVOKABLE QString sfiTalker() const;
    // Sets the data server's talker: two upper-case letters or digits, anything else is refused
    // (every sentence would fail to build).
    Q_INVOKABLE void setSfiTalker(QString const& talker);
    // The edition of the chart engine's presentation library; empty without a chart engine.
    Q_INVOKABLE QString getPresLib() const;
    // The number of this station's SFI: the last four characters of the sensor manager's own SFI
    // (all of it when shorter); empty without a sensor manager.
    Q_INVOKABLE QString getSfiNumber() const;
    // The machine's hardware identifier, set from outside; empty until then.
    QString getHwid() const { return m_hwid; }
    Q_INVOKABLE void setHwid(QString const& hwid) { m_hwid = hwid; }

signals:
    void sfiTalkerChanged();
    void sfiChanged();

private:
    QString dataServerTalker() const;

    TalkerAccess m_talker;
    QString m_hwid;
};

} // namespace velmora::ecs::gui
