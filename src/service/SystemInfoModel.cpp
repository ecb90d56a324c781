#include "SystemInfoModel.h"

#include "VolumeControl.h"
#include "core/App.h"
#include "core/CheckedSave.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "core/SystemPaths.h"
#include "core/ecsUtils.h"

#include <velmora/logger/SystemLogger.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace velmora::ecs::gui {

using namespace velmora::logger;

namespace {

// The identity under which the node-450 logger's lines appear.
constexpr char kLoggerIdentityPrefix[] = "450-";

bool matchesWhole(QRegularExpression const& pattern, QString const& text)
{
    return pattern.match(text).hasMatch();
}

} // namespace

SystemInfoModel::SystemInfoModel(QObject* parent) : QObject(parent), m_volume(new VolumeControl(this))
{
    connect(m_volume, &VolumeControl::levelChanged, this, &SystemInfoModel::volumeLevelChanged);
    auto const tell = [](QString const& text) {
        if (gui::GuiShell* gui = App::GetInstance()->GetGui())
            gui->addMessage(text);
    };
    connect(m_volume, &VolumeControl::volumeNotSet, this, tell);
    connect(m_volume, &VolumeControl::volumeNotKnown, this, tell);
}

void SystemInfoModel::setTalkerAccess(TalkerAccess access)
{
    m_talker = std::move(access);
}

void SystemInfoModel::setNodeInfoSender(std::function<void()> send)
{
    m_sendNodeInfo = std::move(send);
}

QString SystemInfoModel::dataServerTalker() const
{
    return m_talker.get ? m_talker.get() : QString();
}

void SystemInfoModel::initialize()
{
    setApplicationName(QCoreApplication::applicationName() + QLatin1Char(' ') +
                       QCoreApplication::applicationVersion());
    updateSfi();
    m_volume->refresh();
}

bool SystemInfoModel::isValidTalker(QString const& talker)
{
    static QRegularExpression const pattern(QStringLiteral("^[A-Z][A-Z0-9]$"));
    return matchesWhole(pattern, talker);
}

bool SystemInfoModel::isValidSfiNumber(QString const& number)
{
    static QRegularExpression const pattern(QStringLiteral("^[0-9]{3}[0-8]$"));
    return matchesWhole(pattern, number);
}

void SystemInfoModel::setApplicationName(QString const& name)
{
    if (m_applicationName == name)
        return;
    m_applicationName = name;
    emit applicationNameChanged(m_applicationName);
}

void SystemInfoModel::setSerialNumber(QString const& serialNumber)
{
    if (m_serialNumber == serialNumber)
        return;
    m_serialNumber = serialNumber;
    emit serialNumberChanged(m_serialNumber);
}

QString SystemInfoModel::sfiTalker() const
{
    QString const talker = dataServerTalker();
    return talker.isNull() ? QStringLiteral("EI") : talker;
}

QString SystemInfoModel::sfi() const
{
    return sfiTalker() + getSfiNumber();
}

void SystemInfoModel::setSfiTalker(QString const& talker)
{
    // The talker opens every sentence and the SFI that other stations address us by.
    if (!isValidTalker(talker)) {
        ECS_LOG_ERROR(WARNING) << "Talker refused: " << talker;
        return;
    }
    if (!dataServerTalker().isNull() && m_talker.set)
        m_talker.set(talker);
    updateSfi();
}

void SystemInfoModel::onTalkerChanged()
{
    applySfi(getSfiNumber());
    emit sfiTalkerChanged(sfiTalker());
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

void SystemInfoModel::setSfiNumber(QString const& number)
{
    // Each keystroke of the page arrives here: only a whole number may go out to the bridge.
    if (!isValidSfiNumber(number)) {
        ECS_LOG_ERROR(WARNING) << "SFI number refused: " << number;
        return;
    }
    applySfi(number);
}

bool SystemInfoModel::applySfi(QString const& number)
{
    auto const manager = App::GetInstance()->getSensorManager();
    if (!manager || !m_sendNodeInfo)
        return false;
    manager->setOwnSfi((sfiTalker() + number).toUtf8().toStdString());
    m_sendNodeInfo();
    updateSfi();
    emit sfiChanged();
    return true;
}

void SystemInfoModel::updateSfi()
{
    QByteArray const sfiText = sfi().toUtf8();
    system_logger::impl().setIdentity(kLoggerIdentityPrefix + sfiText.toStdString());
    QString const path = systemPath(QLatin1String(kSfiFile));
    QString const folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        ECS_LOG_ERROR(WARNING) << "cant save sfi to file: cannot create " << folder;
        return;
    }
    // A full disk keeps the SFI of before whole rather than a truncated one.
    SaveError error;
    if (!saveFileChecked(path, sfiText, &error))
        ECS_LOG_ERROR(ERROR) << "cant save sfi to file: " << error.reason;
}

QStringList SystemInfoModel::getMedia() const
{
    return ecsUtils::mediaNames();
}

QVariant SystemInfoModel::getVolumeLevel() const
{
    std::optional<int> const level = m_volume->level();
    return level ? QVariant(*level) : QVariant();
}

void SystemInfoModel::setVolumeLevel(int level)
{
    m_volume->setLevel(level);
}

} // namespace velmora::ecs::gui
