// The attribute editor of manual updates: rows from the template's descriptions, the names still
// available, list values, and the roles the editor components read.

#include "TestSupport.h"
#include "charts/ManualUpdatesAttributesModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using velmora::ecs::gui::ManualUpdatesAttributesModel;
using AttributesModel = ManualUpdatesAttributesModel;

namespace {

// Every description built here has code 1, which the tests read back as a row's code. listed keeps
// its text and code pairs in the order given.
MU::AttributeDescription attributeDescription(std::wstring name, std::int32_t type, QVariant defaultValue = {},
                                              bool isList = false,
                                              std::vector<std::pair<std::wstring, std::int32_t>> listed = {})
{
    MU::AttributeDescription description;
    description.code = 1;
    description.name = std::move(name);
    description.type = type;
    description.isList = isList;
    description.defaultValue = std::move(defaultValue);
    description.listedValues = std::move(listed);
    return description;
}

// Only name and value are set. Type, code and list flag stay at their defaults, so the model has
// to take them from the matching description.
MU::AttributeObject attributeObject(std::wstring name, QVariant value)
{
    MU::AttributeObject object;
    object.name = std::move(name);
    object.value = std::move(value);
    return object;
}

// A light's descriptions: colours listed in the engine's order (not sorted), a mandatory name.
std::vector<MU::AttributeDescription> lightDescriptions()
{
    MU::AttributeDescription name = attributeDescription(L"Object name", MU::TextValue, QString());
    name.isMandatory = true;
    return {attributeDescription(L"Colour", MU::ListedValue, QVariantList{}, true, {{L"white", 1}, {L"black", 2}, {L"red", 3}}),
            name,
            attributeDescription(L"Height", MU::NumberValue, 0.0),
            attributeDescription(L"Category of light", MU::ListedValue, 5, false, {{L"leading", 4}, {L"aero", 5}}),
            attributeDescription(L"Information", MU::TextValue, QString())};
}

class ManualUpdatesAttributesTest : public testsupport::Test {
protected:
    // With no role given this reads DataRole, the row's value as a list.
    QVariant value(int row, int role = AttributesModel::DataRole) const { return m_model.index(row).data(role); }

