// The display-group labels of the tree dialog in the interface language, from the module's own
// table of texts, and the table itself against the keys the stand-in engine knows.

#include "ChartFixture.h"
#include "SimDisplayGroups.h"
#include "charts/DisplayGroupTreeNode.h"
#include "charts/DisplayGroupsTreeModel.h"
#include "settings/EcsSettings.h"

#include <QRegularExpression>

using velmora::ecs::gui::DisplayGroupsTreeModel;
using velmora::ecs::settings::EcsSettings;

namespace {

QByteArray tableText()
{
    QFile file(":/ts/viewing_groups_ts.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(ViewingGroupTextsTable, HoldsEveryKeyOnceWithBothLanguages)
{
    velmora::ecs::registerResources();
    QStringList const keys = sim::displayGroupKeys();
    ASSERT_EQ(keys.size(), 718);
    EXPECT_EQ(keys.filter(QRegularExpression("^texts\\.\\d+$")).size(), 85);
    EXPECT_EQ(keys.filter(QRegularExpression("^viewing_group\\.\\d+$")).size(), 633);
    QByteArray const text = tableText();
    QJsonObject const table = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(table.size(), 718);
    for (QString const& key : keys) {
        // Counted in the text: a repeated member would vanish in the parsed object.
        EXPECT_EQ(text.count(QString("\"%1\":").arg(key).toUtf8()), 1) << key.toStdString();
        QJsonObject const texts = table.value(key).toObject();
        EXPECT_EQ(texts.keys(), (QStringList{"en-EN", "ru-RU"})) << key.toStdString();
        EXPECT_FALSE(texts.value("en-EN").toString().isEmpty()) << key.toStdString();
        EXPECT_TRUE(texts.value("ru-RU").isString()) << key.toStdString();
        // A label says what the group holds: a label made of the group's own number is a stub.
        QString const number = key.section('.', 1);
        EXPECT_FALSE(texts.value("en-EN").toString().contains(number)) << key.toStdString();
    }
    struct Row {
        char const* key;
        char const* english;
        bool russian;
    };
    for (Row const& row : {Row{"viewing_group.11000", "Base information about the Chart Display", true},
                           Row{"viewing_group.21040", "Over scale data (OVERSCO1)", true},
                           Row{"viewing_group.31030", "Information from attributes INFORM", true},
                           Row{"viewing_group.33010", "Soundings (SOUNDG)", true},
                           Row{"viewing_group.101000", "AIO Notices", true},
                           Row{"viewing_group.2601000", "Restricted area", false},
                           Row{"texts.23", "Light description string", true},
                           Row{"texts.50", "Razazaz's Text, Own ship, Planned Routes", true},
                           Row{"texts.51", "Route leg bearing", true}, Row{"texts.10000", "AML text groups", false}}) {
        SCOPED_TRACE(row.key);
        QJsonObject const texts = table.value(row.key).toObject();
        EXPECT_EQ(texts.value("en-EN").toString(), row.english);
        EXPECT_EQ(texts.value("ru-RU").toString().isEmpty(), !row.russian);
    }
}

class ViewingGroupTextsTest : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        m_ecs = std::make_unique<EcsSettings>(configFolder(), nullptr);
        m_model.setEcsStoreAccess([this] { return m_ecs.get(); });
    }
    // The labels of the first tree's rows after taking the trees in that language.
    QStringList labels(QString const& language, std::vector<DisplayGroupsTree> const& trees, unsigned tree = 0)
    {
        m_ecs->setSetting(EcsSettings::SYSTEM_LANGUAGE, language, false);
        m_model.setDisplayGroupsTrees(trees);
        EXPECT_TRUE(m_model.selectTree(tree));
        QStringList shown;
        for (int row = 0; row < m_model.rowCount(); ++row)
            shown.append(m_model.data(m_model.index(row, 0), Qt::UserRole + 1).toList().value(1).toString());
        return shown;
    }

    std::unique_ptr<EcsSettings> m_ecs;
    DisplayGroupsTreeModel m_model;
};

std::vector<DisplayGroupsTree> textTrees()
{
    DisplayGroupsTree viewing;
    viewing.groups = {{L"viewing_group.33010", L"engine soundings", true, {}},
                      {L"viewing_group.99999", L"engine unknown", true, {}}};
    DisplayGroupsTree texts;
    texts.groups = {{L"texts.10000", L"engine AML", true, {}}, {L"texts.23", L"engine lights", true, {}},
                    {L"viewing_group.33010", L"engine soundings again", true, {}}};
    return {viewing, texts};
}

TEST_F(ViewingGroupTextsTest, LabelsFollowTheInterfaceLanguageWhereTheTableHasThem)
{
    QString const lights = QJsonDocument::fromJson(tableText()).object().value("texts.23").toObject().value("ru-RU").toString();
    ASSERT_FALSE(lights.isEmpty());
    struct Case {
        char const* language;
        unsigned tree;
        QStringList expected;
    };
    Case const cases[] = {
        {"en-EN", 0, {"Soundings (SOUNDG)", "engine unknown"}},
        {"en-EN", 1, {"AML text groups", "Light description string", "Soundings (SOUNDG)"}},
        {"ru-RU", 1, {"engine AML", lights, QString::fromUtf8("Глубины (SOUNDG)")}},
        {"de-DE", 0, {"engine soundings", "engine unknown"}},
        {"", 1, {"engine AML", "engine lights", "engine soundings again"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(labels(c.language, textTrees(), c.tree), c.expected);
    }
    EXPECT_TRUE(m_logger->lines().empty());
}

TEST_F(ViewingGroupTextsTest, NestedGroupsAreTranslatedAndKeysStayTheEngines)
{
    std::vector<DisplayGroupsTree> trees(1);
    trees[0].groups = {{L"viewing_group.31010", L"engine accuracy", true, {{L"texts.51", L"engine leg", true, {}}}}};
    EXPECT_EQ(labels("en-EN", trees), QStringList{"Accuracy of data"});
    QModelIndex const child = m_model.index(0, 0, m_model.index(0, 0));
    EXPECT_EQ(m_model.data(child, Qt::UserRole + 1).toList().value(1).toString(), "Route leg bearing");
    EXPECT_EQ(m_model.getNodeByIndex(child)->group()->key, L"texts.51");
}

} // namespace
