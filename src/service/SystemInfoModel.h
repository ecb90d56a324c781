#pragma once
// This station's identity as the service pages show it: for now the talker identifier of the
// sentences the data server sends. View model; lives on the GUI thread.

#include <QObject>
#include <QPointer>
#include <QString>

namespace velmora::ecs {
class DataServer;
}

namespace velmora::ecs::gui {

class SystemInfoModel : public QObject {
    Q_OBJECT
public:
    explicit SystemInfoModel(QObject* parent);

    // The data server whose talker this model shows and sets; may be null.
    void setDataServer(DataServer* server);
    // Takes the data server's talker and follows its changes.
    void initialize();

    // The data server's talker; "EI" without a data server.
    Q_INVOKABLE QString sfiTalker() const;
    // Sets the data server's talker: two upper-case letters or digits, anything else is refused
    // (every sentence would fail to build).
    Q_INVOKABLE void setSfiTalker(QString const& talker);
    // The edition of the chart engine's presentation library; empty without a chart engine.
    Q_INVOKABLE QString getPresLib() const;

signals:
    void sfiTalkerChanged();
    void sfiChanged();

private:
    QPointer<DataServer> m_dataServer;
};

} // namespace velmora::ecs::gui
