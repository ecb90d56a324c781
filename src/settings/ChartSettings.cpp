#include "ChartSettings.h"

#include "core/Log.h"
#include "gui/GuiBase.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QSaveFile>
#include <QtQml>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

QString const kFileName = QStringLiteral("chart.json");
QString const kDefaultResource = QStringLiteral(":/Selka/defaults_settings/chart.json");
QString const kFallbackConfigFolder = QStringLiteral("~/orvane/config/modules/application-ecs/");
QString const kFallbackStandardPresets = QStringLiteral("/opt/velmora/orvane/share/presets/");
QString const kStandardPreset = QStringLiteral("Standard");
// Display groups that the overview scene shows as the main scene does.
QStringList const kOverviewDisplayGroups{"viewing_group.33010", "texts.11", "texts.23",
                                         "texts.50"};

QString configFolderOrFallback(QString const& folder)
{
    return folder.isEmpty() ? kFallbackConfigFolder : folder;
}

QString standardPresetsFolderOf(QString const& shareFolder)
{
    return shareFolder.isEmpty() ? kFallbackStandardPresets : shareFolder + "/presets/";
}

// Text up to the first NUL byte.
QByteArray readText(QFile& file)
{
    QByteArray text = file.readAll();
    int const nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

// Engine texts hold one code point per character.
QString fromWide(std::wstring const& text)
{
    return QString::fromUcs4(reinterpret_cast<char32_t const*>(text.data()),
                             static_cast<int>(text.size()));
}

void displayGroupToJson(QJsonObject& out, DisplayGroup const& group)
{
    out["visible"] = group.visible;
    for (DisplayGroup const& child : group.children) {
        QJsonObject childObject;
        displayGroupToJson(childObject, child);
        out[fromWide(child.key)] = childObject;
    }
}

} // namespace

ChartSettings::ChartSettings(QString const& configFolder, QString const& shareFolder,
                             QObject* parent)
    : SettingsStore(configFolderOrFallback(configFolder), kFileName, kDefaultResource, parent),
      m_presets(std::make_unique<ChartPresets>(configFolderOrFallback(configFolder) + "presets/",
                                               standardPresetsFolderOf(shareFolder))),
      m_updater(std::make_unique<ChartSceneUpdater>(
          [this](int key) { return getSetting(static_cast<E_ChartSettings>(key)); }))
{
    // The signal names the key type without its scope; queued receivers need it registered.
    qRegisterMetaType<E_ChartSettings>("E_ChartSettings");
    connect(this, &ChartSettings::settingChanged, this, &ChartSettings::onChartSettingChanged);
    qmlRegisterUncreatableType<ChartSettings>("vlm.settings", 1, 3, "ChartSettings", QString());
}

ChartSettings::~ChartSettings() = default;

QString ChartSettings::keyName(E_ChartSettings key)
{
    return QString::fromLatin1(QMetaEnum::fromType<E_ChartSettings>().valueToKey(key));
}

void ChartSettings::setSceneAccess(ChartSceneUpdater::SceneAccess access)
{
    m_updater->setSceneAccess(std::move(access));
}

