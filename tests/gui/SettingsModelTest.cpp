// The settings menu tree: its nodes per application type and the moves through it.

#include "gui/SettingsModel.h"
#include "gui/SettingsNode.h"

#include <TestSupport.h>

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SettingsModel;

// Lists the names of a node's direct children by index, in the order the tree holds them.
QStringList childNames(SettingsNode const* node)
{
    QStringList names;
    for (uint i = 0; i < node->getChildrenCount(); ++i)
        names << node->getChild(i)->name();
    return names;
}

// Returns the first direct child with the given name, or nullptr when none matches.
SettingsNode* childNamed(SettingsNode const* node, QString const& name)
{
    for (SettingsNode* child : node->childNodes()) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

class SettingsModelTest : public testsupport::Test {
protected:
    // The spies are declared after the model because members are built in declaration order and
    // each spy must connect to an existing model.
    SettingsModel model{nullptr};
    // Counts every currentNodeChanged, including a change to the node that is already current.
    QSignalSpy changed{&model, &SettingsModel::currentNodeChanged};
    // Counts only flips of the back button's visibility, not every move.
    QSignalSpy backChanged{&model, &SettingsModel::btnBackIsVisibleChanged};

    SettingsNode* current() const { return model.getCurrentNode(); }
    // Looked up by name on each call, so before initialize there is no root to search from.
    SettingsNode* systemNode() const { return childNamed(model.getRootNode(), "System"); }
    SettingsNode* networkNode() const { return childNamed(systemNode(), "Network"); }
};

TEST_F(SettingsModelTest, BeforeInitializeNothingMoves)
{
    // Before initialize there is neither a root nor a current node, and moves by id, back and to
    // the start change nothing and emit nothing.
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(model.getRootNode(), nullptr);
    model.changeNode(QStringLiteral("GcFilter"));
    model.goBack();
    model.goStart();
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.btnBackIsVisible());
}

TEST_F(SettingsModelTest, EcsTreeHasItsNodesInOrder)
{
    ASSERT_TRUE(model.initialize(App::Selka_ECS));
    // Initializing makes the root current and emits exactly one change.
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(current(), model.getRootNode());
    EXPECT_EQ(current()->name(), "Settings");
    EXPECT_EQ(current()->source(), "qrc:/common/qml/Settings/SettingsMenu.qml");
    EXPECT_EQ(current()->iconSource(), "");
    EXPECT_FALSE(model.btnBackIsVisible());
    EXPECT_EQ(childNames(current()), (QStringList{"Charts", "Targets", "Grounding Check", "Alerts", "NAVTEX", "Tools",
                                                  "Echo", "Ownship", "System"}));
    // The ECS Ownship menu has four entries; the Tour one, checked further down, has three.
    EXPECT_EQ(childNames(childNamed(current(), "Ownship")), (QStringList{"DR/manual input", "Dimensions", "Trip distance", "Registration"}));
    EXPECT_EQ(childNames(systemNode()),
              (QStringList{"Interface", "Shortcuts", "Backup", "Remote assistant", "Settings management", "Units",
                           "System information", "System log", "Software licenses", "Sensors", "Radar", "Network"}));
    EXPECT_EQ(childNames(networkNode()), (QStringList{"Connection permissions", "Network connections",
                                                      "Network devices", "Wi-Fi"}));
    SettingsNode* shortcuts = childNamed(systemNode(), "Shortcuts");
    EXPECT_EQ(shortcuts->source(), "qrc:/common/qml/Settings/OrvaneSettingsPages/Shortcuts.qml");
    EXPECT_EQ(shortcuts->iconSource(), "qrc:/common/icons/settings/shortcuts.svg");
    EXPECT_EQ(shortcuts->parent(), systemNode());
    // The root has nine children at indices 0 to 8, so index 9 is out of range and yields nullptr.
    EXPECT_EQ(model.getRootNode()->getChild(9), nullptr);
    // Each tile of the System and Network menus is told apart by its own picture, one that the
    // resources hold.
    QSet<QString> icons;
    for (SettingsNode* menu : {systemNode(), networkNode()}) {
        for (SettingsNode* tile : menu->childNodes()) {
            EXPECT_FALSE(icons.contains(tile->iconSource())) << tile->name().toStdString();
            icons.insert(tile->iconSource());
            // QFile reaches resources by a ":/" path, so the "qrc:" scheme is swapped for ":"
            // before checking.
            EXPECT_TRUE(QFile::exists(QString(tile->iconSource()).replace("qrc:", ":"))) << tile->iconSource().toStdString();
        }
    }
    // Twelve System tiles plus four Network tiles give sixteen distinct pictures.
    EXPECT_EQ(icons.size(), 16);
}

