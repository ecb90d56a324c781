/*
 * Builds the tree of settings pages from a static table, leaving out the entries the application
 * type does not have, and tracks which node the view shows. Each table entry becomes a
 * SettingsNode with its translated title, a page URL under the settings QML folder and an icon
 * URL. An entry whose page is the menu page lists its children. Navigation moves the current node
 * by id, to its parent or to the root. It keeps the back button visible on every node but the
 * root. initialize must run before navigation does anything.
 */
#include "SettingsModel.h"

#include "SettingsNode.h"

#include <QCoreApplication>
#include <QtQml>

#include <vector>

namespace velmora::ecs::gui {

namespace {

// Page and icon names in the table are relative to these prefixes, which buildNodes prepends.
constexpr char kPages[] = "qrc:/common/qml/Settings/";
constexpr char kIcons[] = "qrc:/common/icons/settings/";
constexpr char kMenu[] = "SettingsMenu.qml";

// Which application types have a node.
enum class Types { All, NotTour, NeitherTourNorEcs, TourOrEcs };

// Example: for Selka_Tour, NotTour and NeitherTourNorEcs give false and TourOrEcs gives true. Any
// type other than Selka_Tour and Selka_ECS gets NotTour and NeitherTourNorEcs but not TourOrEcs.
bool hasNode(Types types, App::ApplicationType type)
{
    bool const tourOrEcs = type == App::Selka_Tour || type == App::Selka_ECS;
    switch (types) {
    case Types::All: return true;
    case Types::NotTour: return type != App::Selka_Tour;
    case Types::NeitherTourNorEcs: return !tourOrEcs;
    case Types::TourOrEcs: return tourOrEcs;
    }
    // Reached only for a value outside the enum, which then has no node.
    return false;
}

struct NodeSpec {
    // Several entries share the empty id. A lookup by id finds only the first of them depth first,
    // the "Chart objects" page, so the others are reached only through their menus.
    char const* id;
    char const* title;
    char const* page;
    char const* icon;
    Types types;
    std::vector<NodeSpec> children;
};

// Marks each title for translation extraction under the context "SettingsModel" without
// translating it here. buildNodes translates it with the same context, and the two contexts must
// agree for a translation to be found.
#define TITLE(text) QT_TRANSLATE_NOOP("SettingsModel", text)

std::vector<NodeSpec> const& topLevelNodes()
{
    // Built once, on the first call. Entries with children use the menu QML as their page, which
    // shows those children.
    static std::vector<NodeSpec> const nodes{
        {"charts", TITLE("Charts"), kMenu, "ENC.svg", Types::All, {
            {"ChartsPortrayal", TITLE("Portrayal"), "OrvaneSettingsPages/Portrayal.qml", "ENC.svg", Types::All, {}},
            {"charts_nav", TITLE("Navigational"), "OrvaneSettingsPages/Navigation.qml", "ENC.svg", Types::All, {}},
            {"", TITLE("Chart\nobjects"), "OrvaneSettingsPages/ChartObjects.qml", "ENC.svg", Types::All, {}},
        }},
        {"", TITLE("Targets"), kMenu, "target.svg", Types::All, {
            {"TargetsPortrayal", TITLE("Portrayal"), "OrvaneSettingsPages/Vectors.qml", "target.svg", Types::All, {}},
            {"", TITLE("Settings"), "OrvaneSettingsPages/TargetsPages/AISSettings.qml", "target.svg", Types::All, {}},
            {"", TITLE("CPA/TCPA"), "OrvaneSettingsPages/TargetsPages/CPA_TCPA.qml", "target.svg", Types::All, {}},
            {"", TITLE("AIS"), kMenu, "target.svg", Types::All, {
                {"AisFilter", TITLE("Filtration and activation"), "OrvaneSettingsPages/TargetsPages/AISFilter.qml",
                 "target.svg", Types::All, {}},
                {"", TITLE("Ownship"), "OrvaneSettingsPages/TargetsPages/AISOwnShip.qml", "target.svg", Types::All, {}},
            }},
        }},
        {"", TITLE("Grounding Check"), kMenu, "gc.svg", Types::All, {
            {"", TITLE("Settings"), "OrvaneSettingsPages/Alarms/GroundCheck.qml", "gc.svg", Types::All, {}},
            {"GcFilter", TITLE("Alert filter"), "OrvaneSettingsPages/Alarms/AlarmFilter.qml", "gc.svg", Types::All, {}},
        }},
        {"", TITLE("Alerts"), "OrvaneSettingsPages/Alarms/RoutesAlarms.qml", "alert.svg", Types::All, {}},
        {"", TITLE("AIS\nmessages"), kMenu, "message.svg", Types::NeitherTourNorEcs, {
            {"AisMessages", TITLE("Messages\nlist"), "AISPages/AisMessagesList.qml", "message.svg", Types::All, {}},
            {"AisSend", TITLE("Send message"), "AISPages/AisSendMessagePage.qml", "message.svg", Types::All, {}},
        }},
        {"", TITLE("NAVTEX"), "OrvaneSettingsPages/Navtex/NavtexFilterPage.qml", "navtex_icon.svg", Types::NotTour, {}},
        {"", TITLE("Tools"), "OrvaneSettingsPages/GeoCalcWidget.qml", "tools.svg", Types::All, {}},
        {"Echo", TITLE("Echo"), "OrvaneSettingsPages/Echosounder.qml", "echo.svg", Types::All, {}},
        {"", TITLE("Ownship"), kMenu, "Ship.svg", Types::All, {
            {"DR", TITLE("DR/manual input"), "OrvaneSettingsPages/DeadReconing.qml", "Ship.svg", Types::All, {}},
            {"Dimensions", TITLE("Dimensions"), "OrvaneSettingsPages/VesselDimensions.qml", "Ship.svg", Types::All, {}},
            {"Odometer", TITLE("Trip distance"), "OrvaneSettingsPages/Odometer.qml", "Ship.svg", Types::NotTour, {}},
            {"Registration", TITLE("Registration"), "OrvaneSettingsPages/Registration.qml", "Ship.svg", Types::All, {}},
        }},
        {"", TITLE("System"), kMenu, "system.svg", Types::All, {
            {"", TITLE("Interface"), "OrvaneSettingsPages/Interface.qml", "interface.svg", Types::All, {}},
            {"", TITLE("Shortcuts"), "OrvaneSettingsPages/Shortcuts.qml", "shortcuts.svg", Types::All, {}},
            {"", TITLE("Backup"), "OrvaneSettingsPages/Backup.qml", "backup.svg", Types::All, {}},
            {"", TITLE("Remote assistant"), "OrvaneSettingsPages/VNC.qml", "remote.svg", Types::All, {}},
            {"", TITLE("Media devices"), "OrvaneSettingsPages/MediaDevices.qml", "media.svg",
             Types::NeitherTourNorEcs, {}},
            {"", TITLE("Settings management"), "OrvaneSettingsPages/SettingsManage.qml", "management.svg", Types::All, {}},
            {"", TITLE("Units"), "OrvaneSettingsPages/Units.qml", "units.svg", Types::All, {}},
            {"", TITLE("System information"), "OrvaneSettingsPages/Information.qml", "information.svg", Types::All, {}},
            {"", TITLE("System log"), "OrvaneSettingsPages/Logger.qml", "log.svg", Types::All, {}},
            {"", TITLE("Software licenses"), "OrvaneSettingsPages/Licenses.qml", "licenses.svg", Types::All, {}},
            {"", TITLE("Sensors"), "OrvaneSettingsPages/Sensors.qml", "sensors.svg", Types::All, {}},
            {"Master", TITLE("Work\nstations"), "OrvaneSettingsPages/DeviceNodesSettings.qml", "workstations.svg",
             Types::NeitherTourNorEcs, {}},
            {"", TITLE("Radar"), "OrvaneSettingsPages/RadarsSettingsWidget.qml", "radar.svg", Types::All, {}},
            {"", TITLE("Network"), kMenu, "network.svg", Types::All, {
                {"", TITLE("Connection permissions"), "OrvaneSettingsPages/Communication.qml", "permissions.svg",
                 Types::NotTour, {}},
                {"", TITLE("Network connections"), "NetworkPages/NetConnectionsPage.qml", "connections.svg", Types::All, {}},
                {"", TITLE("Network devices"), "NetworkPages/NetDevicesPage.qml", "devices.svg", Types::All, {}},
                {"Wi-Fi", TITLE("Wi-Fi"), "NetworkPages/WifiApPage.qml", "wifi.svg", Types::TourOrEcs, {}},
            }},
        }},
    };
    return nodes;
}

#undef TITLE

// Appends the nodes of `specs` that the type has under `parent`, each after its own children.
void buildNodes(std::vector<NodeSpec> const& specs, SettingsNode* parent, App::ApplicationType type)
{
    for (NodeSpec const& spec : specs) {
        // A left-out entry takes its whole subtree with it. For example, the children of "AIS
        // messages" are marked All but do not appear when their parent is excluded.
        if (!hasNode(spec.types, type))
            continue;
        // The title is translated now, so a language change after initialize is seen only on the
        // next initialize.
        auto* node = new SettingsNode(QString::fromLatin1(spec.id),
                                      QCoreApplication::translate("SettingsModel", spec.title),
                                      QString::fromLatin1(kPages) + QString::fromLatin1(spec.page),
                                      QString::fromLatin1(kIcons) + QString::fromLatin1(spec.icon), parent);
        buildNodes(spec.children, node, type);
        parent->appendChild(node);
    }
}

// Depth first, a node before its children; the first node with exactly that id.
SettingsNode* findSettingsNode(SettingsNode* node, QString const& id)
{
    // Ids are compared exactly, case included.
    if (node->id() == id)
        return node;
    for (SettingsNode* child : node->childNodes()) {
        if (SettingsNode* found = findSettingsNode(child, id))
            return found;
    }
    return nullptr;
}

} // namespace

SettingsModel::SettingsModel(QObject* parent) : QObject(parent)
{
    // Lets QML use the SettingsNode values it receives, under the module "vlm.settings" 1.3, while
    // refusing to create them there. The text is the error QML reports on such an attempt.
    qmlRegisterUncreatableType<SettingsNode>("vlm.settings", 1, 3, "SettingsNode",
                                             QStringLiteral("SettingsNode is a data type"));
}

SettingsModel::~SettingsModel()
{
    // A QObject deleted by hand leaves its parent's child list. So the root, whose parent is this
    // model, is not deleted again when the QObject base is destroyed.
    delete m_rootNode;
}

bool SettingsModel::initialize()
{
    return initialize(App::GetInstance()->applicationType());
}

bool SettingsModel::initialize(App::ApplicationType type)
{
    // A repeated initialize replaces the whole tree. The current node is reset below because it
    // pointed into the deleted tree.
    delete m_rootNode;
    m_rootNode = new SettingsNode(QStringLiteral("root"), QCoreApplication::translate("SettingsModel", "Settings"),
                                  QString::fromLatin1(kMenuPage), QString(), this);
    buildNodes(topLevelNodes(), m_rootNode, type);
    m_currentNode = m_rootNode;
    emit currentNodeChanged();
    // Always succeeds.
    return true;
}

void SettingsModel::changeNode(QString const& id)
{
    // Before initialize there is no tree to search.
    if (!m_currentNode || !m_rootNode)
        return;
    // An unknown id gives null, which the other overload ignores, so the current page stays.
    changeNode(findSettingsNode(m_rootNode, id));
}

void SettingsModel::changeNode(SettingsNode* node)
{
    if (!node)
        return;
    m_currentNode = node;
    // Emitted even when the node is already the current one.
    emit currentNodeChanged();
    setBtnBackIsVisible(node != m_rootNode);
}

void SettingsModel::goBack()
{
    // Also returns before initialize, when both pointers are null.
    if (m_currentNode == m_rootNode)
        return;
    // The parent is looked up as a QObject. A parent that is not a SettingsNode gives null, and
    // the move is then ignored.
    changeNode(qobject_cast<SettingsNode*>(m_currentNode->parent()));
}

void SettingsModel::goStart()
{
    if (m_currentNode != m_rootNode)
        changeNode(m_rootNode);
}

void SettingsModel::setBtnBackIsVisible(bool visible)
{
    // Notifies only on an actual change.
    if (visible == m_btnBackIsVisible)
        return;
    m_btnBackIsVisible = visible;
    emit btnBackIsVisibleChanged();
}

} // namespace velmora::ecs::gui
