// The object inspector: the pick report, the information tree, the attribute table and the
// highlight on the main scene, over the stand-in chart engine.

#include "SceneFixture.h"
#include "core/App.h"
#include "core/ecsUtils.h"
#include "scene/ObjInfoTableModel.h"
#include "scene/ObjInfoTreeModel.h"
#include "scene/ObjectInspectorState.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTextCodec>

#include <cmath>
#include <stdexcept>

namespace scenetest {
namespace {

using velmora::ecs::gui::ObjInfoTableModel;
using velmora::ecs::gui::ObjInfoTreeModel;
using Key = EcsSettings::E_EcsSettings;

std::wstring wide(QString const& text)
{
    return text.toStdWString();
}

ObjectInspectorFeatureAttribute attribute(QString const& name, QString const& value, int kind = 0,
                                          int measureClass = 0, int unitCode = 0, QString const& path = {})
{
    return {wide(name), wide(value), wide(path), kind, measureClass, unitCode};
}

// A chart object that only orders the features.
class KeyedObject : public sim::SimChartObject {
public:
    KeyedObject(int key, QGeoCoordinate position = {60.1, 4.9})
        : SimChartObject(SimChartObject::kFeatureKind, 75, position)
    {
        setOrderKey(key);
    }
};

ObjectInspectorFeature feature(QString const& name, int key, std::vector<ObjectInspectorFeatureAttribute> attributes = {})
{
    ObjectInspectorFeature result;
    result.object = std::make_shared<KeyedObject>(key);
    result.name = wide(name);
    result.alias = wide(name.toLower());
    result.attributes = std::move(attributes);
    return result;
}

// A cell whose getter fails for the codes in `failing` and throws for those in `throwing`.
class UnreliableCell : public IChartCell {
public:
    UnreliableCell(std::set<int> failing, std::set<int> throwing) : m_failing(failing), m_throwing(throwing) {}
    bool getName(QString& name) const override
    {
        name = "XX5BROKE";
        return true;
    }
    bool getTitle(QString&) const override { return false; }
    bool getAttributeValue(int code, QVariant& value) const override
    {
        if (m_throwing.count(code))
            throw std::runtime_error("engine failure");
        if (m_failing.count(code))
            return false;
        value = code == 55 ? QVariant(true) : QVariant(QString("9"));
        return true;
    }
    bool isOutdated(bool& outdated) const override
    {
        outdated = false;
        return true;
    }
    int kind() const override { return 1; }
    bool isEqual(IChartCell const& other) const override { return &other == this; }
    bool getDataSetName(QString&) const override { return false; }
    bool getStatus(qint64, int&) const override { return false; }
    bool isDrawn(bool&) const override { return false; }
    bool getUpdateHistory(qint64, qint64, std::vector<DatasetUpdateInfo>&) const override { return false; }

private:
    std::set<int> m_failing;
    std::set<int> m_throwing;
};

std::shared_ptr<IChartCell> sampleCell(QString const& name)
{
    for (auto const& cell : sim::SimChartData::sample()->cells())
        if (cell->data().name == name)
            return cell;
    return nullptr;
}

// A GUI shell that finds the chart scene items of the test window.
class InspectorGui : public velmora::ecs::gui::GuiBase {
public:
    InspectorGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
    QObject* getScene(QString const& name, unsigned) const override
    {
        return scenesShown && window ? window->contentItem()->findChild<QQuickItem*>(name) : nullptr;
    }
    VLMWindow* window = nullptr;
    bool scenesShown = true;
};

class ObjectInfoTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_shell.window = m_window.get();
        m_table = std::make_unique<ObjInfoTableModel>(nullptr, [this] { return &ecs(); });
        tree().initialize(m_table.get(), &ecs());
        mainScene().createCustomLayer(10);
        velmora::ecs::App::GetInstance()->setSdkManager(m_sdk);
    }
    void TearDown() override
    {
        velmora::ecs::App::GetInstance()->setSdkManager({});
        m_table.reset();
        SceneFixture::TearDown();
    }

    ObjInfoTreeModel& tree() { return *m_shell.objInfoTreeModel; }
    ObjInfoTableModel& table() { return *m_table; }

