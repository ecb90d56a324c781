// Coordinate entries: notations, typing into the template, the hemisphere and the value as a number.

#include "HarnessTest.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

// Helpers find the text field named coordinateInput inside an edit and type into it with key
// clicks sent to the harness view.
class CoordinateEditTest : public guitest::HarnessTest {
protected:
    QQuickItem* input(QObject* edit) { return edit->findChild<QQuickItem*>("coordinateInput"); }
    void typeInto(QObject* edit, QString const& keys)
    {
        QQuickItem* field = input(edit);
        field->forceActiveFocus();
        // Putting the cursor at 0 makes typed digits overwrite the template from its first digit.
        // For example, "08530000" fills 3 degree, 2 minute and 3 decimal digits and gives
        // 085°30.000'E.
        field->setProperty("cursorPosition", 0);
        // Each character is sent as a Latin-1 key, so keys must be plain ASCII.
        for (QChar key : keys)
            QTest::keyClick(harness.view(), key.toLatin1());
    }
};

TEST_F(CoordinateEditTest, NotationChangesRewriteTheValue)
{
    QObject* edit = create("LatitudeEdit.qml", {{"latitude", "59°30.500'N"}});
    ASSERT_TRUE(edit);
    // In notation 1, 30.500' becomes 30.5/60 = 0.508333°, shown to five places as 59.50833°N.
    // displayText leaves out the hemisphere.
    edit->setProperty("curFormatIndex", 1);
    EXPECT_EQ(edit->property("latitude").toString(), "59.50833°N");
    EXPECT_EQ(input(edit)->property("displayText").toString(), "59.50833");
    edit->setProperty("curFormatIndex", 0);
    EXPECT_EQ(edit->property("latitude").toString(), "59°30.500'N");
    // In notation 2, 0.500' becomes 30 seconds, giving 59°30'30.00''N.
    edit->setProperty("curFormatIndex", 2);
    EXPECT_EQ(edit->property("latitude").toString(), "59°30'30.00''N");
    EXPECT_EQ(input(edit)->property("displayText").toString(), "59°30'30.00");
    EXPECT_NEAR(call(edit, "getLatDouble").toDouble(), 59.508333333, 1e-8);

    QObject* lon = create("LongitudeEdit.qml", {{"longitude", "005°30.000'W"}});
    ASSERT_TRUE(lon);
    lon->setProperty("curFormatIndex", 1);
    EXPECT_EQ(lon->property("longitude").toString(), "005.50000°W");
    // A west longitude gives a negative number.
    EXPECT_DOUBLE_EQ(call(lon, "getLonDouble").toDouble(), -5.5);
}

TEST_F(CoordinateEditTest, ValueAsNumber)
{
    struct Case { char const* file; char const* text; int format; double expected; };
    // South gives a negative value. An unknown hemisphere letter such as X gives a positive one.
    // 12°30'36'' is 12 + 30/60 + 36/3600 = 12.51.
    for (Case const& c : {Case{"LatitudeEdit.qml", "45°30.000'S", 0, -45.5},
                          Case{"LatitudeEdit.qml", "10°00.000'X", 0, 10},
                          Case{"LatitudeEdit.qml", "12°30'36.00''N", 2, 12.51},
                          Case{"LongitudeEdit.qml", "179°59.999'W", 0, -(179 + 59.999 / 60)},
                          Case{"LongitudeEdit.qml", "030.25000°E", 1, 30.25}}) {
        QObject* edit = create(c.file, {{"curFormatIndex", c.format}, {"valueText", c.text}});
        ASSERT_TRUE(edit);
        EXPECT_NEAR(call(edit, "toDouble").toDouble(), c.expected, 1e-9) << c.text;
        // Each edit is deleted at the end of its round, so only one exists at a time.
        delete edit;
    }
}

TEST_F(CoordinateEditTest, LongitudeTemplateRefusesDegreesOf180AndMore)
{
    QObject* edit = create("LongitudeEdit.qml");
    ASSERT_TRUE(edit);
    QSignalSpy finished(edit, SIGNAL(editingFinish()));
    typeInto(edit, "08530000");
    // Return ends the entry, which emits editingFinish once.
    QTest::keyClick(harness.view(), Qt::Key_Return);
    EXPECT_EQ(edit->property("longitude").toString(), "085°30.000'E");
    EXPECT_EQ(finished.count(), 1);

    typeInto(edit, "17959999");
    QTest::keyClick(harness.view(), Qt::Key_Return);
    EXPECT_EQ(edit->property("longitude").toString(), "179°59.999'E");

    // Once the field reaches the degree digits, 18 and 2 are refused there, so no longitude of
    // 180° or more can be typed.
    for (char const* refused : {"18", "2"}) {
        typeInto(edit, refused);
        QString shown = input(edit)->property("displayText").toString();
        EXPECT_FALSE(shown.startsWith("18") || shown.startsWith("2")) << shown.toStdString();
    }
}

TEST_F(CoordinateEditTest, HemisphereToggleFinishesTheEntry)
{
    QObject* edit = create("LatitudeEdit.qml");
    ASSERT_TRUE(edit);
    QSignalSpy finished(edit, SIGNAL(editingFinish()));
    // The default latitude is at N, so one toggle gives S and finishes the entry.
    call(edit, "toggleHemisphere");
    EXPECT_EQ(edit->property("latitude").toString(), "00°00.000'S");
    EXPECT_EQ(finished.count(), 1);
    edit->setProperty("readOnly", true);
    // When readOnly is true, the toggle leaves the value unchanged.
    call(edit, "toggleHemisphere");
    EXPECT_EQ(edit->property("latitude").toString(), "00°00.000'S");
}

TEST_F(CoordinateEditTest, TypingKeepsEveryDigitOfTheTemplate)
{
    QObject* edit = create("LatitudeEdit.qml");
    ASSERT_TRUE(edit);
    typeInto(edit, "5");
    QTest::keyClick(harness.view(), Qt::Key_Escape);
    // Only the first template digit is replaced and the other zeros stay. After Escape the
    // latitude reads 50°00.000'N.
    EXPECT_EQ(edit->property("latitude").toString(), "50°00.000'N");
}

} // namespace
