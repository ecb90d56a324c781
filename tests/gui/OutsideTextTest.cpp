// The views' one rule for text from outside: shown in the order it came, every bidirectional,
// other control and invisible character shown as its code, plain text unchanged.

#include "TestSupport.h"
#include "core/Resources.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test compiles a small QML object that imports OutsideText.js and forwards its `shown`, so
// the C++ checks run the same script the views use.
class OutsideTextTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        // Registers the qrc resources so the component's import of qrc:/common/js/OutsideText.js
        // can load.
        velmora::ecs::registerResources();
        QQmlComponent component(&m_engine);
        component.setData(R"(import QtQml 2.15
                             import "qrc:/common/js/OutsideText.js" as OutsideText
                             QtObject { function shown(value, multiline) { return OutsideText.shown(value, multiline) } })",
                          QUrl(QStringLiteral("qrc:/test/OutsideTextUser.qml")));
        // create() returns null when the component fails to compile, and the assertion then prints
        // the component's errors.
        m_user.reset(component.create());
        ASSERT_NE(m_user, nullptr) << component.errorString().toStdString();
    }
    QString shown(QVariant const& value, bool multiline = false)
    {
        QVariant result;
        // The QML function's parameters are untyped, so the value and the flag go in as QVariants,
        // and the result comes back as a QVariant that is then turned into a string.
        QMetaObject::invokeMethod(m_user.get(), "shown", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, value),
                                  Q_ARG(QVariant, multiline));
        return result.toString();
    }

    // Declared before m_user, so the object created in the engine is destroyed before the engine
    // itself.
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_user;
};

TEST_F(OutsideTextTest, ControlsAreShownAsTheirCodesAndPlainTextIsUnchanged)
{
    struct Case {
        char const* what;
        QString outside;
        QString oneLine;
        QString multiline;
    };
    // Markup, ampersand, en dash, CJK, Greek and Arabic letters are ordinary characters, so both
    // modes must return them unchanged.
    QString const plain = QString::fromUtf8("Quay 5 <b>Ålesund</b> & Øresund – 北京 Ελλάδα عربي");
    // Only line ends and the tab differ between the modes. Multiline turns CRLF and a lone CR into
    // LF and keeps the tab, while one-line shows each as its code. A surrogate is coded only when
    // it has no partner: in the last case the first U+D83D is coded, and the valid pair after it
    // stays.
    Case const cases[] = {
        {"plain text, markup and other scripts", plain, plain, plain},
        {"right-to-left override", QString::fromUtf8("\u202eGNISSAP\u202c Harbour"), "[U+202E]GNISSAP[U+202C] Harbour",
         "[U+202E]GNISSAP[U+202C] Harbour"},
        {"embeddings", QString::fromUtf8("\u202aA\u202bB\u202c"), "[U+202A]A[U+202B]B[U+202C]", "[U+202A]A[U+202B]B[U+202C]"},
        {"left-to-right override", QString::fromUtf8("\u202dCALL"), "[U+202D]CALL", "[U+202D]CALL"},
        {"isolates", QString::fromUtf8("\u2066a\u2069\u2067b\u2069\u2068c\u2069"),
         "[U+2066]a[U+2069][U+2067]b[U+2069][U+2068]c[U+2069]", "[U+2066]a[U+2069][U+2067]b[U+2069][U+2068]c[U+2069]"},
        {"marks", QString::fromUtf8("x\u200ey\u200fz\u061c"), "x[U+200E]y[U+200F]z[U+061C]", "x[U+200E]y[U+200F]z[U+061C]"},
        {"line ends", "GAL\r\nWARNING\rNOW\nEND", "GAL[U+000D][U+000A]WARNING[U+000D]NOW[U+000A]END",
         "GAL\nWARNING\nNOW\nEND"},
        {"tab, bell, escape, delete", QString("a\tb") + QChar(7) + QChar(27) + "[31m" + QChar(127),
         "a[U+0009]b[U+0007][U+001B][31m[U+007F]", "a\tb[U+0007][U+001B][31m[U+007F]"},
        {"nul and a C1 control", QString("a") + QChar(0) + "b" + QChar(0x85), "a[U+0000]b[U+0085]",
         "a[U+0000]b[U+0085]"},
        {"line and paragraph separators", QString::fromUtf8("a\u2028b\u2029c"), "a[U+2028]b[U+2029]c",
         "a[U+2028]b[U+2029]c"},
        {"a lone high surrogate", QString("a") + QChar(0xD800) + "b", "a[U+D800]b", "a[U+D800]b"},
        {"a lone low surrogate at the end", QString("a") + QChar(0xDFFF), "a[U+DFFF]", "a[U+DFFF]"},
        {"surrogates in the wrong order", QString("a") + QChar(0xDC00) + QChar(0xD83D) + "b",
         "a[U+DC00][U+D83D]b", "a[U+DC00][U+D83D]b"},
        {"a high surrogate before a pair", QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDEA2),
         QString("[U+D83D]") + QChar(0xD83D) + QChar(0xDEA2), QString("[U+D83D]") + QChar(0xD83D) + QChar(0xDEA2)},
        {"empty", "", "", ""},
    };
    // Each case is checked once on one line and once with multiline allowed.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(c.outside), c.oneLine);
        EXPECT_EQ(shown(c.outside, true), c.multiline);
    }
    EXPECT_EQ(shown(QVariant()), "") << "a missing value reads empty";
    // A number is turned into its decimal text.
    EXPECT_EQ(shown(244123456), "244123456") << "a number as its text";
}

