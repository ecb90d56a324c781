#include "ManualUpdates.h"

#include "ManualUpdatesAttributesModel.h"
#include "ManualUpdatesDatasetTableModel.h"
#include "ManualUpdatesDictionaryModel.h"
#include "ManualUpdatesHistoryTreeModel.h"
#include "ManualUpdatesObjectEditorModel.h"
#include "ManualUpdatesSlavesEditorModel.h"

#include "core/Log.h"

#include <QQmlContext>
#include <QTimer>
#include <QtConcurrent>

using namespace velmora::logger;

namespace velmora::ecs::gui {

ManualUpdates::ManualUpdates(QObject* parent)
    : QObject(parent), m_datasetTable(new (std::nothrow) ManualUpdatesDatasetTableModel(this)),
      m_objectEditor(new (std::nothrow) ManualUpdatesObjectEditorModel(this)),
      m_historyTree(new (std::nothrow) ManualUpdatesHistoryTreeModel(this))
{
}

bool ManualUpdates::initialize()
{
    m_cleanupTimer = new QTimer(this);
    connect(m_cleanupTimer, &QTimer::timeout, this, &ManualUpdates::startCleanup);
    m_cleanupTimer->setInterval(kCleanupIntervalMs);
    m_cleanupTimer->setSingleShot(false);
    m_cleanupTimer->start();
    return true;
}

void ManualUpdates::startCleanup()
{
    ECS_LOG_ERROR(ERROR) << "starting to clear 3 month older mu";
    ManualUpdatesCleanup::Services const services = m_cleanupServices;
    QtConcurrent::run([services] { ManualUpdatesCleanup::run(services); });
}

namespace {

void publish(QQmlContext& context, char const* name, QObject* object)
{
    if (object)
        context.setContextProperty(QString::fromLatin1(name), object);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create " << name;
}

} // namespace

void ManualUpdates::setQmlContext(QQmlContext* context)
{
    if (!context)
        return;
    context->setContextProperty(QStringLiteral("ManualUpdates"), this);
    publish(*context, "ManualUpdatesDatasetTableModel", m_datasetTable);
    if (m_objectEditor) {
        context->setContextProperty(QStringLiteral("ManualUpdatesObjectEditorModel"), m_objectEditor);
        publish(*context, "ManualUpdatesDictionaryModel", m_objectEditor->dictionaryModel());
        publish(*context, "ManualUpdatesObjectAttributesModel", m_objectEditor->objectAttributesModel());
        if (ManualUpdatesSlavesEditorModel* slaves = m_objectEditor->slavesEditorModel()) {
            context->setContextProperty(QStringLiteral("ManualUpdatesSlavesEditorModel"), slaves);
            publish(*context, "ManualUpdatesSlaveAttributesModel", slaves->getSlaveAttributesModel());
        } else {
            ECS_LOG_ERROR(ERROR) << "Failed create ManualUpdatesSlavesEditorModel";
        }
    } else {
        ECS_LOG_ERROR(ERROR) << "Failed create ManualUpdatesObjectEditorModel";
    }
    publish(*context, "ManualUpdatesHistoryModel", m_historyTree);
}

} // namespace velmora::ecs::gui