bool ChartSettings::loadSettings()
{
    if (!QFile::exists(m_filePath)) {
        ECS_LOG(TRACE) << "Chart settings not found. Creating from resources.";
        if (!QFile::copy(m_defaultResource, m_filePath)) {
            ECS_LOG_ERROR(ERROR) << "Cannot create default chart settings";
            return false;
        }
        // A copy of a resource is read-only; the store rewrites the file on every save.
        QFile::setPermissions(m_filePath, QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ReadGroup | QFile::ReadOther);
        ECS_LOG(TRACE) << "Default chart settings created";
    }
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ECS_LOG_ERROR(ERROR) << "Failed to open file to load chart settings";
        return false;
    }
    QJsonObject const stored = QJsonDocument::fromJson(readText(file)).object();
    file.close();

    // The fixed parameters go first so that the settings applied below win where they overlap
    // (the past-track time labels).
    m_updater->loadHardSettings();

    bool restoredAny = false;
    for (int k = 0; k < LENGTH; ++k) {
        auto const key = static_cast<E_ChartSettings>(k);
        QString const name = keyName(key);
        QJsonValue const value = stored.value(name);
        if (!value.isUndefined() && !value.isNull()) {
            QVariant const variant = value.toVariant();
            if (m_values.value(name) != variant || !m_values.contains(name)) {
                m_values.insert(name, variant);
                emit settingChanged(key, variant);
            }
            continue;
        }
        ECS_LOG(TRACE) << "setting is null or not existing: " << name;
        QVariant fallback;
        if (readThisSettingFromDefault(name, fallback)) {
            m_values.insert(name, fallback);
            m_restored.append(name);
            restoredAny = true;
        } else {
            ECS_LOG(ERROR) << "default setting error: " << name;
            if (!m_values.contains(name))
                m_values.insert(name, QVariant());
        }
        emit settingChanged(key, m_values.value(name));
    }
    if (restoredAny)
        saveSettings();

    readChartObjectsPresets();
    if (!loadPreset(getSetting(CHART_OBJECTS_CURRENT_PRESET).toString()))
        loadPreset(kStandardPreset);
    return true;
}

bool ChartSettings::readThisSettingFromDefault(QString const& name, QVariant& value) const
{
    QFile file(m_defaultResource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ECS_LOG_ERROR(ERROR) << "Failed to open file to load chart settings";
        return false;
    }
    QJsonObject const defaults = QJsonDocument::fromJson(readText(file)).object();
    if (!defaults.contains(name))
        return false;
    value = defaults.value(name).toVariant();
    return true;
}

void ChartSettings::saveSettings()
{
    QJsonObject content;
    for (int k = 0; k < LENGTH; ++k) {
        QString const name = keyName(static_cast<E_ChartSettings>(k));
        content.insert(name, QJsonValue::fromVariant(m_values.value(name)));
    }
    // Written beside the old file and renamed over it, so that a failed write keeps the old one.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        ECS_LOG_ERROR(ERROR) << "Failed to open file to save chart Settings";
        return;
    }
    file.write(QJsonDocument(content).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        ECS_LOG_ERROR(ERROR) << "Failed to save chart Settings";
        return;
    }
    ECS_LOG(TRACE) << "Chart settings saved";
}

bool ChartSettings::setConfigDirPath(QString const& dir)
{
    if (!QDir(dir).exists()) {
        ECS_LOG(ERROR) << "no such settings dir: " << dir;
        return false;
    }
    m_filePath = dir + "/" + kFileName;
    ECS_LOG(DEBUG) << "chart current file path: " << m_filePath;
    return true;
}

QVariant ChartSettings::getSetting(E_ChartSettings setting)
{
    QString const name = keyName(setting);
    if (!m_values.contains(name))
        m_values.insert(name, QVariant());
    return m_values.value(name);
}

void ChartSettings::setSetting(E_ChartSettings setting, QVariant value, bool save)
{
    if (setting == SAFETY_CONTOUR || setting == SAFETY_DEPTH)
        setSetting(SAFETY_DEPTH_INITIALIZED, true, false);
    m_values.insert(keyName(setting), value);
    emit settingChanged(setting, value);
    if (save)
        saveSettings();
}

void ChartSettings::onChartSettingChanged(E_ChartSettings key, QVariant value)
{
    m_updater->onChartSettingChanged(key, value);
}

QStringList ChartSettings::getStdPresetsList() const
{
    return ChartPresets::standardNames();
}

QStringList ChartSettings::getChartObjectsPresetsList() const
{
    return m_presets->presets().keys();
}

bool ChartSettings::readChartObjectsPresets()
{
    if (!m_presets->readList())
        return false;
    emit presetsListChanged();
    return true;
}

void ChartSettings::readPresetsAgain()
{
    if (!readChartObjectsPresets())
        ECS_LOG_ERROR(ERROR) << "Failed to read presets";
}

bool ChartSettings::readChartObjectsPreset(QString name, QJsonDocument& doc)
{
    return m_presets->read(name, doc);
}