TEST_F(SettingsModelTest, TreeFollowsTheApplicationType)
{
    struct Case {
        App::ApplicationType type;
        QStringList top;
        QStringList system;
        QStringList network;
    };
    // Names holding "\n" are compared with the line break included, as the tree stores them.
    Case const cases[] = {
        {App::Selka_Tour,
         {"Charts", "Targets", "Grounding Check", "Alerts", "Tools", "Echo", "Ownship", "System"},
         {"Interface", "Shortcuts", "Backup", "Remote assistant", "Settings management", "Units",
          "System information", "System log", "Software licenses", "Sensors", "Radar", "Network"},
         {"Network connections", "Network devices", "Wi-Fi"}},
        {App::Selka_ECDIS,
         {"Charts", "Targets", "Grounding Check", "Alerts", "AIS\nmessages", "NAVTEX", "Tools", "Echo", "Ownship",
          "System"},
         {"Interface", "Shortcuts", "Backup", "Remote assistant", "Media devices", "Settings management", "Units",
          "System information", "System log", "Software licenses", "Sensors", "Work\nstations", "Radar", "Network"},
         {"Connection permissions", "Network connections", "Network devices"}},
    };
    for (Case const& c : cases) {
        // Labels failures with the application type, since every case runs the same assertions.
        SCOPED_TRACE(c.type);
        SettingsModel typed(nullptr);
        typed.initialize(c.type);
        EXPECT_EQ(childNames(typed.getRootNode()), c.top);
        SettingsNode* system = childNamed(typed.getRootNode(), "System");
        EXPECT_EQ(childNames(system), c.system);
        EXPECT_EQ(childNames(childNamed(system, "Network")), c.network);
    }
    SettingsModel tour(nullptr);
    tour.initialize(App::Selka_Tour);
    EXPECT_EQ(childNamed(tour.getRootNode(), "Ownship")->getChildrenCount(), 3u);
}

TEST_F(SettingsModelTest, ChangeByIdBackAndStart)
{
    model.initialize(App::Selka_ECS);
    changed.clear();
    model.changeNode(QStringLiteral("GcFilter"));
    // "GcFilter" is an id, not a name: it leads to "Alert filter", whose parent, as goBack shows,
    // is Grounding Check.
    EXPECT_EQ(current()->name(), "Alert filter");
    EXPECT_EQ(current()->source(), "qrc:/common/qml/Settings/OrvaneSettingsPages/Alarms/AlarmFilter.qml");
    EXPECT_TRUE(model.btnBackIsVisible());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(backChanged.count(), 1);

    model.goBack();
    EXPECT_EQ(current()->name(), "Grounding Check");
    EXPECT_TRUE(model.btnBackIsVisible());
    // Still 1, because one step back from the filter page leaves the button visible; it flips only
    // on reaching the root.
    EXPECT_EQ(backChanged.count(), 1);
    model.goBack();
    EXPECT_EQ(current(), model.getRootNode());
    EXPECT_FALSE(model.btnBackIsVisible());
    EXPECT_EQ(backChanged.count(), 2);
    changed.clear();
    // At the root, goBack and goStart neither move nor emit.
    model.goBack();
    model.goStart();
    EXPECT_EQ(changed.count(), 0);

    model.changeNode(QStringLiteral("Wi-Fi"));
    EXPECT_EQ(current()->name(), "Wi-Fi");
    model.goStart();
    EXPECT_EQ(current(), model.getRootNode());
    // Two changes: into Wi-Fi, two menus deep under System and Network, and straight back to the
    // root.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(SettingsModelTest, UnknownIdsAndNullNodesChangeNothing)
{
    model.initialize(App::Selka_ECS);
    model.changeNode(QStringLiteral("Echo"));
    changed.clear();
    // None of these ids matches a node; "gcfilter" shows that ids are compared with case.
    for (char const* id : {"AisMessages", "gcfilter", "Nothing"}) {
        model.changeNode(QString::fromLatin1(id));
        EXPECT_EQ(current()->name(), "Echo") << id;
    }
    // The cast picks the overload taking a node, so a null node is tried rather than an empty id.
    model.changeNode(static_cast<SettingsNode*>(nullptr));
    EXPECT_EQ(current()->name(), "Echo");
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SettingsModelTest, EmptyIdFindsTheFirstNodeWithoutIdAndTheSameNodeReloads)
{
    model.initialize(App::Selka_ECS);
    // An empty id matches the first node that has no id, which in the ECS tree is
    // "Chart\nobjects".
    model.changeNode(QString());
    EXPECT_EQ(current()->name(), "Chart\nobjects");
    changed.clear();
    // Changing to the node already current still emits, so a page can be reloaded this way.
    model.changeNode(current());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SettingsModelTest, NodeSettersKeepOnlyChanges)
{
    model.initialize(App::Selka_ECS);
    SettingsNode* node = model.getRootNode()->getChild(0);
    // setProperty returns true because "name" is a declared property, and the new value reads back
    // through the getter.
    EXPECT_TRUE(node->setProperty("name", "Maps"));
    EXPECT_EQ(node->name(), "Maps");
    // The icon keeps its value, so setting one property leaves the others unchanged.
    EXPECT_EQ(node->property("iconSource").toString(), "qrc:/common/icons/settings/ENC.svg");
}

} // namespace
