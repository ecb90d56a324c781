// The slave objects editor: which templates can still serve a slave, the current slave's
// attributes kept across switches, deletion, and a whole object built from the stand-in engine's
// template and read back after the engine stored it.

#include "SimChartEngine.h"
#include "TestSupport.h"
#include "charts/ManualUpdatesAttributesModel.h"
#include "charts/ManualUpdatesSlavesEditorModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>

using velmora::ecs::gui::ManualUpdatesAttributesModel;
using velmora::ecs::gui::ManualUpdatesSlavesEditorModel;

namespace {

// Builds a slave template whose only initial attribute is a listed Colour with default 1 (choices
// white = 1, red = 3) and whose only additional attribute is a text Information with an empty
// default. A new slave made from it therefore shows one row, Colour 1, and can still have
// Information added.
MU::SlaveTemplateObject slaveTemplate(std::int64_t code, std::wstring name, bool single)
{
    MU::SlaveTemplateObject result;
    result.code = code;
    result.name = std::move(name);
    result.isSingle = single;
    MU::AttributeDescription colour;
    colour.name = L"Colour";
    colour.type = MU::ListedValue;
    colour.defaultValue = 1;
    colour.listedValues = {{L"white", 1}, {L"red", 3}};
    MU::AttributeDescription information;
    information.name = L"Information";
    information.type = MU::TextValue;
    information.defaultValue = QString();
    result.initialAttributes = {colour};
    result.additionalAttributes = {information};
    return result;
}

// Two templates that differ in isSingle: code 144 "Topmark" is single and code 75 "Light" is not.
// The tests use this to see that a single template leaves the available list once it is used,
// while the other stays.
std::vector<MU::SlaveTemplateObject> const kTemplates{slaveTemplate(144, L"Topmark", true),
                                                      slaveTemplate(75, L"Light", false)};

// The fixture holds the editor under test, a model tester bound to the editor's slave attributes
// model that reports through warnings, and spies that count each of the two list-changed signals.
class ManualUpdatesSlavesEditorTest : public testsupport::Test {
protected:
    // Every call asks the editor again. The tester below was given the pointer only once, at
    // construction.
    ManualUpdatesAttributesModel* attributes() const { return m_editor.getSlaveAttributesModel(); }
    // Returns a row's values under DataRole. The tests compare them with a QVariantList, so even a
    // single value comes back as a list with one element.
    QVariant shown(int row) const { return attributes()->index(row).data(ManualUpdatesAttributesModel::DataRole); }