bool ChartSettings::saveChartObjectsPreset(QString name, QJsonDocument doc)
{
    bool const written = m_presets->write(name, doc);
    if (written)
        readPresetsAgain();
    return written;
}

bool ChartSettings::removeChartObjectsPreset(QString preset_name)
{
    if (!m_presets->remove(preset_name))
        return false;
    readPresetsAgain();
    return true;
}

ISDKScene* ChartSettings::presetScene(char const* guiMissing, char const* sceneMissing) const
{
    auto const& access = m_updater->sceneAccess();
    if (!access.gui()) {
        ECS_LOG_ERROR(ERROR) << guiMissing;
        return nullptr;
    }
    IScene* item = access.sceneItem("main");
    if (!item) {
        if (sceneMissing)
            ECS_LOG_ERROR(ERROR) << sceneMissing;
        return nullptr;
    }
    ISDKScene* scene = item->sdkScene();
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return scene;
}

bool ChartSettings::savePreset(QString name)
{
    ISDKScene* scene = presetScene("gui is nullptr", "main scene is nullptr");
    if (!scene)
        return false;
    QJsonObject preset;
    QVariant displayMode;
    if (scene->getOption(0, displayMode))
        preset["display_mode"] = displayMode.toInt();
    std::vector<DisplayGroupsTree> trees;
    if (!scene->getDisplayGroupsTrees(trees))
        return false;
    QJsonObject groups;
    for (DisplayGroupsTree const& tree : trees) {
        QJsonObject treeObject;
        for (DisplayGroup const& group : tree.groups) {
            QJsonObject groupObject;
            displayGroupToJson(groupObject, group);
            treeObject[fromWide(group.key)] = groupObject;
        }
        groups[fromWide(tree.name)] = treeObject;
    }
    preset["display_groups"] = groups;
    if (!saveChartObjectsPreset(name, QJsonDocument(preset)))
        return false;
    setSetting(CHART_OBJECTS_CURRENT_PRESET, name, true);
    return true;
}

bool ChartSettings::loadPreset(QString name)
{
    QJsonDocument doc;
    if (!readChartObjectsPreset(name, doc)) {
        ECS_LOG_ERROR(ERROR) << "failed to read json doc";
        return false;
    }
    ISDKScene* scene = presetScene("gui is nullptr", nullptr);
    if (!scene)
        return false;
    QJsonObject const preset = doc.object();
    if (preset.contains("display_mode"))
        scene->setOption(0, preset.value("display_mode").toInt());
    else
        ECS_LOG_ERROR(ERROR) << "failed display mode";
    QJsonObject const trees = preset.value("display_groups").toObject();
    for (auto tree = trees.begin(); tree != trees.end(); ++tree) {
        QJsonObject const groups = tree.value().toObject();
        for (auto group = groups.begin(); group != groups.end(); ++group) {
            if (!loadDisplayGroups(group.key(), group.value().toObject()))
                ECS_LOG_ERROR(ERROR) << "failed display groups";
        }
    }
    setSetting(CHART_OBJECTS_CURRENT_PRESET, name, true);
    return true;
}

bool ChartSettings::loadDisplayGroups(QString const& key, QJsonObject const& group) const
{
    if (group.contains("visible") && !setDisplayGroupVisibility(key, group.value("visible").toBool())) {
        ECS_LOG(ERROR) << "failed to set display group visibility: " << key;
        return false;
    }
    for (auto member = group.begin(); member != group.end(); ++member) {
        if (member.key() != QLatin1String("visible"))
            loadDisplayGroups(member.key(), member.value().toObject());
    }
    return true;
}

bool ChartSettings::setDisplayGroupVisibility(QString const& key, bool visible) const
{
    ISDKScene* scene = presetScene("gui nullptr", "main scene nullptr");
    if (!scene)
        return false;
    std::string const engineKey = key.toStdString();
    if (!scene->showDisplayGroup(engineKey, visible))
        return false;
    if (kOverviewDisplayGroups.contains(key)) {
        if (ISDKScene* overview = m_updater->sdkSceneIfPresent("overview"))
            overview->showDisplayGroup(engineKey, visible);
    }
    return true;
}

} // namespace velmora::ecs::settings
