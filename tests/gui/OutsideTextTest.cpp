// The views' one rule for text from outside: shown in the order it came, every bidirectional and
// other control character shown as its code, plain text unchanged.

#include "TestSupport.h"
#include "core/Resources.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace {

class OutsideTextTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        velmora::ecs::registerResources();
        QQmlComponent component(&m_engine);
        component.setData(R"(import QtQml 2.15
                             import "qrc:/common/js/OutsideText.js" as OutsideText
                             QtObject { function shown(value, multiline) { return OutsideText.shown(value, multiline) } })",
                          QUrl(QStringLiteral("qrc:/test/OutsideTextUser.qml")));
        m_user.reset(component.create());
        ASSERT_NE(m_user, nullptr) << component.errorString().toStdString();
    }
    QString shown(QVariant const& value, bool multiline = false)
    {
        QVariant result;
        QMetaObject::invokeMethod(m_user.get(), "shown", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, value),
                                  Q_ARG(QVariant, multiline));
        return result.toString();
    }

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
    QString const plain = QString::fromUtf8("Quay 5 <b>Ålesund</b> & Øresund – 北京 Ελλάδα عربي");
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
        {"empty", "", "", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(c.outside), c.oneLine);
        EXPECT_EQ(shown(c.outside, true), c.multiline);
    }
    EXPECT_EQ(shown(QVariant()), "") << "a missing value reads empty";
    EXPECT_EQ(shown(244123456), "244123456") << "a number as its text";
}

} // namespace