    // Declared before the tester and the spies because members are built in declaration order, and
    // those members take the editor's address and its attributes model.
    ManualUpdatesSlavesEditorModel m_editor;
    QAbstractItemModelTester m_tester{m_editor.getSlaveAttributesModel(),
                                      QAbstractItemModelTester::FailureReportingMode::Warning};
    QSignalSpy m_availableSignals{&m_editor, &ManualUpdatesSlavesEditorModel::listAvailableSlavesChanged};
    QSignalSpy m_createdSignals{&m_editor, &ManualUpdatesSlavesEditorModel::listCreatedSlavesChanged};
};

TEST_F(ManualUpdatesSlavesEditorTest, ASingleTemplateServesOneSlaveAndOthersServeMany)
{
    // Code 999 matches no template, and the listed names below expect it to be left out.
    MU::SlaveObject unknown;
    unknown.code = 999;
    MU::SlaveObject topmark = MU::SlaveObject::createDefaultSlave(kTemplates[0]);
    // The single Topmark is passed twice but listed once, so a single template serves at most one
    // slave. One setSlavesInfo call raises each list signal exactly once.
    m_editor.setSlavesInfo(kTemplates, {unknown, topmark, topmark});
    EXPECT_EQ(m_editor.listCreatedSlaves(), QStringList{"Topmark"});
    EXPECT_EQ(m_editor.listAvailableSlaves(), QStringList{"Light"});
    EXPECT_EQ(m_availableSignals.count(), 1);
    EXPECT_EQ(m_createdSignals.count(), 1);

    // Resets to no slaves, so both templates are available again. createSlaves then takes the
    // names in order: the second Topmark is refused because the template is single, both Lights
    // are made, and the unknown "Nothing" is skipped.
    m_editor.setSlavesInfo(kTemplates, {});
    m_editor.createSlaves({"Topmark", "Topmark", "Light", "Light", "Nothing"});
    EXPECT_EQ(m_editor.listCreatedSlaves(), (QStringList{"Topmark", "Light", "Light"}));
    EXPECT_EQ(m_editor.listAvailableSlaves(), QStringList{"Light"});
    m_editor.createSlaves({});   // announced also when nothing was created
    // Four signals of each kind: the two setSlavesInfo calls, the createSlaves call with names,
    // and the empty createSlaves call each announce once.
    EXPECT_EQ(m_availableSignals.count(), 4);
    EXPECT_EQ(m_createdSignals.count(), 4);

    // The created order is Topmark, Light, Light, so index 2 is the second Light.
    m_editor.deleteSlave(2);   // a Light: never left the list, not listed twice
    EXPECT_EQ(m_editor.listAvailableSlaves(), QStringList{"Light"});
    m_editor.deleteSlave(0);   // the Topmark: listed again, at the end
    EXPECT_EQ(m_editor.listAvailableSlaves(), (QStringList{"Light", "Topmark"}));
    EXPECT_EQ(m_editor.listCreatedSlaves(), QStringList{"Light"});
    // The Light that is left carries code 75 and only its initial Colour at the template default
    // 1. Information is not there because additional attributes appear only when they are added.
    std::vector<MU::SlaveObject> const slaves = m_editor.getSlavesInfo();
    ASSERT_EQ(slaves.size(), 1u);
    EXPECT_EQ(slaves[0].code, 75u);
    ASSERT_EQ(slaves[0].attributes.size(), 1u);
    EXPECT_EQ(slaves[0].attributes[0].value.toInt(), 1);
}

TEST_F(ManualUpdatesSlavesEditorTest, EditsAreKeptAcrossSwitchesAndLostWithTheDeletedSlave)
{
    m_editor.setSlavesInfo(kTemplates, {});
    m_editor.createSlaves({"Light", "Light"});
    // Loads slave 0's attributes into the shared attributes model. The arguments of setNewValue
    // below are the attribute name, the row inside that attribute, and the value.
    m_editor.switchToSlave(0);
    attributes()->setNewValue("Colour", 0, 3);
    // Gives Information a row taken from the template's additional attributes, so it can then
    // receive a value.
    attributes()->addNewAttributes({"Information"});
    attributes()->setNewValue("Information", 0, QString("sector light"));
    // Switching away keeps slave 0's unsaved edits, as the switch back shows. Meanwhile slave 1
    // shows only its default Colour 1 in a single row.
    m_editor.switchToSlave(1);
    EXPECT_EQ(shown(0), QVariantList{1});
    EXPECT_EQ(attributes()->rowCount(), 1);
    m_editor.switchToSlave(0);
    ASSERT_EQ(attributes()->rowCount(), 2);
    EXPECT_EQ(shown(0), QVariantList{3});
    EXPECT_EQ(shown(1), QVariantList{"sector light"});
    // Descriptions: the additional ones first, then the initial ones.
    EXPECT_TRUE(attributes()->availableAttributes().isEmpty());

    // count is one past the last index. The test expects that switching to it, and deleting index
    // count or -1, changes nothing: both slaves stay and slave 0's two rows are still shown.
    int const count = int(m_editor.getSlavesInfo().size());
    m_editor.switchToSlave(count);
    m_editor.deleteSlave(count);
    m_editor.deleteSlave(-1);
    EXPECT_EQ(m_editor.getSlavesInfo().size(), 2u);
    EXPECT_EQ(attributes()->rowCount(), 2);

    // The Colour is set back to 1 without saving, and then the other slave is deleted. The
    // expectations below show that this leaves no current slave, empties the model, and drops this
    // edit. The Colour 3 kept by the earlier switch remains.
    attributes()->setNewValue("Colour", 0, 1);
    m_editor.deleteSlave(1);
    EXPECT_EQ(attributes()->rowCount(), 0);
    m_editor.btnSaveClicked();   // nothing is current: nothing stored
    std::vector<MU::SlaveObject> const slaves = m_editor.getSlavesInfo();
    ASSERT_EQ(slaves.size(), 1u);
    EXPECT_EQ(slaves[0].attributes.size(), 2u);
    EXPECT_EQ(slaves[0].attributes[0].value.toInt(), 3);   // the unsaved edit is gone

    // clearModel empties the available list as well as the created one, so the templates are not
    // offered again afterwards.
    m_editor.clearModel();
    EXPECT_TRUE(m_editor.listCreatedSlaves().isEmpty());
    EXPECT_TRUE(m_editor.listAvailableSlaves().isEmpty());
}

// A light of the stand-in's catalogue with values of every type and two slaves, stored by the
// engine and read back.
TEST_F(ManualUpdatesSlavesEditorTest, AnObjectFromItsTemplateIsEditedStoredAndReadBack)
{
    sim::SimManualUpdateManager engine;
    MU::MasterTemplateObject beacon;
    ASSERT_TRUE(engine.getTemplate(L"Aids to navigation", L"Beacon, lateral", beacon));

    ManualUpdatesAttributesModel objectAttributes;
    // Gathers every description the object may carry, additional ones followed by initial ones.
    // Only the initial ones also get an AttributeObject, built from the description, as starting
    // values.
    std::vector<MU::AttributeDescription> descriptions = beacon.additionalAttributes;
    descriptions.insert(descriptions.end(), beacon.initialAttributes.begin(), beacon.initialAttributes.end());
    std::vector<MU::AttributeObject> initial;
    for (MU::AttributeDescription const& description : beacon.initialAttributes)
        initial.emplace_back(description);
    objectAttributes.setAttributesInfo(descriptions, initial);
    // These two are not initial, so they are added to get rows for the edits below.
    objectAttributes.addNewAttributes({"Scale minimum", "Information"});
    // Each edit names an attribute, the row within it, the value to set, and the DataRole list
    // expected to be shown afterwards.
    struct Edit {
        char const* name;
        int row;
        QVariant value;
        QVariantList shown;
    } const edits[] = {
        {"Object name", 0, QString("Holmen N"), {"Holmen N"}},                 // text
        {"Beacon shape", 0, 2, {2}},                                           // enumerated
        {"Colour", 0, 3, {3}},                                                 // listed: a list
        {"Height", 0, 6.5, {6.5}},                                             // number
        {"Scale minimum", 0, 22000, {22000}},                                  // the second number type
        {"Date start", 0, QString("20260315"), {"20260315"}},                  // date
        {"Periodic date start", 0, QString("--0315"), {"--0315"}},             // periodic date
        {"Information", 0, QString("moved 0.2 cable"), {"moved 0.2 cable"}},
    };
    // A listed attribute starts without values: the officer adds the first.
    objectAttributes.addValue("Colour");
    std::vector<MU::AttributeObject> expected;
    // After each edit, the loop scans every row by its AttrNameRole name. found requires that the
    // attribute has a row at all, not only that a matching row shows the value.
    for (Edit const& edit : edits) {
        SCOPED_TRACE(edit.name);
        objectAttributes.setNewValue(edit.name, edit.row, edit.value);
        bool found = false;
        for (int row = 0; row < objectAttributes.rowCount(); ++row) {
            QModelIndex const index = objectAttributes.index(row);
            if (index.data(ManualUpdatesAttributesModel::AttrNameRole).toString() == edit.name) {
                EXPECT_EQ(index.data(ManualUpdatesAttributesModel::DataRole).toList(), edit.shown);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
    // A second Colour value is appended after the edits. This is why the read-back further on
    // compares only the first value of Colour.
    objectAttributes.addValue("Colour");

    // Collects the regular slave templates and then the additional ones. "Top mark" is forced to
    // single, so this test also treats it as able to serve one slave only.
    std::vector<MU::SlaveTemplateObject> all = beacon.slaveTemplates;
    all.insert(all.end(), beacon.additionalSlaveTemplates.begin(), beacon.additionalSlaveTemplates.end());
    for (MU::SlaveTemplateObject& slave : all)
        slave.isSingle = slave.isSingle || slave.name == L"Top mark";
    m_editor.setSlavesInfo(all, {});
    m_editor.createSlaves({"Top mark", "Light"});
    // Top mark's shape edit is kept by the switch. btnSaveClicked then stores the Light, which is
    // the current slave, with its Information and Height.
    m_editor.switchToSlave(0);
    attributes()->setNewValue("Topmark/daymark shape", 0, 7);
    m_editor.switchToSlave(1);
    attributes()->addNewAttributes({"Information"});
    attributes()->setNewValue("Information", 0, QString("Fl G 3s"));
    attributes()->setNewValue("Height", 0, 5.0);
    m_editor.btnSaveClicked();

    MU::MasterObject object;
    // Builds the master object: the template code narrowed to 32 bits, the template's first
    // geometry type with one point, and the attributes and slaves read back from the two models.
    object.code = std::uint32_t(beacon.code);
    object.name = beacon.name;
    object.themeName = L"Aids to navigation";
    object.geometry.type = beacon.geometryTypes.front();
    object.geometry.points = {QGeoCoordinate(60.1, 4.85)};
    object.attributes = objectAttributes.getAttributeValues();
    object.slaves = m_editor.getSlavesInfo();
    // The engine stores the object, and its history should then hold exactly this one object.
    ASSERT_TRUE(engine.createUserChartFeature(object));

    std::vector<MU::MasterObject> history;
    ASSERT_TRUE(engine.userChartHistory(history));
    ASSERT_EQ(history.size(), 1u);
    MU::MasterObject const& stored = history[0];
    objectAttributes.setAttributesInfo(descriptions, stored.attributes);
    for (Edit const& edit : edits) {
        SCOPED_TRACE(edit.name);
        auto const attribute = std::find_if(stored.attributes.begin(), stored.attributes.end(),
                                            [&](MU::AttributeObject const& a) { return QString::fromStdWString(a.name) == edit.name; });
        ASSERT_NE(attribute, stored.attributes.end());
        // List attributes are stored as lists, and the others are wrapped so both forms compare
        // with the shown list. Colour is cut to its first value because a second value was
        // appended after the edits.
        QVariantList const value = attribute->isList ? attribute->value.toList() : QVariantList{attribute->value};
        EXPECT_EQ(edit.name == QString("Colour") ? QVariantList{value.value(0)} : value, edit.shown);
    }
    ASSERT_EQ(stored.slaves.size(), 2u);
    // Loads the stored slaves back with the same templates. They are expected to be listed in
    // their stored order, and the Top mark is expected to still show shape 7.
    m_editor.setSlavesInfo(all, stored.slaves);
    EXPECT_EQ(m_editor.listCreatedSlaves(), (QStringList{"Top mark", "Light"}));
    m_editor.switchToSlave(0);
    bool shapeFound = false;
    for (int row = 0; row < attributes()->rowCount(); ++row) {
        QModelIndex const index = attributes()->index(row);
        if (index.data(ManualUpdatesAttributesModel::AttrNameRole).toString() == "Topmark/daymark shape") {
            EXPECT_EQ(index.data(ManualUpdatesAttributesModel::DataRole).toList(), QVariantList{7});
            shapeFound = true;
        }
    }
    EXPECT_TRUE(shapeFound);
    // The Light's Information is checked directly in the stored data rather than through the
    // editor.
    std::vector<MU::AttributeObject> const light = stored.slaves[1].attributes;
    auto const information = std::find_if(light.begin(), light.end(), [](auto const& a) { return a.name == L"Information"; });
    ASSERT_NE(information, light.end());
    EXPECT_EQ(information->value.toString(), "Fl G 3s");
}

} // namespace