    QModelIndex row(int top, int row = -1) const
    {
        QModelIndex const parent = m_shell.objInfoTreeModel->index(top, 0);
        return row < 0 ? parent : m_shell.objInfoTreeModel->index(row, 0, parent);
    }
    QString text(QModelIndex const& index, int role) const { return index.data(role).toString(); }
    QString summary(std::vector<ObjectInspectorFeatureAttribute> attributes)
    {
        ObjectInspectorInfo info;
        info.features.push_back(feature("Light", 1, std::move(attributes)));
        tree().setObjectInfo(info);
        return text(row(1, 0), ObjInfoTreeModel::InfoRole);
    }
    QString shown(ObjectInspectorFeatureAttribute const& value)
    {
        std::vector<ObjectInspectorFeatureAttribute> list{value};
        table().setAtt(&list);
        return table().index(0, 1).data(ObjInfoTableModel::ValueRole).toString();
    }
    sim::SimCellBoundaryLayer& boundaries()
    {
        return dynamic_cast<sim::SimCellBoundaryLayer&>(*mainScene().getLayer(10));
    }

    // A machine in the object inspector state, fed by the test window's scenes.
    void startInspector()
    {
        auto services = SceneFixture::services();
        services.gui = [this] { return &m_shell; };
        m_machine = new StateMachine(m_window.get(), services);
        ASSERT_TRUE(m_machine->initialize());
        ASSERT_TRUE(m_machine->activateState(6));
        restartCapture();
    }
    // The main scene centred on a place at a scale where the pick square spans some 100 m.
    void lookAt(QGeoCoordinate const& centre)
    {
        mainScene().setScale(10000);
        mainScene().setCenter(centre);
    }
    QGeoCoordinate geoAt(QPointF pos)
    {
        EXPECT_TRUE(mainScene().convertPoint(4, pos));
        return {pos.y(), pos.x()};
    }

    InspectorGui m_shell;
    std::unique_ptr<ObjInfoTableModel> m_table;
    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
};

TEST_F(ObjectInfoTest, UnitsFollowTheOperatorsHeightAndDepthUnits)
{
    struct Case {
        ObjectInspectorFeatureAttribute attribute;
        int heightUnit;
        int depthUnit;
        char const* shown;
    };
    Case const cases[] = {
        {attribute("Depth", "10", 0, 3, 6), 0, 0, "18.3m"},
        {attribute("Depth", "10", 0, 3, 6), 0, 1, "60.0ft"},
        {attribute("Depth", "10", 0, 3, 7), 0, 0, "3.0m"},
        {attribute("Depth", "4.25", 0, 3, 0), 0, 0, "4.3 m"},
        {attribute("Depth", "10", 0, 3, 0), 0, 1, "32.8 ft"},
        {attribute("Height", "3.5", 0, 2, 0), 0, 0, "3.5 m"},
        {attribute("Height", "3.5", 0, 2, 0), 1, 0, "11.5 ft"},
        {attribute("Height", "12", 0, 2, 0), 0, 0, "12 m"},
        {attribute("Height", "1.5", 0, 2, 15), 0, 0, "1500.0 m"},
        {attribute("Height", "250", 0, 2, 2), 0, 0, "2.5 m"},
        {attribute("Height", "10", 0, 2, 7), 1, 0, "10 ft"},
        {attribute("Speed", "12.34", 0, 0, 17), 0, 0, "12.3 kn"},
        {attribute("Share", "5", 0, 0, 43), 0, 0, "5%"},
        {attribute("Count", "7", 0, 0, 0), 0, 0, "7"},
        {attribute("Count", "7", 0, 0, 45), 0, 0, "7"},
        {attribute("Speed", "", 0, 0, 17), 0, 0, ""},
        {attribute("Panel", "A,1,2", 6, 0, 17), 0, 0, ""},
        {attribute("Depth", "10", 0, 3, 6), 0, 2, "10"},
    };
    for (Case const& c : cases) {
        ecs().setSetting(Key::UNITS_HEIGHT, c.heightUnit, false);
        ecs().setSetting(Key::UNITS_DEPTH, c.depthUnit, false);
        EXPECT_EQ(shown(c.attribute), c.shown) << QString::fromStdWString(c.attribute.value).toStdString()
                                               << " class " << c.attribute.measureClass << " unit "
                                               << c.attribute.unitCode;
    }
    // Without settings values stand as they are, without units.
    ObjInfoTableModel bare(nullptr);
    std::vector<ObjectInspectorFeatureAttribute> list{attribute("Depth", "10", 0, 3, 6)};
    bare.setAtt(&list);
    EXPECT_EQ(bare.index(0, 1).data(ObjInfoTableModel::ValueRole).toString(), "10");
}

