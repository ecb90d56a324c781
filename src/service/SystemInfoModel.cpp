#include "SystemInfoModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "sensors/DataServer.h"

#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>

#include <QRegularExpression>

namespace velmora::ecs::gui {

using namespace velmora::logger;

SystemInfoModel::SystemInfoModel(QObject* parent) : QObject(parent) {}

void SystemInfoModel::setDataServer(DataServer* server)
{
    m_dataServer = server;
}

void SystemInfoModel::initialize()
{
    if (!m_dataServer)
        return;
    setSfiTalker(QString::fromStdString(m_dataServer->talker));
    connect(m_dataServer, &DataServer::talkerChanged, this, &SystemInfoModel::sfiTalkerChanged,
            Qt::UniqueConnection);
}

QString SystemInfoModel::sfiTalker() const
{
    return m_dataServer ? QString::fromStdString(m_dataServer->talker) : QStringLiteral("EI");
}

void SystemInfoModel::setSfiTalker(QString const& talker)
{
    if (!m_dataServer)
        return;
    static QRegularExpression const valid(QStringLiteral("^[A-Z0-9]{2}$"));
    if (!valid.match(talker).hasMatch()) {
        ECS_LOG_ERROR(WARNING) << "Talker refused: " << talker;
        return;
    }
    m_dataServer->talker = talker.toUtf8().toStdString();
    emit m_dataServer->talkerChanged();
}

QString SystemInfoModel::getPresLib() const
{
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    return sdk ? sdk->presentationLibraryEdition() : QString();
}

QString SystemInfoModel::getSfiNumber() const
{
    auto const manager = App::GetInstance()->getSensorManager();
    if (!manager)
        return {};
    QString const sfi = QString::fromStdString(manager->getOwnSfi());
    ECS_LOG(TRACE) << "sfi: " << sfi;
    return sfi.right(4);
}

} // namespace velmora::ecs::gui
