#include "ManualUpdatesDictionaryModel.h"

#include "core/App.h"
#include "core/ComponentConstants.h"
#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

#include <QtConcurrent>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

ManualUpdatesDictionaryModel::ManualUpdatesDictionaryModel(QObject* parent) : QObject(parent) {}

ManualUpdatesDictionaryModel::~ManualUpdatesDictionaryModel()
{
    for (QFuture<void>& load : m_loads)
        load.waitForFinished();
}

void ManualUpdatesDictionaryModel::setIsMU(bool isMU)
{
    if (m_isMU == isMU)
        return;
    m_isMU = isMU;
    emit isMUChanged(isMU);
}

void ManualUpdatesDictionaryModel::clear()
{
    QMutexLocker lock(&m_mutex);
    m_dictionary.clear();
}

QVariantMap ManualUpdatesDictionaryModel::getDictionary()
{
    QMutexLocker lock(&m_mutex);
    return m_dictionary;
}

void ManualUpdatesDictionaryModel::asyncLoadDictionary(bool isMU)
{
    setIsMU(isMU);
    m_loads.erase(std::remove_if(m_loads.begin(), m_loads.end(), [](QFuture<void> const& load) { return load.isFinished(); }),
                  m_loads.end());
    m_loads.push_back(QtConcurrent::run([this] {
        if (!loadMUDictionary())
            ECS_LOG_ERROR(ERROR) << "failed to load dictionary";
        emit dictionaryLoaded();
    }));
}

bool ManualUpdatesDictionaryModel::loadMUDictionary()
{
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    IManualUpdateManager* manager = sdk ? sdk->manualUpdateManager() : nullptr;
    if (!manager)
        return false;
    IManualUpdateManager::Dictionary themes;
    if (!manager->getDictionary(themes))
        return false;
    // The mode as it is now, after the engine's answer: the last load to arrive wins.
    if (m_isMU)
        themes.erase(ManualUpdatesDictionaryModelConstants::kMOstring);
    QVariantMap dictionary;
    for (auto const& [theme, classes] : themes) {
        QStringList names;
        for (std::wstring const& name : classes)
            names << QString::fromStdWString(name);
        dictionary.insert(QString::fromStdWString(theme), names);
    }
    QMutexLocker lock(&m_mutex);
    m_dictionary = std::move(dictionary);
    return true;
}

} // namespace velmora::ecs::gui