TEST_F(ObjectInfoTest, SummariesListTheAttributesShortened)
{
    QAbstractItemModelTester tester(&tree(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    struct Case {
        ObjectInspectorFeatureAttribute attribute;
        char const* summary;
    };
    Case const cases[] = {
        {attribute("Height", "12.345", 0, 0, 19), "Height: 12.3 m | "},
        {attribute("Name", QString(30, 'x')), "Name: xxxxxxxxxxxxxxxxxxxx | "},
        {attribute("Text", "two\nlines"), "Text: two lines | "},
        {attribute("Panel", "VLM1,Sound,HW", 6, 0, 17), "Panel:  | "},
        {attribute("Speed", "", 0, 0, 17), "Speed:  | "},
    };
    for (Case const& c : cases)
        EXPECT_EQ(summary({c.attribute}), c.summary);
    EXPECT_EQ(summary({attribute("A", "1"), attribute("B", "2.25", 0, 0, 17)}), "A: 1 | B: 2.3 kn | ");
    EXPECT_EQ(summary({}), "");
}

TEST_F(ObjectInfoTest, CellRowsReadEditionUpdateScaleAndOfficialFlag)
{
    ObjectInspectorInfo info;
    info.cells = {sampleCell("VM3SOUND"),
                  std::make_shared<UnreliableCell>(std::set<int>{6, 55}, std::set<int>{33})};
    tree().setObjectInfo(info);
    restartCapture();
    EXPECT_EQ(text(row(0, 0), ObjInfoTreeModel::InfoRole),
              "Edition number: 4 | Update number: 7 | Compilation scale: 180000 | Official: Yes");
    EXPECT_EQ(text(row(0, 0), ObjInfoTreeModel::NameRole), "VM3SOUND");
    EXPECT_EQ(text(row(0, 0), ObjInfoTreeModel::AliasRole), "Velmholm Sound");
    EXPECT_EQ(text(row(0, 1), ObjInfoTreeModel::InfoRole),
              "Edition number: 0 | Update number: 9 | Compilation scale: 0 | Official: No");
    EXPECT_EQ(text(row(0, 1), ObjInfoTreeModel::AliasRole), "N/D");
    EXPECT_TRUE(m_log->contains(3, "failed to get oficial status"));
    EXPECT_TRUE(m_log->contains(3, "failed to get edition number"));
    EXPECT_TRUE(m_log->contains(3, "failed to get compilation scale"));

    // The same facts on the detail page.
    tree().extendedInfoClicked(row(0, 1));
    EXPECT_EQ(tree().widgetMode(), 1);
    EXPECT_EQ(tree().extendedInfoObjectName(), "XX5BROKE");
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < table().rowCount(); ++i)
        rows.emplace_back(table().index(i, 0).data(ObjInfoTableModel::NameRole).toString(),
                          table().index(i, 1).data(ObjInfoTableModel::ValueRole).toString());
    std::vector<std::pair<QString, QString>> const expected{
        {"Edition number", "0"}, {"Update number", "9"}, {"Compilation scale", "0"}, {"Official", "No"}};
    EXPECT_EQ(rows, expected);
}

TEST_F(ObjectInfoTest, TheTreeShowsCellsAndFeaturesInOrderWithSlaveGroups)
{
    QAbstractItemModelTester tester(&tree(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(tree().rowCount(), 2);
    EXPECT_EQ(text(row(0), ObjInfoTreeModel::NameRole), "Chart");
    EXPECT_EQ(text(row(1), ObjInfoTreeModel::NameRole), "Object");
    EXPECT_EQ(tree().rowCount(row(0)), 0);
    EXPECT_EQ(tree().rowCount(row(1)), 0);
    QHash<int, QByteArray> const roles{{257, "nameRole"}, {258, "aliasRole"}, {259, "infoRole"}, {260, "highlightRole"}};
    EXPECT_EQ(tree().roleNames(), roles);

    ObjectInspectorInfo info;
    info.coordinate = QGeoCoordinate(1, 1);   // the engine's, replaced by the picked position below
    info.cells = {sampleCell("VM4VELM1"), sampleCell("VM5ORVK2")};
    ObjectInspectorFeature buoy = feature("Buoy", 20);
    ObjectInspectorFeature light = feature("Light", 5);
    light.slaves[L"Deep"].push_back(feature("Hidden", 1));
    buoy.slaves[L"Top"].push_back(feature("Topmark", 1));
    buoy.slaves[L"Top"].push_back(feature("Topmark 2", 1));
    buoy.slaves[L"Light"].push_back(light);
    info.features = {buoy, feature("Wreck", 30), feature("First of ten", 10), feature("Second of ten", 10)};
    info.coordinate = QGeoCoordinate(60.1234, 4.8765);
    QSignalSpy opened(&tree(), &ObjInfoTreeModel::openObjectInfo);
    tree().setObjectInfo(info);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(tree().coordinates(),
              velmora::ecs::ecsUtils::latToStr(60.1234) + " " + velmora::ecs::ecsUtils::lonToStr(4.8765));

    std::vector<QString> cells;
    for (int i = 0; i < tree().rowCount(row(0)); ++i)
        cells.push_back(text(row(0, i), ObjInfoTreeModel::NameRole));
    EXPECT_EQ(cells, (std::vector<QString>{"VM4VELM1", "VM5ORVK2"}));
    std::vector<QString> features;
    for (int i = 0; i < tree().rowCount(row(1)); ++i)
        features.push_back(text(row(1, i), ObjInfoTreeModel::NameRole));
    EXPECT_EQ(features, (std::vector<QString>{"First of ten", "Second of ten", "Buoy", "Wreck"}));

    QModelIndex const buoyRow = row(1, 2);
    ASSERT_EQ(tree().rowCount(buoyRow), 2);
    QModelIndex const lights = tree().index(0, 0, buoyRow);
    QModelIndex const tops = tree().index(1, 0, buoyRow);
    EXPECT_EQ(text(lights, ObjInfoTreeModel::NameRole), "Light (1)");
    EXPECT_EQ(text(lights, ObjInfoTreeModel::AliasRole), "");
    EXPECT_EQ(text(tops, ObjInfoTreeModel::NameRole), "Top (2)");
    ASSERT_EQ(tree().rowCount(lights), 1);
    QModelIndex const slave = tree().index(0, 0, lights);
    EXPECT_EQ(text(slave, ObjInfoTreeModel::NameRole), "Light");
    EXPECT_EQ(text(slave, ObjInfoTreeModel::AliasRole), "light");
    EXPECT_EQ(tree().rowCount(slave), 0);   // no slaves of slaves
    EXPECT_EQ(text(tree().index(1, 0, tops), ObjInfoTreeModel::NameRole), "Topmark 2");
    EXPECT_EQ(tree().getIndexByNode(tree().getNodeByIndex(slave)), slave);
    EXPECT_TRUE(tree().rootIsParent(row(1)));
    EXPECT_FALSE(tree().rootIsParent(buoyRow));
}

TEST_F(ObjectInfoTest, DetailPagesOpenForFeaturesWithAttributesAndCells)
{
    ObjectInspectorInfo info;
    info.cells = {sampleCell("VM3SOUND")};
    ObjectInspectorFeature buoy = feature("Buoy", 1, {attribute("Object name", "VS 1"), attribute("Height", "3.5", 0, 2)});
    buoy.slaves[L"Light"].push_back(feature("Light", 1));
    info.features = {buoy, feature("Bare", 2)};
    tree().setObjectInfo(info);

    // Rows without detail change nothing.
    QModelIndex const buoyRow = row(1, 0);
    for (QModelIndex const& index : {row(0), row(1), tree().index(0, 0, buoyRow), row(1, 1), QModelIndex()}) {
        tree().extendedInfoClicked(index);
        EXPECT_EQ(tree().widgetMode(), 0);
        EXPECT_EQ(tree().extendedInfoObjectName(), "");
    }
    tree().extendedInfoClicked(buoyRow);
    EXPECT_EQ(tree().widgetMode(), 1);
    EXPECT_EQ(tree().extendedInfoObjectName(), "Buoy");
    ASSERT_EQ(table().rowCount(), 2);
    EXPECT_EQ(table().index(1, 0).data(ObjInfoTableModel::NameRole).toString(), "Height");
    EXPECT_EQ(table().index(1, 1).data(ObjInfoTableModel::ValueRole).toString(), "3.5 m");

    // A new pick returns to the tree; the table still reads its own rows, not the released report.
    tree().setObjectInfo(ObjectInspectorInfo{});
    EXPECT_EQ(tree().widgetMode(), 0);
    EXPECT_EQ(table().index(0, 1).data(ObjInfoTableModel::ValueRole).toString(), "VS 1");
    EXPECT_EQ(tree().rowCount(row(1)), 0);
}

TEST_F(ObjectInfoTest, AttributesOpenTextPicturesAndPanels)
{
    QString const utf8Path = m_dir.filePath("note utf8.txt");
    QString const cp1251Path = m_dir.filePath("note cp1251.txt");
    QString const text = QString::fromUtf8("Буй Скьер Н");
    QFile utf8(utf8Path);
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    utf8.write(text.toUtf8());
    utf8.close();
    QFile cp1251(cp1251Path);
    ASSERT_TRUE(cp1251.open(QIODevice::WriteOnly));
    cp1251.write(QTextCodec::codecForName("Windows-1251")->fromUnicode(text));
    cp1251.close();
    QString const picturePath = m_dir.filePath("pic #1 100%.svg");
    QString const panel = "VLM1,Sound,HW,200,0.4,205,0.8,210,1.2,215,1.5,220,1.3,225,0.9,230,0.2,"
                          "35,0.6,40,1.1,45,1.6,50,1.4,55,1.0,60,0.5";
    std::vector<ObjectInspectorFeatureAttribute> list{
        attribute("Text", "note utf8.txt", 1, 0, 0, utf8Path),
        attribute("Local text", "note cp1251.txt", 1, 0, 0, cp1251Path),
        attribute("Picture", "pic", 2, 0, 0, picturePath),
        attribute("Panel", panel, 6),
        attribute("Missing", "gone.txt", 1, 0, 0, m_dir.filePath("gone.txt")),
        attribute("Plain", "1"),
    };
    table().setAtt(&list);
    EXPECT_EQ(ecs().getSetting(Key::SYSTEM_USING_CODE).toString(), "Auto");

    table().showAtt(0);
    EXPECT_EQ(table().mode(), 1);
    EXPECT_EQ(table().textFile(), text);

    table().showAtt(2);
    EXPECT_EQ(table().mode(), 2);
    EXPECT_EQ(table().picSource(), QUrl::fromLocalFile(picturePath));
    EXPECT_EQ(table().picSource().toLocalFile(), picturePath);

    // A file that does not open and a plain attribute change nothing.
    table().showAtt(4);
    table().showAtt(5);
    table().showAtt(17);
    EXPECT_EQ(table().mode(), 2);

    table().showAtt(3);
    EXPECT_EQ(table().mode(), 3);
    EXPECT_EQ(table().panelValues(), panel);

    // The code page of the settings rereads the text last opened and shows it.
    table().showAtt(1);
    EXPECT_NE(table().textFile(), text);
    table().setMode(2);
    ecs().setSetting(Key::SYSTEM_USING_CODE, "Windows-1251", false);
    EXPECT_EQ(table().mode(), 1);
    EXPECT_EQ(table().textFile(), text);

    QSignalSpy modes(&table(), &ObjInfoTableModel::modeChanged);
    table().setMode(1);
    EXPECT_EQ(modes.count(), 0);
    table().setMode(0);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(table().textFile(), "");

    // In cell mode rows never open anything.
    table().setCell(sampleCell("VM3SOUND"));
    EXPECT_EQ(table().rowCount(), 4);
    table().showAtt(0);
    EXPECT_EQ(table().mode(), 0);
}

TEST_F(ObjectInfoTest, BeforeAnythingIsSetTheTableHasFourEmptyRows)
{
    ObjInfoTableModel fresh(nullptr);
    QAbstractItemModelTester tester(&fresh, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(fresh.rowCount(), 4);
    EXPECT_EQ(fresh.index(3, 1).data(ObjInfoTableModel::ValueRole).toString(), "");
    fresh.setCell(nullptr);
    EXPECT_EQ(fresh.rowCount(), 4);
}

TEST_F(ObjectInfoTest, FrameButtonsHighlightCellsAndFeatures)
{
    ObjectInspectorInfo info;
    info.coordinate = QGeoCoordinate(60.11, 4.88);
    info.cells = {sampleCell("VM3SOUND"), sampleCell("VM4VELM1")};
    info.features = {feature("Buoy", 1), feature("Wreck", 2)};
    info.features[0].slaves[L"Light"].push_back(feature("Light", 1));
    tree().setObjectInfo(info);

    EXPECT_TRUE(tree().changeObjectHighlight(row(0, 0)));
    EXPECT_TRUE(tree().changeObjectHighlight(row(0, 1)));
    EXPECT_EQ(boundaries().cells().size(), 2u);
    EXPECT_TRUE(row(0, 0).data(ObjInfoTreeModel::HighlightRole).toBool());

    // A feature: highlighted, the scene centred on the picked position, the cells left alone.
    mainScene().setCenter(QGeoCoordinate(60.0, 4.0));
    EXPECT_TRUE(tree().changeObjectHighlight(row(1, 0)));
    EXPECT_EQ(mainScene().highlighted(), tree().getNodeByIndex(row(1, 0))->feature()->object);
    QGeoCoordinate centre;
    mainScene().getCenter(centre);
    EXPECT_NEAR(centre.latitude(), 60.11, 1e-9);
    EXPECT_NEAR(centre.longitude(), 4.88, 1e-9);
    EXPECT_EQ(boundaries().cells().size(), 2u);

    // Another feature's row switches the first off; a second press keeps it highlighted.
    EXPECT_TRUE(tree().changeObjectHighlight(row(1, 1)));
    EXPECT_FALSE(row(1, 0).data(ObjInfoTreeModel::HighlightRole).toBool());
    EXPECT_TRUE(tree().changeObjectHighlight(row(1, 1)));
    QModelIndex const slave = tree().index(0, 0, tree().index(0, 0, row(1, 0)));
    EXPECT_TRUE(tree().changeObjectHighlight(slave));
    EXPECT_FALSE(row(1, 1).data(ObjInfoTreeModel::HighlightRole).toBool());

    // A second press on a cell removes its boundary.
    EXPECT_FALSE(tree().changeObjectHighlight(row(0, 0)));
    EXPECT_EQ(boundaries().cells(), (ChartCells{info.cells[1]}));

    // Closing the panel clears everything.
    std::size_t const clearsBefore = mainScene().journal().calls("clearHighlight").size();
    tree().clearHighlight();
    EXPECT_TRUE(boundaries().cells().empty());
    EXPECT_EQ(mainScene().highlighted(), nullptr);
    EXPECT_GT(mainScene().journal().calls("clearHighlight").size(), clearsBefore);
    EXPECT_FALSE(slave.data(ObjInfoTreeModel::HighlightRole).toBool());
    EXPECT_FALSE(row(0, 1).data(ObjInfoTreeModel::HighlightRole).toBool());
}

TEST_F(ObjectInfoTest, WithoutTheMainSceneNothingIsHighlighted)
{
    ObjectInspectorInfo info;
    info.cells = {sampleCell("VM3SOUND")};
    info.features = {feature("Buoy", 1)};
    tree().setObjectInfo(info);
    m_shell.scenesShown = false;
    restartCapture();
    EXPECT_FALSE(tree().changeObjectHighlight(row(1, 0)));
    EXPECT_FALSE(tree().changeObjectHighlight(row(0, 0)));
    EXPECT_TRUE(m_log->contains(4, "main scene is nullptr"));
    EXPECT_FALSE(row(1, 0).data(ObjInfoTreeModel::HighlightRole).toBool());
    EXPECT_TRUE(boundaries().cells().empty());
    EXPECT_EQ(mainScene().highlighted(), nullptr);
}

TEST_F(ObjectInfoTest, AClickInTheInspectorShowsWhatLiesThere)
{
    startInspector();
    QSignalSpy opened(&tree(), &ObjInfoTreeModel::openObjectInfo);
    lookAt(QGeoCoordinate(60.075, 4.905));   // the buoy VS 1
    QPoint const at(403, 297);
    click(m_main, at);
    ASSERT_EQ(opened.count(), 1);
    QGeoCoordinate const picked = geoAt(at);
    EXPECT_EQ(tree().coordinates(), velmora::ecs::ecsUtils::latToStr(picked.latitude()) + " "
                                        + velmora::ecs::ecsUtils::lonToStr(picked.longitude()));
    EXPECT_GE(tree().rowCount(row(0)), 1);
    ASSERT_GE(tree().rowCount(row(1)), 1);
    QModelIndex const buoy = row(1, 0);
    EXPECT_EQ(text(buoy, ObjInfoTreeModel::NameRole), "Buoy, lateral");
    EXPECT_EQ(text(buoy, ObjInfoTreeModel::AliasRole), "VS 1");
    ASSERT_EQ(tree().rowCount(buoy), 1);
    QModelIndex const lights = tree().index(0, 0, buoy);
    EXPECT_EQ(text(lights, ObjInfoTreeModel::NameRole), "Light (1)");
    EXPECT_EQ(text(tree().index(0, 0, lights), ObjInfoTreeModel::InfoRole),
              "Height: 3.5 m | Light characteristic: Fl R 3s | Signal period: 3 sec | ");

    // A short tap picks too.
    lookAt(QGeoCoordinate(60.082, 4.925));   // the buoy VS 2
    touch(m_main, QEvent::TouchBegin, {QPointF(at)});
    touch(m_main, QEvent::TouchEnd, {QPointF(at)});
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(text(row(1, 0), ObjInfoTreeModel::AliasRole), "VS 2");

    // A failing engine leaves the report as it was.
    m_sdk->senc().setFailReports(true);
    lookAt(QGeoCoordinate(60.135, 4.86));
    click(m_main, at);
    EXPECT_EQ(opened.count(), 2);
    EXPECT_TRUE(m_log->contains(4, "failed to get object inspector info"));
    EXPECT_EQ(text(row(1, 0), ObjInfoTreeModel::AliasRole), "VS 2");

    // Nothing there: the panel opens all the same, with empty branches.
    m_sdk->senc().setFailReports(false);
    lookAt(QGeoCoordinate(10.0, -30.0));
    click(m_main, at);
    EXPECT_EQ(opened.count(), 3);
    EXPECT_EQ(tree().rowCount(row(0)), 0);
    EXPECT_EQ(tree().rowCount(row(1)), 0);
}

TEST_F(ObjectInfoTest, OtherInputActsAsInTheViewingState)
{
    startInspector();
    QSignalSpy opened(&tree(), &ObjInfoTreeModel::openObjectInfo);
    QSignalSpy radial(m_window.get(), &VLMWindow::openRadialMenu);
    lookAt(QGeoCoordinate(60.075, 4.905));
    click(m_main, QPoint(400, 300), Qt::RightButton);
    EXPECT_EQ(radial.count(), 1);
    click(m_overview, QPoint(150, 100));
    // A drag pans and does not pick.
    QGeoCoordinate before;
    mainScene().getCenter(before);
    mouse(m_main, QEvent::MouseButtonPress, QPoint(400, 300));
    move(m_main, QPoint(400, 300));   // the first step only records
    move(m_main, QPoint(450, 340));
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(450, 340));
    QGeoCoordinate after;
    mainScene().getCenter(after);
    EXPECT_GT(std::abs(before.longitude() - after.longitude()), 1e-4);
    EXPECT_EQ(opened.count(), 0);
}

} // namespace
} // namespace scenetest