    // m_model is declared first, so it is built before the tester and the two spies that hold its
    // address, and destroyed after them. The tester watches the model's signals and reports
    // inconsistencies as warnings, not as failures.
    AttributesModel m_model;
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
    QSignalSpy m_available{&m_model, &AttributesModel::availableAttributesChanged};
    QSignalSpy m_changed{&m_model, &QAbstractItemModel::dataChanged};
};

TEST_F(ManualUpdatesAttributesTest, TheFirstObjectOfANameIsKeptAndOneWithoutDescriptionDropped)
{
    // Of the two Height objects, the first (12.5) makes the row and 99.0 is ignored. Unknown has
    // no description and is dropped. Rows follow the order of the objects, so Height is row 0 and
    // Colour is row 1.
    m_model.setAttributesInfo(lightDescriptions(), {attributeObject(L"Height", 12.5), attributeObject(L"Height", 99.0),
                                                    attributeObject(L"Unknown", 1), attributeObject(L"Colour", QVariantList{3})});
    ASSERT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(value(0, AttributesModel::AttrNameRole).toString(), "Height");
    // A single value is shown wrapped in a one-element list.
    EXPECT_EQ(value(0), QVariantList{12.5});
    EXPECT_EQ(value(1), QVariantList{3});
    // The available names are the descriptions without a row, in sorted order rather than the
    // order of the descriptions. Setting the info announces them once.
    EXPECT_EQ(m_model.availableAttributes(), (QStringList{"Category of light", "Information", "Object name"}));
    EXPECT_EQ(m_available.count(), 1);
    std::vector<MU::AttributeObject> const values = m_model.getAttributeValues();
    ASSERT_EQ(values.size(), 2u);
    // The row takes code, type and list flag from its description, the value from the object.
    EXPECT_EQ(values[1].type, MU::ListedValue);
    EXPECT_TRUE(values[1].isList);
    EXPECT_EQ(values[1].code, 1);

    // Empty descriptions and objects remove every row and every available name.
    m_model.setAttributesInfo({}, {});
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_TRUE(m_model.availableAttributes().isEmpty());
}

TEST_F(ManualUpdatesAttributesTest, AttributesAreAddedOnceAndRemovedOnesBecomeAvailableAgain)
{
    m_model.setAttributesInfo(lightDescriptions(), {});
    // The repeated name and NOSUCH are skipped, so three rows are added, in the order the names
    // are given.
    m_model.addNewAttributes({"Object name", "Object name", "NOSUCH", "Colour", "Category of light"});
    ASSERT_EQ(m_model.rowCount(), 3);
    EXPECT_EQ(value(2), QVariantList{5});   // the default value
    EXPECT_EQ(m_model.availableAttributes(), (QStringList{"Height", "Information"}));

    m_model.removeAttribute("Object name");   // mandatory: only the views hide the action
    // Removing a name that has no row changes nothing.
    m_model.removeAttribute("Object name");
    EXPECT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(m_model.availableAttributes(), (QStringList{"Height", "Information", "Object name"}));
    // A name added again goes to the end, as row 2, not back to its old place.
    m_model.addNewAttributes({"Object name"});
    EXPECT_EQ(value(2, AttributesModel::AttrNameRole).toString(), "Object name");
}

TEST_F(ManualUpdatesAttributesTest, ListValuesGrowByTheFirstListedCodeAndShrinkInsideTheList)
{
    m_model.setAttributesInfo(lightDescriptions(), {attributeObject(L"Colour", QVariantList{3}),
                                                    attributeObject(L"Height", 4.0),
                                                    attributeObject(L"Object name", QString("Holmen"))});
    // Drops the dataChanged calls made by the setup, so each step's announced count is the total
    // since here.
    m_changed.clear();
    // After each call the Colour row must hold colours and dataChanged must have been emitted
    // announced times in all. A step that changes nothing keeps the count of the step before.
    struct Step {
        char const* what;
        std::function<void()> act;
        QVariantList colours;
        int announced;
    } const steps[] = {
        {"add: first code in the engine's order", [&] { m_model.addValue("Colour"); }, {3, 1}, 1},
        {"add without listed values", [&] { m_model.addValue("Object name"); }, {3, 1}, 1},
        {"add to an unknown name", [&] { m_model.addValue("Unknown"); }, {3, 1}, 1},
        {"remove at the list size", [&] { m_model.removeValue("Colour", 2); }, {3, 1}, 1},
        {"remove on a single value", [&] { m_model.removeValue("Height", 0); }, {3, 1}, 1},
        {"set outside the list", [&] { m_model.setNewValue("Colour", 2, 9); }, {3, 1}, 1},
        {"set inside the list", [&] { m_model.setNewValue("Colour", 1, 2); }, {3, 2}, 2},
        {"remove the first", [&] { m_model.removeValue("Colour", 0); }, {2}, 3},
        {"set a single value, row ignored", [&] { m_model.setNewValue("Height", 7, 8.5); }, {2}, 4},
    };
    // Trace: {3} gains 1, the first code listed (white), giving {3,1}. Index 2 of a two-element
    // list is ignored. Setting index 1 to 2 gives {3,2} and the second signal. Removing index 0
    // leaves {2}. Height ignores the row 7 and takes 8.5, the fourth signal.
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(value(0), step.colours);
        EXPECT_EQ(m_changed.count(), step.announced);
    }
    // Object name keeps its text, because addValue on a row without listed values adds nothing.
    EXPECT_EQ(value(1), QVariantList{8.5});
    EXPECT_EQ(value(2), QVariantList{"Holmen"});
}