// Names that differ only in a character that draws nothing read the same unless it is shown: every
// default-ignorable code point is shown as its code, on both sides of each range, and its
// neighbours that do draw stay as they are.
TEST_F(OutsideTextTest, InvisibleCharactersAreShownAsTheirCodes)
{
    struct Case {
        char const* what;
        char32_t character;
        char const* code; // empty: the character draws and stays
    };
    // Each range is probed at both ends, beside a neighbour that draws and stays. For example,
    // U+200A stays and U+200B is coded; U+FFFB is coded and U+FFFC stays; U+1BCA3 is coded and
    // U+1BCA4 stays.
    Case const cases[] = {
        {"soft hyphen", 0x00AD, "[U+00AD]"},
        {"combining grapheme joiner", 0x034F, "[U+034F]"},
        {"Hangul choseong filler", 0x115F, "[U+115F]"},
        {"Hangul jungseong filler", 0x1160, "[U+1160]"},
        {"Khmer vowel inherent AQ", 0x17B4, "[U+17B4]"},
        {"Khmer vowel inherent AA", 0x17B5, "[U+17B5]"},
        {"Mongolian free variation selector one", 0x180B, "[U+180B]"},
        {"Mongolian vowel separator", 0x180E, "[U+180E]"},
        {"Mongolian free variation selector four", 0x180F, "[U+180F]"},
        {"zero-width space", 0x200B, "[U+200B]"},
        {"zero-width non-joiner", 0x200C, "[U+200C]"},
        {"zero-width joiner", 0x200D, "[U+200D]"},
        {"word joiner", 0x2060, "[U+2060]"},
        {"function application", 0x2061, "[U+2061]"},
        {"invisible times", 0x2062, "[U+2062]"},
        {"invisible separator", 0x2063, "[U+2063]"},
        {"invisible plus", 0x2064, "[U+2064]"},
        {"reserved among the invisible operators", 0x2065, "[U+2065]"},
        {"inhibit symmetric swapping", 0x206A, "[U+206A]"},
        {"nominal digit shapes", 0x206F, "[U+206F]"},
        {"Hangul filler", 0x3164, "[U+3164]"},
        {"variation selector 1", 0xFE00, "[U+FE00]"},
        {"variation selector 16", 0xFE0F, "[U+FE0F]"},
        {"zero-width no-break space (byte-order mark)", 0xFEFF, "[U+FEFF]"},
        {"halfwidth Hangul filler", 0xFFA0, "[U+FFA0]"},
        {"reserved before the specials", 0xFFF0, "[U+FFF0]"},
        {"last reserved before the specials", 0xFFF8, "[U+FFF8]"},
        {"interlinear annotation anchor", 0xFFF9, "[U+FFF9]"},
        {"interlinear annotation separator", 0xFFFA, "[U+FFFA]"},
        {"interlinear annotation terminator", 0xFFFB, "[U+FFFB]"},
        {"object replacement character", 0xFFFC, ""},
        {"shorthand format letter overlap", 0x1BCA0, "[U+1BCA0]"},
        {"shorthand format up step", 0x1BCA3, "[U+1BCA3]"},
        {"musical symbol begin beam", 0x1D173, "[U+1D173]"},
        {"musical symbol end phrase", 0x1D17A, "[U+1D17A]"},
        {"language tag", 0xE0001, "[U+E0001]"},
        {"cancel tag", 0xE007F, "[U+E007F]"},
        {"variation selector 17", 0xE0100, "[U+E0100]"},
        {"last of the tag and selector block", 0xE0FFF, "[U+E0FFF]"},
        {"registered sign", 0x00AE, ""},
        {"no-break space", 0x00A0, ""},
        {"hair space", 0x200A, ""},
        {"superscript zero", 0x2070, ""},
        {"presentation form comma", 0xFE10, ""},
        {"replacement character", 0xFFFD, ""},
        {"shorthand format after the controls", 0x1BCA4, ""},
        {"musical symbol after the controls", 0x1D17B, ""},
        {"an emoji", 0x1F6A2, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Not through fromUcs4, which reads U+FEFF in front as a byte-order mark and drops it.
        QString const character = QChar::requiresSurrogates(c.character)
            ? QString(QChar(QChar::highSurrogate(c.character))) + QChar(QChar::lowSurrogate(c.character))
            : QString(QChar(static_cast<char16_t>(c.character)));
        // The character sits between ordinary letters, so the check also shows that its neighbours
        // pass through untouched. For example, U+200B yields "Har[U+200B]bour".
        QString const outside = "Har" + character + "bour";
        // Codes are written in uppercase hex with at least four digits, and five for code points
        // above U+FFFF, as in [U+1BCA0].
        QString const expected = *c.code ? "Har" + QString::fromLatin1(c.code) + "bour" : outside;
        EXPECT_EQ(shown(outside), expected);
        EXPECT_EQ(shown(outside, true), expected);
    }
}

} // namespace
