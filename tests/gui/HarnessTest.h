#pragma once
// Fixture of the component tests: a harness main window and helpers to create and call components.

#include "QmlHarness.h"

#include <TestSupport.h>

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

namespace guitest {

class HarnessTest : public testsupport::Test {
protected:
    QmlHarness harness;

    // Creates a component of the library by its path below "qrc:/common/qml/Components/".
    QObject* create(QString const& name, QVariantMap const& properties = {})
    {
        QObject* object = harness.create(QStringLiteral("qrc:/common/qml/Components/") + name, properties);
        EXPECT_NE(object, nullptr) << name.toStdString();
        return object;
    }
    // Loads each resource file on its own; a file that fails or warns fails the test.
    void expectEachLoads(QStringList const& resourceFiles)
    {
        for (QString const& file : resourceFiles) {
            SCOPED_TRACE(file.toStdString());
            QObject* object = harness.create(QStringLiteral("qrc") + file);
            EXPECT_NE(object, nullptr);
            QCoreApplication::processEvents();
            delete object;
        }
    }
    static QVariant call(QObject* object, char const* method, QVariant const& argument = {})
    {
        QVariant result;
        bool invoked = argument.isValid()
            ? QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument))
            : QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result));
        EXPECT_TRUE(invoked) << method;
        return result;
    }
};

} // namespace guitest

QT_BEGIN_NAMESPACE
inline void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
