/*
 * Chart settings store backed by chart.json, which owns a ChartPresets for preset files and a
 * ChartSceneUpdater for scene changes. Every announced change reaches the updater through
 * settingChanged. afterLoad reads the preset list, applies the current preset or falls back to
 * Standard, then sets the fixed scene parameters. A preset holds the main scene's display mode
 * plus its tree of display group visibilities. savePreset writes it to JSON, and loadPreset
 * applies it back group by group through loadDisplayGroups and setDisplayGroupVisibility. All
 * scene access goes through the updater's SceneAccess, so replacing it redirects both the settings
 * and the preset paths.
 */
#include "ChartSettings.h"

#include "core/Log.h"
#include "core/GuiShell.h"
#include "core/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QtQml>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

// Used only when no shared data folder is given; the path is mapped through systemPath, cleaned
// and given a trailing slash.
QString const kFallbackStandardPresets = QStringLiteral("/opt/velmora/orvane/share/presets/");
QString const kStandardPreset = QStringLiteral("Standard");
// Display groups that the overview scene shows as the main scene does.
QStringList const kOverviewDisplayGroups{"viewing_group.33010", "texts.11", "texts.23",
                                         "texts.50"};

SettingsStore::Description chartDescription()
{
    SettingsStore::Description d;
    d.fileName = QStringLiteral("chart.json");
    d.defaultResource = QStringLiteral(":/Selka/defaults_settings/chart.json");
    SettingsStore::Texts& t = d.texts;
    t.notFound = "Chart settings not found. Creating from resources.";
    t.created = "Default chart settings created";
    t.createFailed = "Cannot create default chart settings";
    t.openToLoadFailed = "Failed to open file to load chart settings";
    t.defaultOpenFailed = "Failed to open file to load chart settings";
    t.openToSaveFailed = "Failed to open file to save chart Settings";
    t.saveFailed = "Failed to save chart Settings";
    t.saved = "Chart settings saved";
    t.filePathChanged = "chart current file path: ";
    return d;
}

// For example, a share folder "share" gives "share/presets/". The caller must pass it without a
// trailing separator.
QString standardPresetsFolderOf(QString const& shareFolder)
{
    if (shareFolder.isEmpty())
        return QDir::cleanPath(systemPath(kFallbackStandardPresets)) + QLatin1Char('/');
    return shareFolder + "/presets/";
}

// Engine texts hold one code point per character.
QString fromWide(std::wstring const& text)
{
    return QString::fromUcs4(reinterpret_cast<char32_t const*>(text.data()),
                             static_cast<int>(text.size()));
}

// Writes one group as {"visible": bool, "<child key>": {...}} recursively, so children sit beside
// the visible flag. loadDisplayGroups reads any member other than "visible" as a child.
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

