#include "SystemInfoModel.h"

#include "core/App.h"
#include "core/Log.h"

#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>

#include <QRegularExpression>

#include <utility>

namespace velmora::ecs::gui {

using namespace velmora::logger;

SystemInfoModel::SystemInfoModel(QObject* parent) : QObject(parent) {}

void SystemInfoModel::setTalkerAccess(TalkerAccess access)
{
    m_talker = std::move(access);
}

QString SystemInfoModel::dataServerTalker() const
{
    return m_talker.get ? m_talker.get() : QString();
}

void SystemInfoModel::initialize()
{
    QString const talker = dataServerTalker();
    if (!talker.isNull())
        setSfiTalker(talker);
}

QString SystemInfoModel::sfiTalker() const
{
    QString const talker = dataServerTalker();
    return talker.isNull() ? QStringLiteral("EI") : talker;
}

void SystemInfoModel::setSfiTalker(QString const& talker)
{
    if (dataServerTalker().isNull() || !m_talker.set)
        return;
    static QRegularExpression const valid(QStringLiteral("^[A-Z0-9]{2}$"));
    if (!valid.match(talker).hasMatch()) {
        ECS_LOG_ERROR(WARNING) << "Talker refused: " << talker;
        return;
    }
    m_talker.set(talker);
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