TEST_F(ManualUpdatesAttributesTest, APickedDateOnAnEmptyListBecomesItsFirstElement)
{
    // Three list attributes that all start empty: two date types and one listed type.
    m_model.setAttributesInfo({attributeDescription(L"Dates", MU::DateValue, QVariantList{}, true),
                               attributeDescription(L"Periods", MU::PeriodicDateValue, QVariantList{}, true),
                               attributeDescription(L"Colours", MU::ListedValue, QVariantList{}, true, {{L"red", 3}})},
                              {attributeObject(L"Dates", QVariantList{}), attributeObject(L"Periods", QVariantList{}),
                               attributeObject(L"Colours", QVariantList{})});
    m_changed.clear();
    // On an empty Date or PeriodicDate list, index 0 adds the value as the first element.
    m_model.setNewValue("Dates", 0, QString("20260315"));
    m_model.setNewValue("Periods", 0, QString("--03"));
    m_model.setNewValue("Dates", 0, QString("20260316"));   // replaces, never appends twice
    // Index 1 is past the end of the one-element Periods list, so the call is ignored.
    m_model.setNewValue("Periods", 1, QString("--04"));
    m_model.setNewValue("Colours", 0, 3);                   // other types keep the list as it is
    EXPECT_EQ(value(0), QVariantList{"20260316"});
    EXPECT_EQ(value(1), QVariantList{"--03"});
    EXPECT_EQ(value(2), QVariantList{});
    // Three changes are announced: the first two dates and the replacing date. The ignored Periods
    // and Colours calls emit nothing.
    EXPECT_EQ(m_changed.count(), 3);
}

TEST_F(ManualUpdatesAttributesTest, RolesPublishWhatTheEditorComponentsRead)
{
    // The role numbers start at 257, one past Qt::UserRole. IsMandotaryRole is spelled as it
    // stands in the model.
    EXPECT_EQ(m_model.roleNames(), (QHash<int, QByteArray>{{257, "AttrNameRole"},      {258, "ReadOnlyRole"},
                                                            {259, "IsMandotaryRole"},   {260, "TypeRole"},
                                                            {261, "AvailableDataRole"}, {262, "ListedRole"},
                                                            {263, "DataRole"}}));
    // typeText turns a type number into the component kind. 3 and 5 both give "Number", and 0, 7
    // and -1 give an empty string.
    struct Case {
        std::int32_t type;
        char const* text;
    } const types[] = {{0, ""}, {1, "Text"}, {2, "Combobox"}, {3, "Number"}, {4, "Date"},
                       {5, "Number"}, {6, "PerDate"}, {7, ""}, {-1, ""}};
    for (Case const& c : types)
        EXPECT_EQ(AttributesModel::typeText(c.type), QString(c.text)) << c.type;

    std::vector<MU::AttributeDescription> descriptions = lightDescriptions();
    descriptions[0].isReadOnly = true;
    // white now appears twice, with code 1 and then 7. In the AvailableDataRole map the later
    // entry overwrites the earlier one.
    descriptions[0].listedValues.emplace_back(L"white", 7);   // the later of two equal texts wins
    m_model.setAttributesInfo(descriptions, {attributeObject(L"Colour", QVariantList{1}), attributeObject(L"Object name", {})});
    EXPECT_TRUE(value(0, AttributesModel::ReadOnlyRole).toBool());
    EXPECT_FALSE(value(0, AttributesModel::IsMandotaryRole).toBool());
    EXPECT_TRUE(value(1, AttributesModel::IsMandotaryRole).toBool());
    EXPECT_EQ(value(0, AttributesModel::TypeRole).toString(), "Combobox");
    EXPECT_TRUE(value(0, AttributesModel::ListedRole).toBool());
    // The listed values come as a map from text to code. QVariantMap compares by key, so the
    // engine's order of the entries does not matter here.
    EXPECT_EQ(value(0, AttributesModel::AvailableDataRole).toMap(), (QVariantMap{{"white", 7}, {"black", 2}, {"red", 3}}));
    EXPECT_TRUE(value(1, AttributesModel::AvailableDataRole).toMap().isEmpty());
    // A single value is a one-element list, also when it is not set.
    QVariantList const unset = value(1).toList();
    ASSERT_EQ(unset.size(), 1);
    EXPECT_FALSE(unset[0].isValid());
    // Only the model's own roles are served. DisplayRole, and a row beyond the two that exist,
    // give invalid values.
    EXPECT_FALSE(value(0, Qt::DisplayRole).isValid());
    EXPECT_FALSE(m_model.index(5).data(AttributesModel::DataRole).isValid());
}

} // namespace