// The updater reads settings back through this object's getValue. Both helpers are owned here and
// destroyed with it.
ChartSettings::ChartSettings(QString const& folder, QString const& sharedDataFolder, QObject* parent)
    : SettingsStore(folder, chartDescription(), QMetaEnum::fromType<E_ChartSettings>(), parent),
      m_sharedDataFolder(sharedDataFolder),
      // Without a configuration folder there is no folder for the operator's presets.
      m_presets(std::make_unique<ChartPresets>(folder.isEmpty() ? QString() : folder + "presets/",
          standardPresetsFolderOf(sharedDataFolder))),
      m_updater(std::make_unique<ChartSceneUpdater>(
          [this](int key) { return getValue(key); }))
{
    registerTypes<ChartSettings, E_ChartSettings>("ChartSettings");
    // Metres.
    setRanges({{SAFETY_CONTOUR, {0, 99}}, {SAFETY_DEPTH, {0, 99}}});
    // announce emits settingChanged, so through this connection each stored change is forwarded to
    // the scenes.
    connect(this, &ChartSettings::settingChanged, this, &ChartSettings::onChartSettingChanged);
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

// Any store of the safety contour or depth sets SAFETY_DEPTH_INITIALIZED to true, without saving
// the file just for that flag.
void ChartSettings::beforeStore(int key, QVariant&)
{
    if (key == SAFETY_CONTOUR || key == SAFETY_DEPTH)
        setSetting(SAFETY_DEPTH_INITIALIZED, true, false);
}

// If the stored current preset cannot be read or applied, Standard is tried instead. If that fails
// too, the scenes keep their display groups.
bool ChartSettings::afterLoad()
{
    readChartObjectsPresets();
    if (!loadPreset(getSetting(CHART_OBJECTS_CURRENT_PRESET).toString()))
        loadPreset(kStandardPreset);

    // The fixed parameters share one with a setting (the past-track time labels): the setting
    // is applied again after them, so that it wins.
    m_updater->loadHardSettings();
    onChartSettingChanged(OWNSHIP_PAST_TRACK_TIME_LABELS, getSetting(OWNSHIP_PAST_TRACK_TIME_LABELS));
    return false;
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
    // presetsListChanged is emitted only after a successful reread, so views keep the old list
    // when the reread fails.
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
    // An empty file path means there is no configuration folder, the same case in which the
    // constructor gave the presets no user folder. After a write, the list is read again so the
    // new name appears.
    if (filePath().isEmpty()) {
        ECS_LOG(ERROR) << "no configuration folder, preset not saved: " << name;
        return false;
    }
    bool const written = m_presets->write(name, doc);
    if (written)
        readPresetsAgain();
    return written;
}

bool ChartSettings::removeChartObjectsPreset(QString preset_name)
{
    // The list is read again only when the file was actually removed.
    if (!m_presets->remove(preset_name))
        return false;
    readPresetsAgain();
    return true;
}

// Logs guiMissing when the shell is absent, and sceneMissing when the main scene item is absent
// and sceneMissing is not null. loadPreset passes null, so there a missing item stays silent.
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
    // The display mode is saved only when the engine reports it; a preset without it is still
    // written.
    if (scene->getOption(0, displayMode))
        preset["display_mode"] = displayMode.toInt();
    std::vector<DisplayGroupsTree> trees;
    // If the display group trees cannot be read, nothing is saved.
    if (!scene->getDisplayGroupsTrees(trees))
        return false;
    QJsonObject groups;
    // The result maps display_groups to tree name, then group key, then the nested object from
    // displayGroupToJson.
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
    // The new preset becomes current and is saved at once.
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
    // A missing display_mode is logged but does not stop the load. A missing display_groups gives
    // an empty object, so no groups change.
    QJsonObject const preset = doc.object();
    if (preset.contains("display_mode"))
        scene->setOption(0, preset.value("display_mode").toInt());
    else
        ECS_LOG_ERROR(ERROR) << "failed display mode";
    QJsonObject const trees = preset.value("display_groups").toObject();
    // Tree names are not used on load; each group is applied by its own key. A failing group is
    // logged while the rest continue.
    for (auto tree = trees.begin(); tree != trees.end(); ++tree) {
        QJsonObject const groups = tree.value().toObject();
        for (auto group = groups.begin(); group != groups.end(); ++group) {
            if (!loadDisplayGroups(group.key(), group.value().toObject()))
                ECS_LOG_ERROR(ERROR) << "failed display groups";
        }
    }
    // The preset is recorded as current even if some groups failed.
    setSetting(CHART_OBJECTS_CURRENT_PRESET, name, true);
    return true;
}

// Returns false only when this group's own visibility cannot be set. Results from child groups are
// discarded, and a group without "visible" is just descended into. Members that are not objects
// become empty objects and change nothing.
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
    // The main scene is looked up again on every call, so a preset load does one lookup per group.
    ISDKScene* scene = presetScene("gui nullptr", "main scene nullptr");
    if (!scene)
        return false;
    std::string const engineKey = key.toStdString();
    if (!scene->showDisplayGroup(engineKey, visible))
        return false;
    // The overview mirrors only the four groups in kOverviewDisplayGroups, and only after main
    // succeeded; its own result is ignored.
    if (kOverviewDisplayGroups.contains(key)) {
        if (ISDKScene* overview = m_updater->sdkSceneIfPresent("overview"))
            overview->showDisplayGroup(engineKey, visible);
    }
    return true;
}

} // namespace velmora::ecs::settings
