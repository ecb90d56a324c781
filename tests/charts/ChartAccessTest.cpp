/*
 * Checks the chart access helpers when the app has neither a settings store nor a GUI shell, and
 * how cell and chart object attributes are read as typed values. SetUp routes logging to a
 * capturing logger, and linesWith counts the severity 4 lines holding a fragment, so a test can
 * see how many times a helper logged. TearDown drops the logger, releases the app singleton and
 * flushes deferred deletions, so each test starts from fresh state. The attribute fakes answer a
 * fixed set of codes, one of which throws, so the typed reader's conversion, absence and exception
 * paths each show in the output value.
 */
#include "CapturingLogger.h"
#include "TestSupport.h"
#include "core/App.h"
#include "settings/ChartAccess.h"
#include "core/Log.h"

#include <stdexcept>

using velmora::ecs::settings::ChartSettings;

namespace {

class ChartAccessTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        // Installed before the test body runs, so every line the helpers log lands in m_logger.
        velmora::logger::LOG::m_logger = m_logger;
    }
    void TearDown() override
    {
        velmora::logger::LOG::m_logger.reset();
        // Releasing the app singleton leaves no app state behind for the next test.
        velmora::ecs::App::GetInstance()->Release();
        // Objects released with deleteLater are only destroyed once the posted DeferredDelete
        // events are delivered, which this forces before the base teardown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testsupport::Test::TearDown();
    }
    std::size_t linesWith(std::string const& fragment) const
    {
        std::size_t count = 0;
        // Only severity 4 lines count, and the bool adds 0 or 1, so a fragment that appears twice
        // in one line still counts once.
        for (auto const& [severity, text] : m_logger->lines())
            count += severity == 4 && text.find(fragment) != std::string::npos;
        return count;
    }

    std::shared_ptr<CapturingLogger> m_logger = std::make_shared<CapturingLogger>();
};

TEST_F(ChartAccessTest, WithoutSettingsStoreTheChartSettingIsFalseAndNothingIsStored)
{
    QVariant const value = velmora::ecs::getChartSetting(ChartSettings::SHALLOW_CONTOUR);
    EXPECT_EQ(value.userType(), QMetaType::Bool);
    EXPECT_EQ(value, QVariant(false));
    velmora::ecs::setChartSetting(ChartSettings::FIX_CHART_SCALE, 0.0);
    // Without a store the getter still yields a Bool QVariant holding false. The get and the set
    // each log one "setting is nullptr" line, which gives 2.
    EXPECT_EQ(linesWith("()  setting is nullptr"), 2u);
}

TEST_F(ChartAccessTest, WithoutGuiShellNoSceneIsFound)
{
    EXPECT_EQ(velmora::ecs::getSDKScene("main"), nullptr);
    // Each lookup without a GUI logs "gui is nullptr" once, so the count goes from 1 to 2.
    EXPECT_EQ(linesWith("()  gui is nullptr"), 1u);
    EXPECT_EQ(velmora::ecs::getScene("overview"), nullptr);
    EXPECT_EQ(linesWith("()  gui is nullptr"), 2u);
    // No "scene is nullptr" line appears, so the lookup stops at the missing GUI before any scene
    // check.
    EXPECT_EQ(linesWith("scene is nullptr"), 0u);
}

// A cell or chart object with a few attributes, one of which makes the engine throw.
template <typename Interface, typename Code>
class FakeAttributes : public Interface {
public:
    // Codes 1 and 2 answer with strings, 3 with an int, 4 throws and any other code reports
    // absence, so the typed reader can be driven down each path.
    bool getAttributeValue(int code, QVariant& value) const override
    {
        switch (code) {
        case 1: value = QString("12.5"); return true;
        case 2: value = QString("deep"); return true;
        case 3: value = 42; return true;
        case 4: throw std::runtime_error("engine failure");
        default: return false;
        }
    }
    template <typename T>
    bool read(int code, T& out) const
    {
        // Casts the plain int to the interface's code type, which is int for cells and
        // FeatureAttributeCodeEnum for objects, then forwards to the inherited typed getter.
        return this->template getAttributeValueT<T>(static_cast<Code>(code), out);
    }
};

class FakeCell : public FakeAttributes<IChartCell, int> {
public:
    bool getName(QString&) const override { return false; }
    bool getTitle(QString&) const override { return false; }
    bool isOutdated(bool&) const override { return false; }
    int kind() const override { return 0; }
    bool isEqual(IChartCell const& other) const override { return &other == this; }
    bool getDataSetName(QString&) const override { return false; }
    bool getStatus(qint64, int&) const override { return false; }
    bool isDrawn(bool&) const override { return false; }
    bool getUpdateHistory(qint64, qint64, std::vector<DatasetUpdateInfo>&) const override { return false; }
};

class FakeObject : public FakeAttributes<IChartObject, FeatureAttributeCodeEnum> {
public:
    bool getClassCode(int&) const override { return false; }
    bool getKind(int&) const override { return false; }
    bool getTarget(std::shared_ptr<ITarget>&) const override { return false; }
    bool getCell(std::shared_ptr<IChartCell>&) const override { return false; }
    bool getCoordinates(std::vector<QGeoCoordinate>&) const override { return false; }
    bool isEqual(IChartObject const& other) const override { return &other == this; }
    int orderKey() const override { return 0; }
};

TEST_F(ChartAccessTest, AttributesAreReadAsTypedValues)
{
    FakeCell cell;
    double depth = -1.0;
    EXPECT_TRUE(cell.read(1, depth));
    EXPECT_EQ(depth, 12.5);
    depth = -1.0;
    // A string that is not a number still reads as success, giving 0.0.
    EXPECT_TRUE(cell.read(2, depth));
    EXPECT_EQ(depth, 0.0);
    depth = -1.0;
    // An unknown code and a throwing engine both return false and leave the output at its prior
    // -1.0, so the exception does not escape the typed getter.
    EXPECT_FALSE(cell.read(9, depth));
    EXPECT_EQ(depth, -1.0);
    EXPECT_FALSE(cell.read(4, depth));
    EXPECT_EQ(depth, -1.0);

    FakeObject object;
    QString text = "unchanged";
    EXPECT_TRUE(object.read(3, text));
    // The int 42 converts to the text "42".
    EXPECT_EQ(text, "42");
    EXPECT_TRUE(object.read(2, text));
    EXPECT_EQ(text, "deep");
    text = "unchanged";
    // After the throwing code the text keeps its previous value.
    EXPECT_FALSE(object.read(4, text));
    EXPECT_EQ(text, "unchanged");
}

} // namespace
