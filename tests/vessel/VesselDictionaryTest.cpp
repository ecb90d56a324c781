// The stand-in chart engine's vessel dictionary: the table of the simulated bridge as the panel and
// the targets table read it, and a table with faulty lines.

#include "SimDictionaries.h"
#include "TestSupport.h"

#include <QFile>

namespace {

// The default-constructed dictionary loads the built-in table, and errors() collects one message
// per rejected line. An empty list therefore means every built-in line parsed. If it is not empty,
// the messages are joined and printed.
TEST(VesselDictionaryTest, TheBridgesTableNamesAttributesAndCodedValues)
{
    sim::SimVesselDictionary const dictionary;
    EXPECT_TRUE(dictionary.errors().isEmpty()) << dictionary.errors().join('\n').toStdString();

    struct Attribute {
        int code;
        int presentationType;
        std::wstring name;
    };
    // Each code is looked up twice: describeAttribute supplies the code and the presentation type,
    // and getAttributeName supplies the text. The types here run from -1 to 4, the range the
    // parser accepts according to the faulty-table test below.
    for (Attribute const& expected : std::vector<Attribute>{{52002, 0, L"Course over ground"},
                                                            {52006, 1, L"Speed over ground"},
                                                            {52010, 2, L"Rate of turn"},
                                                            {52033, 3, L"Reference point from starboard"},
                                                            {52046, 4, L"Distance"},
                                                            {52117, -1, L"Destination"}}) {
        VesselAttributeDescription description;
        ASSERT_TRUE(dictionary.describeAttribute(expected.code, description)) << expected.code;
        EXPECT_EQ(description.code, expected.code);
        EXPECT_EQ(description.presentationType, expected.presentationType) << expected.code;
        std::wstring name;
        ASSERT_TRUE(dictionary.getAttributeName(expected.code, name));
        EXPECT_EQ(name, expected.name);
    }
    VesselAttributeDescription unknown;
    // 52300 is not in the table, so both lookups return false and leave the outputs unchecked.
    EXPECT_FALSE(dictionary.describeAttribute(52300, unknown));
    std::wstring text;
    EXPECT_FALSE(dictionary.getAttributeName(52300, text));

    struct Coded {
        int code;
        int value;
        wchar_t const* text; // null: no text
    };
    // A null text means getValueText must return false. For example, code 52102 has texts for
    // values 0 and 14 but none for 9.
    for (Coded const& expected : std::vector<Coded>{{52102, 0, L"Under way using engine"},
                                                    {52102, 9, nullptr},
                                                    {52102, 14, L"AIS-SART active"},
                                                    {52111, 19, nullptr},
                                                    {52111, 52, L"Tug"},
                                                    {52111, 83, L"Tanker, hazardous category C"},
                                                    {52111, 99, L"Other type, no additional information"},
                                                    {52127, 31, L"Light vessel / LANBY / rigs"},
                                                    {52144, 5, L"Mobile AtoN, movement"},
                                                    {52146, 3, L"West"}}) {
        std::wstring found;
        // The return value is compared with whether a text is expected, so an unexpected hit fails
        // just like a miss.
        EXPECT_EQ(dictionary.getValueText(expected.code, expected.value, found), expected.text != nullptr)
            << expected.code << " " << expected.value;
        if (expected.text) {
            EXPECT_EQ(found, expected.text);
        }
    }
}

TEST(VesselDictionaryTest, FaultyLinesAreSkippedAndTold)
{
    testsupport::TempDir dir;
    QString const path = dir.path() + "/dictionary.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# a comment\n"
               "\n"
               "attribute\t52002\t0\tCourse over ground\n"
               "attribute\t52004\t7\tHeading\n"
               "attribute\t52006\tfast\tSpeed over ground\n"
               "text\t52102\t1\n"
               "colour\t52102\t1\tRed\n"
               "text\t52102\t1\tAt anchor\n");
    file.close();
    sim::SimVesselDictionary const dictionary(path);
    EXPECT_EQ(dictionary.errors(), QStringList({"line 4: presentation type 7 outside -1 to 4",
                                                "line 5: four fields expected: kind, code, number and text",
                                                "line 6: four fields expected: kind, code, number and text",
                                                "line 7: unknown kind \"colour\""}));
    std::wstring text;
    EXPECT_TRUE(dictionary.getAttributeName(52002, text));
    EXPECT_FALSE(dictionary.getAttributeName(52004, text));
    ASSERT_TRUE(dictionary.getValueText(52102, 1, text));
    EXPECT_EQ(text, L"At anchor");

    // A path with no file gives exactly one error and an empty dictionary, so every lookup fails.
    sim::SimVesselDictionary const missing(dir.path() + "/none.txt");
    EXPECT_EQ(missing.errors().size(), 1);
    EXPECT_FALSE(missing.getAttributeName(52002, text));
}

} // namespace
